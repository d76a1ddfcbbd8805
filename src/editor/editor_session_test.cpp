// Whole-screen tests of the data editor: a session enters EDIT, plays keys, and the screen is
// looked at as a grid of characters while the program waits for the next key.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/editor_test_support.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

using namespace editor_testing;

// Names the variables A, B, ... (count of them), goes Home and types `cases` cases, the value
// of case k and variable v being 10 k + v.
std::vector<std::string> filled_worksheet(int count, int cases) {
  std::vector<std::string> keys;
  // Each letter is quoted, so it is entered as a variable name rather than a value; only counts up
  // to 26 give letters, and the tests here use 6.
  for (int v = 0; v < count; ++v) keys.push_back(std::string("'") + char('a' + v) + "'");
  // The names come first, so every value typed after Home lands in a named column, starting at
  // case 1, variable 1.
  keys.emplace_back("W");
  for (int k = 1; k <= cases; ++k) {
    // The values go case by case, so for 6 variables case 16 holds 161 to 166; typed as integers,
    // they are drawn as "161.000" and so on.
    for (int v = 1; v <= count; ++v) keys.push_back(std::to_string(10 * k + v));
  }
  return keys;
}

// Three names are typed (numeric, string with '$', subscripted), then two cases, and the screen is
// checked while the editor waits for the next key.
TEST(EditorScreen, ASmallWorksheetEnteredFromNothing) {
  SessionRunner runner;
  const Lines rows = editor_screen(
      runner, {"'age'", "'name$'", "'score(2)'", "x", "W", "34", "'Bob'", "1.5", "12", "'Al'"});
  // The returned rows are 0-based, so rows[1] is screen row 2, the title bar.
  EXPECT_EQ("KORVEL Editor", rows[1]);
  // The subscripted name is spelled out in full because it fills its field differently from
  // name_cell's pattern of a name right-aligned in 8 columns plus a mark.
  EXPECT_EQ(names_row({name_cell("AGE"), name_cell("NAME", '$'), "   SCORE(2) "}), rows[2]);
  // String values are right-aligned in 12 columns like numbers; only numbers gain three decimals.
  EXPECT_EQ(window_row("1", {number_cell("34.000"), number_cell("Bob"), number_cell("1.500")}),
            rows[3]);
  // Case 2 got only two values, so SCORE(2) shows the missing mark.
  EXPECT_EQ(window_row("2", {number_cell("12.000"), number_cell("Al"), kMissing}), rows[4]);
  // Rows for cases without data still show their numbers, down to case 15 on screen row 18.
  EXPECT_EQ(window_row("3", {}), rows[5]);
  EXPECT_EQ(window_row("15", {}), rows[17]);
}

// For example, after Home, 14 downs reach case 15 on row 18, and the 15th scrolls the window to
// top 2, so the following "5" replaces 161 in case 16.
TEST(EditorScreen, MovesAtTheWindowsEdgesAndTheirScrolling) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;    // after a worksheet of 6 variables and 17 cases
    std::map<int, std::string> rows;  // screen row and its text
  } cases[] = {
      {"home, then up twice: the row of names, where a name renames A",
       {"W", "E", "E", "'z'"},
       {{3, names_row({name_cell("Z"), name_cell("B"), name_cell("C"), name_cell("D"),
                       name_cell("E")})}}},
      {"down from the last window row scrolls one case",
       {"W", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "5"},
       {{4, window_row("2", {number_cell("21.000"), number_cell("22.000"), number_cell("23.000"),
                             number_cell("24.000"), number_cell("25.000")})},
        {18, window_row("16", {number_cell("5.000"), number_cell("162.000"), number_cell("163.000"),
                               number_cell("164.000"), number_cell("165.000")})}}},
      {"page down shows the next fifteen cases, as far as the last",
       {"W", "C", "7"},
       {{4, window_row("16", {number_cell("7.000"), number_cell("162.000"), number_cell("163.000"),
                              number_cell("164.000"), number_cell("165.000")})},
        {6, window_row("18", {})}}},
      {"page up on the first page puts the cursor on case 15",
       {"W", "R", "8"},
       {{18, window_row("15", {number_cell("8.000"), number_cell("152.000"), number_cell("153.000"),
                               number_cell("154.000"), number_cell("155.000")})}}},
      {"right page shows variable F alone; right at the last variable does nothing",
       {"W", "F", "D", "9", "F"},
       {{3, names_row({name_cell("F")})}, {4, window_row("1", {number_cell("9.000")})}}},
      {"left page from variable 6 goes to variable 1, not 5",
       {"W", "F", "A", "4"},
       {{4, window_row("1", {number_cell("4.000"), number_cell("12.000"), number_cell("13.000"),
                             number_cell("14.000"), number_cell("15.000")})}}},
      {"end shows the last case and the entry row, where a value adds a case",
       {"Z", "3"},
       {{4,
         window_row("17", {number_cell("171.000"), number_cell("172.000"), number_cell("173.000"),
                           number_cell("174.000"), number_cell("175.000")})},
        {5, window_row("18", {number_cell("3.000"), kMissing, kMissing, kMissing, kMissing})}}},
      {"left in the first column of the first page and up on the names do nothing",
       {"W", "S", "E", "E", "S", "'y'"},
       {{3, names_row({name_cell("Y"), name_cell("B"), name_cell("C"), name_cell("D"),
                       name_cell("E")})}}},
      {"the last value of a case on the last window row pages on to the next case",
       {"W", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "F", "6", "2"},
       {{4, window_row("16", {number_cell("2.000"), number_cell("162.000"), number_cell("163.000"),
                              number_cell("164.000"), number_cell("165.000")})}}},
  };
  // Every table entry gets a fresh session, so no case inherits cursor or window state from the
  // one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    std::vector<std::string> keys = filled_worksheet(6, 17);
    // The entry's keys follow the filled worksheet of 6 variables and 17 cases.
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    const Lines rows = editor_screen(runner, keys);
    for (const auto& [row, text] : c.rows) {
      // The map uses 1-based screen rows; only the listed rows are checked.
      EXPECT_EQ(text, rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
  }
}

// Each entry must raise its message and leave the names AGE and NAME$ as they were.
TEST(EditorScreen, EntryAndNamingErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after naming AGE and NAME$ and going home
    std::string message;            // the first line of the message area
  } cases[] = {
      {"a number for a string variable", {"D", "5"}, " ERROR: YOU ENTERED DATA WHICH DO NOT MATCH"},
      {"a string for a numeric variable", {"'x'"}, " ERROR: YOU ENTERED DATA WHICH DO NOT MATCH"},
      {"an unquoted word is no name", {"AGE"}, " ERROR: UNABLE TO DECIPHER TEXT"},
      {"a command word in the window", {"FIND"}, " ERROR: YOU CAN ENTER COMMANDS ONLY ON LINE"},
      {"a cursor command on the command line", {"Q", "X"}, " ERROR: YOU CAN MOVE CURSOR"},
      {"a value on the command line", {"Q", "'5'"}, " ERROR: YOU CAN MOVE CURSOR"},
      {"a word no command on the command line", {"Q", "FROB"}, " ERROR: UNABLE TO DECIPHER"},
      {"a name beginning with a digit", {"E", "'1a'"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a sign inside a name", {"E", "'a-b'"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a mark first", {"E", "D", "D", "'$'"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a number as a name", {"E", "D", "D", "7"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a subscript above 99", {"E", "D", "D", "'a(123)'"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a subscript of 0", {"E", "D", "D", "'a(0)'"}, " ERROR: A VARIABLE LABEL MUST BEGIN"},
      {"a subscript not a number", {"E", "D", "D", "'a(x)'"}, " ERROR: UNABLE TO DECIPHER TEXT"},
      {"a string mark on a numeric variable", {"E", "'b$'"}, " ERROR: UNABLE TO DECIPHER TEXT"},
      {"a subscript on a string variable", {"E", "D", "'b(1)'"}, " ERROR: UNABLE TO DECIPHER"},
      {"a new variable with another's name",
       {"E", "D", "D", "'age'"},
       " ERROR: DUPLICATE VARIABLE"},
      {"a string variable's name", {"E", "D", "D", "'Name$'"}, " ERROR: DUPLICATE VARIABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    std::vector<std::string> keys = {"'age'", "'name$'", "W"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    const Lines rows = editor_screen(runner, keys);
    // The message area is rows 21-23; a message may begin with an empty line.
    bool shown = false;
    // starts_with is used because the expected texts are only the beginnings of longer messages.
    for (std::size_t row = 20; row <= 22; ++row) shown = shown || rows[row].starts_with(c.message);
    EXPECT_TRUE(shown) << rows[20] << "\n" << rows[21] << "\n" << rows[22];
    // The row of names is unchanged, so no rejected entry renamed or added a variable.
    EXPECT_EQ(names_row({name_cell("AGE"), name_cell("NAME", '$')}), rows[2]);
  }
}

// Right paging nine times moves the left column from variable 1 to 46 (6, 11, ..., 46), and the
// four rights that follow reach column 50, the free slot after V49.
TEST(EditorScreen, ANameNeedsAFreeSlotOnceTheWorkFileExists) {
  SessionRunner runner;
  std::vector<std::string> keys;
  for (int v = 1; v <= 49; ++v) keys.push_back("'v" + std::to_string(v) + "'");
  // One value creates the work file with 49 numeric slots and none for strings.
  keys.insert(keys.end(), {"W", "1", "E", "F", "F", "F", "F", "F", "F", "F", "F", "F", "D", "D",
                           "D", "D", "'s$'"});
  const Lines rows = editor_screen(runner, keys);
  // The message is on the first row of the message area, screen row 21.
  EXPECT_EQ(" ERROR: YOU HAVE USED UP YOUR EDITOR VARIABLES SPACE.", rows[20]);
  // Only four names are on show, so the refused s$ was not added.
  EXPECT_EQ(names_row({name_cell("V46"), name_cell("V47"), name_cell("V48"), name_cell("V49")}),
            rows[2]);
}

// Naming b after two cases already exist gives those cases a missing value for b, not a zero.
TEST(EditorScreen, AVariableNamedAfterCasesExistStartsEmpty) {
  SessionRunner runner;
  const Lines rows = editor_screen(runner, {"'a'", "W", "1", "2", "E", "E", "E", "D", "'b'"});
  EXPECT_EQ(window_row("1", {number_cell("1.000"), kMissing}), rows[3]);
  EXPECT_EQ(window_row("2", {number_cell("2.000"), kMissing}), rows[4]);
}

TEST(EditorScreen, QuitAsksAboutUnsavedCasesOnly) {
  SessionRunner runner;
  // With nothing typed, Q then QUIT leaves at once, with no question asked.
  const std::string empty = runner.run({"", "EDIT", "Q", "QUIT", "QU"});
  EXPECT_EQ(std::string::npos, empty.find("YOU HAVE NOT SAVED"));
  EXPECT_NE(std::string::npos, empty.find("Exiting editor..."));
  // After one value is typed, the question about unsaved work is asked, and the empty line answers
  // it before leaving.
  const std::string typed = runner.run({"", "EDIT", "'a'", "W", "1", "Q", "QUIT", "", "QU"});
  EXPECT_NE(std::string::npos, typed.find(" YOU HAVE NOT SAVED YOUR WORK."));
  EXPECT_NE(std::string::npos, typed.find("Exiting editor..."));
}

TEST(EditorScreen, FromAPipeTheEditorWritesNoControlSequences) {
  // Both kinds have their second field false, so neither is treated as a terminal that takes
  // screen control.
  for (const TerminalKind kind : {TerminalKind{false, false}, TerminalKind{true, false}}) {
    SessionRunner runner;
    runner.set_terminal(kind);
    const std::string shown =
        runner.run({"", "EDIT", "'a'", "W", "1.5", "X X", "Q", "QUIT", "", "QU"});
    // No escape character (0x1b) is written, so the screen is plain text with no cursor
    // positioning.
    EXPECT_EQ(std::string::npos, runner.raw_screen().find('\x1b'));
    // The value 1.5 is still drawn in its 12-column cell, right-aligned with three decimals.
    EXPECT_NE(std::string::npos, shown.find("       1.500"));
    EXPECT_NE(std::string::npos, shown.find("Exiting editor..."));
  }
}

}  // namespace
}  // namespace korvel
