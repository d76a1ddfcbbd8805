// The editor's input cycle: EDIT hands the screen to it, and it returns to the command loop
// when the user leaves.
//
// In window mode a typed item is a number (stored in the current cell), a quoted string (stored,
// or a name on the row of names) or a one-letter cursor command; Q (Escape) moves the cursor to
// the command line below the window, where the editor's commands are typed, and back.
// A typed entry is read whole: a number with all its digits, a string of at most 12 characters
// (a longer one is refused with error 1, not stored cut).
//
// Exports: run_editor, editor_command_code.
#pragma once

#include <string_view>

namespace korvel {

struct Session;

// Runs the editor until END or QUIT (after the question about unsaved work) or the end of the
// keyboard input: on the data file open on the SAVE channel (EDIT name), which it reads first
// and releases, or on an empty worksheet. A file that cannot be read returns at once, its error
// raised.
void run_editor(Session& session);

// The editor's command code of a word (1-20; 0 when the word is none of them): a word is
// recognised by its first two characters, a one-letter entry matches only the one-letter word.
int editor_command_code(Session& session, std::string_view word);

}  // namespace korvel
