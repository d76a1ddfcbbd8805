// Variable names made from headings, valid and unique.
#include "variable_names.h"

#include <algorithm>
#include <charconv>

namespace korvel {

namespace {

// Longest name allowed; name_field right-aligns names in this width, and clash numbers are fitted
// inside it.
constexpr std::size_t NAME_CHARACTERS = 8;
// Eight name characters plus room for the longest suffix, "(99)".
constexpr std::size_t NAME_FIELD = 12;

std::string_view trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  // Text of only spaces and tabs, or empty text, trims to an empty view.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool is_letter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

char upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Takes a trailing "$" (a string column) and "(n)" with n in 1-99 (a subscript) off text.
std::string_view take_markers(std::string_view text, ColumnName& column) {
  // The "$" comes off before the subscript check, so "X(2)$" yields both a subscript and a string
  // mark.
  if (text.ends_with('$')) {
    column.marked_string = true;
    text = trim(text.substr(0, text.size() - 1));
  }
  std::size_t open = text.rfind('(');
  if (text.ends_with(')') && open != std::string_view::npos) {
    // The characters between the parentheses: for "X(2)", open is 1 and size is 4, giving
    // substr(2, 1) = "2".
    std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int value = 0;
    auto [stop, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // At most two digits and a value of at least 1 give 1-99, so "X(123)" and "X(0)" stay in the
    // text and become X_123 and X_0.
    if (code == std::errc() && stop == digits.data() + digits.size() && digits.size() <= 2 &&
        value >= 1) {
      column.subscript = value;
      text = trim(text.substr(0, open));
    }
  }
  return text;
}

// The name of text: letters capitalised, runs of other characters one "_" between kept ones.
std::string letters_and_digits(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char ch : text) {
    if (!is_letter(ch) && !is_digit(ch) && ch != '_') {
      gap = true;
      continue;
    }
    // A "_" is added only when a kept character follows a gap after an earlier one, so leading and
    // trailing runs vanish: "a--b..c" gives A_B_C.
    if (gap && !name.empty()) name += '_';
    gap = false;
    name += upper(ch);
  }
  return name;
}

bool make_name(std::string_view heading, bool markers, ColumnName& column) {
  column = ColumnName{};
  std::string_view text = trim(heading);
  if (markers) text = take_markers(text, column);
  column.name = letters_and_digits(text);
  if (column.name.empty()) return false;
  // "V" is added before the cut, so "2nd" becomes V2ND.
  if (is_digit(column.name[0])) column.name = std::string("V").append(column.name);
  if (column.name.size() > NAME_CHARACTERS) column.name.resize(NAME_CHARACTERS);
  // Compared with the text after markers are taken off, so case, "$" and a subscript count as no
  // change; an added "V", a cut or a "_" replacing another character does.
  column.changed = column.name.size() != text.size() ||
                   !std::equal(text.begin(), text.end(), column.name.begin(),
                               [](char a, char b) { return upper(a) == b; });
  return true;
}

// The heading as a warning shows it: in quotes unless it is letters, digits and "_" only.
std::string shown(std::string_view heading) {
  // An empty heading is not plain, so it shows as "".
  bool plain = !heading.empty() && std::all_of(heading.begin(), heading.end(), [](char ch) {
    return is_letter(ch) || is_digit(ch) || ch == '_';
  });
  return plain ? std::string(heading) : '"' + std::string(heading) + '"';
}

bool taken(const std::vector<ColumnName>& columns, const ColumnName& column) {
  return std::any_of(columns.begin(), columns.end(), [&](const ColumnName& other) {
    // Both name and subscript must match, so X(1) and X do not clash.
    return other.name == column.name && other.subscript == column.subscript;
  });
}

}  // namespace

std::string name_field(const ColumnName& column, bool is_string) {
  std::string field(NAME_CHARACTERS - column.name.size(), ' ');
  field += column.name;
  if (column.subscript > 0) {
    field += '(' + std::to_string(column.subscript) + ')';
  } else if (is_string) {
    field += '$';
  }
  field.resize(NAME_FIELD, ' ');
  return field;
}

std::vector<ColumnName> name_columns(const std::vector<std::string>& headings, bool subscripts,
                                     std::string_view what, std::vector<std::string>& warnings) {
  std::vector<ColumnName> columns;
  for (std::size_t k = 0; k < headings.size(); ++k) {
    ColumnName column;
    if (!make_name(headings[k], subscripts, column)) {
      // Column numbers count from 1.
      column.name = std::string("V").append(std::to_string(k + 1));
      column.changed = true;
    }
    // Each try puts a new number on the unchanged base, so the names run A1, A2 and so on rather
    // than A12.
    const std::string base = column.name;
    for (int n = 1; taken(columns, column); ++n) {
      const std::string number = std::to_string(n);
      // The base is cut to leave room for the number: ABCDEFGH with 1 gives ABCDEFG1.
      column.name = base.substr(0, std::min(base.size(), NAME_CHARACTERS - number.size())) + number;
      column.changed = true;
    }
    if (column.changed) {
      warnings.push_back(std::string(what) + " " + shown(headings[k]) + " renamed " + column.name);
    }
    columns.push_back(column);
  }
  return columns;
}

}  // namespace korvel
