// Whole sessions of the Friedman and Kolmogorov-Smirnov tests, the errors of the command frame
// shared by the four nonparametric tests, and a file of many more cases than the work areas
// were sized for. Every statistic and probability agrees with R 4.2 (friedman.test's
// statistic without its tie correction, ks.test and its exact distributions).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "procedures/nonparametric/npar_session_test.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

TEST_F(NparSession, FriedmanReportOnCompleteCases) {
  data(kNames, kRows);
  // The two cases missing A or C are left out; A and C tie in the 3rd and last cases. The
  // statistic without tie correction is .4375 (friedman.test, corrected: .483).
  EXPECT_EQ(
      report({"FR A B C"}),
      (Lines{"", "", " FRIEDMAN TWO-WAY ANALYSIS OF VARIANCE RESULTS FOR   8 CASES", "",
             "   VARIABLE     RANK SUM", "", "          A         16.5", "          B         14.5",
             "          C         17.0", "", "", " FRIEDMAN TEST STATISTIC =    .44",
             " KENDALL COEFFICIENT OF CONCORDANCE =   .027", "",
             " PROBABILITY IS  .804 ASSUMING CHI-SQUARE DISTRIBUTION WITH  2 DF"}));
  // Weighted by W: ten cases.
  const Lines weighted = report({"WE W", "FR A B C"});
  EXPECT_EQ(lines_with(weighted, " FOR"),
            (Lines{" FRIEDMAN TWO-WAY ANALYSIS OF VARIANCE RESULTS FOR  10 CASES"}));
  EXPECT_EQ(lines_with(weighted, "STATISTIC"), (Lines{" FRIEDMAN TEST STATISTIC =   4.55"}));
  EXPECT_EQ(weighted.back(), " PROBABILITY IS  .103 ASSUMING CHI-SQUARE DISTRIBUTION WITH  2 DF");
}

TEST_F(NparSession, KsTwoSampleReportExactWithTies) {
  data(kNames, kRows);
  // B and C over their 9 common cases: D = 2/9, P = .911 exact given the ties.
  EXPECT_EQ(report({"KS A B C"}),
            (Lines{"",
                   "",
                   " KOLMOGOROV-SMIRNOV TWO SAMPLE TEST RESULTS",
                   "",
                   "   MAXIMUM DIFFERENCES FOR PAIRS OF VARIABLES",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A                .000",
                   "         B                .111        .000",
                   "         C                .125        .222        .000",
                   "",
                   "",
                   "   TWO-SIDED PROBABILITIES",
                   "",
                   "",
                   "                         A           B           C",
                   "",
                   "         A               1.000",
                   "         B               1.000       1.000",
                   "         C               1.000        .911       1.000"}));
  EXPECT_EQ(report({"WE W", "KS A B"}).back(), "         B                .200       1.000");
}

// A pair with no case holding both values has no D and no P: both show as missing, and a line
// says why; the other pairs are tested as always.
TEST_F(NparSession, KsTwoSamplePairWithoutCommonCasesIsInsufficientData) {
  data({"X", "Y", "E"}, {{1.0, 2.0, MISSING},
                         {2.0, 3.5, MISSING},
                         {3.0, 1.5, MISSING},
                         {4.0, 6.0, MISSING},
                         {5.0, 7.0, MISSING}});
  const Lines lines = report({"KS X Y E"});
  EXPECT_EQ(lines_with(lines, "         E  "),
            (Lines{"         E                .           .           .000",
                   "         E                .           .          1.000"}));
  EXPECT_EQ(lines.back(),
            " INSUFFICIENT DATA TO COMPUTE TEST WHERE SHOWN AS .: NO CASE HAS BOTH VALUES");
  EXPECT_EQ(lines_with(report({"KS X Y"}), "INSUFFICIENT"), Lines{});
}

TEST_F(NparSession, KsTwoSamplesOfFourteen) {
  // 1 ... 14 against 6.5 ... 19.5: D = 6/14 and the exact two-sample probability .155 (the
  // one-sample law of 14 observations would give .008).
  std::vector<std::vector<Cell>> rows;
  for (int k = 1; k <= 14; ++k) rows.push_back({static_cast<double>(k), k + 5.5});
  data({"X", "Y"}, rows);
  const Lines lines = report({"KS X Y"});
  EXPECT_EQ(lines_with(lines, "        Y  "),
            (Lines{"         Y                .429        .000",
                   "         Y                .155       1.000"}));
}

TEST_F(NparSession, KsOneSampleReports) {
  data(kNames, kRows);
  struct Case {
    const char* command;
    Lines expected;
  } cases[] = {
      {"KS A C / NORMAL",
       {"", "", " KOLMOGOROV-SMIRNOV ONE SAMPLE TEST USING STANDARD NORMAL DISTRIBUTION", "",
        "   VARIABLE     N-OF-CASES   MAXDIF  PROBABILITY (2-TAIL)", "",
        "          A          9         .977        .000",
        "          C          9         .888        .000"}},
      // Only two letters count, and "=" may come before the degrees of freedom.
      {"KS A / CHI = 3",
       {"", "", " KOLMOGOROV-SMIRNOV ONE SAMPLE TEST USING CHI-SQUARE DISTRIBUTION WITH  3 DF", "",
        "   VARIABLE     N-OF-CASES   MAXDIF  PROBABILITY (2-TAIL)", "",
        "          A          9         .516        .009"}},
      {"KS A / CH 3", {}},
      {"KS A C / NOW", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    if (!c.expected.empty()) {
      EXPECT_EQ(lines, c.expected);
    } else {
      EXPECT_EQ(lines, report({std::string(c.command).find("CH") != std::string::npos
                                   ? "KS A / CHI = 3"
                                   : "KS A C / NORMAL"}));
    }
  }
}

TEST_F(NparSession, KsUniformTest) {
  // 0.1, 0.4, 0.7: D = .3 and P = 1 - P(D_3 < .3) = .886. Values outside [0, 1] reach D = 1;
  // a variable with every value missing prints no line.
  data({"X", "Y", "Z"}, {{0.1, 3.0, MISSING}, {0.4, -2.0, MISSING}, {0.7, 0.5, MISSING}});
  EXPECT_EQ(lines_with(report({"KS / UNIFORM"}), "         3"),
            (Lines{"          X          3         .300        .886",
                   "          Y          3        1.000        .000"}));
}

TEST_F(NparSession, FrameErrors) {
  data({"A", "B", "S$"}, {{1.0, 2.0, std::string("X")}, {2.0, 1.0, std::string("Y")}});
  struct Case {
    const char* command;
    Lines expected;
  } cases[] = {
      {"FR A", {" ERROR: YOU ARE TRYING TO PROCESS THE WRONG KIND OF DATA FOR THIS PROCEDURE."}},
      {"WI A S$", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
      {"SI A Q", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
      {"KS A B / CH X", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
      // No degrees of freedom, or none: no chi-square distribution.
      {"KS A B / CH 0", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
      {"KS A B / CH", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(testing::has_lines(report({c.command}), c.expected));
  }
  // CH at the end of the line does not take its number from the next line.
  EXPECT_EQ(report({"KS A B / CH", "NO 3"}), (Lines{"", " 3"}));
  EXPECT_TRUE(
      testing::has_lines(testing::trimmed_lines_of(testing::strip_controls(runner_.raw_screen())),
                         {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " KS A B / CH"}));
  // Any other option word leaves the two-sample test.
  EXPECT_EQ(lines_with(report({"KS A B / BOGUS"}), "TWO SAMPLE"),
            (Lines{" KOLMOGOROV-SMIRNOV TWO SAMPLE TEST RESULTS"}));
  // Without an input data file.
  const Lines lines = testing::trimmed_lines_of(runner_.run({"", "ME OFF", "KS A", "QU"}));
  EXPECT_TRUE(testing::has_lines(lines, {" ERROR: YOU ARE NOT READY TO READ DATA."}));
  // A file of string variables only has nothing to test.
  data({"S$"}, {{std::string("X")}});
  EXPECT_TRUE(testing::has_lines(
      report({"SI"}),
      {" ERROR: YOU ARE TRYING TO PROCESS THE WRONG KIND OF DATA FOR THIS PROCEDURE."}));
}

// 2000 cases, far more than any n_max of three variables (Wilcoxon: 371), with many ties:
// X = 37 i mod 101, Y = (53 i + 7) mod 103, Z = i^2 mod 97 + i mod 5 and
// U = ((7919 i mod 10007) / 10007)^1.08.
std::vector<std::vector<Cell>> large_file() {
  std::vector<std::vector<Cell>> rows;
  for (long i = 1; i <= 2000; ++i) {
    const auto u = static_cast<double>((i * 7919) % 10007) / 10007.0;
    rows.push_back({static_cast<double>((i * 37) % 101), static_cast<double>((i * 53 + 7) % 103),
                    static_cast<double>((i * i) % 97 + i % 5), std::pow(u, 1.08)});
  }
  return rows;
}

TEST_F(NparSession, ManyMoreCasesThanTheWorkAreasHeld) {
  data({"X", "Y", "Z", "U"}, large_file());
  // R 4.2 on the same values: binom.test .381 .928 .381 (the normal approximation agrees to
  // 1E-5); wilcox.test without tie correction .341 .976 .334; Friedman 1.206 (p .547);
  // ks.test D .0195 .0370 .0395 with the limiting p .842 .129 .088; ks.test(U, "punif")
  // D .0286, p .076.
  struct Case {
    const char* command;
    const char* marker;
    Lines expected;
  } cases[] = {
      {"SI X Y Z",
       ".",
       {"         X               1.000", "         Y                .381       1.000",
        "         Z                .928        .381       1.000"}},
      {"WI X Y Z",
       ".",
       {"         X               1.000", "         Y                .341       1.000",
        "         Z                .976        .334       1.000"}},
      {"KS X Y Z",
       "1.000",
       {"         X               1.000", "         Y                .842       1.000",
        "         Z                .129        .088       1.000"}},
      {"FR X Y Z",
       "=",
       {" FRIEDMAN TEST STATISTIC =   1.21", " KENDALL COEFFICIENT OF CONCORDANCE =   .000"}},
      {"KS U / UNIFORM", "2000", {"          U       2000         .029        .076"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Lines lines = report({c.command});
    const Lines found = lines_with(lines, c.marker);
    ASSERT_GE(found.size(), c.expected.size());
    EXPECT_EQ(Lines(found.end() - static_cast<std::ptrdiff_t>(c.expected.size()), found.end()),
              c.expected);
  }
  EXPECT_EQ(lines_with(report({"WI X Y Z"}), "1011").front(),
            "         Y                1011           0        1009");
  // Four digits still fill I4.
  EXPECT_EQ(lines_with(report({"FR X Y Z"}), " FOR"),
            (Lines{" FRIEDMAN TWO-WAY ANALYSIS OF VARIANCE RESULTS FOR2000 CASES"}));
}

TEST_F(NparSession, LargeCountsWidenTheirFields) {
  // 12000 cases where X < Y < Z: the count and the statistic 24000 outgrow I4 and F7.2.
  data({"X", "Y", "Z", "W"}, {{1.0, 2.0, 3.0, 6000.0}, {4.0, 5.0, 6.0, 6000.0}});
  const Lines lines = report({"WE W", "FR X Y Z"});
  EXPECT_EQ(lines_with(lines, " FOR"),
            (Lines{" FRIEDMAN TWO-WAY ANALYSIS OF VARIANCE RESULTS FOR 12000 CASES"}));
  EXPECT_EQ(lines_with(lines, "STATISTIC"), (Lines{" FRIEDMAN TEST STATISTIC = 24000.00"}));
  EXPECT_EQ(lines_with(lines, "CONCORDANCE"),
            (Lines{" KENDALL COEFFICIENT OF CONCORDANCE =  1.000"}));
}

// "V1 V2 ... Vn" after the command word.
std::string first_variables(const std::string& command, int n) {
  std::string sentence = command;
  for (int v = 1; v <= n; ++v) sentence += " V" + std::to_string(v);
  return sentence;
}

TEST_F(NparSession, CapacityDependsOnTheNumberOfVariables) {
  std::vector<std::string> names;
  std::vector<double> row;
  for (int v = 1; v <= 40; ++v) {
    names.push_back("V" + std::to_string(v));
    row.push_back(v % 3);
  }
  const std::vector<Cell> cells(row.begin(), row.end());
  data(names, {cells, cells});
  const std::string out_of_memory = " ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM.";
  // A file of 40 variables (NV = 40) and v of them listed.
  struct Case {
    const char* command;
    int v;
    bool fits;
  } cases[] = {
      {"SI", 31, true},   // v^2 + v + 1 = 993 <= 1000
      {"SI", 32, false},  // 1057
      {"WI", 31, true},   // n_max = min((1500 - 80 - 961) div 32, 1000 - 31 - 961) = 8
      {"WI", 32, false},  // 1000 - 32 - 1024 < 2
      {"KS", 36, true},   // n_max = min((1500 - 80 - 1296) div 38, (1000 - 36) div 2) = 3
      {"KS", 37, false},  // (1500 - 80 - 1369) div 39 = 1
      {"FR", 40, true},   // (1500 - 80 - 40) div 40 = 34
  };
  for (const Case& c : cases) {
    const std::string command = first_variables(c.command, c.v);
    SCOPED_TRACE(command);
    EXPECT_EQ(testing::has_lines(report({command}), {out_of_memory}), !c.fits);
  }
  // The empty list takes all 40.
  EXPECT_TRUE(testing::has_lines(report({"SI"}), {out_of_memory}));
}

}  // namespace
}  // namespace korvel
