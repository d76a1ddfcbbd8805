// The letter values against R's fivenum() and boxplot.stats() (the hinges, the median and the
// adjacent values inside the inner fences), the sort with companions, the nice axis steps and
// the guarded floor.
#include "procedures/graphs/letter_values.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "procedures/graphs/graph_machinery.h"

namespace korvel {
namespace {

TEST(LetterValues, AgreeWithR) {
  // fivenum(x) gives the extremes, hinges and median; boxplot.stats(x)$stats[c(1, 5)] the
  // adjacent values (R 4.2).
  const struct {
    std::vector<double> x;
    double lower_hinge, median, upper_hinge, x_lo, x_hi;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 5, 7, 1, 9},
      {{40, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 5.5, 8, 1, 9},
      {{-7, -6, -5, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, -1.5, 3, 7.5, -7, 12},
      {{18, -23, -15, -12, -8, -3, 0, 4, 7, 11}, -12, -1.5, 7, -23, 18},
      {{2.5, 3.1, 3.1, 4.7, 5.0, 5.2, 6.8, 7.3, 19.5, -12.0, 8.8}, 3.1, 5.0, 7.05, 2.5, 8.8},
      {{10, 10, 10, 10, 11, 12, 30}, 10, 10, 11.5, 10, 12},
      {{0.5, 0.25, 100, 3}, 0.375, 1.75, 51.5, 0.25, 100},
      {{7, 3}, 3, 5, 7, 3, 7},
      {{4}, 4, 4, 4, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.x));
    std::vector<double> x = c.x;
    const LetterValues v = letter_values(x);
    EXPECT_DOUBLE_EQ(v.lower_hinge, c.lower_hinge);
    EXPECT_DOUBLE_EQ(v.median, c.median);
    EXPECT_DOUBLE_EQ(v.upper_hinge, c.upper_hinge);
    EXPECT_DOUBLE_EQ(v.x_lo, c.x_lo);
    EXPECT_DOUBLE_EQ(v.x_hi, c.x_hi);
    EXPECT_DOUBLE_EQ(v.h_spread, c.upper_hinge - c.lower_hinge);
    EXPECT_EQ(x[static_cast<std::size_t>(v.lo - 1)], c.x_lo);
    EXPECT_EQ(x[static_cast<std::size_t>(v.hi - 1)], c.x_hi);
  }
}

TEST(LetterValues, DeeperLevelsOfNine) {
  // The eighths x_2 and x_8, then (x_1 + x_2) / 2 and (x_8 + x_9) / 2, then x_1 and x_9.
  std::vector<double> x = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  const LetterValues v = letter_values(x);
  const std::array<double, LETTER_VALUE_COUNT> expected = {1, 1, 1,   1, 1, 1, 1.5, 2, 3, 5,
                                                           7, 8, 8.5, 9, 9, 9, 9,   9, 9};
  EXPECT_EQ(v.lv, expected);
}

TEST(ShellSort, CompanionsMoveWithTheirKeys) {
  std::vector<double> keys = {3, 1, 2, 1, 3};
  std::vector<double> values = {30, 10, 20, 11, 31};
  shell_sort(keys, values);
  EXPECT_EQ(keys, (std::vector<double>{1, 1, 2, 3, 3}));
  for (std::size_t k = 0; k < keys.size(); ++k)
    EXPECT_EQ(static_cast<int>(values[k] / 10), keys[k]);
}

TEST(FloorWithGuard, WholeNumbersAndTheLimits) {
  const struct {
    double y;
    int expected;
    bool beyond;
  } cases[] = {{2.5, 2, false},          {-2.5, -3, false},       {-3.0, -3, false},
               {0.0, 0, false},          {32000.0, 32000, false}, {32000.5, 32000, true},
               {-59940.0, -32000, true}, {1.0e300, 32000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    bool beyond = false;
    EXPECT_EQ(guarded_floor(c.y, beyond), c.expected);
    EXPECT_EQ(beyond, c.beyond);
  }
  bool beyond = false;
  guarded_floor(std::numeric_limits<double>::quiet_NaN(), beyond);
  EXPECT_TRUE(beyond);
}

TEST(NiceScale, StepsOfOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double low, high;
    int k;
    double step, start;
  } cases[] = {
      {0, 97, 5, 20, 0},    {0, 97, 4, 50, 0},     {0, 97, 6, 20, 0},
      {0, 0.37, 4, 0.1, 0}, {-35, 12, 6, 10, -40}, {13200, 66700, 5, 20000, 0},
      {1, 20, 10, 2, 0},    {3, 20, 10, 2, 2},     {-47, -3, 4, 20, -60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << " " << c.high << " " << c.k);
    const NiceScale s = nice_scale(c.low, c.high, c.k);
    EXPECT_DOUBLE_EQ(s.step, c.step);
    EXPECT_NEAR(s.start, c.start, 1e-12);
  }
  // A range that is not a positive finite number has no nice step and does not loop.
  EXPECT_EQ(nice_scale(5, 5, 4).step, 0.0);
  EXPECT_EQ(nice_scale(0, std::numeric_limits<double>::infinity(), 4).start, 0.0);
}

}  // namespace
}  // namespace korvel
