// Whole sessions of the histogram: the picture of a small batch, the number of bars asked for
// and chosen, bars above the top, bounds (forgotten when they leave no room, an error when the
// lower is above the upper, values below the lower one left out), and the lines that replace a
// histogram.
#include "procedures/graphs/histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using testing::Lines;
using testing::lines_with;
using testing::one_to;

constexpr double M = MISSING;

using Histogram = testing::GraphSession;

// The empty rows of levels 20 down to `level` + 1 (labels 1.0, .9, ... on even levels).
Lines empty_rows(int level, const std::string& label_mark, const std::string& side) {
  Lines rows;
  const char* labels[] = {"1.0", " .9", " .8", " .7", " .6", " .5", " .4", " .3", " .2", " .1"};
  for (int l = 20; l > level; --l) {
    rows.push_back(l % 2 == 0 ? "   " + std::string(labels[(20 - l) / 2]) + " " + label_mark
                              : "       " + side);
  }
  return rows;
}

TEST_F(Histogram, TwentyValuesTakeTenBars) {
  // ln 20 log10 20 / ln 2 + 3 = 8.6: 8 bars asked for, 6 and 10 equally near, 10 taken. Two
  // values a bar of 1.9 with s = 5.92: 0.1 * 20 * 5.92 / 1.9 = 6.2 rows; the count 2 is reached
  // on level 6. Mean 10.5 in column 31, mean -+ s in columns 12 and 49.
  data({"X"}, column(one_to(20)));
  Lines expected = {" PROPORTION PER STANDARD UNIT                                          COUNT"};
  const Lines empty = empty_rows(6, "┼", "│");
  expected.insert(expected.end(), empty.begin(), empty.end());
  std::string full;
  for (int k = 0; k < 60; ++k) full += "█";
  expected.insert(expected.end(),
                  {"    .3 ┼ " + full + "    2", "       │ " + full, "    .2 ┼ " + full,
                   "       │ " + full, "    .1 ┼ " + full, "       │ " + full,
                   "  ─────┴──────────────────────────────────────────────────────────────────",
                   "      1.00          (                  ^                 )          20.00",
                   "                                     X"});
  EXPECT_EQ(report({"HI X"}), expected);
}

TEST_F(Histogram, BarsAskedForSnapToTheDivisorsOfSixty) {
  // 0.5 once and 59.9 five times: on the base row only the first and the last bar show, so the
  // columns they fill tell the width of a bar, 60 / (number of bars); two bars fill all 60.
  data({"X"}, column({0.5, 59.9, 59.9, 59.9, 59.9, 59.9}));
  const struct {
    const char* request;
    int filled;
  } cases[] = {{"1", 60}, {"2", 60}, {"7", 20}, {"8", 12}, {"9", 12}, {"25", 4}, {"100", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    const Lines lines = report({"CH GE", std::string("HI X / BARS = ") + c.request});
    ASSERT_GE(lines.size(), 21U);
    const std::string row = lines[20].substr(9, 60);
    EXPECT_EQ(std::count_if(row.begin(), row.end(), [](char ch) { return ch != ' '; }), c.filled);
    EXPECT_NE(row.front(), ' ');
    EXPECT_NE(row.back(), ' ');
  }
}

TEST_F(Histogram, TooHighBarsStepDownUnlessTheCountWasGiven) {
  // 0, 100 and eighteen 50s: ten bars would put 0.9 of the cases in a bar 0.44 s wide. The
  // default steps down to 4 bars (the middle one 17 rows high); BARS 10 keeps ten and draws
  // the middle bar as a column of "^".
  std::vector<double> values(18, 50.0);
  values.push_back(0);
  values.push_back(100);
  data({"X"}, column(values));
  const Lines chosen = report({"CH GE", "HI X"});
  ASSERT_EQ(chosen.size(), 24U);
  EXPECT_EQ(chosen[10],
            "       |                               ###############                  17");
  EXPECT_TRUE(lines_with(chosen, "^^^").empty());
  const Lines given = report({"CH GE", "HI X / BA 10"});
  ASSERT_EQ(given.size(), 24U);
  EXPECT_EQ(given[1], "   1.0 +                               ^^^^^^");
  EXPECT_EQ(given[20],
            "       | ######                        ^^^^^^                  ######    1");
}

TEST_F(Histogram, BoundsThatLeaveNoRoomAreForgotten) {
  // The bounds' histogram is the one of the data's own extremes (or of the bound that is kept).
  data({"X"}, column(one_to(50)));
  const Lines plain = report({"HI X"});
  const Lines from_nine = report({"HI X / MIN 9"});
  const struct {
    const char* command;
    const Lines& same_as;
  } cases[] = {{"HI X / MIN 50", plain},
               {"HI X / MIN 60", plain},
               {"HI X / MAX 1", plain},
               {"HI X / MIN 9 MAX 9", from_nine},
               {"HI X / SCALE MIN 50", report({"HI X / SCALE"})}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(report({c.command}), c.same_as);
  }
  EXPECT_NE(from_nine, plain);
}

TEST_F(Histogram, ValuesBelowTheLowerBoundAreLeftOut) {
  // 1 ... 20 from 10.5 in two bars: 11 ... 15 and 16 ... 20, five values each, so both bars end
  // on the same row; counted in the first bar, 1 ... 10 would make it three times as high.
  data({"X"}, column(one_to(20)));
  const Lines lines = report({"CH GE", "HI X / MIN 10.5 BARS 2"});
  const Lines tops = lines_with(lines, "#");
  ASSERT_FALSE(tops.empty());
  EXPECT_EQ(tops.front().substr(9, 60), std::string(60, '#'));
  EXPECT_EQ(lines.back(), "                                     X");
  // The mean 10.5 falls in column 1, under the label, and the mean less s left of the bars:
  // only the mean plus s (column 38) is marked.
  EXPECT_EQ(lines[lines.size() - 2],
            "     10.50                                    )                     20.00");
}

TEST_F(Histogram, LinesInsteadOfAHistogram) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data({"A", "B", "C", "S$", "D"},
       {{3.0, 1.0, M, std::string("x"), nan}, {3.0, M, M, std::string("y"), nan}});
  EXPECT_EQ(report({"HI"}), (Lines{" VARIABLE NAMED        A     HAS NO VARIANCE.",
                                   " VARIABLE NAMED        B     HAS NO VARIANCE.",
                                   " NOT ENOUGH CASES FOR GRAPH", " NOT ENOUGH CASES FOR GRAPH"}));
}

TEST_F(Histogram, MissingValuesAreCountedAndTheReportFileHoldsThePicture) {
  std::vector<double> values = one_to(20);
  values.push_back(M);
  values.push_back(std::numeric_limits<double>::quiet_NaN());
  data({"X"}, column(values));
  const Lines screen = report({"HI X"});
  EXPECT_EQ(screen.back(), "    2 CASES WITH MISSING VALUES EXCLUDED FROM PLOT");
  run({"OUTPUT BARS", "HI X", "OUTPUT *"});
  EXPECT_TRUE(testing::has_lines(report_file("BARS.DAT"), screen));
}

TEST_F(Histogram, SentenceErrors) {
  data({"X"}, column(one_to(5)));
  const struct {
    const char* command;
    Lines expected;
  } cases[] = {
      {"HI X / WIDE", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " HI X / WIDE"}},
      {"HI X / BA MANY",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " HI X / BA MANY"}},
      {"HI X / MI FIVE", {}},  // no number: the command ends without a message
      // A lower bound above the upper one, in either order.
      {"HI X / MIN 10 MAX 1",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " HI X / MIN 10 MAX 1"}},
      {"HI X / MAX 1 MIN 2",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " HI X / MAX 1 MIN 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    if (!c.expected.empty()) {
      EXPECT_TRUE(testing::has_lines(lines, c.expected));
    }
    EXPECT_TRUE(lines_with(lines, "PROPORTION").empty());
  }
}

}  // namespace
}  // namespace korvel
