// Whole sessions of the stem-and-leaf display: the worked batches with negative stems and
// split stems, a comparison with R's stem() where the leaf unit and line span agree, values at
// the top that rounding must not lose, long lines of leaves, outside values, LINES, and the
// lines that replace a display.
#include "procedures/graphs/stem_and_leaf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/number_format.h"
#include "procedures/graphs/graph_test_support.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::column;
using testing::Lines;
using testing::lines_with;

constexpr double M = MISSING;

using StemAndLeaf = testing::GraphSession;

// The summary lines of a display, then its body.
Lines display(const Lines& summary, const Lines& body) {
  Lines lines = summary;
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

Lines heading(int n) {
  const std::string count = std::to_string(n);
  return {"", "",
          "          STEM AND LEAF PLOT OF VARIABLE:        X    , N =" +
              std::string(6 - count.size(), ' ') + count,
          ""};
}

TEST_F(StemAndLeaf, OneToNineAndAnOutsideValue) {
  // Hinges 3 and 8, inner fences -4.5 and 15.5; 9 trial lines of 8/9 give the leaf unit 0.1
  // and ten leaf values a line, so each stem has one line; 40 is listed apart.
  data({"X"}, column({1, 2, 3, 4, 5, 6, 7, 8, 9, 40}));
  EXPECT_EQ(report({"STEM X"}),
            display(heading(10),
                    {" MINIMUM IS:        1.000", " LOWER HINGE IS:        3.000",
                     " MEDIAN IS:         5.500", " UPPER HINGE IS:        8.000",
                     " MAXIMUM IS:       40.000", "", "                1   0",
                     "                2   0", "                3 H 0", "                4   0",
                     "                5 M 0", "                6   0", "                7   0",
                     "                8 H 0", "                9   0",
                     "          ***OUTSIDE VALUES***", "               40   0"}));
}

TEST_F(StemAndLeaf, NegativeStemsSplitInFiveLines) {
  // -7 ... -5 and -3 ... 12: leaf unit 1, two leaf values a line; four "-0" lines, then 0 on
  // the first "0" line.
  std::vector<double> values = {-7, -6, -5};
  for (int k = -3; k <= 12; ++k) values.push_back(k);
  data({"X"}, column(values));
  EXPECT_EQ(
      report({"STEM X"}),
      display(heading(19),
              {" MINIMUM IS:       -7.000", " LOWER HINGE IS:       -1.500",
               " MEDIAN IS:         3.000", " UPPER HINGE IS:        7.500",
               " MAXIMUM IS:       12.000", "", "               -0   76", "               -0   5",
               "               -0   32", "               -0 H 1", "                0   01",
               "                0 M 23", "                0   45", "                0 H 67",
               "                0   89", "                1   01", "                1   2"}));
}

TEST_F(StemAndLeaf, NegativeStemsSplitInTwoLinesAndTheMedianBelowZero) {
  // Leaf unit 1, five leaf values a line; the median -1.5 marks the second "-0" line. R's
  // stem() shows the same leaves on one line per stem: -2|3 -1|52 -0|83 0|047 1|18.
  data({"X"}, column({-23, -15, -12, -8, -3, 0, 4, 7, 11, 18}));
  EXPECT_EQ(report({"STEM X"}),
            display(heading(10),
                    {" MINIMUM IS:      -23.000", " LOWER HINGE IS:      -12.000",
                     " MEDIAN IS:        -1.500", " UPPER HINGE IS:        7.000",
                     " MAXIMUM IS:       18.000", "", "               -2   3",
                     "               -1   5", "               -1 H 2", "               -0   8",
                     "               -0 M 3", "                0   04", "                0 H 7",
                     "                1   1", "                1   8"}));
}

TEST_F(StemAndLeaf, SameLeavesAsRWhereTheLineSpansAgree) {
  // 40 values rounded from N(50, 10) (R: set.seed(7); round(rnorm(40, 50, 10))); R's stem()
  // chooses five leaf values a line as well and prints the same leaves.
  data({"X"},
       column({73, 38, 43, 46, 40, 41, 57, 49, 52, 72, 54, 77, 73, 53, 69, 55, 41, 47, 50, 60,
               58, 57, 63, 36, 63, 52, 58, 56, 40, 47, 41, 57, 51, 49, 46, 44, 60, 39, 49, 53}));
  const Lines lines = report({"STEM X"});
  Lines leaves;
  for (std::size_t k = 10; k < lines.size(); ++k) {
    leaves.push_back(lines[k].substr(15, 2) + "|" + lines[k].substr(20));
  }
  EXPECT_EQ(leaves, (Lines{" 3|689", " 4|0011134", " 4|6677999", " 5|0122334", " 5|5677788",
                           " 6|0033", " 6|9", " 7|233", " 7|7"}));
  // fivenum(x): 36 45 52 58 77.
  EXPECT_EQ(lines_with(lines, "HINGE"),
            (Lines{" LOWER HINGE IS:       45.000", " UPPER HINGE IS:       58.000"}));
}

TEST_F(StemAndLeaf, TopValuesAreNeverLost) {
  // Single precision 0.7 ... 1.5 lie just below their decimal values: the last line holds 1.5.
  data({"X"}, column({0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5}), Precision::Single);
  Lines lines = report({"STEM X"});
  EXPECT_EQ(lines.back(), "               15   0");
  // 4.99999999 is cut to 4.9 and starts a line of its own below 6 ... 13.
  data({"X"}, column({4.99999999, 6, 7, 8, 9, 10, 11, 12, 13}));
  lines = report({"STEM X"});
  EXPECT_EQ(lines[10], "                4   9");
  EXPECT_EQ(lines.back(), "               13   0");
}

TEST_F(StemAndLeaf, LongLinesOfLeaves) {
  // 70 ones and 2 ... 9: the hinges are both 1, so the fences collapse and every value is in
  // the body; the 61st and later leaves of the first line turn column 79 into "*". The upper
  // hinge's mark replaces the median's on that line.
  std::vector<double> values(70, 1.0);
  for (int k = 2; k <= 9; ++k) values.push_back(k);
  data({"X"}, column(values));
  const Lines lines = report({"STEM X"});
  EXPECT_EQ(lines[10], "                1 H " + std::string(59, '0') + "*");
  // 550 values 1 ... 550 and 150 outside values of 5000: their line of leaves has no limit and
  // continues on the next record (after its leading blank) once 130 columns are full.
  values.clear();
  for (int k = 1; k <= 550; ++k) values.push_back(k);
  values.insert(values.end(), 150, 5000.0);
  data({"X"}, column(values));
  const Lines outside = report({"STEM X"});
  ASSERT_GE(outside.size(), 3U);
  EXPECT_EQ(outside[outside.size() - 3], "          ***OUTSIDE VALUES***");
  EXPECT_EQ(outside[outside.size() - 2], "               50   " + std::string(111, '0'));
  EXPECT_EQ(outside.back(), " " + std::string(39, '0'));
}

TEST_F(StemAndLeaf, LinesAskedFor) {
  // LINES 4 on 1 ... 9 and 40: width 2, leaf unit 1, two leaf values a line.
  data({"X"}, column({1, 2, 3, 4, 5, 6, 7, 8, 9, 40}));
  const Lines lines = report({"STEM X / LINES = 4"});
  EXPECT_EQ(Lines(lines.begin() + 10, lines.end()),
            (Lines{"                0   1", "                0 H 23", "                0 M 45",
                   "                0   67", "                0 H 89",
                   "          ***OUTSIDE VALUES***", "                4   0"}));
}

TEST_F(StemAndLeaf, LinesInsteadOfADisplay) {
  const struct {
    const char* what;
    std::vector<double> values;
    Lines expected;
  } cases[] = {
      {"constant", {3, 3, 3}, {" VARIABLE IS A CONSTANT"}},
      {"one case", {3}, {" VARIABLE IS A CONSTANT"}},
      {"no case", {M, M}, {" NOT ENOUGH CASES FOR GRAPH"}},
      {"far beyond the leaf unit",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 1.0e9},
       {" VARIATION IN VARIABLE EXCEEDS MACHINE PRECISION"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data({"X"}, column(c.values));
    EXPECT_EQ(lines_with(report({"STEM X"}), c.expected[0]), c.expected);
  }
  data({"X"}, column({1, M, 2, M, 3}));
  EXPECT_EQ(lines_with(report({"STEM X"}), "EXCLUDED"),
            (Lines{"    2 CASES WITH MISSING VALUES EXCLUDED FROM PLOT"}));
}

TEST_F(StemAndLeaf, SentenceErrors) {
  data({"X"}, column({1, 2, 3}));
  const struct {
    const char* command;
    Lines expected;
  } cases[] = {
      {"STEM X / WIDTH 3",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " STEM X / WIDTH"}},
      {"STEM X / LI ABC",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " STEM X / LI ABC"}},
      {"STEM S$", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " STEM S$"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    EXPECT_TRUE(testing::has_lines(lines, c.expected));
    EXPECT_TRUE(lines_with(lines, "STEM AND LEAF").empty());
  }
}

}  // namespace
}  // namespace korvel
