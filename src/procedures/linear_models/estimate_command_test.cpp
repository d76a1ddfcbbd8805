// Whole sessions of the model commands: the reports of regressions with and without a constant,
// of analyses of variance with one and two factors and their interaction, of weighted fits, and
// the model family's errors during estimation. Figures were checked against R 4.2 (lm, anova;
// frequency weights as replicated cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

// A row with M for the dependent variable or any design value is deleted, because record_missing
// tests every value but the weight. A missing weight fails case_weight's 1 to 32000 test, so its
// weight is 0 and the row is skipped without being deleted.
constexpr double M = MISSING;

using ModelSession = testing::DataSession;

// x = 1 ... 6 and a response close to a line.
const std::vector<std::vector<Cell>> kLine = {{1.0, 1.2}, {2.0, 1.9}, {3.0, 3.2},
                                              {4.0, 3.8}, {5.0, 5.1}, {6.0, 6.3}};

// With CONSTANT and X the design has p = 2 columns, so design_work_reals(2, 1) = 55 + 4 + 4 + 3 +
// 8 + 4 + 4 = 82, well inside the 750 work reals.
TEST_F(ModelSession, SimpleRegression) {
  data({"X", "Y"}, kLine);
  EXPECT_EQ(
      report({"MO Y = CONSTANT + X", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:    6    MULTIPLE R:  .995    SQUARED MULTIPLE R:  .990",
             " ADJUSTED SQUARED MULTIPLE R:  .988     STANDARD ERROR OF ESTIMATE:        0.213", "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)", "",
             " CONSTANT            0.013        0.087         .     .           0.153    0.886",
             "        X            1.020        0.051        0.995  .100E+01   20.041    0.000", "",
             "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "  REGRESSION         18.207     1       18.207     401.625       0.000",
             "    RESIDUAL          0.181     4        0.045"}));
}

// Without CONSTANT each term is its single variable, so the continuous coding copies X1 and X2 as
// they are, with no product loop.
TEST_F(ModelSession, MultipleRegressionWithoutConstant) {
  data({"X1", "X2", "Y"}, {{1.0, 2.0, 3.1},
                           {2.0, 1.0, 3.9},
                           {3.0, 4.0, 7.2},
                           {4.0, 3.0, 6.8},
                           {5.0, 6.0, 11.1},
                           {6.0, 5.0, 11.0},
                           {7.0, 8.0, 15.2}});
  // The regression and residual sums are not centred here: 597.299 + 0.851 = 598.150, the raw sum
  // of the squared Y values (9.61 + 15.21 + ... + 231.04).
  EXPECT_EQ(
      report({"MO Y = X1 + X2", "ES"}),
      (Lines{"", " MODEL CONTAINS NO CONSTANT.", "",
             " DEP VAR:       Y      N:    7    MULTIPLE R:  .999    SQUARED MULTIPLE R:  .999",
             " ADJUSTED SQUARED MULTIPLE R:  .998     STANDARD ERROR OF ESTIMATE:        0.413", "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)", "",
             "       X1            1.056        0.165        0.511 0.0444240    6.382    0.001",
             "       X2            0.971        0.157        0.494 0.0444240    6.172    0.002", "",
             "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "  REGRESSION        597.299     2      298.649    1753.764       0.000",
             "    RESIDUAL          0.851     5        0.170"}));
}

// CA G = 3 gives c = 2, so G has two effect-coded columns. A case at level 1 codes (1, 0), level 2
// codes (0, 1) and level 3 codes (-1, -1).
TEST_F(ModelSession, OneWayAnalysisOfVariance) {
  data({"G", "Y"}, {{1.0, 5.0},
                    {1.0, 6.0},
                    {1.0, 7.0},
                    {2.0, 9.0},
                    {2.0, 8.0},
                    {2.0, 10.0},
                    {3.0, 4.0},
                    {3.0, 3.0},
                    {3.0, 5.0},
                    {3.0, 4.0}});
  // A categorical factor makes design.anova true, so the report prints only the analysis of
  // variance, with ERROR in place of RESIDUAL. Worked: 42.900 / 2 = 21.450, and 21.450 / (6.000 /
  // 7) = 25.025.
  EXPECT_EQ(
      report({"CA G = 3", "MO Y = CONSTANT + G", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:   10    MULTIPLE R:  .937    SQUARED MULTIPLE R:  .877",
             "", "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "         G            42.900    2       21.450      25.025       0.001", "",
             "     ERROR             6.000    7        0.857"}));
}

// Two factors of 3 and 2 levels, two cases per cell.
const std::vector<std::vector<Cell>> kTwoWay = {
    {1.0, 1.0, 12.1}, {1.0, 2.0, 15.3}, {1.0, 1.0, 11.4}, {1.0, 2.0, 16.0},
    {2.0, 1.0, 14.2}, {2.0, 2.0, 13.1}, {2.0, 1.0, 15.0}, {2.0, 2.0, 12.2},
    {3.0, 1.0, 18.3}, {3.0, 2.0, 14.4}, {3.0, 1.0, 17.1}, {3.0, 2.0, 15.5}};

// A has c = 2 and B has c = 1, so the terms take 1 + 2 + 1 + 2 = 6 columns. For A*B the odometer
// turns A's index through 1 and 2 while B's stays at 1, so each column is A's code times B's. 12
// cases - 6 leaves 6 error degrees of freedom.
TEST_F(ModelSession, TwoWayAnalysisOfVarianceWithInteraction) {
  // The term names come from the model, so the interaction prints as "A*" on one line and "B" on
  // the next.
  data({"A", "B", "Y"}, kTwoWay);
  // The categories may follow the model; both stay until another command forgets them.
  EXPECT_EQ(
      report({"MO Y = CONSTANT + A + B + A*B", "CA A = 3 B 2", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:   12    MULTIPLE R:  .973    SQUARED MULTIPLE R:  .947",
             "", "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "         A            18.915    2        9.458      22.341       0.002",
             "         B             0.213    1        0.213       0.504       0.504",
             "         A*",
             "         B            26.362    2       13.181      31.136       0.001", "",
             "     ERROR             2.540    6        0.423"}));
}

// Unbalanced cells: each term's sum of squares is that of dropping the term from the
// effect-coded model (R: drop1 with sum contrasts, A 10.024762, B 0.2025, A:B 23.76).
TEST_F(ModelSession, UnbalancedTwoWayAnalysisOfVariance) {
  // Cell (2, 2) has one case, cell (3, 2) has one case, and the other cells have two each; 10
  // cases less 6 columns leaves 4 error degrees of freedom.
  data({"A", "B", "Y"}, {{1.0, 1.0, 12.1},
                         {1.0, 2.0, 15.3},
                         {1.0, 1.0, 11.4},
                         {1.0, 2.0, 16.0},
                         {2.0, 1.0, 14.2},
                         {2.0, 2.0, 13.1},
                         {2.0, 1.0, 15.0},
                         {3.0, 1.0, 18.3},
                         {3.0, 2.0, 14.4},
                         {3.0, 1.0, 17.1}});
  // Both categories use "=", whereas the balanced test writes "B 2"; both forms give the same
  // levels.
  const Lines lines = report({"CA A = 3 B = 2", "MO Y = CONSTANT + A + B + A*B", "ES"});
  // has_lines checks only this run of lines, so the heading lines are not compared here.
  EXPECT_TRUE(testing::has_lines(
      lines,
      {"         A            10.025    2        5.012      13.104       0.018",
       "         B             0.203    1        0.203       0.529       0.507", "         A*",
       "         B            23.760    2       11.880      31.059       0.004", "",
       "     ERROR             1.530    4        0.383"}));
}

// Weights 2.7 count as 2; 0.5, 40000 and a missing weight skip the case without deleting it.
TEST_F(ModelSession, WeightedRegression) {
  // The counted weights are 1 + 2 + 3 + 1 + 2 + 3 + 1 + 2 = 15, where 2.7 truncates to 2. This sum
  // is N, and 15 - 2 gives the 13 residual degrees of freedom.
  data({"X", "Y", "W"}, {{1.0, 2.1, 1.0},
                         {2.0, 3.9, 2.0},
                         {3.0, 6.2, 3.0},
                         {4.0, 7.8, 1.0},
                         {5.0, 10.1, 2.7},
                         {6.0, 12.2, 3.0},
                         {7.0, 13.8, 1.0},
                         {8.0, 16.1, 2.0},
                         {9.0, 1.0, 0.5},
                         {10.0, 1.0, 40000.0},
                         {11.0, 1.0, M}});
  // No "CASES DELETED" line appears, because the last three rows have weight 0 rather than a
  // missing design value.
  EXPECT_EQ(
      report({"WE W", "MO Y = CONSTANT + X", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:   15    MULTIPLE R:  .999    SQUARED MULTIPLE R:  .999",
             " ADJUSTED SQUARED MULTIPLE R:  .999     STANDARD ERROR OF ESTIMATE:        0.154", "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)", "",
             " CONSTANT            0.044        0.040         .     .           1.116    0.285",
             "        X            2.006        0.018        0.999  .100E+01  109.000    0.000", "",
             "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "  REGRESSION        280.163     1      280.163   11880.919       0.000",
             "    RESIDUAL          0.307    13        0.024"}));
}

// A term that multiplies two continuous variables is one column of their products; a case
// missing either value is deleted. The slopes are R's (lm(Y ~ X + Z + X:Z)); the constant's
// standard error is that of the mean, sqrt(MSE / N).
TEST_F(ModelSession, ProductOfContinuousVariables) {
  // No factor is categorical, so the coding lists one variable place for each of CONSTANT, X and
  // Z, plus two for X*Z: five places for four columns. code_continuous_case therefore takes the
  // product loop, not the one-variable copy.
  data({"X", "Z", "Y"}, {{1.0, 2.0, 5.1},
                         {2.0, 1.0, 4.2},
                         {3.0, 4.0, 14.8},
                         {4.0, 3.0, 14.1},
                         {5.0, 6.0, 33.9},
                         {6.0, 5.0, 33.2},
                         {7.0, 8.0, 59.5},
                         {8.0, 7.0, 60.3},
                         {9.0, M, 70.0}});
  // Case 9's missing Z makes X*Z's product MISSING as well, so the row is deleted and counted
  // once. That leaves 8 cases and 8 - 4 = 4 residual degrees of freedom.
  EXPECT_EQ(
      report({"MO Y = CONSTANT + X + Z + X*Z", "ES"}),
      (Lines{"     1 CASES DELETED DUE TO MISSING DATA.",
             "",
             " DEP VAR:       Y      N:    8    MULTIPLE R: 1.000    SQUARED MULTIPLE R: 1.000",
             " ADJUSTED SQUARED MULTIPLE R:  .999     STANDARD ERROR OF ESTIMATE:        0.582",
             "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)",
             "",
             " CONSTANT            2.579        0.206         .     .          12.538    0.000",
             "        X           -0.221        0.313       -0.024 0.0822569   -0.706    0.519",
             "        Z            0.154        0.313        0.017 0.0822569    0.492    0.648",
             "        X*",
             "        Z            1.034        0.051        1.007 0.0380048   20.114    0.000",
             "",
             "",
             "                              ANALYSIS OF VARIANCE",
             "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P",
             "",
             "  REGRESSION       3554.185     3     1184.728    3499.936       0.000",
             "    RESIDUAL          1.354     4        0.338"}));
}

TEST_F(ModelSession, ExactFitHasNoStandardErrorsAndNoAnalysisOfVariance) {
  // Y = 2X + 1 exactly, for X near 1000.
  data({"X", "Y"}, {{1000.0, 2001.0}, {1001.0, 2003.0}, {1003.0, 2007.0}, {1006.0, 2013.0}});
  // A zero residual gives standard errors of 0.000. T and P then print as dots, and no analysis of
  // variance follows.
  EXPECT_EQ(
      report({"MO Y = CONSTANT + X", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:    4    MULTIPLE R: 1.000    SQUARED MULTIPLE R: 1.000",
             " ADJUSTED SQUARED MULTIPLE R: 1.000     STANDARD ERROR OF ESTIMATE:        0.000", "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)", "",
             " CONSTANT            1.000        0.000         .     .            .        .",
             "        X            2.000        0.000        1.000  .100E+01     .        ."}));
}

// Two cases for two columns leave no residual degree of freedom: Y = 3X - 1 fits both, and the
// adjusted R and standard error line is left out.
TEST_F(ModelSession, AsManyCasesAsColumns) {
  data({"X", "Y"}, {{1.0, 2.0}, {2.0, 5.0}});
  EXPECT_EQ(
      report({"MO Y = CONSTANT + X", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:    2    MULTIPLE R: 1.000    SQUARED MULTIPLE R: 1.000",
             "", "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)",
             "", " CONSTANT           -1.000        0.000         .     .            .        .",
             "        X            3.000        0.000        1.000  .100E+01     .        ."}));
}

TEST_F(ModelSession, EveryCaseMissing) {
  // Each row lacks X or Y, so all 3 are deleted and the weight sum stays 0. With n = 0,
  // estimate_command skips estimation, and only the deleted count is printed.
  data({"X", "Y"}, {{1.0, M}, {M, 2.0}, {M, M}});
  EXPECT_EQ(report({"MO Y = CONSTANT + X", "ES"}),
            (Lines{"     3 CASES DELETED DUE TO MISSING DATA."}));
}

TEST_F(ModelSession, SevenDecimalsForCoefficientsFiveForTAndP) {
  // This uses the same data as SimpleRegression; only the FO 7 setting differs.
  data({"X", "Y"}, kLine);
  // Coefficients and sums get seven decimals, and T and P get five. X's T, 20.041, is printed as
  // .20E+02.
  EXPECT_EQ(
      report({"FO 7", "MO Y = CONSTANT + X", "ES"}),
      (Lines{"", " DEP VAR:       Y      N:    6    MULTIPLE R:  .995    SQUARED MULTIPLE R:  .990",
             " ADJUSTED SQUARED MULTIPLE R:  .988     STANDARD ERROR OF ESTIMATE:    0.2129163", "",
             "   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)", "",
             " CONSTANT        0.0133333    0.0869227     .         .         0.15339  0.88552",
             "        X        1.0200000    0.0508967    0.9950571  .100E+01  .20E+02  0.00004", "",
             "", "                              ANALYSIS OF VARIANCE", "",
             "    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P", "",
             "  REGRESSION     18.2070000     1   18.2070000 401.6250000   0.0000366",
             "    RESIDUAL      0.1813333     4    0.0453333"}));
}

// With more than 20000 residual degrees of freedom the probabilities are still those of R
// (2 pt(-3.049451, 20998) = 0.0022955).
TEST_F(ModelSession, ProbabilitiesOfALargeFile) {
  // The fit uses 21000 cases and one slope, so the residual degrees of freedom are 20998.
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 21000; ++k) {
    // x = 37k mod 101 runs over 0 ... 100. Worked: k = 1 gives x = 37.
    const double x = (k * 37) % 101;
    // The noise (53k mod 97) / 10 masks a slope of 0.002. Worked: k = 1 gives y = 5.3 + 0.074 =
    // 5.374.
    rows.push_back({x, ((k * 53) % 97) / 10.0 + 0.002 * x});
  }
  data({"X", "Y"}, rows);
  const Lines lines = report({"FO 5", "MO Y = CONSTANT + X", "ES"});
  EXPECT_TRUE(testing::has_lines(
      lines, {"        X          0.00202      0.00066      0.02104  .100E+01  3.04945  0.00230"}));
  // With one numerator degree of freedom, F is T squared: 3.04945² = 9.29915, so F has the same P,
  // 0.00230.
  EXPECT_TRUE(testing::has_lines(
      lines, {"  REGRESSION       72.90831     1     72.90831     9.29915     0.00230"}));
}

// The errors raised while estimating, with the lines printed before them.
TEST_F(ModelSession, EstimationErrors) {
  // Each case names its variables, rows and commands. expected holds the lines printed after the
  // last command.
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<std::vector<Cell>> rows;
    std::vector<std::string> commands;
    Lines expected;
  };
  // Three cases against four columns (CONSTANT, X1, X2, X3) cannot be solved, which gives the
  // singular-matrix message.
  const std::vector<std::vector<Cell>> three = {
      {1.0, 2.0, 3.0, 1.0}, {2.0, 1.0, 5.0, 2.0}, {3.0, 4.0, 4.0, 4.0}};
  // In the factor-level case, 4, 0, 65537 and -0.5 (truncated to -0) fall outside 1 ... 3, while
  // 2.7 truncates to the legal level 2. The four bad cases plus the missing A make 5 deletions,
  // and the deleted line comes before data_pass stops the command. For 18 levels, 17 columns plus
  // CONSTANT give design_work_reals(18, 1) = 818, which is over 750; 17 levels would need 742. A*B
  // of 199 and 332 levels would need 198 × 331 = 65538 columns.
  const std::vector<Case> cases = {
      {"a predictor that is a weighted sum of another",
       {"X", "Z", "Y"},
       {{1.0, 3.0, 1.0}, {2.0, 5.0, 3.0}, {3.0, 7.0, 2.0}, {4.0, 9.0, 5.0}},
       {"MO Y = CONSTANT + X + Z", "ES"},
       (Lines{"", " ***ERROR***", " A MATRIX IN YOUR SYSTEM IS SINGULAR.",
              " THIS ERROR HAPPENS TYPICALLY IN THE FOLLOWING CASES:", "",
              " 1. TOO FEW OBSERVATIONS.", " 2. A VARIABLE IS CONSTANT (HAS NO VARIANCE).",
              " 3. A VARIABLE IS MISCODED OR FORMAT IS WRONG.",
              " 4. A CLASS VARIABLE HAS ONLY ONE CATEGORY.",
              " 5. 'A' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM.",
              " 6. 'C' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM.",
              " 7. TOO MANY MISSING CELLS IN ANALYSIS OF VARIANCE.",
              " 8. MULTICOLLINEARITY (A VARIABLE IS WEIGHTED SUM OF OTHERS)."})},
      {"fewer cases than columns",
       {"X1", "X2", "X3", "Y"},
       three,
       {"MO Y = CONSTANT + X1 + X2 + X3", "ES"},
       (Lines{"", " ***ERROR***", " A MATRIX IN YOUR SYSTEM IS SINGULAR.",
              " THIS ERROR HAPPENS TYPICALLY IN THE FOLLOWING CASES:", "",
              " 1. TOO FEW OBSERVATIONS.", " 2. A VARIABLE IS CONSTANT (HAS NO VARIANCE).",
              " 3. A VARIABLE IS MISCODED OR FORMAT IS WRONG.",
              " 4. A CLASS VARIABLE HAS ONLY ONE CATEGORY.",
              " 5. 'A' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM.",
              " 6. 'C' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM.",
              " 7. TOO MANY MISSING CELLS IN ANALYSIS OF VARIANCE.",
              " 8. MULTICOLLINEARITY (A VARIABLE IS WEIGHTED SUM OF OTHERS)."})},
      {"factor levels outside 1 to K, tested before any truncation to an integer",
       {"A", "Y"},
       {{1.0, 1.0}, {4.0, 2.0}, {0.0, 3.0}, {2.7, 4.0}, {65537.0, 5.0}, {-0.5, 6.0}, {M, 7.0}},
       {"CA A = 3", "MO Y = CONSTANT + A", "ES"},
       (Lines{"",
              " ***ERROR***",
              " ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER   2",
              " FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,",
              " WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.",
              "",
              " ***ERROR***",
              " ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER   3",
              " FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,",
              " WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.",
              "",
              " ***ERROR***",
              " ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER   5",
              " FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,",
              " WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.",
              "",
              " ***ERROR***",
              " ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER   6",
              " FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,",
              " WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.",
              "     5 CASES DELETED DUE TO MISSING DATA."})},
      {"an interaction whose column count does not fit 16 bits",
       {"A", "B", "Y"},
       {{1.0, 1.0, 1.0}},
       {"CA A = 199 B = 332", "MO Y = CONSTANT + A*B", "ES"},
       (Lines{"", " ***ERROR***", " OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."})},
      {"18 design columns do not fit the work area",
       {"A", "Y"},
       {{1.0, 1.0}},
       {"CA A = 18", "MO Y = CONSTANT + A", "ES"},
       (Lines{"", "", " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."})},
      {"no variation in the dependent variable",
       {"X", "Y"},
       {{1.0, 4.0}, {2.0, 4.0}, {3.0, 4.0}},
       {"MO Y = CONSTANT + X", "ES"},
       (Lines{"", " ***ERROR***", " THERE IS NO VARIATION IN YOUR DEPENDENT VARIABLE(S)."})},
      {"no model stated",
       {"X", "Y"},
       {{1.0, 4.0}},
       {"ES"},
       (Lines{"", " ***ERROR***", " YOU HAVE NOT SPECIFIED A MODEL."})},
      {"another command forgets the model",
       {"X", "Y"},
       {{1.0, 4.0}},
       {"MO Y = CONSTANT + X", "NA", "ES"},
       (Lines{"", " ***ERROR***", " YOU HAVE NOT SPECIFIED A MODEL."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh runner and folder, so no model, category or weight carries over from
    // an earlier case.
    testing::SessionRunner runner;
    // The data file is written as X.PRX so that "USE X" below opens it.
    testing::write_data_file(runner.folder().path() / "X.PRX", c.names, c.rows);
    std::vector<std::string> commands = {"", "ME OFF", "USE X"};
    commands.insert(commands.end(), c.commands.begin(), c.commands.end());
    commands.push_back("QU");
    const Lines lines = testing::trimmed_lines_of(runner.run(commands));
    // Only the lines after the case's last command are compared, so the lines from "ME OFF" and
    // "USE X" are not checked.
    EXPECT_EQ(testing::report_after(lines, c.commands.back()), c.expected);
  }
}

}  // namespace
}  // namespace korvel
