// Whole sessions of the table command: the tables of one, two and three variables, their
// panels and percents, the list form, string and missing values, weights, the statistics
// block, and the sentence and capacity errors.
#include "procedures/crosstabs/cross_tabulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

// Whole sessions of the TA command, each test writing a small input data file with data(), running
// sentences through report() or run(), and comparing the printed lines with exact expected text.
// TableSession opens every session with the plain drawing set and X, so frames are written with
// "+", "-" and "|" and can be matched literally. Cells are listed in order of the names given to
// data(), a number or a string each, with M standing for the missing value. The last test calls
// table_capacity directly and sweeps many problem sizes to show that every capacity which fits
// keeps a cell's key within 64 bits.
constexpr double M = MISSING;

// Sessions on X.PRX with the plain drawing set (CH GE), which keeps the frames readable.
class TableSession : public testing::DataSession {
 protected:
  // These sentences run before each test's own sentences; CH GE selects the plain frame characters
  // the expected lines are written in.
  TableSession() { opening_ = {"CH GE", "USE X"}; }
};

// A in 2, 1; B$ in Y, N: rows 1, 2 and columns N, Y after sorting.
const std::vector<std::vector<Cell>> kTwoByTwo = {{2.0, "Y"}, {1.0, "N"}, {1.0, "Y"},
                                                  {2.0, "N"}, {1.0, "N"}, {2.0, "Y"}};

// Worked counts: A=1 has N twice and Y once, A=2 has N once and Y twice, so the cells are 2 1 / 1
// 2 and every margin is 3.
TEST_F(TableSession, TwoWayTableInFourKinds) {
  data({"A", "B$"}, kTwoByTwo);
  // PE first clears the frequencies while the defaults hold, FR turns them back on, and the kinds
  // still print in TableKind order: frequencies, percents, row percents, column percents.
  const Lines lines = report({"TA A * B$ / PE FR RO CO"});
  const Lines heading = {" TABLE OF        A     (ROWS) BY        B$    (COLUMNS)"};
  const Lines frame_top = {"              N         Y        TOTAL",
                           "          +-------------------+"};
  const Lines frame_bottom = {"          +-------------------+"};
  Lines expected;
  const auto add = [&](const Lines& part) {
    expected.insert(expected.end(), part.begin(), part.end());
  };
  add(heading);
  add({"", " FREQUENCIES", ""});
  add(frame_top);
  add({"    1.000 |      2         1  |      3", "          |                   |",
       "    2.000 |      1         2  |      3"});
  add(frame_bottom);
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
  // Each expected count is 3 x 3 / 6 = 1.5, below 5, which brings the warning. Pearson: (2 -
  // 1.5)^2 / 1.5 = 0.1667 per cell, times 4 = .667. Yates: |2 - 1.5| - 0.5 = 0, hence .000.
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
  EXPECT_EQ(lines, expected);
}

// Only the title lines of each report are kept, so these cases check which kinds print and in what
// order, not their contents.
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
  // In "TA A / CO", CO clears the frequencies because FR has not been seen, and read_options drops
  // column percents when no variable is starred, so nothing prints.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Lines titles;
    for (const std::string& line : report({c.sentence})) {
      // Row and column percents end in "PERCENTS", percents of total in "(SUB)TABLE"; the
      // frequencies title is matched whole.
      if (line.ends_with("PERCENTS") || line.ends_with("(SUB)TABLE") || line == " FREQUENCIES") {
        titles.push_back(line);
      }
    }
    EXPECT_EQ(titles, c.titles);
  }
}

// Two names and no "*" make two one-way runs, in the order written; a one-way table has a single
// unlabelled row and no TOTAL line under its frame.
TEST_F(TableSession, OneWayTableHasNoTotalRow) {
  data({"A", "B$"}, kTwoByTwo);
  // Under FO 0 the numeric labels print as integers (1, 2), where the default above shows 1.000.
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

// Seven columns overflow one panel: columns 1 to 6 go in the first without row totals, column 7
// and the totals in the second. Row 2 has only the case (2, 7), so its cells 1 to 6 exist only as
// grid cells with count 0; the row totals are 7 and 1, the grand total 8.
TEST_F(TableSession, SevenColumnsMakeTwoPanels) {
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 7; ++k) rows.push_back({1.0, static_cast<double>(k)});
  rows.push_back({2.0, 7.0});
  data({"R", "C"}, rows);
  Lines lines = report({"FO 0", "TA R * C / FR"}, "TA R * C / FR");
  // Only the two panels are compared; the statistics of this two-way table follow and are not
  // checked.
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

// With "C * A * B$" the table order is B$, A, C: B$ gives the columns, A the rows, C one subtable
// per value. Every subtable carries all categories of A and B$, so the C = 2 subtable shows an X
// column of zeros.
TEST_F(TableSession, SubtablesForEachValueOfTheStrata) {
  // The third subtable's only case has weight 0: its categories stay, its table is empty.
  data({"C", "A", "B$", "W"}, {{1.0, 1.0, "X", 1.0},
                               {1.0, 2.0, "Y", 1.0},
                               {2.0, 1.0, "Y", 2.0},
                               {2.0, 2.0, "Y", 1.0},
                               {3.0, 1.0, "X", 0.0}});
  const Lines subtable_2 = {
      " TABLE OF        A     (ROWS) BY        B$    (COLUMNS)",
      "    FOR THE FOLLOWING VALUES:",
      "                 C     =        2",
      "",
      " FREQUENCIES",
      "",
      "              X         Y        TOTAL",
      "          +-------------------+",
      "        1 |      0         2  |      2",
      "          |                   |",
      "        2 |      0         1  |      1",
      "          +-------------------+",
      " TOTAL           0         3         3",
      "",
      "",
      " TABLE OF        A     (ROWS) BY        B$    (COLUMNS)",
      "    FOR THE FOLLOWING VALUES:",
      "                 C     =        3",
      "",
      " FREQUENCIES",
      "",
      " TABLE IS EMPTY",
  };
  // WE W makes the case (2, 1, Y) count twice, giving the 2 in row 1, column Y of the second
  // subtable.
  const Lines lines = report({"FO 0", "WE W", "TA C * A * B$"}, "TA C * A * B$");
  // The first subtable takes 15 lines, and three table variables print no statistics, so the
  // report ends with the lines of subtable_2.
  ASSERT_EQ(lines.size(), 15 + subtable_2.size());
  EXPECT_EQ(lines[2], "                 C     =        1");
  EXPECT_EQ(Lines(lines.begin() + 15, lines.end()), subtable_2);
}

// Table order is B then A, so cells run by A, with B fastest inside each A. A = missing: (B 1) 1;
// A = 1: (B 2) 2, B 1 being empty; A = 2.5: (B 1) 1, (B 2) 2. The cumulative counts are 1, 3, 4,
// 6, and 2 of 6 cases give 33.3.
TEST_F(TableSession, ListOfCellsWithCumulativeCountsAndPercents) {
  // A 2.5 shows 2 decimals where the setting asks for integers; the missing value sorts first
  // and shows as a lone point; the empty cells are left out.
  data({"A", "B"}, {{2.5, 1.0}, {1.0, 2.0}, {M, 1.0}, {1.0, 2.0}, {2.5, 2.0}, {2.5, 2.0}});
  EXPECT_EQ(report({"FO 0", "TA A * B / LIST"}, "TA A * B / LIST"),
            (Lines{"", "                CUM          CUM",
                   "     COUNT     COUNT   PCT   PCT        B            A",
                   "         1         1  16.7  16.7            1            .",
                   "         2         3  33.3  50.0            2            1",
                   "         1         4  16.7  66.7            1         2.50",
                   "         2         6  33.3 100.0            2         2.50"}));
}

// Without MI the missing value and the NaN fall in one category "." with 2 cases. MI leaves the
// two A = 1 cases, and for S$ drops only " Q", leaving three P.
TEST_F(TableSession, MissingValuesAreACategoryUnlessDropped) {
  // A NaN from a foreign file is the missing value too; a string starting with a blank is
  // missing only to MI.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data({"A", "S$"}, {{1.0, "P"}, {M, " Q"}, {nan, "P"}, {1.0, "P"}});
  EXPECT_EQ(
      report({"FO 0", "TA A"}, "TA A"),
      (Lines{" TABLE OF VALUES FOR        A", "", " FREQUENCIES", "",
             "                 .         1     TOTAL", "          +-------------------+",
             "          |      2         2  |      4", "          +-------------------+", "", ""}));
  EXPECT_EQ(report({"FO 0", "TA A / MI"}, "TA A / MI")[6], "          |      2  |      2");
  EXPECT_EQ(report({"FO 0", "TA S$ / MI"}, "TA S$ / MI")[6], "          |      3  |      3");
  // Every case is missing, so under MI the counter stays empty and the run prints only the
  // message.
  data({"A"}, {{M}, {nan}});
  EXPECT_EQ(report({"TA A / MI"}), (Lines{" NO NON-MISSING VALUES TO TABULATE"}));
}

// 3 x 32000 = 96000; 0.5 is below 1, 40000 above 32000 and M missing, so those cases weigh 0 yet
// still make the categories 2, 3 and 4.
TEST_F(TableSession, WeightedCountsNeverWrap) {
  // Three cases of weight 32000 count 96000; the weights 0.5, 40000 and missing count 0 but
  // their values are still categories. A total past the field shows as asterisks.
  std::vector<std::vector<Cell>> rows = {{1.0, 32000.0}, {1.0, 32000.0}, {1.0, 32000.0},
                                         {2.0, 0.5},     {3.0, 40000.0}, {4.0, M}};
  data({"A", "W"}, rows);
  EXPECT_EQ(report({"FO 0", "WE W", "TA A"}, "TA A")[6],
            "          |  96000         0         0         0  |  96000");
  // 313 x 32000 = 10,016,000, held exactly in the 64-bit counts and printed whole in the list
  // form.
  rows.assign(313, {5.0, 32000.0});
  data({"A", "W"}, rows);
  EXPECT_EQ(report({"FO 0", "WE W", "TA A / LI"}, "TA A / LI")[3],
            "  10016000  10016000 100.0 100.0            5");
  // The same total does not fit the seven-character frequency field, so the cell and the total
  // show as asterisks.
  EXPECT_EQ(report({"FO 0", "WE W", "TA A"}, "TA A")[6], "          |*******  |*******");
}

// Each bad sentence raises error 1 and echoes the line up to the word in error. "TA A *" has no
// name after the star, "=" and "+" are refused after the names, XY matches no option, and the
// unknown D adds the variable list's own line.
TEST_F(TableSession, SentenceErrors) {
  data({"A", "B", "C"}, {{1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}});
  const Lines undecipherable = {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"};
  const struct {
    const char* sentence;
    std::string shown;        // the line shown up to the word in error
    std::string detail = {};  // the line under it, if any
  } cases[] = {
      {"TA A *", " TA A *"},
      {"TA A * B C", " TA A * B C"},
      {"TA A * * B", " TA A * *"},
      {"TA A * B + C", " TA A * B +"},
      {"TA A = B", " TA A ="},
      {"TA A / FR XY", " TA A / FR XY"},
      {"TA A * D", " TA A * D", " NO VARIABLE NAMED D IN X.PRX."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = report({c.sentence});
    Lines expected = {"", "", undecipherable[0], c.shown};
    if (!c.detail.empty()) expected.push_back(c.detail);
    EXPECT_EQ(lines, expected);
  }
}

// For "TA A * B * C * D" on four variables: max_categories = INT(1000 / 48) = 20 and max_cells =
// INT((1500 - 8 - 8 - 160) / 4) = 331. The 14 observed cells fit, but finish needs 14^4 = 38416
// cells.
TEST_F(TableSession, CapacityErrors) {
  const Lines out_of_memory = {"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."};
  // 14 cases with distinct values: 14 cells, but the grid of 14^4 combinations does not fit.
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 14; ++k) {
    const double x = k;
    rows.push_back({x, x, x, x});
  }
  data({"A", "B", "C", "D"}, rows);
  EXPECT_EQ(report({"TA A * B * C * D"}), out_of_memory);
  // Too many table variables for the integer reserve: refused before any case is read.
  std::string many = "TA A";
  for (int k = 0; k < 20; ++k) many += " * A";
  EXPECT_EQ(report({many}), out_of_memory);
  // A one-way table holds 83 categories.
  rows.clear();
  // With one table variable max_categories = INT(1000 / 12) = 83; the list shows three heading
  // lines and one line per category, and an 84th value makes add fail.
  for (int k = 1; k <= 83; ++k) rows.push_back({static_cast<double>(k), 1.0, 1.0, 1.0});
  data({"A", "B", "C", "D"}, rows);
  EXPECT_EQ(report({"TA A / LI"}).size(), 3U + 83U);
  rows.push_back({84.0, 1.0, 1.0, 1.0});
  data({"A", "B", "C", "D"}, rows);
  EXPECT_EQ(report({"TA A / LI"}), out_of_memory);
}

// Here max_cells = INT((1500 - 4 - 4 - 164) / 3) = 442, and the 225 cells of a 15 x 15 table are
// more than half of it.
TEST_F(TableSession, TablesWithoutStatistics) {
  // A 15 x 15 table prints, but its statistics need more than half of the cells.
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 15; ++k) rows.push_back({static_cast<double>(k), static_cast<double>(k)});
  data({"A", "B"}, rows);
  Lines lines = report({"FO 0", "TA A * B"}, "TA A * B");
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}));
  // A single row, or a row whose cases all weigh 0: the tables, then error 3; the next run of
  // the sentence is not made.
  data({"A", "B", "W"}, {{1.0, 1.0, 1.0}, {1.0, 2.0, 1.0}, {2.0, 1.0, 0.0}});
  // In "TA A B * B" the error of the first run sets the error flag and cross_tabulation stops, so
  // exactly one frequency table prints for either sentence.
  for (const char* sentence : {"TA A * B", "TA A B * B"}) {
    SCOPED_TRACE(sentence);
    lines = report({"WE W", sentence}, sentence);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " FREQUENCIES"), 1);
    EXPECT_EQ(lines.back(), " ERROR: INSUFFICIENT DEGREES OF FREEDOM FOR TEST");
  }
}

// OUTPUT R sends the tables to R.DAT while the error still reaches the screen.
TEST_F(TableSession, TablesGoToTheReportFileAndErrorsToTheScreen) {
  data({"A", "B"}, {{1.0, 1.0}, {1.0, 2.0}});
  const Lines screen = run({"OUTPUT R", "TA A * B", "OUTPUT *"});
  EXPECT_NE(
      std::find(screen.begin(), screen.end(), " ERROR: INSUFFICIENT DEGREES OF FREEDOM FOR TEST"),
      screen.end());
  EXPECT_EQ(std::find(screen.begin(), screen.end(), " FREQUENCIES"), screen.end());
  const Lines report = testing::trimmed_lines_of(runner_.folder().read("R.DAT"));
  EXPECT_TRUE(testing::has_lines(
      report, {"             1.000     2.000     TOTAL", "          +-------------------+",
               "    1.000 |      1         1  |      2", "          +-------------------+",
               " TOTAL           1         1         2"}));
}

// CH GR switches to the graphic drawing set for one table, and CH GE returns to the plain frames
// for the next.
TEST_F(TableSession, FramesUseTheGraphicDrawingSet) {
  data({"A"}, {{1.0}});
  const std::string screen =
      runner_.run({"", "ME OFF", "USE X", "CH GR", "TA A", "CH GE", "TA A", "QU"});
  // The corners and lines of code page 437 (as UTF-8 when the run shows them so), then the
  // plain set.
  const bool utf8 = screen.find("\u250c") != std::string::npos;
  const std::string top = utf8 ? "\u250c\u2500" : "\xda\xc4";
  EXPECT_NE(screen.find(top), std::string::npos);
  EXPECT_NE(screen.find("+---------+"), std::string::npos);
}

TEST(TableCapacity, CategoriesCellsAndReserve) {
  // INT(1000 / 12) = 83, INT(1000 / 24) = 41, INT(1000 / 36) = 27.
  EXPECT_EQ(table_capacity(7, 1, 1).max_categories, 83);
  EXPECT_EQ(table_capacity(7, 2, 1).max_categories, 41);
  EXPECT_EQ(table_capacity(7, 3, 1).max_categories, 27);
  const TableCapacity two_way = table_capacity(7, 2, 1);
  // Seven variables in the file, two in the table, one before the "*": 439 cells and a reserve
  // of 183, worked out by hand from the capacity formulas in the header (41 categories).
  EXPECT_EQ(two_way.max_cells, 439);
  EXPECT_EQ(two_way.reserve, 183);
  // Every problem that fits keeps a cell's key, nv digits in base max_categories, in 64 bits.
  for (int nf = 1; nf <= 50; ++nf) {
    for (int nv = 1; nv <= 500; ++nv) {
      for (int nr = 1; nr <= 50; ++nr) {
        const TableCapacity c = table_capacity(nf, nv, nr);
        if (!c.fits(nv)) continue;
        std::uint64_t keys = 1;
        for (int k = 0; k < nv; ++k) {
          // __builtin_mul_overflow returns true when the product does not fit its 64-bit result,
          // so this raises max_categories to the power nv and fails at the first overflow,
          // reporting nf, nv and nr.
          ASSERT_FALSE(
              __builtin_mul_overflow(keys, static_cast<std::uint64_t>(c.max_categories), &keys))
              << nf << " " << nv << " " << nr;
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvel
