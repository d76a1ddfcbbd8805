// Whole sessions of the series command: the statistics, both plots, the limits, the copies kept
// between commands, the capacity of the work area and the errors.
#include "procedures/series/series_plot.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

constexpr double M = MISSING;
const std::string kCopied = " COPIED FROM PRAXON FILE INTO ACTIVE WORK AREA";
const std::string kAxis =
    "                            +----+----+----+----+----+----+----+----+----+----+";
const Lines kOutOfMemory = {"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."};

// Sessions that use X and the plain drawing set.
class SeriesSession : public testing::DataSession {
 protected:
  SeriesSession() { opening_ = {"USE X", "CH GE"}; }
};

const double NaN = std::numeric_limits<double>::quiet_NaN();

// X: 3 1 4 . 1 5 9 2 6 (one missing), K constant, E all missing (a NaN among them).
const std::vector<std::vector<Cell>> kSeries = {{3.0, 5.0, M}, {1.0, 5.0, NaN}, {4.0, 5.0, M},
                                                {M, 5.0, M},   {1.0, 5.0, M},   {5.0, 5.0, M},
                                                {9.0, 5.0, M}, {2.0, 5.0, M},   {6.0, 5.0, M}};

TEST_F(SeriesSession, RawPlotOnTheDataScale) {
  data({"X", "K", "E"}, kSeries);
  EXPECT_EQ(report({"TP X"}),
            (Lines{
                "        X" + kCopied,
                "",
                " PLOT OF        X",
                " NUMBER OF CASES =    8",
                " MEAN OF SERIES =       3.875",
                " STANDARD DEVIATION OF SERIES =       2.571",
                "",
                " SEQUENCE PLOT OF SERIES",
                "",
                " CASE      VALUE        1.000                                             9.000",
                kAxis,
                "   1       3.000                        *",
                "   2       1.000            *",
                "   3       4.000                              *",
                "   4       1.000            *",
                "   5       5.000                                     *",
                "   6       9.000                                                              *",
                "   7       2.000                  *",
                "   8       6.000                                           *",
            }));
}

TEST_F(SeriesSession, StandardizedPlotShowsZAndTheZeroLine) {
  data({"X", "K", "E"}, kSeries);
  EXPECT_EQ(report({"TP X / STANDARDIZE LAGS 3"}),
            (Lines{
                "        X" + kCopied,
                "",
                " PLOT OF        X",
                " NUMBER OF CASES =    8",
                " MEAN OF SERIES =       3.875",
                " STANDARD DEVIATION OF SERIES =       2.571",
                "",
                " SEQUENCE PLOT OF STANDARDIZED VALUES",
                "",
                " CASE      VALUE           -5   -4   -3   -2   -1    0    1    2    3    4    5",
                kAxis,
                "   1      -0.340                                   * |",
                "   2      -1.118                               *     |",
                "   3       0.049                                     *",
            }));
}

// The value lines of a plot report.
Lines value_lines(const Lines& report) {
  Lines values;
  for (const std::string& line : report) {
    if (line.size() > 4 && line[3] != ' ' && line[0] == ' ' && line.substr(0, 3) != " NU" &&
        line.substr(0, 3) != " ME" && line.substr(0, 3) != " ST" && line.substr(0, 3) != " PL" &&
        line.substr(0, 3) != " SE" && line.substr(0, 3) != " CA") {
      values.push_back(line);
    }
  }
  return values;
}

TEST_F(SeriesSession, GivenLimitsClampFarValuesAndNeverLeaveTheScaleWithoutWidth) {
  data({"Y"}, {{0.5}, {1311.0}, {-7.0}, {10.0}});
  struct Case {
    const char* sentence;
    std::string scale;
    Lines values;
  } cases[] = {
      // 1311 lies far above the scale: drawn at its upper end; -7 at its lower end.
      {"TP Y / MI 0 MA 1",
       " CASE      VALUE        0.000                                             1.000",
       {"   1       0.500                                     *",
        "   2    1311.000                                                              *",
        "   3      -7.000            *",
        "   4      10.000                                                              *"}},
      // MI 10 with MA 10 leaves no width: the data's extremes are used.
      {"TP Y / MI 10 MA 10",
       " CASE      VALUE       -7.000                                          1311.000",
       {"   1       0.500            *",
        "   2    1311.000                                                              *",
        "   3      -7.000            *", "   4      10.000            *"}},
      // MI at the data's maximum: the same.
      {"TP Y / MI 1311",
       " CASE      VALUE       -7.000                                          1311.000",
       {"   1       0.500            *",
        "   2    1311.000                                                              *",
        "   3      -7.000            *", "   4      10.000            *"}},
      // Only the upper limit given: the lower one from the data.
      {"TP Y / MA 43",
       " CASE      VALUE       -7.000                                            43.000",
       {"   1       0.500                   *",
        "   2    1311.000                                                              *",
        "   3      -7.000            *", "   4      10.000                             *"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = report({c.sentence});
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.scale), lines.end());
    EXPECT_EQ(value_lines(lines), c.values);
  }
}

TEST_F(SeriesSession, CopiesAreKeptUntilACommandUsesTheData) {
  data({"X", "K", "E"}, kSeries);
  const Lines lines = run({"TP X", "FO 2", "TP X / LA 1", "TP K", "TP E", "ST X", "TP"});
  const auto copies = [&](const std::string& command) {
    const Lines after = testing::report_after(lines, command);
    return std::count_if(after.begin(), after.end(),
                         [](const std::string& line) { return line.ends_with(kCopied); });
  };
  EXPECT_EQ(copies("TP X"), 1);
  EXPECT_EQ(copies("TP X / LA 1"), 0);  // kept across FO; LA shows one value
  EXPECT_EQ(value_lines(testing::report_after(lines, "TP X / LA 1")),
            (Lines{"   1        3.00                        *"}));
  // A constant: the statistics and no plot; all missing: the copy message and nothing else.
  EXPECT_EQ(
      testing::report_after(lines, "TP K"),
      (Lines{"        K" + kCopied, "", " PLOT OF        K", " NUMBER OF CASES =    9",
             " MEAN OF SERIES =        5.00", " STANDARD DEVIATION OF SERIES =        0.00", ""}));
  EXPECT_EQ(testing::report_after(lines, "TP E"), (Lines{"        E" + kCopied, ""}));
  EXPECT_EQ(copies("TP"), 1);  // ST dropped the copies; no name takes the first variable
  EXPECT_EQ(testing::report_after(lines, "TP")[2], " PLOT OF        X");
}

TEST_F(SeriesSession, CapacityOfTheWorkArea) {
  // One variable: 1500 - 3 = 1497 free reals, and the plot's 15 reals behind the copy.
  const auto series_of = [](int n) {
    return std::vector<std::vector<Cell>>(static_cast<std::size_t>(n), std::vector<Cell>{1.0});
  };
  data({"X"}, series_of(1466));
  EXPECT_EQ(report({"TP X"})[2], " PLOT OF        X");
  data({"X"}, series_of(1467));
  Lines lines = report({"TP X"});
  EXPECT_EQ(lines.front(), "        X" + kCopied);  // the copy is made, its reserve fails
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()), kOutOfMemory);
  data({"X"}, series_of(1497));
  lines = report({"TP X"});
  Lines twice = kOutOfMemory;
  twice.insert(twice.end(), kOutOfMemory.begin(), kOutOfMemory.end());
  EXPECT_EQ(lines, twice);
}

TEST_F(SeriesSession, FileWithoutNumericVariable) {
  data({"S$"}, {{std::string("A")}});
  Lines expected = {"", "",
                    " ERROR: YOU ARE TRYING TO PROCESS THE WRONG KIND OF DATA FOR THIS PROCEDURE."};
  expected.insert(expected.end(), kOutOfMemory.begin(), kOutOfMemory.end());
  EXPECT_EQ(report({"TP"}), expected);
  data({"S$", "Z"}, {{std::string("A"), 2.0}, {std::string("B"), 4.0}});
  EXPECT_EQ(report({"TP"})[2], " PLOT OF        Z");
}

}  // namespace
}  // namespace korvel
