// Test support: sentences on the input line.
#include "testing/sentence_input.h"

#include "session/session.h"

namespace korvel::testing {

void load_sentence(Session& session, std::string_view text) {
  session.sentence.line.fill(' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    session.sentence.set(static_cast<int>(i) + 1, text[i]);
  }
  session.sentence.position = 0;
  session.sentence.line_exhausted = text.empty();
}

}  // namespace korvel::testing
