// Test support: a sentence put on a session's input line, as if typed, for tests of the readers
// of the command language.
//
// Exports: load_sentence.
#pragma once

#include <string_view>

namespace korvel {
struct Session;
}

namespace korvel::testing {

// Puts text on the session's input line from its first column, the rest blank, with the
// scanning position before it: the next word read is the text's first.
void load_sentence(Session& session, std::string_view text);

}  // namespace korvel::testing
