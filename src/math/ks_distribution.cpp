// The distributions of the Kolmogorov-Smirnov statistics.
//
// ks_distribution(d, n) = P(D_n < d) for the one-sample statistic:
//   n <= 25   the exact recursion in Q_k (64-bit reals), with nd = n d, t = INT(nd) and
//             s = min(2t, n):
//               Q_1 = 1, Q_{k+1} = k^k / k!                                   k = 1 ... s
//               Q_{k+1} -= 2 nd sum_{j=1..k-t} (nd + j - 1)^(j-2) / (j - 1)!
//                                  (k - nd - j + 1)^(k-j+1) / (k - j + 1)!      k = t+1 ... s
//               Q_{k+1} = sum_{j=1..INT(2nd)} (-1)^(j-1) (2nd - j)^j / j! Q_{k-j+1}
//                                                                             k = s+1 ... n
//             and the result n! Q_{n+1} / n^n; INT(2nd) < 1 gives 0.
//   n > 25    the limiting distribution at lambda = sqrt(n) d, in three terms:
//               lambda <= 0.22: 0; lambda > 3.15: 1
//               lambda <= 0.8:  sqrt(2 pi) / lambda exp(-pi^2 / (8 lambda^2))
//               otherwise       1 - 2 (e^(-2 l^2) - e^(-8 l^2) + e^(-18 l^2)), the last term
//                               dropped when lambda^2 > 4
// The result is clamped into [0, 1].
//
// limiting_ks_distribution(lambda) sums the theta-function form
// sqrt(2 pi) / lambda sum_{k odd} exp(-k^2 pi^2 / (8 lambda^2)) below lambda = 1 (k = 1, 3, 5)
// and the alternating series above it until two partial sums differ by at most 1.0E-6.
//
// two_sample_ks_tail counts the monotone lattice paths from (0, 0) to (m, m) (a step right takes
// a value of the first sample, a step up one of the second, in pooled order) that keep
// |i - j| < k wherever the pooled value changes; P(D < k / m) is that count over C(2m, m).
#include "math/ks_distribution.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace korvel {
namespace {

// Up to this many observations the one-sample distribution is exact.
constexpr std::int64_t kExactUpTo = 25;
// Tolerance of the alternating limiting series (lambda >= 1).
constexpr double kLimitTolerance = 1.0E-6;
// The odd k of the theta-function form summed below lambda = 1: k = 1, 3 and 5 leave an error
// below 1.0E-13 there.
constexpr double kThetaTermsBelow = 6.0;

double clamp_probability(double p) {
  return std::clamp(p, 0.0, 1.0);
}

// x^p / q! for a real x and whole p, q >= 0 (0^0 = 1).
double power_over_factorial(double x, int p, int q) {
  return std::pow(x, p) / std::tgamma(q + 1.0);
}

// The exact recursion for n <= 25 observations; nd = n d with INT(2 nd) >= 1.
double exact_one_sample(double nd, int n) {
  const auto t = static_cast<int>(nd);
  const auto two_nd = static_cast<int>(2.0 * nd);
  const int s = std::min(2 * t, n);
  std::vector<double> q(static_cast<std::size_t>(n) + 2, 0.0);
  const auto Q = [&q](int k) -> double& { return q[static_cast<std::size_t>(k)]; };
  Q(1) = 1.0;
  for (int k = 1; k <= s; ++k) Q(k + 1) = power_over_factorial(k, k, k);
  if (n >= t + 1) {
    for (int k = t + 1; k <= s; ++k) {
      double sum = 0.0;
      for (int j = 1; j <= k - t; ++j) {
        sum += power_over_factorial(nd + j - 1.0, j - 2, j - 1) *
               power_over_factorial(k - nd - j + 1.0, k - j + 1, k - j + 1);
      }
      Q(k + 1) -= 2.0 * nd * sum;
    }
  }
  for (int k = s + 1; k <= n; ++k) {
    double sum = 0.0;
    for (int j = 1; j <= two_nd; ++j) {
      const double sign = j % 2 == 1 ? 1.0 : -1.0;
      sum += sign * power_over_factorial(2.0 * nd - j, j, j) * Q(k - j + 1);
    }
    Q(k + 1) = sum;
  }
  return std::tgamma(n + 1.0) * Q(n + 1) / std::pow(static_cast<double>(n), n);
}

// The limiting distribution in the three terms of the one-sample test.
double asymptotic_one_sample(double lambda) {
  if (lambda <= 0.22) return 0.0;
  if (lambda > 3.15) return 1.0;
  const double pi = std::numbers::pi;
  if (lambda <= 0.8) {
    return std::sqrt(2.0 * pi) / lambda * std::exp(-pi * pi / (8.0 * lambda * lambda));
  }
  const double l2 = lambda * lambda;
  double sum = std::exp(-2.0 * l2) - std::exp(-8.0 * l2);
  if (l2 <= 4.0) sum += std::exp(-18.0 * l2);
  return 1.0 - 2.0 * sum;
}

// P(max |i - j| < k at the checked points) for two samples of m, by one row of path counts
// per value of the first sample taken.
double exact_two_sample(std::int64_t k, std::int64_t m, std::span<const std::uint8_t> block_end) {
  const auto size = static_cast<std::size_t>(m) + 1;
  // paths[j]: paths to (i, j) for the current i, i values of the first sample taken.
  std::vector<double> paths(size, 0.0);
  const auto allowed = [&](std::int64_t i, std::int64_t j) {
    const std::int64_t taken = i + j;
    if (taken == 0 || !block_end[static_cast<std::size_t>(taken - 1)]) return true;
    return std::abs(i - j) < k;
  };
  for (std::int64_t i = 0; i <= m; ++i) {
    for (std::int64_t j = 0; j <= m; ++j) {
      double& here = paths[static_cast<std::size_t>(j)];
      if (i == 0 && j == 0) {
        here = 1.0;
      } else {
        // here still holds the count at (i - 1, j); add the count at (i, j - 1).
        if (i == 0) here = 0.0;
        if (j > 0) here += paths[static_cast<std::size_t>(j - 1)];
      }
      if (!allowed(i, j)) here = 0.0;
    }
  }
  // C(2m, m) formed as a product, exact enough for m below 100.
  double total = 1.0;
  for (std::int64_t r = 1; r <= m; ++r) {
    total = total * static_cast<double>(m + r) / static_cast<double>(r);
  }
  return paths[static_cast<std::size_t>(m)] / total;
}

}  // namespace

float ks_distribution(float d, std::int64_t n) {
  // The negated test also takes a statistic that is not a number.
  if (!(d > 0.0F) || n < 1) return 0.0F;
  if (d >= 1.0F) return 1.0F;
  const auto dd = static_cast<double>(d);
  if (n > kExactUpTo) {
    return static_cast<float>(
        clamp_probability(asymptotic_one_sample(std::sqrt(static_cast<double>(n)) * dd)));
  }
  const double nd = static_cast<double>(n) * dd;
  if (static_cast<int>(2.0 * nd) < 1) return 0.0F;
  return static_cast<float>(clamp_probability(exact_one_sample(nd, static_cast<int>(n))));
}

double limiting_ks_distribution(double lambda) {
  if (!(lambda > 0.0)) return 0.0;
  const double pi = std::numbers::pi;
  if (lambda < 1.0) {
    const double z = -(pi * pi / 8.0) / (lambda * lambda);
    double sum = 0.0;
    for (double k = 1.0; k < kThetaTermsBelow; k += 2.0) sum += std::exp(k * k * z);
    return sum * std::sqrt(2.0 * pi) / lambda;
  }
  const double z = -2.0 * lambda * lambda;
  double sign = -1.0;
  double previous = 0.0;
  double sum = 1.0;
  for (double k = 1.0; std::abs(previous - sum) > kLimitTolerance; k += 1.0) {
    previous = sum;
    sum += 2.0 * sign * std::exp(z * k * k);
    sign = -sign;
  }
  return sum;
}

float two_sample_ks_tail(std::int64_t k, std::int64_t m, std::span<const std::uint8_t> block_end) {
  if (k <= 0 || m < 1) return 1.0F;
  double below = 0.0;
  // Compared in reals: the square of a large weighted count would not fit an integer.
  if (static_cast<double>(m) * static_cast<double>(m) < EXACT_TWO_SAMPLE_LIMIT) {
    below = exact_two_sample(k, m, block_end);
  } else {
    const auto mm = static_cast<double>(m);
    below = limiting_ks_distribution(std::sqrt(mm / 2.0) * static_cast<double>(k) / mm);
  }
  return static_cast<float>(clamp_probability(1.0 - below));
}

}  // namespace korvel
