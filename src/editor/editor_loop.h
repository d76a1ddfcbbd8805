// The editor's input cycle: EDIT hands the screen to it, and it returns to the command loop
// when the user leaves.
//
// In window mode a typed item is a number (stored in the current cell), a quoted string (stored,
// or a name on the row of names) or a one-letter cursor command; Q (Escape) moves the cursor to
// the command line below the window, where the editor's commands are typed, and back.
// A typed entry is read whole: a number with all its digits, a string of at most 12 characters
// (a longer one is refused with error 1, not stored cut).
//
// The editor's commands are one table, a row a command code: its key, where the cursor must be
// for it, what it runs and its help topic.
//
// Exports: EditorStep, EditorMode, EditorHandler, EditorCommandRow, EDITOR_COMMAND_COUNT,
// editor_command_table, find_editor_command, run_editor.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel {

struct Editor;
struct Session;

// Whether the editor goes on with the next item after a command.
enum class EditorStep : std::uint8_t { Stay, Leave };

// Where the cursor must be for a command to run.
enum class EditorMode : std::uint8_t {
  Window,       // in the window (elsewhere error 40)
  CommandLine,  // on the command line below the window (in the window error 41)
  Both,         // either: the toggle between them
};

using EditorHandler = EditorStep (*)(Editor&);

struct EditorCommandRow {
  int code;
  std::string_view key;  // a word's first two characters; "E " matches the word E alone
  EditorMode mode;
  EditorHandler handler;
  int help_topic;  // the topic HELP of the command shows; 0: the editor's own help screen
};

inline constexpr int EDITOR_COMMAND_COUNT = 20;

// The editor's command table; row k - 1 is command code k.
const std::array<EditorCommandRow, EDITOR_COMMAND_COUNT>& editor_command_table();

// The row of the command a word names, nullptr for none: a word is recognised by its first two
// characters, a one-letter entry matches only the one-letter word. On the command line (window
// mode off) every word beginning QU is QUIT, which is END; in the window QU names nothing.
const EditorCommandRow* find_editor_command(Session& session, std::string_view word,
                                            bool window_mode);

// Runs the editor until END or QUIT (after the question about unsaved work) or the end of the
// keyboard input: on the data file open on the SAVE channel (EDIT name), which it reads first
// and releases, or on an empty worksheet. A file that cannot be read returns at once, its error
// raised.
void run_editor(Session& session);

}  // namespace korvel
