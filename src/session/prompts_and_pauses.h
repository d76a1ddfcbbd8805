// Prompts and pauses: the command prompt, and the "Press ENTER" pause with what follows it.
//
// Exports: show_prompt, show_command_prompt, press_enter, wait_for_enter.
#pragma once

#include <optional>
#include <string>

namespace korvel {

struct Session;

// Writes the prompt (" >") at the cursor, where a command line is typed after it.
void show_prompt(Session& session);

// Makes ready for a command line typed at the keyboard: at the menu screen the command row is
// blanked and the cursor put at its prompt column, in the editor the cursor goes to its command
// line; then the prompt (none while the cursor stands on an editor cell). Returns what the
// prompt's row shows from its first column, the prompt included, where that is known: a
// terminal that edits the line redraws it. nullopt in the editor, whose rows keep the
// terminal's own line mode.
std::optional<std::string> show_command_prompt(Session& session);

// The "Press ENTER" pause, then the menu screen or a clear screen. The pause is shown and waits
// only when the keyboard is a terminal, and not after the rest of a report was skipped at one of
// its pauses (outside the demonstration).
void press_enter(Session& session);

// Waits for the line that ends a pause, when the keyboard is a terminal (from a pipe a pause
// neither waits nor reads). A pause never swallows a command: a line that is not blank is kept
// as the next command line. A named key pressed before anything is typed ends it as Enter does.
void wait_for_enter(Session& session);

}  // namespace korvel
