// Whole-screen tests of the editor's command line: LET and IF over every case, FIND and its
// remembered expression, FORMAT, REPEAT, HELP, the unsaved-work question, and the errors of
// each command.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/editor_test_support.h"
#include "format/number_format.h"

namespace korvel {
namespace {

using namespace editor_testing;
using testing::Cell;

// PLANTS.PRX: ID, NAME$, BEFORE, AFTER; plant 3 has no BEFORE.
void write_plants(const SessionRunner& runner, int cases = 4) {
  // The four plants repeat for larger counts and only ID is renumbered, so case 17 (k=16, 16 % 4 =
  // 0) is Ash with ID 17, as the FIND tests expect.
  const std::vector<std::vector<Cell>> rows = {
      {1.0, std::string("Ash"), 10.0, 14.0},
      {2.0, std::string("Birch"), 12.0, 12.0},
      {3.0, std::string("Cedar"), MISSING, 15.0},
      {4.0, std::string("Dogwood"), 11.0, 19.0},
  };
  // The k-th case, counted from 0, copies plant k % 4 and takes ID k + 1.
  std::vector<std::vector<Cell>> wanted;
  for (int k = 0; k < cases; ++k) {
    std::vector<Cell> row = rows[static_cast<std::size_t>(k % 4)];
    row[0] = static_cast<double>(k + 1);
    wanted.push_back(row);
  }
  testing::write_data_file(runner.folder().path() / "PLANTS.PRX",
                           {"ID", "NAME$", "BEFORE", "AFTER"}, wanted);
}

// The row of names as loaded, the string variable marked by its "$".
const std::string kPlantNames =
    names_row({name_cell("ID"), name_cell("NAME", '$'), name_cell("BEFORE"), name_cell("AFTER")});

// The window row of plant k (1-4) as loaded, with any further cells.
std::string plant_row(int k, const std::vector<std::string>& more = {}) {
  // Cells of plants 1-4 at the editor's default three decimals; only k in 1-4 is valid here, so
  // later cases are built with window_row directly.
  static const std::vector<std::vector<std::string>> cells = {
      {number_cell("1.000"), number_cell("Ash"), number_cell("10.000"), number_cell("14.000")},
      {number_cell("2.000"), number_cell("Birch"), number_cell("12.000"), number_cell("12.000")},
      {number_cell("3.000"), number_cell("Cedar"), kMissing, number_cell("15.000")},
      {number_cell("4.000"), number_cell("Dogwood"), number_cell("11.000"), number_cell("19.000")},
  };
  // Copied, so the extra cells never change the static table.
  std::vector<std::string> row = cells[static_cast<std::size_t>(k - 1)];
  row.insert(row.end(), more.begin(), more.end());
  return window_row(std::to_string(k), row);
}

// A case of a command-line table: the keys typed in the editor after EDIT PLANTS, screen rows
// and their text, and the start of a message-area row ("" for no error).
struct ScreenCase {
  const char* what;
  std::vector<std::string> keys;
  // Keyed by screen row from 1; the check below subtracts 1 to index the returned lines.
  std::map<int, std::string> rows;
  // Never null: "" asks instead that no error shows.
  const char* message;
};

// Runs each case on a PLANTS.PRX of `plants` cases, typing `first` before the case's keys.
template <std::size_t N>
void expect_screens(const ScreenCase (&cases)[N], int plants,
                    const std::vector<std::string>& first) {
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh runner and data file for each case, so no case sees another's edits or remembered
    // FIND expression.
    SessionRunner runner;
    write_plants(runner, plants);
    // The shared opening keys come first, then the case's own.
    std::vector<std::string> keys = first;
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    const Lines rows = editor_screen(runner, keys, "EDIT PLANTS");
    for (const auto& [row, text] : c.rows) {
      EXPECT_EQ(text, rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
    // The failure note shows screen rows 21 and 22.
    if (*c.message != '\0') {
      EXPECT_TRUE(message_shows(rows, c.message)) << rows[20] << "\n" << rows[21];
    } else {
      // With no message expected, a message-area row starting " ERROR" fails the case.
      EXPECT_FALSE(message_shows(rows, " ERROR")) << rows[20] << "\n" << rows[21];
    }
  }
}

// Row 3 is the row of names and rows 4-7 hold cases 1-4.
TEST(EditorCommands, LetAndIfChangeEveryCase) {
  // GAIN is 14-10=4 and 19-11=8, missing for plant 3; -CASE^2 + 2*3 gives -1+6=5 and -16+6=-10, so
  // the power binds before the sign; IF sets plants 1 and 3 (AFTER 14 and 15) and spares 2 (AFTER
  // 12) and 4 (Dogwood); R divides by 12-12=0 on case 2 and gives 1/8=0.125 on case 4.
  const ScreenCase cases[] = {
      {"a new variable from two others, missing where one is",
       {"LET GAIN = AFTER - BEFORE"},
       {{3, names_row({name_cell("ID"), name_cell("NAME", '$'), name_cell("BEFORE"),
                       name_cell("AFTER"), name_cell("GAIN")})},
        {4, plant_row(1, {number_cell("4.000")})},
        {6, plant_row(3, {kMissing})},
        {7, plant_row(4, {number_cell("8.000")})}},
       ""},
      {"an existing variable replaced, CASE and precedence",
       {"LET AFTER = -CASE^2 + 2*3"},
       {{4, window_row("1", {number_cell("1.000"), number_cell("Ash"), number_cell("10.000"),
                             number_cell("5.000")})},
        {7, window_row("4", {number_cell("4.000"), number_cell("Dogwood"), number_cell("11.000"),
                             number_cell("-10.000")})}},
       ""},
      {"IF changes only the cases where the condition holds",
       {"IF AFTER > 13 AND NAME$ <> 'Dogwood' THEN LET BEFORE = 0"},
       {{4, window_row("1", {number_cell("1.000"), number_cell("Ash"), number_cell("0.000"),
                             number_cell("14.000")})},
        {5, plant_row(2)},
        {6, window_row("3", {number_cell("3.000"), number_cell("Cedar"), number_cell("0.000"),
                             number_cell("15.000")})},
        {7, plant_row(4)}},
       ""},
      {"a string assignment",
       {"LET NAME$ = 'Elm'"},
       {{5, window_row("2", {number_cell("2.000"), number_cell("Elm"), number_cell("12.000"),
                             number_cell("12.000")})}},
       ""},
      {"an illegal value is missing and named by its case; the pass goes on",
       {"LET R = 1 / (AFTER - BEFORE)"},
       {{5, plant_row(2, {kMissing})}, {7, plant_row(4, {number_cell("0.125")})}},
       " TRANSFORMATION ERROR.  ILLEGAL VALUE FOUND ON CASE     2."},
      {"a missing IF condition is reported and leaves its case alone",
       {"IF BEFORE THEN LET AFTER = 0"},
       {{6, plant_row(3)},
        {7, window_row("4", {number_cell("4.000"), number_cell("Dogwood"), number_cell("11.000"),
                             number_cell("0.000")})}},
       " TRANSFORMATION ERROR.  ILLEGAL VALUE FOUND ON CASE     3."},
      {"a failing compile changes nothing and creates nothing",
       {"LET NEW = (AFTER + 1"},
       {{3, kPlantNames}, {4, plant_row(1)}},
       " ERROR: UNMATCHED PARENTHESES IN TRANSFORMATION STATEMENT."},
      {"LET alone", {"LET"}, {{3, kPlantNames}}, " ERROR: UNABLE TO DECIPHER TEXT"},
      {"IF without THEN", {"IF AFTER > 1 LET X = 1"}, {{3, kPlantNames}}, " ERROR: UNABLE TO"},
  };
  // Q leaves the window for the command line before each case's command.
  expect_screens(cases, 4, {"Q"});
}

// Error 1 of a compile shows the command line only up to the item that could not be taken.
TEST(EditorCommands, ACompileErrorShowsTheLineUpToWhereItWasFound) {
  // Row 22 keeps the command line echoed up to and including the item refused.
  const char* kUndecipherable = " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:";
  // Each expected row ends at the refused item: the second "=", LET where THEN belonged, the
  // unknown NOPE, the "*" after "+", and ">>".
  const ScreenCase cases[] = {
      {"a doubled sign",
       {"IF AFTER == 3 THEN LET BEFORE = 1"},
       {{22, " IF AFTER =="}},
       kUndecipherable},
      {"THEN left out",
       {"IF AFTER > 1 LET BEFORE = 1"},
       {{22, " IF AFTER > 1 LET"}},
       kUndecipherable},
      {"a name the worksheet does not hold",
       {"LET X = NOPE + 1"},
       {{22, " LET X = NOPE"}},
       kUndecipherable},
      {"an operator where an operand belongs",
       {"LET X = AFTER +* 2"},
       {{22, " LET X = AFTER +*"}},
       kUndecipherable},
      {"a FIND expression", {"FIND AFTER >> 3"}, {{22, " FIND AFTER >>"}}, kUndecipherable},
  };
  expect_screens(cases, 4, {"Q"});
}

// FIND leaves the cursor in the window, so a value typed after it lands in the cell found.
TEST(EditorCommands, FindMovesToTheNextCaseAndRemembersItsExpression) {
  // The cursor starts at case 1, variable 1; case 1 itself is skipped, so AFTER > 13 finds case 3
  // (15) and then case 4 (19); BEFORE - 12 is 0, false, on case 2 and missing on case 3; a failed
  // FIND leaves the cursor on the command line, so the FIND after it needs no Q.
  const ScreenCase cases[] = {
      {"to the column of the first variable named, after the current case",
       {"Q", "FIND AFTER > 13 AND ID > 0", "99"},
       {{6, window_row("3", {number_cell("3.000"), number_cell("Cedar"), kMissing,
                             number_cell("99.000")})}},
       ""},
      {"FIND alone searches on from the case found",
       {"Q", "FIND AFTER > 13", "Q", "FIND", "99"},
       {{4, plant_row(1)},
        {7, window_row("4", {number_cell("4.000"), number_cell("Dogwood"), number_cell("11.000"),
                             number_cell("99.000")})}},
       ""},
      {"a missing value counts as found",
       {"Q", "FIND BEFORE - 12", "98"},
       {{6, window_row("3", {number_cell("3.000"), number_cell("Cedar"), number_cell("98.000"),
                             number_cell("15.000")})}},
       ""},
      {"a case below the window becomes the window's first row",
       {"Q", "FIND ID = 17", "77"},
       {{4, window_row("17", {number_cell("77.000"), number_cell("Ash"), number_cell("10.000"),
                              number_cell("14.000")})},
        {5, window_row("18", {number_cell("18.000"), number_cell("Birch"), number_cell("12.000"),
                              number_cell("12.000")})}},
       ""},
      {"nothing found: the window and the cursor stay where they were",
       {"X", "X", "D", "D", "Q", "FIND AFTER > 100", "55"},
       {{4, plant_row(1)},
        {5, window_row("2", {number_cell("2.000"), number_cell("Birch"), number_cell("12.000"),
                             number_cell("12.000")})},
        {6, window_row("3", {number_cell("3.000"), number_cell("Cedar"), number_cell("55.000"),
                             number_cell("15.000")})}},
       ""},
      {"nothing found from the row of names: the cursor stays on it",
       {"E", "Q", "FIND AFTER > 100", "'zz'"},
       {{3, names_row({name_cell("ZZ"), name_cell("NAME", '$'), name_cell("BEFORE"),
                       name_cell("AFTER")})},
        {4, plant_row(1)}},
       ""},
      {"a string expression examines no case",
       {"Q", "FIND NAME$", "66"},
       {{4, window_row("1", {number_cell("66.000"), number_cell("Ash"), number_cell("10.000"),
                             number_cell("14.000")})}},
       ""},
      {"FIND alone with nothing remembered", {"Q", "FIND"}, {{4, plant_row(1)}}, " ERROR: UNABLE"},
      {"a failed compile forgets the remembered expression",
       {"Q", "FIND AFTER > 13", "Q", "FIND AFTER >", "FIND"},
       {{22, " FIND"}},
       " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"},
      {"LET forgets it too",
       {"Q", "FIND AFTER > 13", "Q", "LET X = 1", "FIND"},
       {{22, " FIND"}},
       " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"},
  };
  // Twenty plants, so case 17 lies below the first window; each case types its own Q.
  expect_screens(cases, 20, {});
}

TEST(EditorCommands, FormatRepeatAndTheirErrors) {
  // FORMAT = 12 is held to 9 decimals, and 12 shows in exponent form; FORMAT -1 is held to 0,
  // leaving "2."; REPEAT 6 adds cases 5 and 6 with missing numbers and a blank string, row 10
  // being the entry row "7"; 40000 is refused though the integer reader gives 32000 for it.
  const ScreenCase cases[] = {
      {"FORMAT 1",
       {"FORMAT 1"},
       {{5, window_row("2", {number_cell("2.0"), number_cell("Birch"), number_cell("12.0"),
                             number_cell("12.0")})}},
       ""},
      {"FORMAT = 12 shows 9 decimals",
       {"FORMAT = 12"},
       {{5, window_row("2", {number_cell("2.000000000"), number_cell("Birch"),
                             number_cell(".120000E+02"), number_cell(".120000E+02")})}},
       ""},
      {"FORMAT -1 shows none",
       {"FORMAT -1"},
       {{5, window_row("2", {number_cell("2."), number_cell("Birch"), number_cell("12."),
                             number_cell("12.")})}},
       ""},
      {"FORMAT 2 E shows small values in exponent form",
       {"LET ID = ID / 100000", "FORMAT 2 E"},
       {{4, window_row("1", {number_cell(".100000E-04"), number_cell("Ash"), number_cell("10.00"),
                             number_cell("14.00")})}},
       ""},
      {"FORMAT alone", {"FORMAT"}, {{4, plant_row(1)}}, " ERROR: UNABLE TO DECIPHER"},
      {"FORMAT with no number", {"FORMAT X"}, {{4, plant_row(1)}}, " ERROR: UNABLE TO DECIPHER"},
      {"REPEAT adds empty cases",
       {"REPEAT 6"},
       {{7, plant_row(4)},
        {8, window_row("5", {kMissing, kBlank, kMissing, kMissing})},
        {9, window_row("6", {kMissing, kBlank, kMissing, kMissing})},
        {10, window_row("7", {})}},
       ""},
      {"REPEAT to fewer cases changes nothing",
       {"REPEAT = 2"},
       {{7, plant_row(4)}, {8, window_row("5", {})}},
       ""},
      {"REPEAT alone", {"REPEAT"}, {{8, window_row("5", {})}}, " ERROR: UNABLE TO DECIPHER"},
      {"REPEAT beyond the worksheet's 32000 cases",
       {"REPEAT 40000"},
       {{8, window_row("5", {})}},
       " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."},
  };
  expect_screens(cases, 4, {"Q"});
}

// A worksheet with no case starts on the row of names, so 'x' names variable 1 X; REPEAT 2 then
// makes two cases and CASE * 10 fills Y with 10 and 20.
TEST(EditorCommands, RepeatAndLetOnAWorksheetTypedFromNothing) {
  SessionRunner runner;
  const Lines refused = editor_screen(runner, {"Q", "REPEAT 3"});
  EXPECT_TRUE(message_shows(refused, " ERROR: YOU MUST DEFINE VARIABLES BEFORE ADDING NEW CASES."));
  // REPEAT makes the work file; LET then names a variable in a slot it left free.
  const Lines rows = editor_screen(runner, {"'x'", "Q", "REPEAT 2", "LET Y = CASE * 10"});
  EXPECT_EQ(names_row({name_cell("X"), name_cell("Y")}), rows[2]);
  EXPECT_EQ(window_row("1", {kMissing, number_cell("10.000")}), rows[3]);
  EXPECT_EQ(window_row("2", {kMissing, number_cell("20.000")}), rows[4]);
}

TEST(EditorCommands, ALetNeedsAFreeSlotOnceTheWorkFileExists) {
  // 45 numeric variables: the work file has 47 numeric slots, so two more fit.
  SessionRunner runner;
  std::vector<std::string> names;
  std::vector<Cell> row;
  // Names V1-V45, each with its own number as the single case's value.
  for (int v = 1; v <= 45; ++v) {
    names.push_back("V" + std::to_string(v));
    row.emplace_back(static_cast<double>(v));
  }
  testing::write_data_file(runner.folder().path() / "WIDE.PRX", names, {row});
  // A and B take the two free slots; C finds none and raises error 34.
  const Lines rows =
      editor_screen(runner, {"Q", "LET A = 1", "LET B = 2", "LET C = 3"}, "EDIT WIDE");
  EXPECT_TRUE(message_shows(rows, " ERROR: YOU HAVE USED UP YOUR EDITOR VARIABLES SPACE."));
}

// The demonstration types its editor commands: each stands on the command line while the
// demonstration pauses after it.
TEST(EditorCommands, CommandFromAFileIsShownOnTheCommandLine) {
  SessionRunner runner;
  write_plants(runner);
  runner.folder().write("DEMO.CMD", "EDIT PLANTS\nQ\nLET GAIN = AFTER - BEFORE\nQUIT\n");
  runner.run({"", "DEMO", "", "", "", "", "QU"});
  // Screen 2 of the run holds the LET on row 20 and GAIN already named on row 3.
  const Lines rows = screen_at(runner, 2);
  EXPECT_EQ(trimmed(rows[19]), "   >LET GAIN = AFTER - BEFORE");
  EXPECT_EQ(rows[2], names_row({name_cell("ID"), name_cell("NAME", '$'), name_cell("BEFORE"),
                                name_cell("AFTER"), name_cell("GAIN")}));
}

TEST(EditorCommands, HelpShowsTheEditorsScreenOrOneTopicAndComesBack) {
  SessionRunner runner;
  write_plants(runner);
  // Screen 4 must be the editor's help, 5 the editor drawn again, 6 the FIND topic, and 8 the
  // error for WHAT.
  runner.run({"", "EDIT PLANTS", "Q", "HELP", "", "HELP FIND", "", "HELP WHAT", "QUIT", "QU"});
  const Lines help = screen_at(runner, 4);
  // The screen is cleared and the text begins on its second row.
  EXPECT_EQ("      EDIT creates and edits KORVEL files.", help[1]);
  EXPECT_EQ("         FIND   <expression>    moves cursor to selected case", help[12]);
  EXPECT_EQ(" Press RETURN to go back to EDIT", help[21]);
  const Lines back = screen_at(runner, 5);
  // Coming back draws the whole editor again, names and cases.
  EXPECT_EQ(kPlantNames, back[2]);
  EXPECT_EQ(plant_row(1), back[3]);
  const Lines topic = screen_at(runner, 6);
  // The topic's own first line replaces the editor's table.
  EXPECT_TRUE(topic[1].starts_with("  FI  -  FIND")) << topic[1];
  // WHAT names no editor command, so it raises error 1 and shows no help.
  EXPECT_TRUE(message_shows(screen_at(runner, 8), " ERROR: UNABLE TO DECIPHER TEXT"));
}

// A help file that holds no topic for the command: the editor's own table, not an empty screen.
TEST(EditorCommands, HelpForATopicTheFileLacksShowsTheEditorsTable) {
  SessionRunner runner;
  write_plants(runner);
  // A help file without a topic for FIND, so the fallback to the editor's table is taken.
  runner.folder().write("KORVEL.HLP", "@   0\n The overview only.\n@9999\n");
  runner.run({"", "EDIT PLANTS", "Q", "HELP FIND", "", "QUIT", "QU"});
  const Lines help = screen_at(runner, 4);
  EXPECT_EQ("      EDIT creates and edits KORVEL files.", help[1]);
  // The same rows as with no topic at all: the editor's table, not an empty screen.
  EXPECT_EQ("         FIND   <expression>    moves cursor to selected case", help[12]);
  EXPECT_EQ(" Press RETURN to go back to EDIT", help[21]);
}

// HELP of a command of the command line shows that command's topic, QUIT being END; a cursor
// command and Q have none, and show the editor's own screen.
TEST(EditorCommands, HelpOfEachCommandShowsItsOwnTopic) {
  const char* const own_screen = "      EDIT creates and edits KORVEL files.";
  struct Case {
    const char* word;
    const char* first_line;  // of the help screen, its second row
  } cases[] = {
      {"FIND", "  FI  -  FIND:"},
      {"IF", "  IF  -  IF ... THEN LET:"},
      {"LET", "  LE  -  LET:"},
      {"FORMAT", "  FO  -  FORMAT:"},
      {"HELP", "  HE  -  HELP"},
      {"SAVE", "  SA  -  SAVE:"},
      {"END", "  EN  -  END or"},
      {"QUIT", "  EN  -  END or"},
      {"REPEAT", "  RE  -  REPEAT:"},
      {"USE", "  US  -  USE:"},
      {"X", own_screen},
      {"Q", own_screen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Each word gets its own run, reaching HELP from the command line after Q.
    SessionRunner runner;
    write_plants(runner);
    runner.run({"", "EDIT PLANTS", "Q", std::string("HELP ") + c.word, "", "QUIT", "QU"});
    const Lines help = screen_at(runner, 4);
    EXPECT_TRUE(help[1].starts_with(c.first_line)) << help[1];
  }
}

TEST(EditorCommands, UnsavedWorkIsDroppedOnlyAfterTheQuestion) {
  // Only changed work asks: W goes to case 1, variable 1, so the typed 5 counts as a change like
  // the LET, and the question shows once, not again after SAVE.
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after EDIT PLANTS; the program is left after them
    int questions;                  // how often the question was asked
    bool saved;                     // KEPT.PRX was written
  } cases[] = {
      {"nothing changed: QUIT leaves at once", {"Q", "QUIT"}, 0, false},
      {"Enter drops the work", {"Q", "LET X = 1", "QUIT", ""}, 1, false},
      {"END asks as QUIT does", {"Q", "LET X = 1", "END", ""}, 1, false},
      {"SAVE typed at the question saves; QUIT then leaves without asking",
       {"Q", "LET X = 1", "QUIT", "SAVE KEPT", "QUIT"},
       1,
       true},
      {"a typed value is unsaved work too", {"W", "5", "Q", "QUIT", ""}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    write_plants(runner);
    // Every run opens PLANTS and ends with QU, so the checks below can look for the program's
    // finish.
    std::vector<std::string> lines = {"", "EDIT PLANTS"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.emplace_back("QU");
    const std::string shown = runner.run(lines);
    // Each search starts one past the last hit, counting every showing of the question once.
    int asked = 0;
    for (std::size_t at = shown.find("YOU HAVE NOT SAVED"); at != std::string::npos;
         at = shown.find("YOU HAVE NOT SAVED", at + 1)) {
      ++asked;
    }
    EXPECT_EQ(c.questions, asked);
    // Every case, asked or not, leaves the editor and the program.
    EXPECT_NE(std::string::npos, shown.find("Exiting editor..."));
    // KEPT.PRX exists only in the case that typed SAVE KEPT.
    EXPECT_EQ(c.saved, runner.folder().exists("KEPT.PRX"));
    EXPECT_NE(std::string::npos, shown.find("KORVEL PROCESSING FINISHED"));
  }
}

}  // namespace
}  // namespace korvel
