// Whole sessions of the table command: the tables of one, two and three variables, their
// panels and percents, the list form, string and missing values, weights, the statistics
// block, and the sentence and capacity errors.
#include "tables1x/cross_tabulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data1x/number_format.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

constexpr double M = MISSING;

// A session whose input data file X holds the cases given to data(); the plain drawing set
// (CH GE) keeps the frames readable.
class TableSession : public ::testing::Test {
 protected:
  // Writes the cases to X.PRX in the runner's folder, the file that the USE X added by run()
  // opens, so data() must come before run() or report().
  void data(const std::vector<std::string>& names, const std::vector<std::vector<Cell>>& rows) {
    testing::write_data_file(runner_.folder().path() / "X.PRX", names, rows);
  }

  // Runs the commands after USE X with the menu screen off; returns the screen's lines
  // without trailing blanks.
  Lines run(std::vector<std::string> commands) {
    // The session's own opening commands go ahead of the caller's, so every test's commands find X
    // in use with the menu screen off and the plain drawing set; QU is added last to close the
    // session.
    commands.insert(commands.begin(), {"", "ME OFF", "CH GE", "USE X"});
    commands.push_back("QU");
    return testing::trimmed_lines_of(runner_.run(commands));
  }

  // The lines written after the command was typed, up to the next prompt.
  Lines report(const std::vector<std::string>& commands, const std::string& command) {
    const Lines lines = run(commands);
    // Checks that the prompt line echoing the command was shown; without it report_after has
    // nothing to cut from. The check is non-fatal, so the lines found are still returned and the
    // message names the command.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " >" + command), lines.end()) << command;
    return testing::report_after(lines, command);
  }
  // Shorthand for a session of one command, which is both the whole list and the command whose
  // output is cut.
  Lines report(const std::string& command) { return report({command}, command); }

  // gtest builds a new fixture for each test, so each test gets its own runner and folder, and
  // data files never leak between tests.
  testing::SessionRunner runner_;
};

// A in 2, 1; B$ in Y, N: rows 1, 2 and columns N, Y after sorting.
const std::vector<std::vector<Cell>> kTwoByTwo = {{2.0, "Y"}, {1.0, "N"}, {1.0, "Y"},
                                                  {2.0, "N"}, {1.0, "N"}, {2.0, "Y"}};

// Options are typed as PE FR RO CO, yet the four tables come out as frequencies, total percents,
// row percents and column percents. For cell (1, N) with count 2 out of 6: total percent 2/6 =
// 33.33, row percent 2/3 = 66.67, column percent 2/3 = 66.67.
TEST_F(TableSession, TwoWayTableInFourKinds) {
  data({"A", "B$"}, kTwoByTwo);
  const Lines lines = report("TA A * B$ / PE FR RO CO");
  const Lines heading = {" TABLE OF        A     (ROWS) BY        B$    (COLUMNS)"};
  const Lines frame_top = {"              N         Y        TOTAL",
                           "          +-------------------+"};
  const Lines frame_bottom = {"          +-------------------+"};
  Lines expected;
  // Appends one part to the expected screen, so the shared heading and frame lines can be reused
  // by all four tables.
  const auto add = [&](const Lines& part) {
    expected.insert(expected.end(), part.begin(), part.end());
  };
  add(heading);
  add({"", " FREQUENCIES", ""});
  add(frame_top);
  add({"    1.000 |      2         1  |      3", "          |                   |",
       "    2.000 |      1         2  |      3"});
  add(frame_bottom);
  // The TOTAL row sits below the frame, and two blank lines end each table.
  add({" TOTAL           3         3         6", "", ""});
  add(heading);
  add({"", " PERCENTS OF TOTAL OF THIS (SUB)TABLE", ""});
  add(frame_top);
  add({"    1.000 |  33.33     16.67  |  50.00", "          |                   |",
       "    2.000 |  16.67     33.33  |  50.00"});
  add(frame_bottom);
  add({" TOTAL       50.00     50.00    100.00", "", ""});
  add(heading);
  add({"", " ROW PERCENTS", ""});
  add(frame_top);
  add({"    1.000 |  66.67     33.33  | 100.00", "          |                   |",
       "    2.000 |  33.33     66.67  | 100.00"});
  add(frame_bottom);
  add({" TOTAL       50.00     50.00    100.00", "", ""});
  add(heading);
  add({"", " COLUMN PERCENTS", ""});
  add(frame_top);
  add({"    1.000 |  66.67     33.33  |  50.00", "          |                   |",
       "    2.000 |  33.33     66.67  |  50.00"});
  add(frame_bottom);
  add({" TOTAL      100.00    100.00    100.00", "", ""});
  // With six cases each fitted count is 3·3/6 = 1.5 < 5, so every cell is sparse and the warning
  // comes first. Pearson gives 4·(0.5²/1.5) = .667, and phi is √(.667/6) = .3333.
  add({"",
       " WARNING: MORE THAN ONE-FIFTH OF FITTED CELLS ARE SPARSE (FREQUENCY < 5)",
       " SIGNIFICANCE TESTS ARE SUSPECT",
       "",
       "",
       " TEST STATISTIC                       VALUE          DF           PROB",
       "   PEARSON CHI-SQUARE                  .667           1           .414",
       "   LIKELIHOOD RATIO CHI-SQUARE         .680           1           .410",
       "   MCNEMAR SYMMETRY CHI-SQUARE         .000           1          1.000",
       "   YATES CORRECTED CHI-SQUARE          .000           1          1.000",
       "   FISHER EXACT TEST (TWO-TAIL)                                  1.000",
       "",
       " COEFFICIENT                          VALUE       ASYMPTOTIC STD ERROR",
       "   PHI                                .3333",
       "   CONTINGENCY                        .3162",
       "   GOODMAN-KRUSKAL GAMMA              .6000              .55426",
       "   KENDALL TAU-B                      .3333              .38490",
       "   STUART TAU-C                       .3333              .38490",
       "   YULE Q                             .6000              .55426",
       "   YULE Y                             .3333              .38490",
       "   COHEN KAPPA                        .3333              .38490",
       "   SPEARMAN RHO                       .3333              .38490",
       "   SOMERS D    (COLUMN DEPENDENT)     .3333              .38490",
       "   LAMBDA      (COLUMN DEPENDENT)     .3333              .47140",
       "   UNCERTAINTY (COLUMN DEPENDENT)     .0817              .19245"});
  // The whole screen is compared, so a shift of any column or any blank line fails the test.
  EXPECT_EQ(lines, expected);
}

// Each sentence maps to the titles it prints. The order of the option words does not change the
// output order (PE FR and FR PE match), and longer forms such as COL and ROWS are accepted.
TEST_F(TableSession, OptionWordsChooseTheKinds) {
  data({"A", "B$"}, kTwoByTwo);
  const struct {
    const char* sentence;
    Lines titles;
  } cases[] = {
      {"TA A * B$", {" FREQUENCIES"}},
      {"TA A * B$ / PE", {" PERCENTS OF TOTAL OF THIS (SUB)TABLE"}},
      {"TA A * B$ / PE FR", {" FREQUENCIES", " PERCENTS OF TOTAL OF THIS (SUB)TABLE"}},
      {"TA A * B$ / FR PE", {" FREQUENCIES", " PERCENTS OF TOTAL OF THIS (SUB)TABLE"}},
      {"TA A * B$ / COL ROWS", {" ROW PERCENTS", " COLUMN PERCENTS"}},
      {"TA A / RO", {" ROW PERCENTS"}},
      // Column percents of a single variable are not printed, and frequencies are off.
      {"TA A / CO", {}},
      {"TA A / CO FR", {" FREQUENCIES"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Lines titles;
    for (const std::string& line : report(c.sentence)) {
      // Keeps only title lines: row and column titles end in PERCENTS, the total-percent title
      // ends in (SUB)TABLE, and FREQUENCIES must match exactly. Headings ending in (COLUMNS), and
      // frame lines, never match.
      if (line.ends_with("PERCENTS") || line.ends_with("(SUB)TABLE") || line == " FREQUENCIES") {
        titles.push_back(line);
      }
    }
    // An empty list means the sentence printed no table title at all.
    EXPECT_EQ(titles, c.titles);
  }
}

// FO 0 makes A's values print as 1 and 2 rather than the 1.000 and 2.000 of the first test. The
// two tables come out in the order named, B$ first, and each frame has one row of counts with no
// TOTAL row beneath it.
TEST_F(TableSession, OneWayTableHasNoTotalRow) {
  data({"A", "B$"}, kTwoByTwo);
  EXPECT_EQ(report({"FO 0", "TA B$ A"}, "TA B$ A"), (Lines{" TABLE OF VALUES FOR        B$",
                                                           "",
                                                           " FREQUENCIES",
                                                           "",
                                                           "              N         Y        TOTAL",
                                                           "          +-------------------+",
                                                           "          |      3         3  |      6",
                                                           "          +-------------------+",
                                                           "",
                                                           "",
                                                           " TABLE OF VALUES FOR        A",
                                                           "",
                                                           " FREQUENCIES",
                                                           "",
                                                           "                 1         2     TOTAL",
                                                           "          +-------------------+",
                                                           "          |      3         3  |      6",
                                                           "          +-------------------+",
                                                           "",
                                                           ""}));
}

// Row 1 has one case in each of columns 1 to 7, and row 2 has a single case in column 7. The first
// panel holds columns 1 to 6 without a TOTAL column. The second holds column 7 and the totals: row
// 1 gives 7, row 2 gives 1, column 7 gives 2, and the grand total is 8.
TEST_F(TableSession, SevenColumnsMakeTwoPanels) {
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 7; ++k) rows.push_back({1.0, static_cast<double>(k)});
  rows.push_back({2.0, 7.0});
  data({"R", "C"}, rows);
  Lines lines = report({"FO 0", "TA R * C / FR"}, "TA R * C / FR");
  // Only the 22 lines of the two panels are compared; whatever the command writes after them is
  // cut off.
  lines.resize(22);
  EXPECT_EQ(lines, (Lines{" TABLE OF        R     (ROWS) BY        C     (COLUMNS)",
                          "",
                          " FREQUENCIES",
                          "",
                          "                 1         2         3         4         5         6",
                          "          +-----------------------------------------------------------+",
                          "        1 |      1         1         1         1         1         1  |",
                          "          |                                                           |",
                          "        2 |      0         0         0         0         0         0  |",
                          "          +-----------------------------------------------------------+",
                          " TOTAL           1         1         1         1         1         1",
                          "",
                          "",
                          "                 7     TOTAL",
                          "          +---------+",
                          "        1 |      1  |      7",
                          "          |         |",
                          "        2 |      1  |      1",
                          "          +---------+",
                          " TOTAL           2         8",
                          "",
                          ""}));
}

}  // namespace
}  // namespace korvel
