// The probability routines of the rank tests against R 4.2 (binom.test, pchisq, ks.test and
// its exact and limiting distributions), their guards, and the ranking of tied, repeated
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "math/ks_distribution.h"
#include "math/nonparametric_probability.h"
#include "procedures/nonparametric/ranks.h"

namespace korvel {
namespace {

TEST(BinomialTwoTail, AgreesWithExactBinomialTest) {
  struct Case {
    std::int64_t k, n;
    double expected;  // R: binom.test(k, n)$p.value
  } cases[] = {
      {2, 10, 0.109375},         // 2 (1 + 10 + 45) / 1024
      {3, 25, 1.565217972e-04},  //
      {0, 25, 5.960464478e-08},  //
      {12, 25, 1.0},             // 2 P(X <= 12) is above 1
      {0, 1, 1.0},               // one untied case
      {0, 0, 0.0},               // no trials
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.k << " of " << c.n);
    EXPECT_NEAR(binomial_two_tail(c.k, c.n), c.expected, 1e-7 * std::max(c.expected, 1e-3));
  }
}

TEST(ChiSquareUpperTailSingle, RegimesAgreeWithTheChiSquareDistribution) {
  struct Case {
    float x, df;
    double expected;  // R: pchisq(x, df, lower = FALSE), or the guard's value
    double tolerance;
  } cases[] = {
      {3.841F, 1.0F, 0.0500136838, 1e-6},     // series
      {7.5F, 3.0F, 0.0575584520, 1e-6},       //
      {105.0F, 60.0F, 2.934657968e-4, 1e-7},  // a large statistic: the upper series, not 0
      {70.0F, 61.0F, 0.2011345829, 2e-3},     // Wilson-Hilferty above 60 df
      {40.0F, 61.0F, 0.9827930016, 2e-3},     //
      {1.5F, 30.0F, 1.0, 0.0},                // below 2 on more than 25 df
      {1.0E-13F, 2.0F, 1.0, 0.0},             // a statistic below 1.0E-12
      {5.0F, 0.5F, 1.0, 0.0},                 // fewer than 1 df
      {5.0F, 200000.0F, 0.0, 0.0},            // more than 100000 df
      {1.5F, 70.0F, 1.0, 0.0},                // Wilson-Hilferty below 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " on " << c.df);
    EXPECT_NEAR(chi_square_upper_tail_single(c.x, c.df), c.expected, c.tolerance);
  }
}

TEST(KsDistribution, ExactUpToTwentyFiveObservations) {
  struct Case {
    float d;
    std::int64_t n;
    double expected;  // R: the exact distribution of ks.test (C_pKolmogorov2x)
  } cases[] = {
      {0.5F, 5, 0.888},           // P(D_5 < 0.5)
      {0.36F, 5, 0.566409216},    //
      {0.21F, 25, 0.8090741131},  //
      {0.1F, 25, 0.0573178022},   //
      {0.75F, 1, 0.5},            //
      {0.3F, 3, 0.1137777778},    //
      {0.05F, 10, 0.0},           // 2 n d < 1: D_n is never that small
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << " with " << c.n);
    EXPECT_NEAR(ks_distribution(c.d, c.n), c.expected, 2e-7);
  }
}

TEST(KsDistribution, StaysWithinZeroAndOne) {
  // The exact recursion at d = 1 comes out a rounding above 1; the limiting form below 0.22
  // and above 3.15 is cut to 0 and 1.
  for (std::int64_t n : {1, 2, 7, 13, 25, 26, 100, 32000}) {
    for (float d : {0.0F, 1.0E-6F, 0.01F, 0.2F, 0.5F, 0.99F, 1.0F}) {
      const float p = ks_distribution(d, n);
      EXPECT_GE(p, 0.0F) << d << " " << n;
      EXPECT_LE(p, 1.0F) << d << " " << n;
    }
  }
  EXPECT_EQ(ks_distribution(1.0F, 7), 1.0F);
  EXPECT_EQ(ks_distribution(std::nanf(""), 7), 0.0F);
  // Beyond 25 observations: the limiting distribution at sqrt(n) d, in three terms.
  EXPECT_NEAR(ks_distribution(0.2F, 100), 1.0 - 2.0 * (std::exp(-8.0) - std::exp(-32.0)), 1e-6);
  const double pi = 3.14159265358979;
  EXPECT_NEAR(ks_distribution(0.1F, 36), std::sqrt(2.0 * pi) / 0.6 * std::exp(-pi * pi / 2.88),
              1e-6);
  EXPECT_EQ(ks_distribution(0.03F, 50), 0.0F);  // lambda = 0.21
}

TEST(LimitingKsDistribution, AgreesWithTheReferenceSeries) {
  // The reference keeps one term of the theta series below lambda = 1 (an error of 3E-6 at
  // 0.9); three terms are summed here.
  struct Case {
    double lambda, expected;  // R: .Call(stats:::C_pKS2, lambda, tol = 1e-6)
  } cases[] = {
      {0.5, 0.03605475634}, {0.9, 0.60726619013}, {1.0, 0.73000032832},
      {1.2, 0.88775033333}, {2.0, 0.99932907474}, {0.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(limiting_ks_distribution(c.lambda), c.expected, 5e-6);
}

// block_end for pooled samples without ties.
std::vector<std::uint8_t> untied(std::int64_t m) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(2 * m), 1);
}

TEST(TwoSampleKsTail, ExactWithAndWithoutTies) {
  // R: ks.test(1:14, 6:19 + 0.5), D = 6/14; the one-sample law would give .008.
  EXPECT_NEAR(two_sample_ks_tail(6, 14, untied(14)), 0.1549347153, 1e-6);
  // R: ks.test(1:14, 7:20 + 0.5), D = 7/14.
  EXPECT_NEAR(two_sample_ks_tail(7, 14, untied(14)), 0.05902987791, 1e-7);
  // R: ks.test(c(1, 2, 2, 3, 4, 5, 5, 6), c(2, 3, 3, 4, 6, 7, 7, 8)), D = 3/8: the pooled
  // sorted values 1 2 2 2 3 3 3 4 4 5 5 6 6 7 7 8 change after positions 1 4 7 9 11 13 15 16.
  std::vector<std::uint8_t> ends(16, 0);
  for (int s : {1, 4, 7, 9, 11, 13, 15, 16}) ends[static_cast<std::size_t>(s - 1)] = 1;
  EXPECT_NEAR(two_sample_ks_tail(3, 8, ends), 0.572027972, 1e-6);
  // Identical samples, and samples apart.
  EXPECT_EQ(two_sample_ks_tail(0, 5, untied(5)), 1.0F);
  EXPECT_NEAR(two_sample_ks_tail(3, 3, untied(3)), 0.1, 1e-7);  // 2 / C(6, 3)
}

TEST(TwoSampleKsTail, LimitingFromOneHundredValuesEach) {
  // R: 1 - psmirnov(0.3, c(120, 120), exact = FALSE), lambda = sqrt(60) 0.3.
  EXPECT_NEAR(two_sample_ks_tail(36, 120, {}), 4.079900682e-05, 1e-9);
  // 99 values each are still exact: compare with the limiting value they would otherwise get.
  const float exact = two_sample_ks_tail(20, 99, untied(99));
  const double limiting = 1.0 - limiting_ks_distribution(std::sqrt(99.0 / 2.0) * 20.0 / 99.0);
  EXPECT_NEAR(exact, limiting, 0.02);
  EXPECT_NE(exact, static_cast<float>(limiting));
}

// The words of values in list order, each with its position as its payload.
std::vector<std::uint64_t> items_of(const std::vector<float>& values) {
  std::vector<std::uint64_t> items;
  for (std::size_t k = 0; k < values.size(); ++k) {
    items.push_back(sort_item(values[k], static_cast<std::uint32_t>(k)));
  }
  return items;
}

TEST(SortItems, OrdersAnyValuesShortAndLongKeepingPayloads) {
  // Negative, zero of either sign, fractional and infinite values, the smallest and largest
  // magnitudes, in lists for either method; 5000 values make every digit of the radix sort
  // differ somewhere.
  for (std::size_t n : {std::size_t{5}, std::size_t{32}, std::size_t{33}, std::size_t{5000}}) {
    std::vector<float> values;
    for (std::size_t k = 0; k < n; ++k) {
      values.push_back(static_cast<float>((static_cast<long>(k) * 7919) % 211 - 105) / 4.0F);
    }
    values[0] = -0.0F;
    values[n / 2] = std::numeric_limits<float>::infinity();
    values[n - 1] = -std::numeric_limits<float>::infinity();
    values[1] = std::numeric_limits<float>::denorm_min();
    values[2] = -std::numeric_limits<float>::max();
    values[n - 2] = std::numeric_limits<float>::max();
    std::vector<std::uint64_t> items = items_of(values);
    sort_items(items);
    SCOPED_TRACE(n);
    ASSERT_EQ(items.size(), n);
    std::vector<std::uint32_t> positions;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t position = item_payload(items[k]);
      positions.push_back(position);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(item_value(items[k])),
                std::bit_cast<std::uint32_t>(values[position]));
      if (k > 0) {
        ASSERT_LE(item_value(items[k - 1]), item_value(items[k]));
      }
    }
    std::sort(positions.begin(), positions.end());
    for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(positions[k], k);
  }
}

TEST(AverageRanks, TiesShareTheirAverageAndWeightsRepeat) {
  struct Case {
    std::vector<float> values;
    std::vector<std::int32_t> weights;
    std::vector<double> expected;
  } cases[] = {
      // Differences 1, 2, 2, 3: the tied pair shares 2.5.
      {{1.0F, 2.0F, 2.0F, 3.0F}, {1, 1, 1, 1}, {1.0, 2.5, 2.5, 4.0}},
      {{3.0F, 2.0F, 1.0F, 2.0F}, {1, 1, 1, 1}, {4.0, 2.5, 1.0, 2.5}},
      // A value of weight 3 covers positions 2-4; the value tied with it joins the run.
      {{1.0F, 5.0F, 7.0F}, {1, 3, 2}, {1.0, 3.0, 5.5}},
      {{5.0F, 1.0F, 5.0F}, {3, 1, 1}, {3.5, 1.0, 3.5}},
      // One value alone, and all equal; zeros of either sign are one value.
      {{4.0F}, {1}, {1.0}},
      {{2.0F, 2.0F, 2.0F}, {1, 1, 1}, {2.0, 2.0, 2.0}},
      {{0.0F, -1.0F, -0.0F}, {1, 1, 1}, {2.5, 1.0, 2.5}},
  };
  // Beyond 32 values the sort takes its other path: 40 values, 38 38 36 36 ... 0 0, each pair
  // sharing the rank value + 1.5.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  Case& pairs = all.emplace_back();
  for (int k = 0; k < 40; ++k) {
    const int value = (39 - k) - (39 - k) % 2;
    pairs.values.push_back(static_cast<float>(value));
    pairs.weights.push_back(1);
    pairs.expected.push_back(value + 1.5);
  }
  for (const Case& c : all) {
    std::vector<std::uint64_t> items = items_of(c.values);
    std::vector<double> ranks(c.values.size());
    sort_items(items);
    average_ranks(items, c.weights, ranks);
    EXPECT_EQ(ranks, c.expected);
  }
}

TEST(ShortRowRanks, CountingGivesTheRanksOfTheSortedItems) {
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> values;
    std::vector<double> expected;
  } cases[] = {
      {{3.0F, 1.0F, 2.0F}, {3.0, 1.0, 2.0}},
      // Ties share their average, a run of three included.
      {{2.0F, 1.0F, 2.0F, 2.0F}, {3.0, 1.0, 3.0, 3.0}},
      {{5.0F, 5.0F}, {1.5, 1.5}},
      {{7.0F}, {1.0}},
      // Zeros of either sign are one value; infinities rank at the ends.
      {{-0.0F, infinity, 0.0F, -infinity}, {2.5, 4.0, 2.5, 1.0}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // The longest short row: 16 values 7 7 6 6 ... 0 0, each pair sharing its average rank.
  Case& pairs = all.emplace_back();
  for (std::size_t k = 0; k < SHORT_ROW; ++k) {
    const auto value = static_cast<float>((SHORT_ROW - 1 - k) / 2);
    pairs.values.push_back(value);
    pairs.expected.push_back(2.0 * static_cast<double>(value) + 1.5);
  }
  for (const Case& c : all) {
    std::vector<double> counted(c.values.size());
    short_row_ranks(c.values, counted);
    EXPECT_EQ(counted, c.expected);
    std::vector<std::uint64_t> items = items_of(c.values);
    const std::vector<std::int32_t> once(c.values.size(), 1);
    std::vector<double> sorted(c.values.size());
    sort_items(items);
    average_ranks(items, once, sorted);
    EXPECT_EQ(counted, sorted);
  }
}

}  // namespace
}  // namespace korvel
