// Whole sessions of the commands that work on data files: USE and NAMES, SAVE, the text copy,
// WEIGHT, FORMAT, MENU and DEMO.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

using testing::has_lines;
using testing::SessionRunner;
using testing::trimmed_lines_of;
using testing::write_data_file;

// A folder holding DATA.PRX: seven variables, a string among them, one missing value.
class DataSession : public ::testing::Test {
 protected:
  void SetUp() override {
    write_data_file(runner_.folder().path() / "DATA.PRX", {"A", "B$", "C", "D", "E", "F", "G"},
                    {{1.0, std::string("EAST"), 0.004, 4.0, 5.0, 6.0, 7.0},
                     {-2.5, std::string("WEST SIDE"), MISSING, 40.0, 50.0, 60.0, 70.0}});
  }
  std::vector<std::string> session(std::vector<std::string> commands) {
    commands.insert(commands.begin(), {"", "ME OFF"});
    commands.push_back("QU");
    return trimmed_lines_of(runner_.run(commands));
  }
  SessionRunner runner_;
};

TEST_F(DataSession, UseListsTheNamesFiveToALine) {
  const auto lines = session({"USE DATA"});
  EXPECT_TRUE(has_lines(lines, {" >USE DATA", " VARIABLES IN KORVEL FILE ARE:",
                                "          A              B$             C         "
                                "     D              E",
                                "          F              G"}));
  EXPECT_FALSE(has_lines(lines, {" DATA ARE STORED IN SINGLE PRECISION"}));
}

TEST_F(DataSession, NamesNotesSinglePrecision) {
  write_data_file(runner_.folder().path() / "SINGLE.PRX", {"X"}, {{1.0}}, Precision::Single);
  const auto lines = session({"USE SINGLE", "NA"});
  EXPECT_TRUE(has_lines(
      lines, {" VARIABLES IN KORVEL FILE ARE:", "          X", "",
              " DATA ARE STORED IN SINGLE PRECISION", " >NA", " VARIABLES IN KORVEL FILE ARE:"}));
}

TEST_F(DataSession, UnusableFilesAreRefusedWithTheirMessages) {
  const auto folder = runner_.folder().path();
  runner_.folder().write("TEXT.PRX", "this is not a data file\n");
  runner_.folder().write("EMPTY.PRX", "");
  {
    DataFileHeader header;
    header.variable_count = 1;
    header.file_type = static_cast<FileType>(2);
    header.names = {"       X    "};
    header.numeric_count = 1;
    RecordWriter writer;
    ASSERT_TRUE(writer.create(folder / "TYPE2.PRX"));
    write_format_marker(writer);
    write_end_of_comments(writer);
    write_header_and_names(writer, header);
    ASSERT_TRUE(writer.close_keep());
  }
  std::vector<std::string> many;
  for (int i = 1; i <= 51; ++i) many.push_back("V" + std::to_string(i));
  write_data_file(folder / "WIDE.PRX", many, {});
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {"USE NOFILE", " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"USE TEXT", " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"USE EMPTY", " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"USE TYPE2", " ERROR: YOU ARE TRYING TO PROCESS THE WRONG KIND OF DATA FOR THIS PROCEDURE."},
      {"USE WIDE", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."},
      {"USE MY_DATA", " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"NA", " ERROR: YOU ARE NOT READY TO READ DATA."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto lines = session({c.command, "NO 'still running'"});
    EXPECT_TRUE(has_lines(lines, {c.message}));
    EXPECT_FALSE(has_lines(lines, {" VARIABLES IN KORVEL FILE ARE:"}));
    EXPECT_TRUE(has_lines(lines, {" still running"}));
  }
}

// A message that alone would mislead is followed by a line that says what the sentence met: a
// file that is not there (and where it was looked for), a string variable where numbers are
// needed, more groups than a t-test compares, a name the data file does not hold. The numbered
// message itself stays as it is.
TEST_F(DataSession, MessagesSayWhatTheSentenceMet) {
  const std::string folder = runner_.folder().path().string();
  write_data_file(runner_.folder().path() / "GROUPS.PRX", {"X", "R$"},
                  {{1.0, std::string("EAST")},
                   {2.0, std::string("WEST")},
                   {3.0, std::string("NORTH")},
                   {4.0, std::string("EAST")},
                   {5.0, std::string("SOUTH")},
                   {6.0, std::string("CENTRE")}});
  const std::string undecipherable = " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:";
  const std::string empty = " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.";
  struct Case {
    std::vector<std::string> commands;
    std::vector<std::string> expected;  // the message and the lines under it
  } cases[] = {
      {{"USE DATX"}, {empty, " DATX.PRX DOES NOT EXIST IN " + folder + "."}},
      {{"USE 'sub/x.prx'"}, {empty, " x.prx DOES NOT EXIST IN " + folder + "/sub."}},
      {{"SUBMIT NOJOB"}, {empty, " NOJOB.CMD DOES NOT EXIST IN " + folder + "."}},
      {{"EDIT NOEDIT"}, {empty, " NOEDIT.PRX DOES NOT EXIST IN " + folder + "."}},
      {{"USE DATA", "ST B$"}, {undecipherable, " ST B$", " B$ IS A STRING VARIABLE."}},
      {{"USE DATA", "WEIGHT B$"}, {undecipherable, " WEIGHT B$", " B$ IS A STRING VARIABLE."}},
      {{"USE DATA", "ST Z$"}, {undecipherable, " ST Z$", " NO VARIABLE NAMED Z$ IN DATA.PRX."}},
      {{"USE DATA", "ST A NOSUCH"},
       {undecipherable, " ST A NOSUCH", " NO VARIABLE NAMED NOSUCH IN DATA.PRX."}},
      {{"USE DATA", "TTEST A C / NOSUCH"},
       {undecipherable, " TTEST A C / NOSUCH", " NO VARIABLE NAMED NOSUCH IN DATA.PRX."}},
      {{"USE DATA", "MODEL A = CONSTANT + NOSUCH"},
       {undecipherable, " MODEL A = CONSTANT + NOSUCH", " NO VARIABLE NAMED NOSUCH IN DATA.PRX."}},
      {{"USE GROUPS", "TTEST X / R$"},
       {" ERROR: YOUR DATA DO NOT CONTAIN TWO GROUPS.", " R$ HAS 5 GROUPS; TTEST COMPARES TWO."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    std::vector<std::string> commands = c.commands;
    commands.push_back("NO 'still running'");
    const auto lines = session(commands);
    std::vector<std::string> expected = c.expected;
    expected.push_back(" >NO 'still running'");
    EXPECT_TRUE(has_lines(lines, expected));
  }
}

TEST_F(DataSession, TextCopyWritesEveryCaseAsCommaSeparatedFields) {
  session({"USE DATA", "PU COPY", "FO 2 E", "PU 'copy2.txt'", "FO 12", "PU COPY9"});
  EXPECT_EQ(runner_.folder().read("COPY.DAT"),
            "       1.000,\"EAST        \",       0.004,       4.000,       5.000,       6.000,"
            "       7.000\n"
            "      -2.500,\"WEST SIDE   \",        .   ,      40.000,      50.000,      60.000,"
            "      70.000\n");
  // FORMAT 2 followed by a word: two decimals, small values in the exponent form.
  EXPECT_EQ(runner_.folder().read("copy2.txt"),
            "        1.00,\"EAST        \", .400000E-02,        4.00,        5.00,        6.00,"
            "        7.00\n"
            "       -2.50,\"WEST SIDE   \",         .  ,       40.00,       50.00,       60.00,"
            "       70.00\n");
  // FORMAT 12 is held to nine decimals.
  EXPECT_EQ(runner_.folder().read("COPY9.DAT").substr(0, 13), " 1.000000000,");
}

// A quote inside a string is doubled, so that each line stays one record of the same fields;
// the code page's letters are written as UTF-8 in a UTF-8 locale and as they are in another,
// where the codes 0x80-0x9F, control characters there, are blanks as on the screen.
TEST_F(DataSession, TextCopyDoublesQuotesAndWritesTheLocalesText) {
  const std::string zurich =
      "Z\x81rich \xA4 \x9C"
      "5";  // "Zürich ñ £5" in code page 437
  write_data_file(runner_.folder().path() / "TEXT.PRX", {"S$", "N"},
                  {{std::string("rainy \"wet\" "), 1.0}, {zurich, 2.0}});
  struct Case {
    bool utf8;
    std::string copy;
  } cases[] = {
      {true, "\"rainy \"\"wet\"\" \",       1.000\n\"Zürich ñ £5 \",       2.000\n"},
      {false, "\"rainy \"\"wet\"\" \",       1.000\n\"Z rich \xA4  5 \",       2.000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::filesystem::remove(runner_.folder().path() / "TEXT.DAT");
    runner_.set_terminal({false, false}, c.utf8);
    session({"USE TEXT", "PU TEXT"});
    EXPECT_EQ(runner_.folder().read("TEXT.DAT"), c.copy);
  }
}

// A NaN (from a file written elsewhere) is a missing value and is written as the code is.
TEST_F(DataSession, TextCopyWritesANaNAsAMissingValue) {
  write_data_file(runner_.folder().path() / "NAN.PRX", {"X", "Y"},
                  {{std::numeric_limits<double>::quiet_NaN(), MISSING}, {2.0, 3.0}});
  session({"USE NAN", "PU NAN"});
  EXPECT_EQ(runner_.folder().read("NAN.DAT"),
            "        .   ,        .   \n"
            "       2.000,       3.000\n");
}

// A string value may hold any byte: the text copy shows control characters as blanks. A name
// holding one is damage: the file is refused, and the name is never shown.
TEST_F(DataSession, ControlCharactersInDataNeverReachTheTerminal) {
  write_data_file(runner_.folder().path() / "ODD.PRX", {"X", "S$"},
                  {{1.0, std::string("E\x1b]0;T\x07")}});
  write_data_file(runner_.folder().path() / "NAMES.PRX", {"X\x1b]2", "S$"},
                  {{1.0, std::string("E")}});
  const auto lines = session({"USE ODD", "PU ODD", "USE NAMES"});
  EXPECT_EQ(runner_.raw_screen().find("\x1b]"), std::string::npos);
  EXPECT_EQ(runner_.raw_screen().find('\x07'), std::string::npos);
  EXPECT_EQ(runner_.folder().read("ODD.DAT"), "       1.000,\"E ]0;T      \"\n");
  EXPECT_TRUE(has_lines(lines, {" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."}));
}

TEST_F(DataSession, TextCopyThatCannotBeWrittenIsReported) {
  const auto lines = session({"USE DATA", "PU '/dev/full'", "y"});
  EXPECT_TRUE(has_lines(lines, {" ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."}));
}

TEST_F(DataSession, SaveThatNoProcedureFillsLeavesTheOldFileWhole) {
  write_data_file(runner_.folder().path() / "OLD.PRX", {"X"}, {{42.0}});
  const std::string before = runner_.folder().read("OLD.PRX");
  session({"USE DATA", "SAVE OLD / 'a comment' SINGLE", "y", "SAVE OTHER"});
  EXPECT_EQ(runner_.folder().read("OLD.PRX"), before);
  EXPECT_FALSE(runner_.folder().exists("OTHER.PRX"));
}

TEST_F(DataSession, SaveOverAFileBeingReadIsRefused) {
  const auto lines = session({"USE DATA", "SAVE DATA"});
  EXPECT_TRUE(has_lines(lines, {" ERROR: YOU CANNOT WRITE TO A FILE YOU ARE READING FROM."}));
}

TEST_F(DataSession, WeightTakesOneNumericName) {
  struct Case {
    const char* command;
    bool error;
  } cases[] = {
      {"WE C", false}, {"WE", false}, {"WE C D", true}, {"WE NOPE", true}, {"WE B $", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto lines = session({"USE DATA", c.command});
    EXPECT_EQ(has_lines(lines, {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}), c.error);
  }
}

TEST_F(DataSession, MenuSwitchRedrawsTheMenuScreen) {
  runner_.run({"", "ME OFF", "ME ON", "QU"});
  const std::string& raw = runner_.raw_screen();
  const auto on = raw.find("ME ON");
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(raw.find("If you are a new user", on), std::string::npos);
}

TEST_F(DataSession, DemoRunsItsFileAndPausesAfterEachCommand) {
  runner_.folder().write("DEMO.CMD", "NO 'first'\nNO 'second'\n");
  const std::string screen = runner_.run({"", "ME OFF", "DEMO", "", "", "NO 'after'", "QU"});
  const auto first = screen.find("\n first\n");
  const auto second = screen.find("\n second\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  const auto pause = screen.find("Press ENTER <-' or RETURN", first);
  EXPECT_LT(pause, second);
  EXPECT_NE(screen.find("\n after\n", second), std::string::npos);
}

}  // namespace
}  // namespace korvel
