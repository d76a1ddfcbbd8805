// Whole sessions of the scatter plot: the picture with its frame, ticks and labels in both
// drawing sets, the choice of the axis steps, counting mode, symbols and overlapping points,
// the plot options, weights, the work-area capacity and the sentence's errors.
#include "procedures/graphs/scatter_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "format/number_format.h"
#include "procedures/graphs/graph_test_support.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;
using testing::lines_with;

constexpr double M = MISSING;

using ScatterPlot = testing::GraphSession;

// X and Y of five cases, Z the reverse of Y, S a symbol for each case.
class FiveCases : public testing::GraphSession {
 protected:
  void SetUp() override {
    data({"X", "Y", "Z", "S$"}, {{0.0, 1.0, 4.0, std::string("a")},
                                 {10.0, 2.0, 3.0, std::string("b")},
                                 {25.0, 3.0, 2.0, std::string("c")},
                                 {50.0, 4.0, 1.0, std::string("d")},
                                 {97.0, 5.0, 5.0, std::string("e")}});
  }
};

// The frame's rows of the plot of Y against X of FiveCases, in the set's characters: X from 0
// to 100 in 5 steps of 20 (ticks every 12 columns), Y from 1 to 5 in 4 steps of 1 (17 rows,
// ticks every 4); points in the nearest column, (x - 0) / (100 / 60) + 1.5 truncated.
Lines five_case_plot(const std::string& set) {
  const bool general = set == "GE";
  const std::string v = general ? "|" : "│";
  const std::string tick_row = general ? "+" : "├";
  const std::string tick_end = general ? "+" : "┤";
  const auto border = [&](const char* left, const char* tick, const char* right) {
    std::string line = std::string("              ") + left;
    for (int column = 1; column <= 61; ++column) {
      line += (column - 1) % 12 == 0 ? tick : (general ? "-" : "─");
    }
    return line + right;
  };
  const auto row = [&](const std::string& label, int column) {
    std::string points(61, ' ');
    if (column > 0) points[static_cast<std::size_t>(column - 1)] = '*';
    if (label.empty()) return "              " + v + points + v;
    return std::string(13 - label.size(), ' ') + label + " " + tick_row + points + tick_end;
  };
  Lines lines = {"        Y", general ? border("+", "+", "+") : border("┌", "┬", "┐")};
  const struct {
    const char* label;
    int column;
  } rows[] = {{"5", 59}, {"", 0}, {"", 0},   {"", 0}, {"4", 31}, {"", 0},
              {"", 0},   {"", 0}, {"3", 16}, {"", 0}, {"", 0},   {"", 0},
              {"2", 7},  {"", 0}, {"", 0},   {"", 0}, {"1", 1}};
  for (const auto& r : rows) lines.push_back(row(r.label, r.column));
  lines.push_back(general ? border("+", "+", "+") : border("└", "┴", "┘"));
  lines.push_back("               0          20          40          60          80         100");
  lines.push_back("                                               X");
  return lines;
}

TEST_F(FiveCases, WholePictureInBothDrawingSets) {
  EXPECT_EQ(report({"PL Y * X"}), five_case_plot("GR"));
  EXPECT_EQ(report({"CH GE", "PL Y * X"}), five_case_plot("GE"));
  // A report file holds the same picture.
  run({"OUTPUT PLOT", "PL Y * X", "OUTPUT *"});
  EXPECT_TRUE(testing::has_lines(report_file("PLOT.DAT"), five_case_plot("GR")));
}

TEST_F(FiveCases, SymbolsFromAStringVariableAndAQuotedWord) {
  // Y takes each point's symbol from S, Z is plotted with B. In the first plot of the run a
  // later symbol overwrites an earlier one at the same place; from the second plot on the place
  // shows '"'. LINES 5 gives the smallest plot, 13 rows.
  const std::string command = "PL Y Z * X / SY S$ 'B' LINES 5";
  Lines first = report({"CH GE", command});
  ASSERT_EQ(first.size(), 19U);
  EXPECT_EQ(first[0], "        Y");
  EXPECT_EQ(first[1], "        Z     IS PLOTTED WITH AN 'B'");
  EXPECT_EQ(
      Lines(first.begin() + 3, first.begin() + 16),
      (Lines{"            5 +                                                          B  +",
             "              |                                                             |",
             "              |                                                             |",
             "            4 +B                             d                              +",
             "              |                                                             |",
             "              |                                                             |",
             "            3 +      B        c                                             +",
             "              |                                                             |",
             "              |                                                             |",
             "            2 +      b        B                                             +",
             "              |                                                             |",
             "              |                                                             |",
             "            1 +a                             B                              +"}));
  const Lines second = report({"CH GE", "PL Y * X", command});
  EXPECT_EQ(second[3],
            "            5 +                                                          \"  +");
}

TEST_F(FiveCases, OptionsAndLimits) {
  // XMIN above XMAX: XMAX is forgotten, and the nice scale from 10 to 97 starts at 0. Both Y
  // limits given: 0 to 10 in five steps of 2 (the fewest digits), 16 rows.
  const Lines lines = report({"CH GE", "PL Y * X / XMIN 10 XMAX 5 YMIN = 0 YMAX 10"});
  ASSERT_EQ(lines.size(), 21U);
  EXPECT_EQ(lines[18],
            "              ++-----------+-----------+-----------+-----------+-----------++");
  EXPECT_EQ(lines[19],
            "               0          20          40          60          80         100");
  EXPECT_EQ(
      lines_with(lines, " + "),
      (Lines{"           10 +                                                             +",
             "            8 +                                                             +",
             "            6 +                                                             +",
             "            4 +                              *                              +",
             "            2 +      *                                                      +",
             "            0 +                                                             +"}));
}

TEST_F(ScatterPlot, AxisStepsAndLabels) {
  const struct {
    const char* what;
    std::vector<double> x;
    std::string labels;
  } cases[] = {
      // K = 4 and 6 leave more than a step beyond 97; K = 5 gives 20.
      {"0 to 97",
       {0, 97},
       "               0          20          40          60          80         100"},
      // K = 4 gives the step 0.1, the fewest digits; labels with one decimal.
      {"0 to 0.37",
       {0, 0.37},
       "             0.0            0.1            0.2            0.3            0.4"},
      // A constant 5 becomes 0 to 10; K = 5 and 6 both give 2 and the first is kept.
      {"constant 5",
       {5, 5},
       "               0           2           4           6           8          10"},
      // Negative values: -35 to 12 fit only K = 6, from -40 to 20 in steps of 10.
      {"-35 to 12",
       {-35, 12},
       "             -40       -30       -20       -10         0        10        20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<Cell>> rows;
    for (const double x : c.x) rows.push_back({x});
    data({"X"}, rows);
    const Lines lines = report({"PL X * X"});
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2], c.labels);
  }
}

TEST_F(ScatterPlot, OneCaseSpansAxesFromZeroToTwiceItsValue) {
  // X = 5 gives 0 ... 10 (the point in the middle column), Y = -3 gives -6 ... 0 in six steps
  // of 1 (19 rows).
  data({"X", "Y"}, {{5.0, -3.0}});
  const Lines lines = report({"CH GE", "PL Y * X"});
  ASSERT_EQ(lines.size(), 24U);
  EXPECT_EQ(lines[2], "            0 +" + std::string(61, ' ') + "+");
  EXPECT_EQ(lines[11], "           -3 +" + std::string(30, ' ') + "*" + std::string(30, ' ') + "+");
  EXPECT_EQ(lines[20], "           -6 +" + std::string(61, ' ') + "+");
}

TEST_F(ScatterPlot, CountingModeShowsHowManyPointsShareAPlace) {
  std::vector<std::vector<Cell>> rows;
  for (int k = 0; k < 3; ++k) rows.push_back({0.0, 0.0});
  for (int k = 0; k < 10; ++k) rows.push_back({10.0, 10.0});
  rows.push_back({5.0, 5.0});
  data({"X", "Y"}, rows);
  const Lines lines = report({"CH GE", "PL Y * X"});
  EXPECT_EQ(lines_with(lines, "9"), (Lines{"           10 +" + std::string(60, ' ') + "9+"}));
  EXPECT_TRUE(testing::has_lines(
      lines, {"            0 +3                                                            +"}));
  EXPECT_EQ(lines_with(lines, "*").size(), 1U);
}

TEST_F(ScatterPlot, WeightsMissingValuesAndTheCapacity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Weight 2.7 counts twice; 0.5, missing, NaN and 32001 not at all; a missing or NaN value
  // leaves its case out.
  data({"X", "Y", "W"}, {{1.0, 1.0, 2.7},
                         {2.0, 2.0, 0.5},
                         {3.0, 3.0, M},
                         {4.0, 4.0, nan},
                         {5.0, 5.0, 32001.0},
                         {6.0, 6.0, 1.0},
                         {M, 7.0, 1.0},
                         {8.0, nan, 1.0}});
  const Lines lines = report({"CH GE", "WEIGHT W", "PL Y * X"});
  EXPECT_EQ(lines.back(), "    2 CASES WITH MISSING VALUES EXCLUDED FROM PLOT");
  // Case 1 counts twice; case 6 once.
  EXPECT_TRUE(testing::has_lines(lines, {"            1 +2" + std::string(60, ' ') + "+"}));
  EXPECT_TRUE(testing::has_lines(lines, {"            6 +" + std::string(60, ' ') + "*+"}));
  const std::string empty_row = "              |" + std::string(61, ' ') + "|";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), empty_row), 10);  // no other point
  // One case of weight 1000 fills the (750 - 3) div 2 - 1 = 372 places and no more.
  data({"X", "Y", "W"}, {{1.0, 1.0, 1000.0}, {2.0, 2.0, 1.0}});
  const Lines full = report({"WEIGHT W", "PL Y * X"});
  EXPECT_EQ(lines_with(full, "OUT OF MEMORY"),
            (Lines{" OUT OF MEMORY.  FOLLOWING GRAPH INCLUDES ONLY  372 CASES FROM FILE."}));
  // Nothing left.
  data({"X", "Y"}, {{M, 1.0}, {2.0, M}});
  EXPECT_EQ(report({"PL Y * X"}), (Lines{" NO CASES TO PLOT"}));
}

// No axis holds an infinite value: every graph leaves out a case holding one, draws the others
// as it would without that case, and says how many it left out.
TEST_F(ScatterPlot, EveryGraphLeavesOutInfiniteValuesAndSaysSo) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::vector<Cell>> finite;
  for (int k = 1; k <= 10; ++k) finite.push_back({k * 1.5, 20.0 - k * k / 7.0});
  std::vector<std::vector<Cell>> with_infinite = finite;
  with_infinite.insert(with_infinite.begin() + 3, {inf, 4.0});
  with_infinite.push_back({-inf, 6.0});
  for (const char* command : {"PL Y * X", "HI X", "BO X", "STEM X"}) {
    SCOPED_TRACE(command);
    data({"X", "Y"}, finite);
    Lines expected = report({command});
    ASSERT_FALSE(lines_with(expected, "X").empty());
    expected.insert(expected.end(), {"", "    2 CASES WITH INFINITE VALUES EXCLUDED FROM PLOT"});
    data({"X", "Y"}, with_infinite);
    EXPECT_EQ(report({command}), expected);
  }
  // A variable holding nothing else has no cases to draw.
  data({"X", "Y"}, {{inf, 1.0}, {-inf, 2.0}});
  EXPECT_EQ(report({"HI X"}), (Lines{" NOT ENOUGH CASES FOR GRAPH", "",
                                     "    2 CASES WITH INFINITE VALUES EXCLUDED FROM PLOT"}));
}

TEST_F(ScatterPlot, YVariablesBeyondTheTwelfthAreCounted) {
  std::vector<std::string> names;
  std::vector<std::vector<Cell>> rows(1);
  std::string list;
  for (int k = 1; k <= 13; ++k) {
    names.push_back("Y" + std::to_string(k));
    rows[0].emplace_back(std::in_place_type<double>, k);
    list += "Y" + std::to_string(k) + " ";
  }
  names.push_back("X");
  rows[0].emplace_back(std::in_place_type<double>, 1.0);
  data(names, rows);
  const std::string symbols = "'a' 'b' 'c' 'd' 'e' 'f' 'g' 'h' 'i' 'j' 'k' 'l'";
  const Lines lines = report({"CH GE", "PL " + list + "* X / SY " + symbols});
  EXPECT_EQ(lines_with(lines, "PLOTTED").size(), 12U);
  EXPECT_TRUE(testing::has_lines(lines, {"      Y13"}));
  EXPECT_EQ(lines_with(lines, "*").size(), 1U);  // Y13's point, counted
}

TEST_F(FiveCases, SentenceErrors) {
  const struct {
    const char* command;
    Lines expected;
  } cases[] = {
      {"PL Y X", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y X"}},
      {"PL Y * X / ZOOM",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / ZOOM"}},
      {"PL Y * X / XQ 3",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / XQ"}},
      {"PL Y * X / SY S 'B'",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / SY S 'B'"}},
      {"PL Y * X / SY Q$",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / SY Q"}},
      {"PL Y * X / LI MANY",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / LI MANY"}},
      {"PL", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    EXPECT_TRUE(testing::has_lines(lines, c.expected));
    EXPECT_TRUE(lines_with(lines, "+---").empty());
  }
  // A limit without a number ends the command without a message; the word after it is read
  // as the next command.
  const Lines lines = run({"PL Y * X / XMAX BIG"});
  EXPECT_TRUE(lines_with(lines, "+---").empty());
  EXPECT_TRUE(testing::has_lines(
      lines, {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " PL Y * X / XMAX BIG"}));
}

}  // namespace
}  // namespace korvel
