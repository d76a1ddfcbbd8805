// Tests of variable lists (names, string marks, subscript ranges, the sign that ends a list,
// the errors and their messages).
#include "language/variable_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"

namespace korvel {
namespace {

// A name field: the name right-aligned in positions 1-8, then `tail` from position 9.
std::string field(std::string_view name, std::string_view tail = "") {
  std::string f = std::string(8 - name.size(), ' ') + std::string(name) + std::string(tail);
  f.resize(12, ' ');
  return f;
}

// The name block used by most cases: variables 1-8.
const std::vector<std::string> kNames = {
    field("A"),        field("B"),         field("C"),         field("NAME", "$"),
    field("X", "(1)"), field("X", "(2)"),  field("X", "(3)"),  field("Y"),
    field("LONGNAME"), field("Z", "(10)"), field("Z", "(11)"),
};

struct ListFixture {
  explicit ListFixture(std::string_view text)
      : session(terminal, std::filesystem::temp_directory_path()) {
    startup_tables(session);
    session.run.menu_mode = false;  // messages follow each other plainly
    testing::load_sentence(session, text);
    terminal.clear_screen_text();
  }
  VariableList parse(int capacity = 50, bool allow_strings = true) {
    VariableList list;
    list.numbers = {99};  // replaced, not added to
    parse_variable_list(session, kNames, list, capacity, allow_strings);
    return list;
  }

  ScriptedTerminal terminal;
  Session session;
};

struct ListCase {
  std::string_view text;
  std::vector<std::int16_t> numbers;
  std::string_view word;  // the word left on return
  int position;           // scanning position on return
};

TEST(ParseVariableList, Lists) {
  const ListCase cases[] = {
      {"A, B C", {1, 2, 3}, "C", 6},
      {"= A B", {1, 2}, "B", 5},
      {"A = B", {1}, "=", 3},
      {"", {}, "", 0},
      // String names, whether or not "$" is written against the name.
      {"NAME$", {4}, "NAME$", 5},
      {"NAME $ A", {4, 1}, "A", 8},
      // Subscripts and ranges; a plain name after a range is matched once.
      {"X(1-3) Y", {5, 6, 7, 8}, "Y", 8},
      {"X(2)", {6}, "X(2)", 4},
      {"X ( 3 )", {7}, "X(3)", 7},
      {"Z(10-11) A", {10, 11, 1}, "A", 10},
      {"LONGNAME", {9}, "LONGNAME", 8},
      // The signs that end a list are left in the word.
      {"A B / MEAN", {1, 2}, "/", 5},
      {"Y * A", {8}, "*", 3},
      {"A+B", {1}, "+", 2},
      {"X(1-2)/", {5, 6}, "/", 7},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    ListFixture f(c.text);
    const VariableList list = f.parse();
    EXPECT_FALSE(f.session.run.error_flag);
    EXPECT_EQ(c.numbers, list.numbers);
    EXPECT_EQ(static_cast<int>(c.numbers.size()), list.count());
    EXPECT_EQ(c.word, f.session.sentence.word);
    EXPECT_EQ(c.position, f.session.sentence.position);
    EXPECT_EQ("", f.terminal.screen());
  }
}

struct ErrorCase {
  std::string_view text;
  int capacity;
  bool allow_strings;
  std::vector<std::int16_t> numbers;  // entries made before the error
  std::string_view screen;            // "" when only the heading of error 30 is expected
  std::string_view detail = {};       // the line under the message, if any
};

TEST(ParseVariableList, Errors) {
  constexpr std::string_view kUndecipherable =
      "\n\n ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:\n ";
  const ErrorCase cases[] = {
      // Names that match no field: only the exact name of a field matches.
      // The line under the message names the name as matched.
      {"A Q", 50, true, {1}, "A Q", "NO VARIABLE NAMED Q."},
      {"AB", 50, true, {}, "AB", "NO VARIABLE NAMED AB."},
      {"NAME", 50, true, {}, "NAME", "NO VARIABLE NAMED NAME."},
      {"A$", 50, true, {}, "A$", "NO VARIABLE NAMED A$."},
      {"X", 50, true, {}, "X", "NO VARIABLE NAMED X."},
      {"X(4)", 50, true, {}, "X(4)", "NO VARIABLE NAMED X(4)."},
      {"X(1-4)", 50, true, {5, 6, 7}, "X(1-4)", "NO VARIABLE NAMED X(4)."},
      // "$" with strings forbidden: a string variable, or no variable at all.
      {"A NAME$", 50, false, {1}, "A NAME$", "NAME$ IS A STRING VARIABLE."},
      {"A B$", 50, false, {1}, "A B$", "NO VARIABLE NAMED B$."},
      // More names than the capacity: the error comes at the first name beyond it.
      {"A B C", 2, true, {1, 2}, "A B C"},
      {"X(1-3)", 1, true, {5}, "X(1-3)"},
      // Malformed subscripts.
      {"X(A)", 50, true, {}, "X(A"},
      {"X(1 A)", 50, true, {}, "X(1 A"},
      {"X(1]", 50, true, {}, "X(1]"},
      {"X(123)", 50, true, {}, "X(123"},
      {"X(1-2]", 50, true, {}, "X(1-2]"},
      {"X(1-B)", 50, true, {}, "X(1-B"},
      // Error 30: the heading only.
      {"X(3-1)", 50, true, {}, ""},
      {"X(0)", 50, true, {}, ""},
      {"X(0-2)", 50, true, {}, ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    ListFixture f(c.text);
    const VariableList list = f.parse(c.capacity, c.allow_strings);
    EXPECT_TRUE(f.session.run.error_flag);
    EXPECT_EQ(c.numbers, list.numbers);
    std::string expected = c.screen.empty()
                               ? std::string("\n\n ERROR:")
                               : std::string(kUndecipherable) + std::string(c.screen) + "\n";
    if (!c.detail.empty()) expected += " " + std::string(c.detail) + "\n";
    EXPECT_EQ(expected, f.terminal.screen());
    // The whole rest of the line is discarded.
    EXPECT_EQ(LINE_COLUMNS, f.session.sentence.position);
  }
}

}  // namespace
}  // namespace korvel
