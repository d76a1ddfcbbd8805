// Whole-session tests of the editor's files: EDIT with a file name, SAVE and USE inside the
// editor, and the files left behind when something fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "editor/editor_test_support.h"
#include "editor/worksheet.h"
#include "format/number_format.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using namespace editor_testing;
using testing::Cell;
using testing::has_lines;
using testing::report_after;
using testing::trimmed_lines_of;

// PLANTS.PRX: ID, NAME$, BEFORE, AFTER, three cases; OTHER.PRX: W, two cases.
void write_files(const SessionRunner& runner) {
  const fs::path folder = runner.folder().path();
  testing::write_data_file(folder / "PLANTS.PRX", {"ID", "NAME$", "BEFORE", "AFTER"},
                           {{1.0, std::string("Ash"), 10.0, 14.0},
                            {2.0, std::string("Birch"), 12.0, 12.0},
                            {3.0, std::string("Cedar"), MISSING, 15.0}});
  testing::write_data_file(folder / "OTHER.PRX", {"W"}, {{7.0}, {8.0}});
}

const std::string kPlantNames =
    names_row({name_cell("ID"), name_cell("NAME", '$'), name_cell("BEFORE"), name_cell("AFTER")});

// A data file whose header says it holds data of another kind (file kind 2).
void write_other_kind(const fs::path& path) {
  DataFileHeader header;
  header.variable_count = 1;
  header.file_type = static_cast<FileType>(2);
  header.names = {"       A    "};
  header.numeric_count = 1;
  RecordWriter writer;
  ASSERT_TRUE(writer.create(path));
  write_format_marker(writer);
  write_end_of_comments(writer);
  write_header_and_names(writer, header);
  CaseValues values{{1.0}, {std::string(12, ' ')}};
  write_case(writer, header, values, true);
  ASSERT_TRUE(writer.close_keep());
}

// OTHER.PRX cut short inside its last case.
void write_damaged(const fs::path& path) {
  testing::write_data_file(path, {"W"}, {{7.0}, {8.0}, {9.0}});
  fs::resize_file(path, fs::file_size(path) - 6);
}

TEST(EditorFiles, SavedWorkIsUsedByAProcedureAndByUseInsideTheEditor) {
  SessionRunner runner;
  write_files(runner);
  const std::vector<std::string> lines = {"",
                                          "ME OFF",
                                          "EDIT PLANTS",
                                          "Q",
                                          "LET GAIN = AFTER - BEFORE",
                                          "SAVE GROWN 'gain added' SINGLE",
                                          "USE OTHER",
                                          "USE GROWN",
                                          "QUIT",
                                          "USE GROWN",
                                          "ST GAIN",
                                          "QU"};
  const Lines shown = trimmed_lines_of(runner.run(lines));
  // SAVE says how many cases it wrote; USE of another file then asks nothing.
  const Lines saved = screen_at(runner, 6);
  EXPECT_EQ("      3 CASES SAVED INTO KORVEL FILE", saved[20]);
  const Lines other = screen_at(runner, 7);
  EXPECT_EQ(names_row({name_cell("W")}), other[2]);
  EXPECT_EQ(window_row("1", {number_cell("7.000")}), other[3]);
  EXPECT_EQ(window_row("3", {}), other[5]);
  // The saved file, read back inside the editor, in single precision.
  const Lines grown = screen_at(runner, 8);
  EXPECT_EQ(names_row({name_cell("ID"), name_cell("NAME", '$'), name_cell("BEFORE"),
                       name_cell("AFTER"), name_cell("GAIN")}),
            grown[2]);
  EXPECT_EQ(window_row("3", {number_cell("3.000"), number_cell("Cedar"), kMissing,
                             number_cell("15.000"), kMissing}),
            grown[5]);
  EXPECT_FALSE(has_lines(shown, {" YOU HAVE NOT SAVED YOUR WORK.  TYPE SAVE <filename>  e.g. "
                                 "SAVE MYFILE"}));
  // And by a procedure after the editor.
  EXPECT_TRUE(has_lines(report_after(shown, "ST GAIN"),
                        {"   N OF CASES                2", "   MINIMUM               0.000",
                         "   MAXIMUM               4.000"}));
  RecordReader reader;
  ASSERT_TRUE(reader.open(runner.folder().path() / "GROWN.PRX"));
  DataFileHeader header;
  ASSERT_EQ(HeaderStatus::Ok, read_file_header(reader, header));
  EXPECT_EQ(Precision::Single, header.file_precision);
  EXPECT_EQ(5, header.variable_count);
  EXPECT_NE(std::string::npos, runner.folder().read("GROWN.PRX").find("gain added   "));
}

TEST(EditorFiles, AFileThatCannotBeUsedLeavesTheWorksheetWhole) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes BAD.PRX
    const char* message;
  } cases[] = {
      {"a missing file", [](const fs::path&) {}, " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"a text file", [](const fs::path& p) { std::ofstream(p) << "1,2,3\n"; },
       " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"a file of another kind", write_other_kind, " ERROR: YOU ARE TRYING TO PROCESS THE WRONG"},
      {"a file damaged at its last case", write_damaged,
       " THE DATA FILE IS DAMAGED AT CASE     3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    write_files(runner);
    c.make(runner.folder().path() / "BAD.PRX");
    runner.run({"", "EDIT PLANTS", "Q", "LET AFTER = AFTER + 1", "USE BAD", "LET AFTER = AFTER * 2",
                "QUIT", "", "QU"});
    EXPECT_TRUE(message_shows(screen_at(runner, 5), c.message));
    // The work file is still there to read and write every case.
    const Lines rows = screen_at(runner, 6);
    EXPECT_EQ(kPlantNames, rows[2]);
    EXPECT_EQ(window_row("1", {number_cell("1.000"), number_cell("Ash"), number_cell("10.000"),
                               number_cell("30.000")}),
              rows[3]);
    EXPECT_EQ(window_row("3", {number_cell("3.000"), number_cell("Cedar"), kMissing,
                               number_cell("32.000")}),
              rows[5]);
    EXPECT_FALSE(message_shows(rows, " ERROR"));
  }
}

TEST(EditorFiles, UseAsksBeforeUnsavedWorkIsDropped) {
  SessionRunner runner;
  write_files(runner);
  // Answered with Enter: OTHER replaces the worksheet.
  runner.run({"", "EDIT PLANTS", "Q", "LET ID = 5", "USE OTHER", "", "FORMAT 1", "QUIT", "QU"});
  EXPECT_TRUE(message_shows(screen_at(runner, 5), " YOU HAVE NOT SAVED YOUR WORK."));
  EXPECT_EQ(names_row({name_cell("W")}), screen_at(runner, 6)[2]);
  // Answered with a command: that command runs, and the worksheet stays.
  runner.run({"", "EDIT PLANTS", "Q", "LET ID = 5", "USE OTHER", "FORMAT 1", "QUIT", "", "QU"});
  const Lines kept = screen_at(runner, 6);
  EXPECT_EQ(kPlantNames, kept[2]);
  EXPECT_EQ(window_row("1", {number_cell("5.0"), number_cell("Ash"), number_cell("10.0"),
                             number_cell("14.0")}),
            kept[3]);
}

TEST(EditorFiles, EditWithAFileThatCannotBeReadStaysInTheCommandLoop) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes BAD.PRX
    const char* message;
  } cases[] = {
      {"a missing file", [](const fs::path&) {}, " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
      {"a file of another kind", write_other_kind, " ERROR: YOU ARE TRYING TO PROCESS THE WRONG"},
      {"a damaged file", write_damaged, " THE DATA FILE IS DAMAGED AT CASE     3."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    c.make(runner.folder().path() / "BAD.PRX");
    const Lines shown =
        trimmed_lines_of(runner.run({"", "ME OFF", "EDIT BAD", "NO 'after'", "QU"}));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& line) { return line.starts_with(c.message); }));
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "KORVEL Editor"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), " after"), shown.end());
  }
}

TEST(EditorFiles, ASaveThatFailsLeavesTheWorkUnsaved) {
  struct Case {
    const char* what;
    std::string save;
    std::string answer;   // to the question about writing over a file, or a blank line
    const char* message;  // "" when nothing is to be said
  } cases[] = {
      {"a folder that does not exist", "SAVE 'nowhere/NEW.PRX'", "",
       " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"a device that takes nothing", "SAVE '/dev/full'", "Y",
       " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"nothing to save with", "SAVE", "", " ERROR: UNABLE TO DECIPHER TEXT"},
      {"declining to write over a file", "SAVE OTHER", "N", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.save.find("/dev/full") != std::string::npos && !fs::exists("/dev/full")) continue;
    SessionRunner runner;
    write_files(runner);
    const std::string other = runner.folder().read("OTHER.PRX");
    const std::string shown =
        runner.run({"", "EDIT PLANTS", "Q", "LET ID = 5", c.save, c.answer, "QUIT", "", "QU"});
    if (*c.message != '\0') {
      EXPECT_TRUE(message_shows(screen_at(runner, 6), c.message));
    }
    EXPECT_EQ(std::string::npos, shown.find("CASES SAVED"));
    EXPECT_NE(std::string::npos, shown.find("YOU HAVE NOT SAVED YOUR WORK."));
    EXPECT_EQ(other, runner.folder().read("OTHER.PRX"));
    EXPECT_FALSE(runner.folder().exists("nowhere"));
  }
}

TEST(EditorFiles, AnEmptyWorksheetSavesNothing) {
  SessionRunner runner;
  const std::string shown = runner.run({"", "EDIT", "'x'", "Q", "SAVE EMPTY", "QUIT", "QU"});
  EXPECT_FALSE(runner.folder().exists("EMPTY.PRX"));
  EXPECT_EQ(std::string::npos, shown.find("CASES SAVED"));
}

// The cases of a data file written by SAVE, by variable.
std::vector<std::vector<double>> numbers_in(const fs::path& path, std::vector<std::string>* texts,
                                            Precision* precision = nullptr) {
  RecordReader reader;
  std::vector<std::vector<double>> cases;
  if (!reader.open(path)) return cases;
  DataFileHeader header;
  if (read_file_header(reader, header) != HeaderStatus::Ok) return cases;
  if (precision != nullptr) *precision = header.file_precision;
  CaseValues values;
  while (read_case(reader, header, values)) {
    cases.push_back(values.numeric);
    if (texts != nullptr) texts->push_back(values.strings.back());
  }
  return cases;
}

// A file of more cases than the worksheet holds is refused with error 15, as a file too large
// for any procedure is: never loaded in part and then saved as if it were whole.
TEST(EditorFiles, AFileOfMoreCasesThanTheWorksheetHoldsIsRefused) {
  SessionRunner runner;
  runner.set_terminal(TerminalKind{false, false});
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 32001; ++k) rows.push_back({static_cast<double>(k)});
  testing::write_data_file(runner.folder().path() / "BIG.PRX", {"K"}, rows);
  rows.pop_back();
  testing::write_data_file(runner.folder().path() / "FULL.PRX", {"K"}, rows);
  const Lines shown =
      trimmed_lines_of(runner.run({"", "ME OFF", "EDIT BIG", "NO 'after'", "EDIT FULL", "Q",
                                   "USE BIG", "SAVE CUT", "QUIT", "QU"}));
  // EDIT BIG stays in the command loop; USE BIG inside the editor keeps the worksheet.
  EXPECT_EQ(testing::lines_with(shown, " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM.").size(),
            2u);
  EXPECT_NE(std::find(shown.begin(), shown.end(), " after"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "  32000 CASES SAVED INTO KORVEL FILE"),
            shown.end());
  const auto saved = numbers_in(runner.folder().path() / "CUT.PRX", nullptr);
  ASSERT_EQ(saved.size(), 32000u);
  EXPECT_EQ(saved.back(), std::vector<double>{32000.0});
}

// A typed entry is read whole however many columns it takes, and a string longer than a cell
// is refused rather than cut.
TEST(EditorFiles, TypedEntriesAreStoredWholeOrRefused) {
  const struct {
    const char* what;
    std::string number;  // typed into N
    double stored;
    std::string text;  // typed into S$
    std::string kept;  // "" when refused
  } cases[] = {
      {"seventeen digits", "12345678901234567", 12345678901234567.0, "'abcdefghijkl'",
       "abcdefghijkl"},
      {"leading zeros past column 15", "0.000000000000000123", 1.23e-16, "'abcdefghijklm'", ""},
      {"an exponent past column 15", "     1.2345678901234568E16", 1.2345678901234568E16,
       "'ab          '", "ab"},
      {"a small exponent", "1.23E-16", 1.23e-16, "'abcdefghijkl  '", "abcdefghijkl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    runner.run({"", "EDIT", "'n'", "'s$'", "W", c.number, c.text, "Q", "SAVE T", "QUIT", "QU"});
    const bool refused = c.kept.empty();
    EXPECT_EQ(message_shows(screen_at(runner, 7), " ERROR: UNABLE TO DECIPHER TEXT"), refused);
    std::vector<std::string> texts;
    const auto saved = numbers_in(runner.folder().path() / "T.PRX", &texts);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(saved[0][0], c.stored);
    std::string kept = c.kept;
    kept.resize(static_cast<std::size_t>(CELL_WIDTH), ' ');
    EXPECT_EQ(texts[0], kept);
  }
}

// SAVE ... SINGLE writes a value single precision cannot hold as missing and says how many: too
// large, too small to be anything but 0, or so near the missing code that it would read as one.
TEST(EditorFiles, SaveInSinglePrecisionSaysWhichValuesItCannotHold) {
  SessionRunner runner;
  testing::write_data_file(runner.folder().path() / "WIDE.PRX", {"X"},
                           {{1.0e300}, {2.5}, {-1.0e-300}, {0.0}, {-1.0e39}, {-1.000000001e36}});
  runner.run({"", "EDIT WIDE", "Q", "SAVE NARROW SINGLE", "QUIT", "QU"});
  const Lines saved = screen_at(runner, 4);
  EXPECT_EQ("      6 CASES SAVED INTO KORVEL FILE", saved[20]);
  EXPECT_EQ("      4 VALUES OUT OF RANGE FOR SINGLE PRECISION WERE SAVED AS MISSING.", saved[21]);
  Precision precision = Precision::Double;
  EXPECT_EQ(
      numbers_in(runner.folder().path() / "NARROW.PRX", nullptr, &precision),
      (std::vector<std::vector<double>>{{MISSING}, {2.5}, {MISSING}, {0.0}, {MISSING}, {MISSING}}));
  EXPECT_EQ(precision, Precision::Single);
}

}  // namespace
}  // namespace korvel
