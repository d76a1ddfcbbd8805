// Test support: the scripted terminal.
#include "testing/scripted_terminal.h"

#include "datafile/code_page.h"
#include "datafile/text_file.h"

namespace korvel {

ScriptedTerminal::ScriptedTerminal(std::vector<std::string> lines, TerminalKind kind, bool utf8)
    : Terminal(kind), lines_(lines.begin(), lines.end()), utf8_(utf8) {}

void ScriptedTerminal::write(std::string_view bytes) {
  screen_ += utf8_ ? cp437_to_utf8(bytes) : std::string(bytes);
}

std::optional<std::string> ScriptedTerminal::read_line() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  // A terminal echoes what the user types on its own screen; a pipe shows nothing.
  if (kind().keyboard_is_terminal && kind().screen_is_terminal) screen_ += line + '\n';
  cut_line(line);
  return utf8_ ? utf8_to_cp437(line) : line;
}

}  // namespace korvel
