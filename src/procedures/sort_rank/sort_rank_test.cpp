// Whole sessions of SORT and RANK: the orders, the progress lines, the capacities and errors,
// and the files written, read back with the data-file reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;
using testing::trimmed_lines_of;

constexpr double M = MISSING;

// The lines of a numbered message on the screen.
Lines error(const std::string& message) {
  return {"", "", " ERROR: " + message};
}
const Lines kNoSave = error("YOU MUST FIRST ENTER A SAVE COMMAND.");
const Lines kUndecipherable = error("UNABLE TO DECIPHER TEXT AT END OF THIS LINE:");
const Lines kOutOfMemory = error("OUT OF MEMORY.  REDUCE SIZE OF PROBLEM.");

// A data file as read back: its header and its cases in file order.
struct ReadBack {
  DataFileHeader header;
  std::vector<CaseValues> cases;
  bool readable = false;

  std::vector<double> numbers(int variable) const {
    std::vector<double> column;
    for (const CaseValues& c : cases)
      column.push_back(c.numeric[static_cast<std::size_t>(variable)]);
    return column;
  }
  std::vector<std::string> strings(int variable) const {
    std::vector<std::string> column;
    for (const CaseValues& c : cases)
      column.push_back(c.strings[static_cast<std::size_t>(variable)]);
    return column;
  }
};

class RewriteSession : public testing::DataSession {
 protected:
  // USE X, SAVE OUT (answering the overwrite question), the command; the lines it wrote.
  Lines rewrite(const std::string& command) {
    std::vector<std::string> commands = {"SAVE OUT"};
    if (std::filesystem::exists(path("OUT.PRX"))) commands.push_back("Y");
    commands.push_back(command);
    return testing::report_after(run(commands), command);
  }

  ReadBack read_back(const std::string& file) const {
    ReadBack back;
    RecordReader reader;
    if (!reader.open(path(file))) return back;
    if (read_file_header(reader, back.header) != HeaderStatus::Ok) return back;
    CaseValues values;
    while (read_case(reader, back.header, values)) back.cases.push_back(values);
    back.readable = true;
    return back;
  }
};

TEST_F(RewriteSession, SortOnANumericKeyKeepsTiesInInputOrder) {
  data({"ID", "AGE"}, {{1.0, 5.0}, {2.0, M}, {3.0, 3.0}, {4.0, 5.0}, {5.0, 1.0}});
  EXPECT_EQ(rewrite("SORT AGE"), (Lines{" BEGIN SORT", " SAVING SORTED FILE", " END SORT"}));
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.header.names, read_back("X.PRX").header.names);
  EXPECT_EQ(out.numbers(0), (std::vector<double>{2, 5, 3, 1, 4}));
  EXPECT_EQ(out.numbers(1), (std::vector<double>{M, 1, 3, 5, 5}));
}

TEST_F(RewriteSession, SortOnStringAndNumericKeys) {
  data({"ID", "SEX$", "AGE"}, {{1.0, std::string("M"), 30.0},
                               {2.0, std::string("f"), 20.0},
                               {3.0, std::string("F"), 40.0},
                               {4.0, std::string("M"), 10.0},
                               {5.0, std::string("F"), 40.0},
                               {6.0, std::string("F"), 15.0}});
  struct Case {
    const char* sentence;
    std::vector<double> ids;
  } cases[] = {
      {"SORT SEX$", {3, 5, 6, 1, 4, 2}},      // capitals before small letters; ties stay
      {"SORT SEX$ AGE", {6, 3, 5, 4, 1, 2}},  // AGE within SEX$; 3 before 5 (equal keys)
      {"SORT AGE SEX$", {4, 6, 2, 1, 3, 5}},
      {"SORT = AGE = ID", {4, 6, 2, 1, 3, 5}},  // "=" words are passed over
      {"SORT /", {1, 2, 3, 4, 5, 6}},           // every variable, ID first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(rewrite(c.sentence).front(), " BEGIN SORT");
    const ReadBack out = read_back("OUT.PRX");
    ASSERT_TRUE(out.readable);
    EXPECT_EQ(out.numbers(0), c.ids);
  }
}

TEST_F(RewriteSession, SortWithoutListSortsOnEveryVariableInFileOrder) {
  data({"A", "B$", "C"}, {{2.0, std::string("X"), 1.0},
                          {1.0, std::string("Y"), 2.0},
                          {1.0, std::string("X"), 3.0},
                          {1.0, std::string("X"), 2.0}});
  rewrite("SORT /");
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.numbers(0), (std::vector<double>{1, 1, 1, 2}));
  EXPECT_EQ(out.numbers(2), (std::vector<double>{2, 3, 2, 1}));
  EXPECT_EQ(out.strings(1)[2], "Y           ");
}

TEST_F(RewriteSession, SortKeepsPrecisionMissingValuesAndStrings) {
  data({"X", "NAME$"},
       {{2.5, std::string("TWO")}, {M, std::string("NONE")}, {0.1, std::string("")}},
       Precision::Single);
  rewrite("SORT X");
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.header.file_precision, Precision::Single);
  EXPECT_EQ(out.numbers(0),
            (std::vector<double>{M, static_cast<double>(static_cast<float>(0.1)), 2.5}));
  EXPECT_EQ(out.strings(1),
            (std::vector<std::string>{"NONE        ", "            ", "TWO         "}));
}

// SORT reads the records where the file lies in memory while they lie at equal steps there, and
// copies them from the first record that does not (a record of several blocks, or one framed
// otherwise than this program writes it): either way every case is written whole, in key order.
TEST_F(RewriteSession, SortKeepsEveryCaseWhateverTheFramingOfItsRecords) {
  struct Case {
    const char* what;
    int variables;  // 16: records of one block of 128 bytes; 20: of two blocks
    int reframed;   // this case's block becomes a full piece and an empty last piece; 0: none
  } cases[] = {
      {"one block each, read in place", 16, 0}, {"the second record in two blocks", 16, 2},
      {"a record in two blocks midway", 16, 7}, {"the last record in two blocks", 16, 30},
      {"every record in two blocks", 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (int k = 1; k <= c.variables; ++k) names.push_back("V" + std::to_string(k));
    // V1 with ties, kept in input order; the other values tell every case and variable apart.
    std::vector<std::vector<double>> values;
    for (int i = 0; i < 30; ++i) {
      values.push_back({static_cast<double>(i * 7 % 5)});
      for (int k = 1; k < c.variables; ++k) values.back().push_back(100.0 * i + k);
    }
    std::vector<std::vector<Cell>> rows;
    for (const std::vector<double>& row : values) rows.emplace_back(row.begin(), row.end());
    data(names, rows);
    if (c.reframed > 0) {
      std::string bytes = runner_.folder().read("X.PRX");
      // 0x4B, the marker (8 bytes), the end of comments (74), the header (8), the names (14
      // each), then blocks of 130 bytes.
      const std::size_t at =
          1 + 8 + 74 + 8 + 14 * names.size() + static_cast<std::size_t>(c.reframed - 1) * 130;
      ASSERT_EQ(bytes[at], '\x80');
      bytes[at] = bytes[at + 129] = '\x81';
      bytes.insert(at + 130, 2, '\0');
      runner_.folder().write("X.PRX", bytes);
    }
    EXPECT_EQ(rewrite("SORT V1"), (Lines{" BEGIN SORT", " SAVING SORTED FILE", " END SORT"}));
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return a[0] < b[0]; });
    const ReadBack out = read_back("OUT.PRX");
    ASSERT_TRUE(out.readable);
    ASSERT_EQ(out.cases.size(), values.size());
    for (int k = 0; k < c.variables; ++k) {
      std::vector<double> column;
      for (const auto& row : values) column.push_back(row[static_cast<std::size_t>(k)]);
      EXPECT_EQ(out.numbers(k), column) << "variable " << k + 1;
    }
  }
}

// A file written elsewhere whose second variable B is marked left out ("?" in position 12):
// header, names and two double-precision cases written record by record.
void write_left_out_file(const std::filesystem::path& path) {
  RecordWriter writer;
  ASSERT_TRUE(writer.create(path));
  write_format_marker(writer);
  write_end_of_comments(writer);
  const std::uint8_t header[] = {2, 0, 1, 0, 2, 0};
  writer.write_record(header);
  for (const char* name : {"       A    ", "       B   ?"}) {
    writer.write_record(std::span(reinterpret_cast<const std::uint8_t*>(name), 12));
  }
  for (double a : {2.0, 1.0}) {
    std::uint8_t record[16];
    const double values[] = {a, 10.0 * a};
    std::memcpy(record, values, sizeof record);  // little-endian, as the files are
    writer.write_record(record);
  }
  ASSERT_TRUE(writer.close_keep());
}

TEST_F(RewriteSession, VariablesMarkedLeftOutAreNeitherKeysNorWritten) {
  write_left_out_file(path("X.PRX"));
  EXPECT_EQ(rewrite("SORT /").front(), " BEGIN SORT");
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.header.names, (std::vector<std::string>{"       A    "}));
  EXPECT_EQ(out.numbers(0), (std::vector<double>{1, 2}));
  // Each case record holds A alone.
  RecordReader reader;
  DataFileHeader header;
  ASSERT_TRUE(reader.open(path("OUT.PRX")));
  ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
  std::vector<std::uint8_t> record;
  while (reader.read_record(record) == RecordStatus::Ok) EXPECT_EQ(record.size(), 8U);
}

// 1500 cases with keys K (descending), S$ and the input position I.
std::vector<std::vector<Cell>> fifteen_hundred() {
  std::vector<std::vector<Cell>> rows;
  for (int i = 0; i < 1500; ++i) {
    rows.push_back({static_cast<double>(i % 7), std::string(1, static_cast<char>('A' + i % 3)),
                    static_cast<double>(i)});
  }
  return rows;
}

Lines progress(const Lines& lines) {
  Lines counts;
  for (const std::string& line : lines) {
    if (line.ends_with(" CASES SORTED")) counts.push_back(line);
  }
  return counts;
}

TEST_F(RewriteSession, ProgressLinesFollowTheRunsOfTheKeys) {
  data({"K", "S$", "I"}, fifteen_hundred());
  EXPECT_EQ(progress(rewrite("SORT K")),
            (Lines{"    700 CASES SORTED", "   1400 CASES SORTED", "   1500 CASES SORTED"}));
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  ASSERT_EQ(out.cases.size(), 1500U);
  const std::vector<double> k = out.numbers(0);
  const std::vector<double> position = out.numbers(2);
  for (std::size_t i = 1; i < k.size(); ++i) {
    ASSERT_TRUE(k[i - 1] < k[i] || (k[i - 1] == k[i] && position[i - 1] < position[i])) << i;
  }
  EXPECT_EQ(progress(rewrite("SORT K I")).size(), 5U);  // runs of 350
  const Lines fifties = progress(rewrite("SORT S$ K"));
  ASSERT_EQ(fifties.size(), 30U);  // runs of 50
  EXPECT_EQ(fifties.front(), "     50 CASES SORTED");
  EXPECT_EQ(fifties.back(), "   1500 CASES SORTED");
}

TEST_F(RewriteSession, SortRefusesMoreThan32000CasesBeforeWriting) {
  std::vector<std::vector<Cell>> rows(32001, std::vector<Cell>{1.0});
  data({"X"}, rows);
  runner_.folder().write("OUT.PRX", "old");
  const Lines lines = rewrite("SORT X");
  EXPECT_EQ(lines,
            (Lines{" BEGIN SORT", "", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}));
  EXPECT_EQ(runner_.folder().read("OUT.PRX"), "old");
  rows.pop_back();
  data({"X"}, rows);
  EXPECT_EQ(progress(rewrite("SORT X")).back(), "  32000 CASES SORTED");
  EXPECT_EQ(read_back("OUT.PRX").cases.size(), 32000U);
}

// SORT and RANK read their cases through the session's checks, as every procedure does: a
// damaged case stops them with error 10 and the file SAVE named stays as it was; a file cut at a
// case (no end mark) is rewritten from the cases it holds, the warning among the command's lines.
TEST_F(RewriteSession, SortAndRankCheckTheCasesTheyRead) {
  // X = 20, 19, ..., 1 in a double file: 0x4B, the marker (8 bytes), the end of comments (74),
  // the header (8) and the name (14), then case k's block of 10 bytes.
  std::vector<std::vector<Cell>> rows;
  for (int i = 20; i >= 1; --i) rows.push_back({static_cast<double>(i)});
  const auto case_at = [](std::size_t k) { return 1 + 8 + 74 + 8 + 14 + (k - 1) * 10; };
  const Lines damaged = {"", "", " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.",
                         " THE DATA FILE IS DAMAGED AT CASE     4."};
  const std::string no_end_mark = " THE DATA FILE HAS NO END MARK:    10 CASES WERE READ.";
  std::vector<double> first_ten_sorted;
  for (int i = 11; i <= 20; ++i) first_ten_sorted.push_back(i);
  struct Case {
    const char* what;
    const char* command;
    int byte;  // case 4's length byte becomes this; -1: the file is cut after case 10
    Lines lines;
    std::vector<double> kept;  // the values of OUT.PRX; empty: it stays as it was
  } cases[] = {
      {"SORT, a damaged case", "SORT X", 0x37, {}, {}},
      {"RANK, a damaged case", "RANK X", 0x81, {}, {}},
      {"SORT, no end mark",
       "SORT X",
       -1,
       {" BEGIN SORT", no_end_mark, " SAVING SORTED FILE", " END SORT"},
       first_ten_sorted},
      {"RANK, no end mark",
       "RANK X",
       -1,
       {" BEGIN RANK", no_end_mark, " END RANK"},
       {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.lines.empty()) {
      c.lines = {std::string(" BEGIN ") + (c.command[0] == 'S' ? "SORT" : "RANK")};
      c.lines.insert(c.lines.end(), damaged.begin(), damaged.end());
    }
    data({"X"}, rows);
    std::string bytes = runner_.folder().read("X.PRX");
    if (c.byte < 0) {
      bytes.resize(case_at(11));
    } else {
      bytes[case_at(4)] = static_cast<char>(c.byte);
    }
    runner_.folder().write("X.PRX", bytes);
    runner_.folder().write("OUT.PRX", "old");
    EXPECT_EQ(rewrite(c.command), c.lines);
    if (c.kept.empty()) {
      EXPECT_EQ(runner_.folder().read("OUT.PRX"), "old");
    } else {
      EXPECT_EQ(read_back("OUT.PRX").numbers(0), c.kept);
    }
  }
}

TEST_F(RewriteSession, RankReplacesValuesByRanksInInputOrder) {
  data({"X", "S$", "Y"}, {{7.0, std::string("A"), M},
                          {3.0, std::string("B"), M},
                          {5.0, std::string("C"), M},
                          {M, std::string("D"), M},
                          {5.0, std::string("E"), M}});
  EXPECT_EQ(rewrite("RANK X"), (Lines{" BEGIN RANK", " END RANK"}));
  ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.numbers(0), (std::vector<double>{4, 1, 2.5, M, 2.5}));
  EXPECT_EQ(out.strings(1)[4], "E           ");
  EXPECT_EQ(out.numbers(2), (std::vector<double>(5, M)));  // every value missing stays missing
  // RANK alone ranks every numeric variable.
  rewrite("RANK");
  out = read_back("OUT.PRX");
  EXPECT_EQ(out.numbers(0), (std::vector<double>{4, 1, 2.5, M, 2.5}));
  EXPECT_EQ(out.numbers(2), (std::vector<double>(5, M)));
}

TEST_F(RewriteSession, RankInASinglePrecisionFile) {
  data({"X", "Y"}, {{7.5, 1.0e-3}, {3.25, M}, {5.0, 2.0e-3}, {M, 1.0e-3}, {5.0, 1.0e-4}},
       Precision::Single);
  rewrite("RANK X Y");
  const ReadBack out = read_back("OUT.PRX");
  ASSERT_TRUE(out.readable);
  EXPECT_EQ(out.header.file_precision, Precision::Single);
  EXPECT_EQ(out.numbers(0), (std::vector<double>{4, 1, 2.5, M, 2.5}));
  EXPECT_EQ(out.numbers(1), (std::vector<double>{2.5, M, 4, 2.5, 1}));
}

TEST_F(RewriteSession, RankCapacityIs699Cases) {
  for (std::size_t n : {699U, 700U}) {
    SCOPED_TRACE(n);
    std::vector<std::vector<Cell>> rows;
    for (std::size_t i = 0; i < n; ++i) rows.push_back({static_cast<double>(n - i)});
    data({"X"}, rows);
    std::filesystem::remove(path("OUT.PRX"));
    const Lines lines = rewrite("RANK X");
    if (n == 699) {
      EXPECT_EQ(lines, (Lines{" BEGIN RANK", " END RANK"}));
      EXPECT_EQ(read_back("OUT.PRX").numbers(0).front(), 699.0);
    } else {
      EXPECT_EQ(lines, (Lines{" BEGIN RANK", "", "", " ERROR: TOO MANY CASES TO RANK."}));
      EXPECT_FALSE(std::filesystem::exists(path("OUT.PRX")));
    }
  }
}

TEST_F(RewriteSession, SentenceAndPreconditionErrors) {
  data({"X", "S$"}, {{1.0, std::string("A")}});
  std::string many = "SORT";
  for (int i = 0; i < 51; ++i) many += " X";
  struct Case {
    std::vector<std::string> commands;
    std::string command;
    Lines message;
  } cases[] = {
      {{"SORT X"}, "SORT X", kNoSave},
      {{"RANK X"}, "RANK X", kNoSave},
      {{"SAVE OUT", "SORT"}, "SORT", kUndecipherable},
      {{"SAVE OUT", "SORT Q"}, "SORT Q", kUndecipherable},
      {{"SAVE OUT", "RANK S$"}, "RANK S$", error("ONE OF YOUR BY-GROUP VARIABLES IS NOT SORTED.")},
      {{"SAVE OUT", many}, many, kOutOfMemory},
      // The SAVE file is forgotten after a sort, whether it failed or not.
      {{"SAVE OUT", "SORT Q", "SORT X"}, "SORT X", kNoSave},
      {{"SAVE OUT", "SORT X", "RANK X"}, "RANK X", kNoSave},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = testing::report_after(run(c.commands), c.command);
    ASSERT_GE(lines.size(), c.message.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.message.size())), c.message);
  }
  // Without USE: SAVE is needed first, then USE.
  std::filesystem::remove(path("OUT.PRX"));
  const Lines lines =
      trimmed_lines_of(runner_.run({"", "ME OFF", "SORT X", "SAVE OUT", "RANK", "QU"}));
  EXPECT_TRUE(testing::has_lines(
      lines, {" >SORT X", "", "", " ERROR: YOU MUST FIRST ENTER A SAVE COMMAND."}));
  EXPECT_TRUE(
      testing::has_lines(lines, {" >RANK", "", "", " ERROR: YOU ARE NOT READY TO READ DATA."}));
}

}  // namespace
}  // namespace korvel
