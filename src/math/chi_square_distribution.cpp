// The upper tail of the chi-square distribution.
//
// Guards first: df > 100000 gives 0, df < 1 gives 1, x < 1.0E-15 gives 1. Then, with
// a = df / 2 and y = x / 2:
//   df > 100            Wilson-Hilferty cube-root transformation to a normal deviate z;
//                       x < 2 or z < -4 gives 1, z > 4 gives 0
//   y < max(a / 2, 13)  the series of the lower tail,
//                       1 - y^a e^-y sum_k y^k / Gamma(a + k + 1); df > 30 with x < 2 gives 1
//   otherwise           the asymptotic series of the upper tail,
//                       y^(a-1) e^-y (1 + (a-1)/y + (a-1)(a-2)/y^2 + ...) / Gamma(a),
//                       cut at the first term that is not positive; 0 when y^a e^-y is below
//                       e^-H (H = ln 1.0E35), as for every large or infinite x
// Both series stop at the first term below 1.0E-15 of the running sum.
#include <algorithm>
#include <cmath>

#include "math/probability.h"

namespace korvel {
namespace {

constexpr double kMaxDf = 100000.0;
// Above this many degrees of freedom the Wilson-Hilferty approximation is used.
constexpr double kWilsonHilfertyFrom = 100.0;
// Below this x the tail is 1 in every regime.
constexpr double kSmallestX = 1.0E-15;
// ln(1.0E35): the largest exponent allowed into an exponential.
constexpr double kH = 80.5904782547916;
// Relative size of the last term added to either series.
constexpr double kTolerance = 1.0E-15;
// Normal deviates beyond +-4 give 0 and 1.
constexpr double kLargestDeviate = 4.0;
// The lower-tail series is used while y < max(a / 2, kSeriesFloor).
constexpr double kSeriesFloor = 13.0;

double wilson_hilferty(double x, double df) {
  if (x < 2.0) return 1.0;
  const double variance = 2.0 / (9.0 * df);
  const double z = (std::pow(x / df, 1.0 / 3.0) - 1.0 + variance) / std::sqrt(variance);
  if (z > kLargestDeviate) return 0.0;
  if (z < -kLargestDeviate) return 1.0;
  return normal_upper_tail(z);
}

// 1 - P(a, y) from the power series of the lower incomplete gamma function; g = Gamma(a).
double lower_tail_series(double a, double y, double g) {
  double term = 1.0 / (g * a);
  double sum = term;
  for (double k = 1.0;; k += 1.0) {
    term = term * y / (a + k);
    if (term <= kTolerance * sum) break;
    sum += term;
  }
  return 1.0 - sum * std::exp(a * std::log(y) - y);
}

// Q(a, y) from the asymptotic series of the upper incomplete gamma function; g = Gamma(a).
double upper_tail_series(double a, double y, double g) {
  const double power = a * std::log(y) - y;
  // Below e^-H the tail is far beyond any printed precision; the negated test also takes the
  // undefined power of an infinite y.
  if (!(power >= -kH)) return 0.0;
  const double r = 1.0 / y;
  double b = a - 1.0;
  double term = b * r;
  double sum = 1.0 + term;
  for (;;) {
    b -= 1.0;
    term = term * b * r;
    // Also ends the series at its first term that is zero or negative.
    if (term <= kTolerance * sum) break;
    sum += term;
  }
  return std::exp(power) * r * sum / g;
}

}  // namespace

// P(chi-square with df degrees of freedom >= x).
double chi_square_upper_tail(double x, double df) {
  if (df > kMaxDf) return 0.0;
  if (df < 1.0) return 1.0;
  if (x < kSmallestX) return 1.0;
  if (df > kWilsonHilfertyFrom) return wilson_hilferty(x, df);
  const double a = df / 2.0;
  const double y = x / 2.0;
  const double g = gamma_function(a);
  if (y < std::max(a / 2.0, kSeriesFloor)) {
    // A small statistic on many degrees of freedom lies far in the lower tail.
    if (df > 30.0 && x < 2.0) return 1.0;
    return lower_tail_series(a, y, g);
  }
  return upper_tail_series(a, y, g);
}

}  // namespace korvel
