// Variable names made from the column headings of a CSV table or the names of another
// package's data file: one set of rules for every converter.
//
// A name is 1 to 8 characters: capital letters, digits and "_", not starting with a digit. A
// heading is made into one by capitalising its letters, turning each run of other characters
// between kept ones into one "_", putting "V" before a leading digit and cutting it to 8; a
// heading that keeps nothing is named V and its column number. A name already taken by an
// earlier column gets a number at its end, within the 8 characters (VERYLONG, VERYLON1,
// VERYLON2, ...). Every name that differs from its heading other than by case is reported.
//
// Exports: ColumnName, name_field, name_columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// A variable name made from a column heading.
struct ColumnName {
  std::string name;            // 1 to 8 characters: capital letters, digits and "_"
  int subscript = 0;           // 1-99 for a heading NAME(n), 0 otherwise
  bool marked_string = false;  // the heading ended in "$"
  bool changed = false;        // the name differs from the heading other than by case
};

// The 12-character name field: the name right-aligned in positions 1-8, then "$" for a string
// variable or "(n)" for a subscripted one.
std::string name_field(const ColumnName& column, bool is_string);

// The names of a file's columns, in order. Each heading is made into a name: letters are
// capitalised, runs of other characters become one "_" between kept characters, a leading digit
// gets a "V" in front, the name is cut to 8; a heading that keeps nothing is named V and its
// column number. With subscripts, a trailing "$" marks a string column and a trailing "(n)"
// with n in 1-99 is kept as a subscript; without, as for another package's file, they are
// characters like any other. Then a name and subscript an earlier column already has gets a
// number at the end of its name. One warning per changed name: `<what> <heading> renamed
// <NAME>`, the heading in quotes when it holds anything but letters, digits and "_".
std::vector<ColumnName> name_columns(const std::vector<std::string>& headings, bool subscripts,
                                     std::string_view what, std::vector<std::string>& warnings);

}  // namespace korvel
