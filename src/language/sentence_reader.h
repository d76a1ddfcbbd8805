// The sentence reader: turns the stream of input lines into words.
//
// A word is a run of capital letters, digits and "_" (small letters are raised), or a single
// other character ("/", "=", "(", "-", "."), or a quoted text taken as typed; blanks and commas
// separate words. Lines come from the keyboard or a command file and are copied to the echo log
// as they are used up.
//
// Exports: read_word, line_exhausted, match_keyword, read_integer, read_input_line,
// fetch_new_line, read_keyboard, read_answer, show_prompt, press_enter, wait_for_enter,
// InputResult.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

struct Session;

enum class InputResult {
  Line,              // a line was read into the input line
  CommandFileEnded,  // the command file ended; input is back at the keyboard, or in a job at
                     // the file that submitted it
  KeyboardEnded,     // the keyboard has no more input, for good
};

// Reads the next word, at most n characters, into session.sentence.word; sets quoted and
// line_exhausted. When the keyboard input has ended the word is empty.
void read_word(Session& session, int n);

// True when nothing but blanks follows the word just read on the line.
bool line_exhausted(const Session& session);

// Compares the word with the `count` entries of width w of table over their first L characters;
// returns the number (from 1) of the first entry that matches, or 0. error_flag is cleared at
// the start and set when nothing matches; with report set, error 1 is then raised.
int match_keyword(Session& session, bool report, std::string_view word, std::string_view table,
                  int L, int count, int w);

// Converts the word, decimal digits only, to an integer; 32000 for anything above 32000. A non
// digit sets error_flag (and raises error 1 with report set) and gives 32000.
std::int16_t read_integer(Session& session, bool report, std::string_view word);

// Reads a line from the keyboard; nullopt (and input_ended set) when the keyboard has ended. A
// line read from a pipe is shown on the screen, as a terminal shows a line typed at it. With
// prompt_row (what the screen shows on the prompt's row from its first column, the prompt
// included) the line is a command line, which a terminal may let the user edit and recall.
std::optional<std::string> read_keyboard(Session& session,
                                         const std::optional<std::string>& prompt_row = {});

// Writes the prompt (" >") at the cursor, where a command line is typed after it.
void show_prompt(Session& session);

// Reads the answer to a question at the keyboard, as read_keyboard reads a line; at a terminal
// the named keys (arrows, PgDn, Escape, ...) are ignored and never become text of the answer.
std::optional<std::string> read_answer(Session& session);

// Reads the next line from the command source into the input line (without logging it).
InputResult read_input_line(Session& session);

// Logs the used-up line and reads the next one; returns false when the keyboard has ended.
bool fetch_new_line(Session& session, bool log = true);

// The "Press ENTER" pause, then the menu screen or a clear screen. The pause is shown and waits
// only when the keyboard is a terminal, and not after the rest of a report was skipped at one of
// its pauses (outside the demonstration).
void press_enter(Session& session);

// Waits for the line that ends a pause, when the keyboard is a terminal (from a pipe a pause
// neither waits nor reads). A pause never swallows a command: a line that is not blank is kept
// as the next command line. A named key pressed before anything is typed ends it as Enter does.
void wait_for_enter(Session& session);

}  // namespace korvel
