// Probability routines of the rank and sign tests.
//
// binomial_two_tail(k, N) = 0.5^(N-1) (1 + sum_{i=1..k} C(N, i)), each coefficient formed as the
// product prod_{j=1..i} (N - i + j) / j, in 64-bit reals; above 1 it is 1.
//
// chi_square_upper_tail_single(x, df) follows the 64-bit chi-square tail with its own regimes:
//   df > 60     Wilson-Hilferty: z = ((x / df)^(1/3) - 1 + 2 / (9 df)) / sqrt(2 / (9 df)),
//               the tail of z by normal_upper_tail_single
//   df <= 60    the series of the 64-bit tail (lower-tail series, or the asymptotic series of
//               the upper tail for a large statistic), rounded to 32 bits
#include "math/nonparametric_probability.h"

#include <cmath>

#include "math/probability.h"

namespace korvel {
namespace {

constexpr float kMaxDf = 100000.0F;
// Above this many degrees of freedom the Wilson-Hilferty approximation is used.
constexpr float kWilsonHilfertyFrom = 60.0F;
// Below this statistic the tail is 1 in every regime.
constexpr float kSmallestX = 1.0E-12F;
// Normal deviates beyond +-4 give 0 and 1.
constexpr double kLargestDeviate = 4.0;
// A statistic below 2 on more than this many degrees of freedom lies far in the lower tail.
constexpr float kEarlyOneFrom = 25.0F;

float wilson_hilferty(float x, float df) {
  if (x < 2.0F) return 1.0F;
  const double variance = 2.0 / (9.0 * static_cast<double>(df));
  const double z = (std::cbrt(static_cast<double>(x) / static_cast<double>(df)) - 1.0 + variance) /
                   std::sqrt(variance);
  if (z > kLargestDeviate) return 0.0F;
  if (z < -kLargestDeviate) return 1.0F;
  return normal_upper_tail_single(static_cast<float>(z));
}

}  // namespace

float binomial_two_tail(std::int64_t k, std::int64_t N) {
  if (N <= 0) return 0.0F;
  const auto n = static_cast<double>(N);
  double sum = 1.0;
  for (std::int64_t i = 1; i <= k; ++i) {
    double coefficient = 1.0;
    for (std::int64_t j = 1; j <= i; ++j) {
      coefficient *= (n - static_cast<double>(i) + static_cast<double>(j)) / static_cast<double>(j);
    }
    sum += coefficient;
  }
  const double p = std::pow(0.5, n - 1.0) * sum;
  return p > 1.0 ? 1.0F : static_cast<float>(p);
}

float normal_upper_tail_single(float z) {
  return static_cast<float>(normal_upper_tail(static_cast<double>(z)));
}

float chi_square_upper_tail_single(float x, float df) {
  if (df > kMaxDf) return 0.0F;
  if (df < 1.0F) return 1.0F;
  // The negated test also takes a statistic that is not a number.
  if (!(x >= kSmallestX)) return 1.0F;
  if (df > kWilsonHilfertyFrom) return wilson_hilferty(x, df);
  if (df > kEarlyOneFrom && x < 2.0F) return 1.0F;
  return static_cast<float>(chi_square_upper_tail(static_cast<double>(x), static_cast<double>(df)));
}

}  // namespace korvel
