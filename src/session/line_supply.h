// The supply of input lines: from the keyboard or a command file (a job's submitted files
// return, at their end, to the file that submitted them), copied to the echo log as they are
// used up. A line longer than the input line is refused with error 1.
//
// Exports: InputResult, read_keyboard, read_answer, read_input_line, fetch_new_line.
#pragma once

#include <optional>
#include <string>

namespace korvel {

struct Session;

enum class InputResult {
  Line,              // a line was read into the input line
  CommandFileEnded,  // the command file ended; input is back at the keyboard, or in a job at
                     // the file that submitted it
  KeyboardEnded,     // the keyboard has no more input, for good
};

// Reads a line from the keyboard; nullopt (and input_ended set) when the keyboard has ended. A
// line read from a pipe is shown on the screen, as a terminal shows a line typed at it. With
// prompt_row (what the screen shows on the prompt's row from its first column, the prompt
// included) the line is a command line, which a terminal may let the user edit and recall.
std::optional<std::string> read_keyboard(Session& session,
                                         const std::optional<std::string>& prompt_row = {});

// Reads the answer to a question at the keyboard, as read_keyboard reads a line; at a terminal
// the named keys (arrows, PgDn, Escape, ...) are ignored and never become text of the answer.
std::optional<std::string> read_answer(Session& session);

// Reads the next line from the command source into the input line (without logging it).
InputResult read_input_line(Session& session);

// Logs the used-up line and reads the next one; returns false when the keyboard has ended.
bool fetch_new_line(Session& session, bool log = true);

}  // namespace korvel
