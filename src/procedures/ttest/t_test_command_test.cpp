// Whole sessions of the t-test command: paired tests on every pair, independent tests between
// the two groups of a grouping variable, the tests without enough data, weights and the
// sentence's errors.
#include "procedures/ttest/t_test_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;
using testing::lines_of;
using testing::lines_with;

constexpr double M = MISSING;

// Reports are compared with their trailing blanks.
class TTestSession : public testing::DataSession {
 protected:
  TTestSession() { keep_trailing_blanks_ = true; }
};

TEST_F(TTestSession, PairedDifferencesOneToFour) {
  // A - B = 1, 2, 3, 4: mean 2.5, sd 1.291, t = 3.873 on 3 degrees of freedom, p = .0305.
  data({"A", "B"}, {{2.0, 1.0}, {4.0, 2.0}, {6.0, 3.0}, {8.0, 4.0}});
  struct Case {
    std::vector<std::string> commands;
    Lines expected;
  } cases[] = {
      {{"TT A B"},
       {"", "", " PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     4 CASES", "",
        " MEAN DIFFERENCE =        2.500", " SD DIFFERENCE =        1.291",
        " T =       3.873 DF =    3 PROB = .030"}},
      // The other way round the mean difference is negative and T still positive.
      {{"TT B A"},
       {"", "", " PAIRED SAMPLES T-TEST ON        B     VS        A    WITH     4 CASES", "",
        " MEAN DIFFERENCE =       -2.500", " SD DIFFERENCE =        1.291",
        " T =       3.873 DF =    3 PROB = .030"}},
      // The decimals setting reaches the formatted numbers, not T.
      {{"FO 1", "TT A B"},
       {"", "", " PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     4 CASES", "",
        " MEAN DIFFERENCE =          2.5", " SD DIFFERENCE =          1.3",
        " T =       3.873 DF =    3 PROB = .030"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    EXPECT_EQ(report(c.commands), c.expected);
  }
}

TEST_F(TTestSession, EveryPairInListOrderLeavingOutMissingValues) {
  data({"A", "B", "C"}, {{1.0, 2.0, 4.0}, {M, 3.0, 5.0}, {2.0, 1.0, 7.0}, {4.0, 6.0, 3.0}});
  const Lines lines = report({"TT A B C"});
  EXPECT_EQ(lines_with(lines, "PAIRED"),
            (Lines{" PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     3 CASES",
                   " PAIRED SAMPLES T-TEST ON        A     VS        C    WITH     3 CASES",
                   " PAIRED SAMPLES T-TEST ON        B     VS        C    WITH     4 CASES"}));
  // mean(A - B) = (-1 + 1 - 2) / 3; mean(B - C) = (-2 - 2 - 6 + 3) / 4.
  EXPECT_EQ(lines_with(lines, "MEAN"),
            (Lines{" MEAN DIFFERENCE =       -0.667", " MEAN DIFFERENCE =       -2.333",
                   " MEAN DIFFERENCE =       -1.750"}));
}

TEST_F(TTestSession, PairsWithoutEnoughData) {
  struct Case {
    const char* what;
    std::vector<std::vector<Cell>> rows;
    Lines expected;
  } cases[] = {
      {"constant difference",
       {{3.0, 1.0}, {5.0, 3.0}, {4.0, 2.0}},
       {"", "", " PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     3 CASES", "",
        " MEAN DIFFERENCE =        2.000", " SD DIFFERENCE =        0.000",
        " INSUFFICIENT DATA FOR TEST"}},
      {"zero mean difference",
       {{3.0, 1.0}, {1.0, 3.0}},
       {"", "", " PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     2 CASES", "",
        " MEAN DIFFERENCE =        0.000", " SD DIFFERENCE =        2.828",
        " INSUFFICIENT DATA FOR TEST"}},
      {"one case with both values",
       {{3.0, 1.0}, {M, 3.0}, {4.0, M}},
       {"", "", " PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     1 CASES", "",
        " INSUFFICIENT DATA FOR TEST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data({"A", "B"}, c.rows);
    EXPECT_EQ(report({"TT A B"}), c.expected);
  }
}

// A in two groups of sizes 3 and 5 (G = 1, 2 and the same as strings in H$); C in groups of
// sizes 2 and 2.
const std::vector<std::vector<Cell>> kGroupSample = {
    {3.0, M, 1.0, std::string("MEN")},   {5.0, 1.0, 1.0, std::string("MEN")},
    {7.0, 2.0, 1.0, std::string("MEN")}, {8.0, 4.0, 2.0, std::string("WOMEN")},
    {1.0, M, 2.0, std::string("WOMEN")}, {4.0, 8.0, 2.0, std::string("WOMEN")},
    {2.0, M, 2.0, std::string("WOMEN")}, {9.0, M, 2.0, std::string("WOMEN")},
};

TEST_F(TTestSession, IndependentSamples) {
  data({"A", "C", "G", "H$"}, kGroupSample);
  // A: means 5 and 4.8, sds 2 and 3.564; separate t = .1016 on 5.997 degrees of freedom (the
  // probability on 5), pooled t = .0875 on 6. C: equal sizes, only the pooled line.
  EXPECT_EQ(report({"TT A C / G"}),
            (Lines{
                "",
                "",
                " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ",
                "",
                "      GROUP         N     MEAN           SD",
                "        1.000       3        5.000        2.000",
                "        2.000       5        4.800        3.564",
                "",
                " SEPARATE VARIANCES T =        .102 DF =   6.0 PROB = .923",
                "   POOLED VARIANCES T =        .087 DF =     6 PROB = .933",
                "",
                "",
                " INDEPENDENT SAMPLES T-TEST ON        C     GROUPED BY        G    ",
                "",
                "      GROUP         N     MEAN           SD",
                "        1.000       2        1.500        0.707",
                "        2.000       2        6.000        2.828",
                "   POOLED VARIANCES T =       2.183 DF =     2 PROB = .161",
            }));
  // A string grouping variable labels the groups with its values as stored.
  EXPECT_EQ(lines_with(report({"TT A / H$"}), "MEN"),
            (Lines{" MEN                3        5.000        2.000",
                   " WOMEN              5        4.800        3.564"}));
}

TEST_F(TTestSession, GroupsWithoutEnoughData) {
  struct Case {
    const char* what;
    std::vector<std::vector<Cell>> rows;  // A, G
    Lines expected;
  } cases[] = {
      {"one group value",
       {{1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}},
       {"", "", " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ", "",
        " INSUFFICIENT DATA FOR TEST"}},
      {"a group of one case",
       {{1.0, 1.0}, {2.0, 2.0}, {3.0, 2.0}},
       {"", "", " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ", "",
        " INSUFFICIENT DATA FOR TEST"}},
      {"a group without spread",
       {{1.0, 1.0}, {1.0, 1.0}, {2.0, 2.0}, {3.0, 2.0}},
       {"", "", " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ", "",
        "      GROUP         N     MEAN           SD",
        "        1.000       2        1.000        0.000",
        "        2.000       2        2.500        0.707", " INSUFFICIENT DATA FOR TEST"}},
      // A third value in a case without a test value is never looked at.
      {"third value without a test value",
       {{1.0, 1.0}, {M, 3.0}, {2.0, 1.0}, {4.0, 2.0}, {6.0, 2.0}},
       {"", "", " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ", "",
        "      GROUP         N     MEAN           SD",
        "        1.000       2        1.500        0.707",
        "        2.000       2        5.000        1.414",
        "   POOLED VARIANCES T =       3.130 DF =     2 PROB = .089"}},
      // A missing grouping value is an ordinary value, even as the first one met.
      {"missing first group value",
       {{1.0, M}, {2.0, M}, {4.0, 2.0}, {6.0, 2.0}},
       {"", "", " INDEPENDENT SAMPLES T-TEST ON        A     GROUPED BY        G    ", "",
        "      GROUP         N     MEAN           SD",
        "         .          2        1.500        0.707",
        "        2.000       2        5.000        1.414",
        "   POOLED VARIANCES T =       3.130 DF =     2 PROB = .089"}},
      {"third value",
       {{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}},
       {"", "", " ERROR: YOUR DATA DO NOT CONTAIN TWO GROUPS.",
        " G HAS 3 GROUPS; TTEST COMPARES TWO."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data({"A", "G"}, c.rows);
    EXPECT_EQ(report({"TT A / G"}), c.expected);
  }
}

TEST_F(TTestSession, WeightsReplicateCases) {
  // Weight 2.7 counts twice; 0.5, 32001 and a missing weight drop the case.
  data({"A", "B", "W"},
       {{2.0, 1.0, 2.7}, {4.0, 1.0, 1.0}, {9.0, 1.0, 0.5}, {9.0, 1.0, 32001.0}, {9.0, 1.0, M}});
  const Lines lines = report({"WE W", "TT A B"});
  EXPECT_EQ(lines_with(lines, "CASES"),
            (Lines{" PAIRED SAMPLES T-TEST ON        A     VS        B    WITH     3 CASES"}));
  EXPECT_EQ(lines_with(lines, "MEAN"), (Lines{" MEAN DIFFERENCE =        1.667"}));
}

TEST_F(TTestSession, SentenceErrors) {
  // 20 variables in the file: the tables hold floor(sqrt(1500 - 40) / 2) = 19 test variables.
  std::vector<std::string> names;
  std::vector<Cell> row;
  for (int k = 1; k <= 20; ++k) {
    names.push_back("V" + std::to_string(k));
    row.emplace_back(static_cast<double>(k));
  }
  data(names, {row, row});
  const auto first = [](int n) {
    std::string sentence = "TT";
    for (int k = 1; k <= n; ++k) sentence += " V" + std::to_string(k);
    return sentence;
  };
  const Lines need_two = {" ERROR: YOU NEED AT LEAST TWO VARIABLES TO DO PAIRED T-TEST."};
  struct Case {
    std::string sentence;
    Lines expected;  // consecutive lines of the report
  } cases[] = {
      {"TT", need_two},
      {"TT V1", need_two},
      {"TT V1 /", need_two},
      {"TT V1 / V2 V3", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " TT V1 / V2 V3"}},
      {"TT V1 V2 / NOPE",
       {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " TT V1 V2 / NOPE"}},
      {first(19), {" INSUFFICIENT DATA FOR TEST"}},
      {first(20), {" ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = report({c.sentence});
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.expected.begin(), c.expected.end()),
              lines.end());
  }
}

TEST_F(TTestSession, ExtremeValuesGiveTheTestsOfOrdinaryOnes) {
  // t and its degrees of freedom do not depend on the scale of the data: at either end of the
  // range of a 64-bit real the tests print what they print for the ordinary values (squared
  // deviations of 1.0E155 overflow and those of 1.0E-300 vanish unless the updates are scaled).
  const auto tests_at = [&](double scale) {
    std::vector<std::vector<Cell>> rows;
    for (const auto& row : kGroupSample) {
      const double a = std::get<double>(row[0]);
      rows.push_back({a * scale, (a * a / 3.0 + 1.0) * scale, std::get<double>(row[2])});
    }
    data({"A", "B", "G"}, rows);
    Lines lines = lines_with(report({"TT A B"}), " T =");
    const Lines grouped = lines_with(report({"TT A / G"}), " T =");
    lines.insert(lines.end(), grouped.begin(), grouped.end());
    return lines;
  };
  const Lines ordinary = tests_at(1.0);
  ASSERT_EQ(ordinary.size(), 3U);
  EXPECT_EQ(ordinary[0], " T =       2.561 DF =    7 PROB = .037");
  for (double scale : {1.0e155, 1.0e300, 1.0e-300}) {
    SCOPED_TRACE(::testing::Message() << "scale " << scale);
    EXPECT_EQ(tests_at(scale), ordinary);
  }
}

TEST_F(TTestSession, ValuesThatAreNotNumbersAreMissing) {
  // A value that is not a number (from a foreign file) is missing: a test value drops out, a
  // grouping value joins the group of the missing values.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto tests_with = [&](double odd) {
    data({"A", "B", "G"}, {{1.0, 2.0, odd},
                           {odd, 3.0, odd},
                           {3.0, odd, odd},
                           {4.0, 6.0, 1.0},
                           {8.0, 5.0, 1.0},
                           {5.0, 4.0, 1.0}});
    Lines lines = report({"TT A B"});
    const Lines grouped = report({"TT A B / G"});
    lines.insert(lines.end(), grouped.begin(), grouped.end());
    return lines;
  };
  const Lines missing = tests_with(M);
  EXPECT_EQ(lines_with(missing, "POOLED").size(), 2U);
  EXPECT_EQ(tests_with(nan), missing);
}

TEST_F(TTestSession, ThirtyTwoThousandCases) {
  // Groups of 16000 and 15999 cases with nearly the same mean. The separate-variances degrees
  // of freedom (27870.7) keep their six columns without the decimal; both probabilities are the
  // t tails at these degrees of freedom (2 P(T > .186) = .8524 on 27870 and on 31997).
  std::vector<std::vector<Cell>> rows;
  for (int i = 0; i < 31999; ++i) {
    const double g = i < 16000 ? 1.0 : 2.0;
    const double spread = i < 16000 ? 1.0 : 1.5;
    rows.push_back({static_cast<double>(i % 7) * spread + (g == 1.0 ? 0.0 : -1.495), g});
  }
  data({"A", "G"}, rows);
  const Lines lines = report({"TT A / G"});
  EXPECT_EQ(lines_with(lines, "VARIANCES"),
            (Lines{" SEPARATE VARIANCES T =        .186 DF =27871. PROB = .852",
                   "   POOLED VARIANCES T =        .186 DF = 31997 PROB = .852"}));
}

}  // namespace
}  // namespace korvel
