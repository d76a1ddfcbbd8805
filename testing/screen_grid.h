// Test support: the screen a terminal shows after it received some bytes, for tests of the
// menu screen's rows.
//
// Understands what the shipped definition file sends: cursor addressing (escape "[" row ";"
// column "H", or "H" alone for the top left), clearing ("2J") and emphasis ("m", ignored); line
// ends go to column 1 of the next row, and the bottom row scrolls; a carriage return goes to
// column 1 of its row.
//
// Exports: screen_rows, text_before_cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::testing {

// The 24 rows of an 80-column screen after the bytes were written to it, without their
// trailing blanks.
std::vector<std::string> screen_rows(std::string_view bytes);

// What the cursor's row shows from its first column up to the cursor, blanks included.
std::string text_before_cursor(std::string_view bytes);

}  // namespace korvel::testing
