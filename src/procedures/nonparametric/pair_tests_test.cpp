// Whole sessions of the sign and Wilcoxon tests: their reports on data with ties, zero
// differences and missing values, weights, counts beyond 16 bits, pair matrices split into
// panels, and too little data. Every probability agrees with R 4.2 (binom.test; wilcox.test
// with exact = FALSE, correct = FALSE and the variance without its tie correction).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "procedures/nonparametric/npar_session_test.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

TEST_F(NparSession, SignTestReportInFileOrder) {
  data(kNames, kRows);
  // Listed C B A, printed A B C. A > B in 5 cases, B > A in 3, one tie: binom.test(3, 8) gives
  // .727; C against B 6 to 3: .508.
  EXPECT_EQ(report({"SI C B A"}),
            (Lines{"",
                   "",
                   " SIGN TEST RESULTS",
                   "",
                   "   COUNTS OF DIFFERENCES (ROW VARIABLE GREATER THAN COLUMN)",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A                   0           5           3",
                   "         B                   3           0           3",
                   "         C                   3           6           0",
                   "",
                   "",
                   "   TWO-SIDED PROBABILITIES FOR EACH PAIR OF VARIABLES",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A               1.000",
                   "         B                .727       1.000",
                   "         C               1.000        .508       1.000"}));
}

TEST_F(NparSession, WilcoxonReportDropsZeroDifferencesAndMissingValues) {
  data(kNames, kRows);
  // A - B over 8 cases: the zero difference is dropped, |d| has ties; z from the variance
  // without tie correction gives .624 (R with its tie correction: .608).
  EXPECT_EQ(report({"WI A B C"}),
            (Lines{"",
                   "",
                   " WILCOXON SIGNED RANKS TEST RESULTS",
                   "",
                   "   COUNTS OF DIFFERENCES (ROW VARIABLE GREATER THAN COLUMN)",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A                   0           5           3",
                   "         B                   3           0           3",
                   "         C                   3           6           0",
                   "",
                   "",
                   "   TWO-SIDED PROBABILITIES USING NORMAL APPROXIMATION",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A               1.000",
                   "         B                .624       1.000",
                   "         C                .753        .554       1.000"}));
}

TEST_F(NparSession, WilcoxonRankSumsOfEachSide) {
  // X - Y = 1, -2, 2, 3: ranks 1, 2.5, 2.5, 4, T = 2.5 (the negative side), N = 4,
  // z = (2.5 - 5) / sqrt(7.5), P = .361 (R with its tie correction: .357). Listed the other
  // way round, the same.
  data({"X", "Y"}, {{2.0, 1.0}, {1.0, 3.0}, {5.0, 3.0}, {7.0, 4.0}});
  for (const char* command : {"WI X Y", "WI Y X"}) {
    SCOPED_TRACE(command);
    const Lines lines = report({command});
    EXPECT_TRUE(testing::has_lines(lines, {"         X                   0           3",
                                           "         Y                   1           0"}));
    EXPECT_EQ(lines.back(), "         Y                .361       1.000");
  }
}

TEST_F(NparSession, WeightsRepeatCases) {
  data(kNames, kRows);
  // With W: the 2nd case twice, the 6th three times, the last dropped. A > B 7 times, B > A
  // twice: binom.test(2, 9) = .180; the Wilcoxon probability of the repeated ranks is .155.
  struct Case {
    const char* command;
    Lines expected;
  } cases[] = {
      {"SI A B",
       {"         A                   0           7", "         B                   2           0",
        "         B                .180       1.000"}},
      {"WI A B",
       {"         A                   0           7", "         B                   2           0",
        "         B                .155       1.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({"WE W", c.command});
    Lines found = lines_with(lines, "         A   ");
    const Lines b = lines_with(lines, "         B   ");
    found.insert(found.end(), b.begin(), b.end());
    EXPECT_EQ(lines_with(lines, "0           7"), (Lines{c.expected[0]}));
    EXPECT_EQ(lines_with(lines, "2           0"), (Lines{c.expected[1]}));
    EXPECT_EQ(lines_with(lines, "1.000").back(), c.expected[2]);
  }
}

TEST_F(NparSession, SignTestCountsNeverWrap) {
  // Two cases of weight 20000 on either side: N = 40000, k = 20000, P = 1.
  data({"X", "Y", "W"}, {{2.0, 1.0, 20000.0}, {1.0, 2.0, 20000.0}});
  const Lines lines = report({"WE W", "SI X Y"});
  EXPECT_EQ(lines_with(lines, "20000"), (Lines{"         X                   0       20000",
                                               "         Y               20000           0"}));
  EXPECT_EQ(lines.back(), "         Y               1.000       1.000");
}

TEST_F(NparSession, SignTestExactAndNormalProbabilities) {
  struct Case {
    const char* what;
    int greater, smaller;
    const char* expected;
  } cases[] = {
      {"8 to 2, exact", 8, 2, "         Y                .109       1.000"},
      {"15 to 15, normal", 15, 15, "         Y               1.000       1.000"},
      // N = 40 > 25: continuity-corrected normal, 2 (1 - Q((12 - 20 + .5) / sqrt 10)) = .018
      // (binom.test: .017).
      {"28 to 12, normal", 28, 12, "         Y                .018       1.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<Cell>> rows(static_cast<std::size_t>(c.greater), {2.0, 1.0});
    rows.insert(rows.end(), static_cast<std::size_t>(c.smaller), {1.0, 2.0});
    rows.insert(rows.end(), {3.0, 3.0});
    data({"X", "Y"}, rows);
    EXPECT_EQ(report({"SI X Y"}).back(), c.expected);
  }
}

TEST_F(NparSession, NotANumberCountsAsMissing) {
  // A NaN from a file written elsewhere: no pair with X counts that case, and a NaN weight
  // skips the case.
  const double nan = std::nan("");
  data({"X", "Y", "W"}, {{nan, 1.0, 1.0}, {3.0, 1.0, 1.0}, {1.0, 2.0, nan}, {1.0, 2.0, 1.0}});
  // Unweighted, the case with the NaN weight counts: Y > X twice.
  const Lines unweighted = {"         X                   0           1",
                            "         Y                   2           0"};
  const Lines weighted = {"         X                   0           1",
                          "         Y                   1           0"};
  // The count rows follow the title, the panel's names and an empty line.
  const auto count_rows = [](const Lines& lines) {
    return lines.size() < 11 ? Lines{} : Lines(lines.begin() + 9, lines.begin() + 11);
  };
  EXPECT_EQ(count_rows(report({"SI X Y"})), unweighted);
  EXPECT_EQ(count_rows(report({"WE W", "WI X Y"})), weighted);
}

TEST_F(NparSession, SevenVariablesPrintInPanelsOfFive) {
  std::vector<std::vector<Cell>> rows;
  for (int k = 0; k < 4; ++k) {
    std::vector<double> row;
    for (int v = 0; v < 7; ++v) row.push_back(static_cast<double>((v * 3 + k * 5) % 7));
    rows.emplace_back(row.begin(), row.end());
  }
  data({"V1", "V2", "V3", "V4", "V5", "V6", "V7"}, rows);
  const Lines lines = report({"WI"});
  // Counts: two panels with all seven rows; probabilities: the second panel from V6 on.
  const std::string first =
      "                        V1          V2          V3          V4          V5";
  const std::string second = "                        V6          V7";
  Lines headings = lines_with(lines, "                        V");
  EXPECT_EQ(headings, (Lines{first, second, first, second}));
  // Title 5 lines, count panels 2 x (4 + 7), probability title 3, its panels 4 + 7 and 4 + 2.
  EXPECT_EQ(lines.size(), 5U + 2U * (4U + 7U) + 3U + (4U + 7U) + (4U + 2U));
  const std::string last = lines.back();
  EXPECT_EQ(last.substr(0, 10), "        V7");
  EXPECT_EQ(last.size(), 18U + 2U * 12U);  // 2X, the name, 4X, two fields
  EXPECT_EQ(last.substr(last.size() - 5), "1.000");
}

TEST_F(NparSession, WilcoxonNeedsTwoCasesAndTwoVariables) {
  struct Case {
    const char* what;
    std::vector<std::vector<Cell>> rows;
    const char* command;
  } cases[] = {
      {"one case", {{1.0, 2.0}}, "WI X Y"},
      {"one case of two with a weight of 40000", {{1.0, 2.0, 1.0}, {2.0, 1.0, 40000.0}}, "WI X Y"},
      {"one variable", {{1.0, 2.0}, {2.0, 3.0}}, "WI X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data({"X", "Y", "W"}, c.rows);
    EXPECT_EQ(report({"WE W", c.command}), (Lines{" INSUFFICIENT DATA TO COMPUTE TEST"}));
  }
  // The sign test prints its matrices whatever it counted.
  data({"X", "Y"}, {{1.0, 1.0}});
  EXPECT_EQ(report({"SI X Y"}).back(), "         Y               1.000       1.000");
}

}  // namespace
}  // namespace korvel
