// Start values of the session's tables.
#include "session/startup_tables.h"

#include "session/session.h"

namespace korvel {

// Resets the character, drawing and terminal tables, run state, input line and echo log to fresh
// values, fills each menu entry with ten blanks, and clears quit.
void startup_tables(Session& session) {
  session.characters = CharacterTable();
  session.drawing = DrawingSet();
  session.terminal_definition = TerminalDefinition();
  session.menu.fill(std::string(10, ' '));
  session.run = RunState();
  session.sentence = SentenceState();
  session.echo_log.clear();
  session.echo_log_left_out = 0;
  session.quit = false;
}

}  // namespace korvel
