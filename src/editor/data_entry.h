// Data entry in the editor window: a number or a quoted string typed on a case row is stored in
// the current cell; a quoted name typed on the row of names names the current variable.
//
// Errors raised (the message goes to the message area, error_flag set):
//   1   "$" on an existing numeric variable; "(" on a string variable; a subscript not a number
//   15  a new variable would meet a string literal's slot; the worksheet holds 32000 cases
//   32  the name (with its "$" or subscript) is another variable's
//   34  no free slot of the kind in the work file for a new variable
//   37  a number for a string variable or a string for a numeric one
//   39  a name not beginning with a letter, with a character other than letters, digits and
//       "_", empty, or with a subscript outside 1-99
//
// Exports: Entry, store_entry, advance_after_store.
#pragma once

#include <string>

#include "editor/editor_screen.h"

namespace korvel {

// One typed entry: a number, or (is_string) the characters of a quoted string.
struct Entry {
  bool is_string = false;
  double number = 0.0;
  std::string text;
};

// Stores the entry in the current cell, or names the current variable on the row of names; the
// saved flag is cleared. On success the cell is shown highlighted; on failure error_flag is set.
void store_entry(Editor& editor, const Entry& entry);

// Moves the cursor on after the last entry of a line was stored: right on the row of names;
// right (by a page at the window's last column) on a case row; from the last variable to the
// first variable of the next case.
void advance_after_store(Editor& editor);

}  // namespace korvel
