// Whole sessions of the correlation matrix: listwise and pairwise deletion, constant variables,
// the blocks of five columns, weights as replications, the capacity of the work area and the
// errors.
#include "procedures/correlation/correlation_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

// The missing value as a cell, so a case can lack one value without the row changing shape.
constexpr double M = MISSING;

using CorrelationSession = testing::DataSession;

// X, 2X, a constant K, and Y with one value missing.
const std::vector<std::vector<Cell>> kLine = {
    {1.0, 2.0, 4.0, 3.0}, {2.0, 4.0, 4.0, M}, {3.0, 6.0, 4.0, 1.0}, {4.0, 8.0, 4.0, 7.0}};

// Listwise drops the second case for its missing Y, leaving 3 observations; K never varies, so
// every r with K is missing, while its diagonal is 1 because there are at least two observations.
TEST_F(CorrelationSession, ListwiseDropsTheCaseAndAConstantShowsOnlyItsDiagonal) {
  data({"X", "X2", "K", "Y"}, kLine);
  EXPECT_EQ(report({"PEARSON X X2 K Y"}),
            (Lines{
                "",
                " PEARSON CORRELATION MATRIX",
                "",
                "",
                "                         X          X2           K           Y",
                "",
                "          X              1.000",
                "         X2              1.000       1.000",
                "          K               .           .          1.000",
                "          Y              0.500       0.500        .          1.000",
                "",
                "",
                "",
                " NUMBER OF OBSERVATIONS:    3",
            }));
}

// Under pairwise deletion K's own diagonal is missing too, since a pair without spread gets no r;
// the pairs with Y count 3 and the others 4, so the counts differ and the frequency table is
// printed with integers instead of the observations line.
TEST_F(CorrelationSession, PairwisePrintsTheFrequencyTableWhenCountsDiffer) {
  data({"X", "X2", "K", "Y"}, kLine);
  EXPECT_EQ(report({"PE X X2 K Y / LISTWISE PAIRWISE"}),
            (Lines{
                "",
                " PEARSON CORRELATION MATRIX",
                "",
                "",
                "                         X          X2           K           Y",
                "",
                "          X              1.000",
                "         X2              1.000       1.000",
                "          K               .           .           .",
                "          Y              0.500       0.500        .          1.000",
                "",
                "",
                "",
                " FREQUENCY TABLE",
                "",
                "",
                "                         X          X2           K           Y",
                "",
                "          X                  4",
                "         X2                  4           4",
                "          K                  4           4           4",
                "          Y                  3           3           3           3",
                "",
                "",
            }));
  // Equal counts give the observations line; the last option word wins.
  const Lines equal = report({"PE X X2 / PA"});
  // X and X2 are never missing, so every pair counts 4 and the single observations line is
  // printed.
  EXPECT_EQ(equal.back(), " NUMBER OF OBSERVATIONS:    4");
  // The later LI overrides PA, so the case with Y missing is dropped and 3 observations remain.
  EXPECT_EQ(report({"PE X Y / PA LI"}).back(), " NUMBER OF OBSERVATIONS:    3");
}

// Seven columns split into blocks of five and two.
TEST_F(CorrelationSession, SevenVariablesPrintTwoBlocks) {
  std::vector<std::vector<Cell>> rows;
  for (int i = 0; i < 6; ++i) {
    std::vector<Cell> row;
    for (int k = 0; k < 7; ++k) row.emplace_back(static_cast<double>((i * (k + 2)) % 7 + k * i));
    rows.push_back(row);
  }
  data({"V1", "V2", "V3", "V4", "V5", "V6", "V7"}, rows);
  Lines heads;
  Lines row_names;
  for (const std::string& line : report({"PE"})) {
    // Heading lines and row lines are told apart by their leading spaces; the row filter keeps the
    // three characters where the row name begins.
    if (line.starts_with("                        V")) heads.push_back(line);
    if (line.starts_with("         V")) row_names.push_back(line.substr(9, 3));
  }
  EXPECT_EQ(heads, (Lines{"                        V1          V2          V3          V4"
                          "          V5",
                          "                        V6          V7"}));
  // The second block lists only its own columns' rows, V6 and V7.
  EXPECT_EQ(row_names, (Lines{"V1 ", "V2 ", "V3 ", "V4 ", "V5 ", "V6 ", "V7 ", "V6 ", "V7 "}));
}

TEST_F(CorrelationSession, WeightsReplicateCasesAndCountsDoNotWrap) {
  // Only the first three cases carry whole weights.
  data({"X", "Y", "W"}, {{1.0, 1.0, 32000.0},
                         {2.0, 3.0, 32000.0},
                         {3.0, 2.0, 32000.0},
                         {9.0, 9.0, 0.5},
                         {9.0, 0.0, M}});
  const Lines weighted = report(Lines{"WE W", "PE X Y"});
  ASSERT_FALSE(weighted.empty());
  // 96000 = 3 × 32000, so the cases weighted 0.5 and missing add no observation, and the count
  // does not wrap.
  EXPECT_EQ(weighted.back(), " NUMBER OF OBSERVATIONS:96000");
  // The same r as the three cases once each: 0.5.
  EXPECT_NE(
      std::find(weighted.begin(), weighted.end(), "          Y              0.500       1.000"),
      weighted.end());
  // The pairwise counts reach the same total, and since they are all equal the observations line
  // is printed.
  const Lines pairwise = report(Lines{"WE W", "PE X Y / PA"});
  EXPECT_EQ(pairwise.back(), " NUMBER OF OBSERVATIONS:96000");
}

TEST_F(CorrelationSession, ShiftedDataKeepTheirCorrelation) {
  // r = 0.8 for 1 2 3 4 against 1 3 2 4; raw sums of squares would lose it at 1.0E9.
  data({"X", "Y"},
       {{1.0e9 + 1.0, 1.0}, {1.0e9 + 2.0, 3.0}, {1.0e9 + 3.0, 2.0}, {1.0e9 + 4.0, 4.0}});
  // Both deletion modes are checked, because each accumulates deviations from a running mean.
  for (const char* sentence : {"PE X Y", "PE X Y / PA"}) {
    SCOPED_TRACE(sentence);
    const Lines lines = report({sentence});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "          Y              0.800       1.000"),
              lines.end());
  }
}

TEST_F(CorrelationSession, CapacityOfTheWorkArea) {
  // A = 750 - 2·50 = 650 and T = 30·31/2 = 465, so (650 - 465) div 30 - 4 = 6 - 4 = 2, the
  // smallest capacity that fits.
  EXPECT_EQ(correlation_block_capacity(50, 30), 2);
  // T = 31·32/2 = 496, so (650 - 496) div 31 - 4 = 4 - 4 = 0: the problem does not fit.
  EXPECT_EQ(correlation_block_capacity(50, 31), 0);
  // A = 748 and T = 1, so 747 - 4 = 743.
  EXPECT_EQ(correlation_block_capacity(1, 1), 743);
  std::vector<std::string> names;
  for (int k = 1; k <= 50; ++k) names.push_back("V" + std::to_string(k));
  std::vector<std::vector<Cell>> rows;
  // More cases than the two the block holds: V1 and V2 correlate at -0.429 over all seven.
  const double v1[] = {1, 2, 3, 4, 5, 6, 7};
  const double v2[] = {4, 7, 3, 6, 1, 5, 2};
  for (int i = 0; i < 7; ++i) {
    // The remaining columns get the value i·i and so vary across the cases.
    std::vector<Cell> row(50, Cell(static_cast<double>(i * i)));
    row[0] = v1[i];
    row[1] = v2[i];
    rows.push_back(row);
  }
  data(names, rows);
  std::string thirty = "PE";
  for (int k = 1; k <= 30; ++k) thirty += " V" + std::to_string(k);
  // The seven cases exceed the capacity of two, yet r comes from all of them in a single pass.
  const Lines fits = report({thirty});
  EXPECT_NE(std::find(fits.begin(), fits.end(), "         V2             -0.429       1.000"),
            fits.end());
  // A 31st variable makes the capacity 0, and the error is raised before any case is read.
  EXPECT_EQ(report({thirty + " V31"}),
            (Lines{"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}));
}

TEST_F(CorrelationSession, ErrorsBeforeAndAfterReadingTheCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // X is missing in the first case and Y is a NaN in the second, so no case has both values.
  data({"S$", "X", "Y"}, {{std::string("A"), M, 1.0}, {std::string("B"), 2.0, nan}});
  struct Case {
    const char* sentence;
    Lines message;
  } cases[] = {
      // Both cases miss a value (a NaN is missing too).
      {"PE X Y", {"", "", " ERROR: NO DATA LEFT IN FILE AFTER DELETION OF MISSING VALUES."}},
      {"PE S$", {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
      {"PE Q", {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = report({c.sentence});
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), c.message);
  }
  // Pairwise, each variable has one value: the pairs count 1 and 0, and r is missing.
  const Lines pairs = report({"PE X Y / PA"});
  ASSERT_GE(pairs.size(), 8U);
  EXPECT_EQ(Lines(pairs.begin() + 6, pairs.begin() + 8),
            (Lines{"          X               .", "          Y               .           ."}));
  // A file that has only a string variable leaves nothing numeric to select, so nv is 0 and the
  // out-of-memory error is raised.
  data({"S$"}, {{std::string("A")}});
  EXPECT_EQ(report({"PE"}), (Lines{"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}));
}

}  // namespace
}  // namespace korvel
