// Variable lists: the names typed in a sentence turned into variable numbers.
//
// A name field is 12 characters: the name right-aligned in positions 1-8, position 9 "$" for a
// string variable or "(" for a subscripted name, positions 10-12 the subscript's digits and ")"
// (position 12 "?" marks a variable left out of saved cases). A typed word matches exactly the
// field that holds the same name: AB matches "      AB    ", AB$ matches "      AB$   " and
// X(2) matches "       X(2) ".
//
// Exports: VariableList, NAMES_COUNT, parse_variable_list, read_subscript_range,
// raise_unknown_variable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

struct Session;

// The number of name fields searched: the name block has room for 50 names.
inline constexpr int NAMES_COUNT = 50;

// The variables named by a list, by number (1 = the first name of the name block), in the
// order they were named; only the entries made are held.
struct VariableList {
  std::vector<std::int16_t> numbers;
  int count() const { return static_cast<int>(numbers.size()); }
};

// Reads a list of variable names from the current sentence (words of up to 12 characters) and
// puts their numbers into list, replacing what it held.
//
//   list  -> ["="] item { item }          ended by the end of the line or a sign * + / =
//   item  -> NAME | NAME "$" | NAME "(" n ")" | NAME "(" n "-" m ")"
//
// names are the name fields (12 characters each) searched; missing fields up to NAMES_COUNT
// count as blank and never match. A name followed by "$" names a string variable (allowed only
// with allow_strings); NAME(n-m) names NAME(n) ... NAME(m), each of which must exist.
//
// On return session.sentence.word holds the sign that ended the list ("*", "+", "/", "=") or
// the last word read. Errors are raised through raise_error and leave error_flag set: error 1
// for a name that matches no field (with the line " NO VARIABLE NAMED X IN SURVEY.PRX." under
// it), more names than capacity, "$" with strings forbidden (with " REGION$ IS A STRING
// VARIABLE." when the file holds that string variable), or a malformed subscript; error 30 for a
// range whose upper value is below its lower one or a subscript below 1. The entries made before
// the error stay in list.
void parse_variable_list(Session& session, const std::vector<std::string>& names,
                         VariableList& list, int capacity, bool allow_strings);

// Raises error 1 for a typed name that no variable of the input data file holds, with the line
// that says so under it; `name` is the word as matched (leading and trailing blanks are dropped).
void raise_unknown_variable(Session& session, std::string_view name);

// Reads the subscript range of a name, after its "(": n ")" or n "-" m ")", n and m words of
// at most two digits. Raises error 1 for a word that is not a number or a missing ")", and
// error 30 for m below n; gives false after an error.
bool read_subscript_range(Session& session, int& lo, int& hi);

}  // namespace korvel
