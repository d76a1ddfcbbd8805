// The free-format number reader: numbers read straight from the input line at its scanning
// position (option values, graph limits, constants of transformations, editor cells).
//
// A number is an optional sign, digits with an optional decimal point, and an optional exponent
// introduced by E or D (small letters too). A lone decimal point stands for the missing value.
// Text that is not a number leaves the scanning position where it was, so the caller can read
// it again as a word.
//
// Exports: read_number.
#pragma once

namespace korvel {

struct Session;

// Reads a number from the input line, starting after the scanning position and taking at most
// w character positions (leading blanks included). When the rest of the line is blank the
// number is sought on the next input line (read without logging).
//
// On success: status 0, the value (MISSING for a lone point), line_exhausted set from what
// follows the number, and the scanning position left before the character that ended the
// number so the next reader sees it. On failure: status 1, MISSING, the scanning position back
// where it was (column 0 of a line newly read), line_exhausted untouched. No message is
// printed; error_flag is cleared and never set.
//
// The characters passed over before a number depend on where the line is typed: blanks and
// commas everywhere; "+" in commands and editor cells (in the editor's command line only inside
// the exponent, and a "-" there ends the number before it starts); "=" in commands only.
double read_number(Session& session, int w, int& status);

}  // namespace korvel
