// Whole sessions of the statistics command: the table's layout, the option words, blocks of
// five, BY groups, case weights, the SAVE file, the sentence's errors and the accuracy of the
// updating formulas on shifted data.
#include "procedures/descriptives/descriptive_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;
using testing::lines_of;

// Reports are compared with their trailing blanks; saved files are read back.
class StatisticsSession : public testing::DataSession {
 protected:
  StatisticsSession() { keep_trailing_blanks_ = true; }

  void remove(const std::string& file) { std::filesystem::remove(path(file)); }

  // The values of the cases of a data file in the session's folder.
  std::vector<std::vector<double>> saved_cases(const std::string& file, DataFileHeader& header) {
    RecordReader reader;
    EXPECT_TRUE(reader.open(path(file)));
    EXPECT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
    std::vector<std::vector<double>> cases;
    CaseValues values;
    while (read_case(reader, header, values)) cases.push_back(values.numeric);
    return cases;
  }
};

constexpr double M = MISSING;

// 1, 2, 3, 4, 10 in A; nothing in B; one value in C.
const std::vector<std::vector<Cell>> kSmallSample = {
    {1.0, M, 7.0}, {2.0, M, M}, {3.0, M, M}, {4.0, M, M}, {10.0, M, M}};

TEST_F(StatisticsSession, EveryStatisticOfASmallSample) {
  data({"A", "B", "C"}, kSmallSample);
  EXPECT_EQ(report({"ST A B C / ME SD MI MA RA SK KU SE VA SU"}),
            (Lines{
                "",
                " TOTAL OBSERVATIONS:    5",
                "",
                "",
                "                         A           B           C    ",
                " ",
                "   N OF CASES                5           0           1",
                "   MINIMUM               1.000        .          7.000",
                "   MAXIMUM              10.000        .          7.000",
                "   RANGE                 9.000        .          0.000",
                "   MEAN                  4.000        .          7.000",
                "   VARIANCE             12.500        .          0.000",
                "   STANDARD DEV          3.536        .          0.000",
                "   STD. ERROR            1.581        .          0.000",
                "   SKEWNESS              1.138        .          0.000",
                "   KURTOSIS             -0.212        .          0.000",
                "   SUM                  20.000        .          7.000",
                "",
                "",
            }));
}

TEST_F(StatisticsSession, OptionWordsChooseTheRows) {
  data({"A", "B", "G"}, {{1.0, 2.0, 1.0}, {3.0, 5.0, 1.0}});
  struct Case {
    const char* sentence;
    Lines labels;  // the rows after the counts row
  } cases[] = {
      {"ST A", {"MINIMUM", "MAXIMUM", "MEAN", "STANDARD DEV"}},
      {"ST A /", {"MINIMUM", "MAXIMUM", "MEAN", "STANDARD DEV"}},
      {"ST A / BY G", {"MINIMUM", "MAXIMUM", "MEAN", "STANDARD DEV"}},
      {"ST A / SUM", {"SUM"}},
      // The rows keep their own order whatever the order of the words.
      {"ST A / SU, KURTOSIS RANGE MAX", {"MAXIMUM", "RANGE", "KURTOSIS", "SUM"}},
      {"ST A / VA / SE", {"VARIANCE", "STD. ERROR"}},
      {"ST A / SKEW BY G", {"SKEWNESS"}},
      {"ST A / BY G / MI", {"MINIMUM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Lines labels;
    for (const std::string& line : report({c.sentence})) {
      if (line.size() > 15 && line.starts_with("   ") && line[3] != ' ' &&
          !line.starts_with("   N OF CASES")) {
        std::string label = line.substr(3, 12);
        labels.push_back(label.erase(label.find_last_not_of(' ') + 1));
      }
    }
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(StatisticsSession, DecimalsFollowTheFormatCommand) {
  data({"A"}, {{1.0}, {2.0}, {2.0}});
  EXPECT_EQ(report({"FO 2", "ST A / ME SU"}, "ST A / ME SU"),
            (Lines{"", " TOTAL OBSERVATIONS:    3", "", "", "                         A    ", " ",
                   "   N OF CASES                3", "   MEAN                   1.67",
                   "   SUM                    5.00", "", ""}));
  // With a word after the number, values below 10^-decimals take the exponent form.
  data({"A"}, {{0.001}, {0.002}});
  const Lines lines = report({"FO 2 E", "ST A / MI"}, "ST A / MI");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   MINIMUM         .100000E-02"), lines.end());
}

TEST_F(StatisticsSession, SevenVariablesPrintABlockOfFiveAndABlockOfTwo) {
  data({"V1", "V2", "V3", "V4", "V5", "V6", "LONGNAME"},
       {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 9.0}});
  EXPECT_EQ(report({"ST / MA"}),
            (Lines{
                "",
                " TOTAL OBSERVATIONS:    2",
                "",
                "",
                "                        V1          V2          V3          V4          V5    ",
                " ",
                "   N OF CASES                2           2           2           2           2",
                "   MAXIMUM               1.000       2.000       3.000       4.000       5.000",
                "",
                "",
                "                        V6    LONGNAME    ",
                " ",
                "   N OF CASES                2           2",
                "   MAXIMUM               6.000       9.000",
                "",
                "",
            }));
}

TEST_F(StatisticsSession, EmptyListTakesTheNumericVariables) {
  data({"A", "S$", "B"}, {{1.0, std::string("X"), 2.0}});
  const Lines lines = report({"ST"});
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(lines[4], "                         A           B    ");
}

// Cases sorted by G and H$; the weights W drop the second group's cases.
const std::vector<std::vector<Cell>> kGroupedSample = {
    {1.0, 1.0, std::string("X"), 1.0},     {2.0, 1.0, std::string("X"), 2.7},
    {5.0, 1.0, std::string("Y"), 1.0},     {3.0, 2.0, std::string("Y"), 0.5},
    {4.0, 2.0, std::string("Y"), 32001.0}, {10.0, 3.0, std::string("Y"), M},
};

TEST_F(StatisticsSession, ByGroupsPrintATablePerGroup) {
  data({"A", "G", "H$", "W"}, kGroupedSample);
  EXPECT_EQ(report({"ST A / MEAN BY G H$"}), (Lines{
                                                 "",
                                                 " THE FOLLOWING RESULTS ARE FOR:",
                                                 "                 G     =        1.000",
                                                 "                 H$    = X           ",
                                                 "",
                                                 " TOTAL OBSERVATIONS:    2",
                                                 "",
                                                 "",
                                                 "                         A    ",
                                                 " ",
                                                 "   N OF CASES                2",
                                                 "   MEAN                  1.500",
                                                 "",
                                                 "",
                                                 "",
                                                 " THE FOLLOWING RESULTS ARE FOR:",
                                                 "                 G     =        1.000",
                                                 "                 H$    = Y           ",
                                                 "",
                                                 " TOTAL OBSERVATIONS:    1",
                                                 "",
                                                 "",
                                                 "                         A    ",
                                                 " ",
                                                 "   N OF CASES                1",
                                                 "   MEAN                  5.000",
                                                 "",
                                                 "",
                                                 "",
                                                 " THE FOLLOWING RESULTS ARE FOR:",
                                                 "                 G     =        2.000",
                                                 "                 H$    = Y           ",
                                                 "",
                                                 " TOTAL OBSERVATIONS:    2",
                                                 "",
                                                 "",
                                                 "                         A    ",
                                                 " ",
                                                 "   N OF CASES                2",
                                                 "   MEAN                  3.500",
                                                 "",
                                                 "",
                                                 "",
                                                 " THE FOLLOWING RESULTS ARE FOR:",
                                                 "                 G     =        3.000",
                                                 "                 H$    = Y           ",
                                                 "",
                                                 " TOTAL OBSERVATIONS:    1",
                                                 "",
                                                 "",
                                                 "                         A    ",
                                                 " ",
                                                 "   N OF CASES                1",
                                                 "   MEAN                 10.000",
                                                 "",
                                                 "",
                                             }));
}

TEST_F(StatisticsSession, WeightsReplicateCasesAndEmptyLastGroupHasNoHeading) {
  data({"A", "G", "H$", "W"}, kGroupedSample);
  // Weight 2.7 counts twice; 0.5, 32001 and a missing weight drop their cases, which still
  // end the group before them. The last group never had an observation: no heading, and its
  // weight-0 cases did not form groups of their own.
  EXPECT_EQ(report({"WE W", "ST A / ME BY G"}, "ST A / ME BY G"),
            (Lines{
                "",
                " THE FOLLOWING RESULTS ARE FOR:",
                "                 G     =        1.000",
                "",
                " TOTAL OBSERVATIONS:    4",
                "",
                "",
                "                         A    ",
                " ",
                "   N OF CASES                4",
                "   MEAN                  2.500",
                "",
                "",
                "",
                " TOTAL OBSERVATIONS:    0",
                "",
                "",
                "                         A    ",
                " ",
                "   N OF CASES                0",
                "   MEAN                   .   ",
                "",
                "",
            }));
}

TEST_F(StatisticsSession, UnsortedByVariableStopsBeforeTheGroupIsPrinted) {
  data({"A", "H$"}, {{1.0, std::string("B")}, {2.0, std::string("C")}, {3.0, std::string("A")}});
  const Lines lines = report({"SAVE S", "ST A / BY H$", "ST A"}, "ST A / BY H$");
  // The group of B is printed; the group of C, cut short by A, is not.
  const auto headings = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("                 H$    = ");
  });
  EXPECT_EQ(headings, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "                 H$    = B           "),
            lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "   N OF CASES                1"), 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " ERROR: ONE OF YOUR BY-GROUP VARIABLES IS NOT SORTED.");
  // The SAVE file the command did not finish is discarded, and the user is told; the SAVE is
  // released, so the next command only prints.
  EXPECT_EQ(lines.back(), " NOTHING HAS BEEN SAVED.");
  EXPECT_FALSE(std::filesystem::exists(runner_.folder().path() / "S.PRX"));
}

TEST_F(StatisticsSession, SaveHoldsTheLastNamedStatisticOfEveryGroup) {
  const std::vector<std::vector<Cell>> rows = {
      {1.0, 10.0, 1.0}, {3.0, 30.0, 1.0}, {5.0, M, 2.0}, {9.0, M, 2.0}, {M, M, 3.0}};
  struct Case {
    const char* sentence;
    std::vector<std::vector<double>> cases;
  } cases[] = {
      {"ST A B", {{4.5, 20.0}}},
      {"ST A B / MI MA", {{9.0, 30.0}}},
      {"ST A B / VA", {{35.0 / 3.0, 200.0}}},
      // The sum is saved as the mean without groups, and in its place with them.
      {"ST A B / SU", {{4.5, 20.0}}},
      {"ST A B / SU BY G", {{4.0, 40.0}, {14.0, M}, {M, M}}},
      {"ST A B / SU ME BY G", {{4.0, 40.0}, {14.0, M}, {M, M}}},
      {"ST A B / SD BY G", {{std::sqrt(2.0), std::sqrt(200.0)}, {std::sqrt(8.0), M}, {M, M}}},
  };
  data({"A", "B", "G"}, rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    remove("S.PRX");
    const Lines lines = run({"SAVE S", c.sentence});
    EXPECT_NE(std::find(lines.begin(), lines.end(), " STATISTICS HAVE BEEN SAVED"), lines.end());
    DataFileHeader header;
    const auto saved = saved_cases("S.PRX", header);
    EXPECT_EQ(header.names, (Lines{"       A    ", "       B    "}));
    EXPECT_EQ(header.file_precision, Precision::Double);
    ASSERT_EQ(saved.size(), c.cases.size());
    for (std::size_t g = 0; g < saved.size(); ++g) {
      for (std::size_t v = 0; v < 2; ++v) EXPECT_DOUBLE_EQ(saved[g][v], c.cases[g][v]);
    }
  }
}

TEST_F(StatisticsSession, SaveInSinglePrecisionAndReleaseTheFile) {
  data({"A", "S$"}, {{1.5, std::string("X")}, {2.5, std::string("X")}});
  const Lines lines = run({"SAVE S / SINGLE", "ST A", "ST A"});
  // The second command finds no SAVE file pending and only prints.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " STATISTICS HAVE BEEN SAVED"), 1);
  DataFileHeader header;
  const auto saved = saved_cases("S.PRX", header);
  EXPECT_EQ(header.file_precision, Precision::Single);
  EXPECT_EQ(saved, (std::vector<std::vector<double>>{{2.0}}));
}

// A statistic single precision cannot hold is saved as missing, and the count is said after the
// file is in place; values it can hold keep theirs.
TEST_F(StatisticsSession, SaveInSinglePrecisionMarksValuesItCannotHold) {
  const struct {
    const char* name;
    double value;  // both cases, so the mean is the value
    double saved;
  } columns[] = {
      {"HUGE", 1.7e299, M},
      {"TINY", 1.0e-300, M},
      {"NEGTINY", -1.0e-300, M},
      {"LARGE", 1.0e38, static_cast<double>(1.0e38F)},
      {"SMALL", -2.5e-30, static_cast<double>(-2.5e-30F)},
  };
  std::vector<std::string> names;
  std::vector<Cell> row;
  for (const auto& column : columns) {
    names.emplace_back(column.name);
    row.emplace_back(column.value);
  }
  data(names, {row, row});
  const Lines lines = run({"SAVE S / SINGLE", "ST HUGE TINY NEGTINY LARGE SMALL"});
  const auto saved_at = std::find(lines.begin(), lines.end(), " STATISTICS HAVE BEEN SAVED");
  ASSERT_NE(saved_at, lines.end());
  ASSERT_NE(saved_at + 1, lines.end());
  EXPECT_EQ(*(saved_at + 1),
            "      3 VALUES OUT OF RANGE FOR SINGLE PRECISION WERE SAVED AS MISSING.");
  DataFileHeader header;
  const auto saved = saved_cases("S.PRX", header);
  ASSERT_EQ(saved.size(), 1u);
  for (std::size_t v = 0; v < std::size(columns); ++v) {
    SCOPED_TRACE(columns[v].name);
    EXPECT_EQ(saved[0][v], columns[v].saved);
  }
  // In double precision every value is kept and nothing is said.
  remove("S.PRX");
  const Lines doubles = run({"SAVE S", "ST HUGE TINY"});
  EXPECT_TRUE(testing::lines_with(doubles, "SINGLE PRECISION").empty());
  EXPECT_EQ(saved_cases("S.PRX", header), (std::vector<std::vector<double>>{{1.7e299, 1.0e-300}}));
}

TEST_F(StatisticsSession, SentenceErrors) {
  std::vector<std::string> names;
  std::vector<Cell> row;
  for (int k = 1; k <= 50; ++k) {
    names.push_back("V" + std::to_string(k));
    row.emplace_back(static_cast<double>(k));
  }
  names[49] = "S$";
  row[49] = std::string("X");
  data(names, {row});
  // The first n variables and a BY variable: 50 + 1 + 10 n + 7 n reals must fit in 750.
  const auto by_list = [](int n) {
    std::string sentence = "ST";
    for (int k = 1; k <= n; ++k) sentence += " V" + std::to_string(k);
    return sentence + " / BY V49";
  };
  struct Case {
    std::string sentence;
    Lines expected;  // consecutive lines of the report
  } cases[] = {
      {"ST V1 / XX", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ST V1 / XX"}},
      {"ST V1 / BY", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ST V1 / BY"}},
      {"ST V1 / BY / ME",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ST V1 / BY /"}},
      {"ST NOPE", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ST NOPE"}},
      {"ST S$", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ST S$"}},
      {"ST V1 V2 / ME BY S$ V1", {" TOTAL OBSERVATIONS:    1"}},
      {by_list(41), {" TOTAL OBSERVATIONS:    1"}},
      {by_list(42), {" ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = report({c.sentence});
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.expected.begin(), c.expected.end()),
              lines.end());
  }
}

TEST_F(StatisticsSession, FileWithoutNumericVariablesIsOutOfMemory) {
  data({"S$", "T$"}, {{std::string("X"), std::string("Y")}});
  const Lines lines = report({"ST"});
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."),
      lines.end());
}

TEST_F(StatisticsSession, ShiftedDataKeepTheirAccuracy) {
  // 1 ... 4 shifted by a million and by a billion: variance 5/3, skewness 0, kurtosis -1.36.
  // Raw power sums of the second set pass 2^53 and lose these digits.
  data({"A", "B"}, {{1000001.0, 1000000001.0},
                    {1000002.0, 1000000002.0},
                    {1000003.0, 1000000003.0},
                    {1000004.0, 1000000004.0}});
  struct Case {
    const char* sentence;
    double expected_a;
    double expected_b;
    double tolerance;
  } cases[] = {
      {"ST A B / ME", 1000002.5, 1000000002.5, 1e-9},
      {"ST A B / VA", 5.0 / 3.0, 5.0 / 3.0, 1e-12},
      {"ST A B / SK", 0.0, 0.0, 1e-12},
      {"ST A B / KU", -1.36, -1.36, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    remove("S.PRX");
    run({"SAVE S", c.sentence});
    DataFileHeader header;
    const auto saved = saved_cases("S.PRX", header);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_NEAR(saved[0][0], c.expected_a, c.tolerance);
    EXPECT_NEAR(saved[0][1], c.expected_b, c.tolerance);
  }
}

TEST_F(StatisticsSession, ExtremeValuesKeepTheirStatistics) {
  // 1, 2, 3, 4 times a scale at either end of the range of a 64-bit real: mean 2.5, variance
  // 5/3, skewness 0 and kurtosis -1.36 on the scale. Squared deviations of 1.0E155 overflow and
  // those of 1.0E-300 vanish unless the updates are scaled.
  struct Case {
    double scale;
    const char* sentence;
    double expected;  // on the scale (power 1) or without it (skewness, kurtosis)
    int power;        // of the scale in the statistic
  } cases[] = {
      {1.0e155, "ST A / ME", 2.5, 1},
      {1.0e155, "ST A / SD", std::sqrt(5.0 / 3.0), 1},
      {1.0e155, "ST A / SE", std::sqrt(5.0 / 12.0), 1},
      {1.0e155, "ST A / KU", -1.36, 0},
      {1.0e300, "ST A / SD", std::sqrt(5.0 / 3.0), 1},
      {1.0e300, "ST A / KU", -1.36, 0},
      {1.0e-300, "ST A / ME", 2.5, 1},
      {1.0e-300, "ST A / SD", std::sqrt(5.0 / 3.0), 1},
      {1.0e-300, "ST A / SE", std::sqrt(5.0 / 12.0), 1},
      {1.0e-300, "ST A / KU", -1.36, 0},
      {1.0e-300, "ST A / SK", 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " " << c.sentence);
    data({"A"}, {{1.0 * c.scale}, {2.0 * c.scale}, {3.0 * c.scale}, {4.0 * c.scale}});
    remove("S.PRX");
    run({"SAVE S", c.sentence});
    DataFileHeader header;
    const auto saved = saved_cases("S.PRX", header);
    ASSERT_EQ(saved.size(), 1U);
    const double want = c.expected * std::pow(c.scale, c.power);
    EXPECT_NEAR(saved[0][0], want, 1e-12 * (want == 0.0 ? 1.0 : std::fabs(want)));
  }
}

TEST_F(StatisticsSession, ValuesAndWeightsThatAreNotNumbers) {
  // A value that is not a number (from a foreign file) is missing; a weight that is not a
  // number skips its case. What remains is 1, 2, 3, 4, 10 in six observations.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data({"A", "W"},
       {{1.0, 1.0}, {nan, 1.0}, {2.0, 1.0}, {3.0, 1.0}, {99.0, nan}, {4.0, 1.0}, {10.0, 1.0}});
  const Lines lines = report({"WE W", "ST A / ME SD"}, "ST A / ME SD");
  EXPECT_TRUE(testing::has_lines(lines, {" TOTAL OBSERVATIONS:    6"}));
  EXPECT_TRUE(
      testing::has_lines(lines, {"   N OF CASES                5", "   MEAN                  4.000",
                                 "   STANDARD DEV          3.536"}));
}

}  // namespace
}  // namespace korvel
