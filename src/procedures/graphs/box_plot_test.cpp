// Whole sessions of the box plot: the pictures of small batches in both drawing sets, the
// height of the box, outside and far-out values, groups with notches, scale limits, weights,
// the work-area capacity and the sentence's errors.
#include "procedures/graphs/box_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "procedures/graphs/graph_test_support.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::column;
using testing::GraphSession;
using testing::Lines;
using testing::lines_with;
using testing::one_to;

constexpr double M = MISSING;

using BoxPlot = GraphSession;

TEST_F(BoxPlot, OneToNineInBothDrawingSets) {
  // Hinges 3 and 7, median 5, whiskers to 1 and 9. The column width 8/60 rounded to 32 bits is
  // a little wide, so 3, 5, 7 and 9 fall just short of columns 15, 30, 45 and 60.
  data({"X"}, column(one_to(9)));
  const Lines heading = {"          BOX PLOT OF VARIABLE:        X    , N =     9",
                         "       1.00                                                        9.00",
                         "   MINIMUM                                                     MAXIMUM",
                         ""};
  Lines graphic = heading;
  graphic.insert(graphic.end(),
                 {"                   ┌──────────────┬──────────────┐",
                  "      ─────────────┤              ┼              ├───────────────",
                  "                   └──────────────┴──────────────┘"});
  EXPECT_EQ(report({"BO X"}), graphic);
  Lines general = heading;
  general.insert(general.end(),
                 {"                   +--------------+--------------+",
                  "      -------------+              +              +---------------",
                  "                   +--------------+--------------+"});
  EXPECT_EQ(report({"CH GE", "BO X"}), general);
}

TEST_F(BoxPlot, FarOutValueShowsZeroAndTheWhiskerStopsAtTheAdjacentValue) {
  // 1 ... 9 and 40: hinges 3 and 8, H = 5, outer fence 23; 40 is far out in column 60.
  std::vector<double> values = one_to(9);
  values.push_back(40);
  data({"X"}, column(values));
  EXPECT_EQ(report({"CH GE", "BO X"}),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =    10",
                   "       1.00                                                       40.00",
                   "   MINIMUM                                                     MAXIMUM", "",
                   "        +--+---+",
                   "      --+  +   +--                                               0",
                   "        +--+---+"}));
}

TEST_F(BoxPlot, OutsideAndFarOutValues) {
  // -13, 1 ... 9 and 18: hinges 2.5 and 7.5, inner fences -5 and 15, outer fences -12.5 and
  // 22.5. On 31/60 per column: -13 (far out) in column 1, the whiskers from 1 (column 27) and
  // to 9 (column 42), the box from 30 to 39 with the median in 34, 18 ("*") in column 60.
  std::vector<double> values = one_to(9);
  values.push_back(18);
  values.push_back(-13);
  data({"X"}, column(values));
  EXPECT_EQ(report({"CH GE", "BO X"}),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =    11",
                   "     -13.00                                                       18.00",
                   "   MINIMUM                                                     MAXIMUM", "",
                   "                                   +---+----+",
                   "      0                         ---+   +    +---                 *",
                   "                                   +---+----+"}));
}

TEST_F(BoxPlot, HeightGrowsWithTheSquareRootOfTheCount) {
  const struct {
    int n;
    std::size_t lines;
  } cases[] = {{143, 3}, {144, 3}, {323, 3}, {324, 5}, {700, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    data({"X"}, column(one_to(c.n)));
    const Lines lines = report({"BO X"});
    EXPECT_EQ(lines.size(), 4 + c.lines);
  }
}

TEST_F(BoxPlot, ScaleWithoutWidthDrawsNoBox) {
  data({"X"}, column({1, 2, 3}));
  EXPECT_EQ(report({"BO X / MI 5 MA 5"}),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =     3",
                   "       5.00                                                        5.00",
                   "   MINIMUM                                                     MAXIMUM", ""}));
  data({"X"}, column({4, 4, 4}));
  EXPECT_EQ(report({"BO X"}).size(), 4U);
}

TEST_F(BoxPlot, StringGroupsInOrderOfFirstAppearanceWithNotches) {
  // Groups B (1 ... 9) and A (11 ... 19) on a scale of 0.3 per column: B is coded 1 and drawn
  // first. B's hinges 3 and 7 fall in columns 6 and 19, its median in 13, its whiskers reach
  // columns 1 and 26; the notches 5 -+ 1.58 * 4 / 3 fall in columns 6 and 20 and cover the
  // hinge marks.
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 9; ++k) {
    rows.push_back({double(k), std::string("B")});
    rows.push_back({double(k + 10), std::string("A")});
  }
  data({"X", "G$"}, rows);
  EXPECT_EQ(report({"CH GE", "BO X * G$"}),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =    18",
                   "           GROUPED BY VARIABLE:        G$",
                   "       1.00                                                       19.00",
                   "   MINIMUM                                                     MAXIMUM", "",
                   "           +------+-----+",
                   "      -----(      +     +)------                                   B",
                   "           +------+-----+",
                   "                                            +------+------+",
                   "                                      ------(      +      )------  A",
                   "                                            +------+------+"}));
}

TEST_F(BoxPlot, NumericGroupsAscendingAndAtMostGOfThem) {
  std::vector<std::vector<Cell>> rows;
  for (const double g : {4.0, 2.0, 3.0, 1.0}) {
    for (int k = 1; k <= 5; ++k) rows.push_back({g * 10 + k, g});
  }
  data({"X", "G"}, rows);
  const auto labels = [](const Lines& lines) {
    Lines found;
    for (const std::string& line : lines_with(lines, ".000")) found.push_back(line.substr(66));
    return found;
  };
  EXPECT_EQ(labels(report({"CH GE", "BO X * G"})),
            (Lines{"       1.000", "       2.000", "       3.000", "       4.000"}));
  EXPECT_EQ(labels(report({"CH GE", "BO X * G / GROUPS = 2"})),
            (Lines{"       1.000", "       2.000"}));
}

TEST_F(BoxPlot, MoreThanFiftyCategoriesMakeASecondBatch) {
  // Loading stops at the case that brings the 50th category; the following cases make a new
  // batch with categories of their own, drawn under a heading of its own.
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 52; ++k) {
    rows.push_back({double(k), "G" + std::to_string(k)});
    rows.push_back({double(k + 1), "G" + std::to_string(k)});
  }
  data({"X", "G$"}, rows);
  const Lines lines = report({"CH GE", "BO X * G$"});
  EXPECT_EQ(lines_with(lines, "N ="),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =    99",
                   "          BOX PLOT OF VARIABLE:        X    , N =     5"}));
  // The heading of each batch and the 50 + 3 groups; G50's second case is in the second batch.
  const Lines labels = lines_with(lines, " G");
  ASSERT_EQ(labels.size(), 2U + 50 + 3);
  EXPECT_TRUE(labels[50].ends_with(" G50"));
  EXPECT_TRUE(labels[51].ends_with("GROUPED BY VARIABLE:        G$"));
  EXPECT_TRUE(labels[52].ends_with(" G50"));
  EXPECT_TRUE(labels[54].ends_with(" G52"));
}

TEST_F(BoxPlot, NarrowScaleRaisesThePrecisionMessageOnceAndDrawsWhatFits) {
  // Columns of 1/60: the value 0 lies 59940 columns to the left of the scale.
  data({"X"}, column({0, 250, 500, 750, 999.5, 1000}));
  const Lines lines = report({"BO X / MI 999 MA 1000"});
  EXPECT_EQ(lines_with(lines, "MACHINE PRECISION EXCEEDED"),
            (Lines{" MACHINE PRECISION EXCEEDED.  RESCALE YOUR DATA."}));
  EXPECT_EQ(lines_with(lines, "***ERROR***").size(), 1U);
  EXPECT_EQ(lines_with(lines, "BOX PLOT OF VARIABLE").size(), 1U);
}

TEST_F(BoxPlot, MissingValuesWeightsAndTheCapacity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Weights: 2.7 counts twice, 0.5, a missing and a NaN weight not at all; a missing or NaN
  // value drops its case and is counted in the note.
  data({"X", "W"}, {{1.0, 1.0},
                    {2.0, 2.7},
                    {3.0, 0.5},
                    {4.0, M},
                    {5.0, nan},
                    {6.0, 1.0},
                    {M, 1.0},
                    {nan, 1.0},
                    {7.0, 1.0}});
  const Lines lines = report({"WEIGHT W", "BO X"});
  EXPECT_EQ(lines_with(lines, "N ="),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =     5"}));
  EXPECT_EQ(lines_with(lines, "CASES WITH"),
            (Lines{"    2 CASES WITH MISSING OR OUT OF RANGE VALUES"}));
  // One case of weight 1000 fills the 748 places left beside the file's two variables.
  data({"X", "W"}, {{1.0, 1000.0}, {2.0, 1.0}});
  const Lines full = report({"WEIGHT W", "BO X"});
  EXPECT_EQ(lines_with(full, "OUT OF MEMORY"),
            (Lines{" OUT OF MEMORY.  FOLLOWING GRAPH INCLUDES ONLY  748 CASES FROM FILE."}));
  EXPECT_EQ(lines_with(full, "N ="),
            (Lines{"          BOX PLOT OF VARIABLE:        X    , N =   748"}));
}

TEST_F(BoxPlot, FullWorkAreaInACommandFileDrawsTheBoxAndReturnsToTheKeyboard) {
  data({"X", "W"}, {{1.0, 1000.0}, {2.0, 1.0}});
  runner_.folder().write("JOB.CMD", "WEIGHT W\nBO X\nNOTE 'after'\n");
  const Lines lines = run({"SUBMIT JOB"});
  EXPECT_TRUE(testing::has_lines(
      lines,
      {" ***ERROR***", " OUT OF MEMORY.  FOLLOWING GRAPH INCLUDES ONLY  748 CASES FROM FILE.",
       " SOMETHING IS WRONG IN YOUR FILE.  RETURNING CONTROL TO KEYBOARD."}));
  EXPECT_EQ(lines_with(lines, "N =").size(), 1U);
  EXPECT_TRUE(lines_with(lines, "after").empty());
}

TEST_F(BoxPlot, TooFewCasesAndEveryNumericVariable) {
  data({"A", "S$", "B", "C"}, {{1.0, std::string("x"), M, 1.0}, {2.0, std::string("y"), 5.0, M}});
  const Lines lines = report({"BO"});
  EXPECT_EQ(lines_with(lines, "BOX PLOT OF VARIABLE"),
            (Lines{"          BOX PLOT OF VARIABLE:        A    , N =     2"}));
  EXPECT_EQ(lines_with(lines, "NOT ENOUGH"),
            (Lines{" NOT ENOUGH CASES FOR GRAPH", " NOT ENOUGH CASES FOR GRAPH"}));
}

TEST_F(BoxPlot, SentenceErrorsAndNoInputFile) {
  data({"X"}, column({1, 2, 3}));
  const struct {
    const char* command;
    Lines expected;
  } cases[] = {
      {"BO X / SIDEWAYS",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " BO X / SIDEWAYS"}},
      {"BO X$", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " BO X$"}},
      {"BO Y", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " BO Y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    EXPECT_TRUE(testing::has_lines(lines, c.expected));
    EXPECT_TRUE(lines_with(lines, "BOX PLOT").empty());
  }
  const Lines screen = testing::trimmed_lines_of(
      runner_.run({"", "ME OFF", "BO X", "HI X", "STEM X", "PL X * X", "QU"}));
  EXPECT_EQ(lines_with(screen, "YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND.").size(), 4U);
  EXPECT_EQ(lines_with(screen, " ***ERROR***").size(), 4U);
}

TEST_F(BoxPlot, BadGroupCountStartsTheCommandOverWithTheNextLine) {
  // The error discards the rest of the line; a sentence is read afresh from the next one.
  data({"X", "Y"}, {{1.0, 5.0}, {2.0, 6.0}, {3.0, 8.0}});
  const Lines lines = run({"BO X / GR LOTS MI 3", "Y"});
  EXPECT_EQ(lines_with(lines, "BOX PLOT OF VARIABLE"),
            (Lines{"          BOX PLOT OF VARIABLE:        Y    , N =     3"}));
}

TEST_F(BoxPlot, ReportFileHoldsTheSamePicture) {
  data({"X"}, column(one_to(9)));
  const Lines screen = report({"BO X"});
  run({"OUTPUT BOXES", "BO X", "OUTPUT *"});
  const Lines file = report_file("BOXES.DAT");
  EXPECT_TRUE(testing::has_lines(file, screen));
}

}  // namespace
}  // namespace korvel
