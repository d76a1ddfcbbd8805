// The upper tail of the F distribution, which also gives every two-tailed t probability:
// P(|T| >= |t|) on df degrees of freedom is f_upper_tail(t^2, 1, df).
//
// Exports f_upper_tail (declared in data3x/probability.h).
//
// Guards, in order: m < 1 or n < 1 gives 1; f <= 0 gives 1; f > 650000 gives 1.0E-15 (many
// degrees of freedom need no guard of their own: they go on to the regimes below, where either
// the sum runs over the smaller even degrees or the normal approximation (d) holds). Otherwise,
// with FA = f m rounded to a 32-bit real, X = n / (n + FA) and Y = 1 - X (Y = 0 gives 1), the exact
// finite sums of the incomplete beta function:
//   (a) m even, m <= 9999     X^(n/2) (1 + S), S a sum of m/2 - 1 terms in Y
//   (b) n even, n <= 9999     1 - Y^(m/2) (1 + S), S a sum of n/2 - 1 terms in X
//   (c) m + n <= 9999         both odd: 1 + 2 (SB - SA) / pi, SA and SB the trigonometric
//                             series in theta = atan(sqrt(FA / n))
//   (d) otherwise             the cube-root normal approximation on the large degrees of freedom
// With many degrees of freedom the sums grow past any 64-bit real while the powers beside them
// shrink below one. A sum of (a), (b) or (c) that reaches 1.0E35 is therefore carried on as
// sum * 2^scale. In (a) and (b), a rescaled sum, or a power below e^-H (H = ln 1.0E35), is
// joined with the power in logarithms; of such results only a tail below 1.0E-15 gives a guard
// result (1.0E-15 after a rescaling, 0 otherwise) and one above 1 - 1.0E-15 gives 1. In (c) the
// scale is folded back into SB after its final factor. Where no sum reaches 1.0E35 and no power
// falls below e^-H the steps and their results are those of the plain sums. Results of (a) to
// (d) are clamped into [0, 1]; 1.0E-15 stands for a probability beyond any printed precision.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "data3x/probability.h"

namespace korvel {
namespace {

// ln(1.0E35): the largest exponent allowed into an exponential.
constexpr double kH = 80.5904782547916;
// The result that stands for a probability beyond any printed precision.
constexpr double kNegligible = 1.0E-15;
// A sum this large has overflowed for practical purposes.
constexpr double kOverflow = 1.0E35;
constexpr double kMaxF = 650000.0;
// Largest degrees of freedom handled by the exact sums.
constexpr int kMaxExactDf = 9999;

// The quantities shared by the regimes.
struct Beta {
  double f;
  int m;
  int n;
  double fa;  // f * m, holding only the precision of a 32-bit real
  double x;   // n / (n + fa)
  double y;   // 1 - x
  double nn;  // m + n - 2, stepped down by the sums
};

// A sum that reached 1.0E35 goes on as sum * 2^scale: its binary exponent moves into scale and
// unit, the sum's 1, is scaled with it. Powers of two keep the rescaling exact.
void rescale(double& sum, double& unit, int& scale) {
  int exponent;
  sum = std::frexp(sum, &exponent);
  unit = std::ldexp(unit, -exponent);
  scale += exponent;
}

// The tail q = P or 1 - P, P = e^log_p, of a sum of (a) or (b) that was rescaled past 1.0E35 or
// whose power fell below e^-H. Only a tail beyond any printed precision takes a guard result:
// `negligible` below 1.0E-15, 1 above 1 - 1.0E-15.
double joined_tail(double log_p, bool complement, double negligible) {
  const double p = std::exp(log_p);
  const double q = complement ? 1.0 - p : p;
  if (q < kNegligible) return negligible;
  if (q > 1.0 - kNegligible) return 1.0;
  return q;
}

// (a) m even: X^(n/2) (1 + S).
double even_numerator(Beta& b) {
  double s = 0.0;
  double unit = 1.0;
  int scale = 0;
  double aa = b.m;
  for (int k = 2; k <= b.m - 2; k += 2) {
    aa -= 2.0;
    b.nn -= 2.0;
    s = (b.y * b.nn / aa) * (unit + s);
    // The running sum is rescaled rather than allowed to overflow: with many degrees of freedom
    // its terms are large while X^(n/2) is tiny.
    if (s >= kOverflow) rescale(s, unit, scale);
  }
  const double t = b.n / 2.0 * std::log(b.x);
  if (scale == 0 && std::fabs(t) <= kH) return (1.0 + s) * std::exp(t);
  // Beyond e^-H the power is joined with the sum in logarithms: a sum near 1.0E35 can lift it
  // back to a printable probability.
  return joined_tail(t + std::log(unit + s) + scale * std::numbers::ln2, false,
                     scale != 0 ? kNegligible : 0.0);
}

// (b) n even: 1 - Y^(m/2) (1 + S).
double even_denominator(Beta& b) {
  double s = 0.0;
  double unit = 1.0;
  int scale = 0;
  double aa = b.n;
  for (int k = 2; k <= b.n - 2; k += 2) {
    aa -= 2.0;
    b.nn -= 2.0;
    s = (b.x * b.nn / aa) * (unit + s);
    // Rescaled as in (a): here the large sum meets a tiny Y^(m/2).
    if (s >= kOverflow) rescale(s, unit, scale);
  }
  const double t = b.m / 2.0 * std::log(b.y);
  if (scale == 0 && std::fabs(t) <= kH) return 1.0 - (1.0 + s) * std::exp(t);
  return joined_tail(t + std::log(unit + s) + scale * std::numbers::ln2, true,
                     scale != 0 ? kNegligible : 0.0);
}

// SA of (c): (2 / pi) SA is the t distribution's P(|T| <= sqrt(FA / n)) on n degrees of freedom.
double odd_sa(const Beta& b, double w, double theta) {
  if (b.n == 1) return theta;
  double sa = 0.0;
  double aa = b.n;
  for (int k = 2; k <= b.n - 3; k += 2) {
    aa -= 2.0;
    sa = ((aa - 1.0) * b.x / aa) * (1.0 + sa);
  }
  return (1.0 + sa) * b.x * w + theta;
}

// SB of (c): the correction for m > 1 numerator degrees of freedom.
double odd_sb(Beta& b, double w) {
  if (b.m == 1) return 0.0;
  const double y_prime = b.fa / (b.fa + b.n);
  double sb = 0.0;
  double unit = 1.0;
  int scale = 0;
  double aa = b.m;
  for (int k = 2; k <= b.m - 3; k += 2) {
    aa -= 2.0;
    b.nn -= 2.0;
    sb = (y_prime * b.nn / aa) * (unit + sb);
    // For large odd m and n the sum would pass the range of a 64-bit real before the factor
    // below brings it back; it is carried as sb * 2^scale instead.
    if (sb >= kOverflow) rescale(sb, unit, scale);
  }
  sb = (unit + sb) * w * b.x;
  if (b.n > 1) {
    // The factor X^((n-1)/2) Gamma((n+1)/2) Gamma(1/2) / Gamma(n/2), with a 32-bit counter h.
    float h = 1.0f;
    for (int l = 1; l <= b.n / 2; ++l) {
      sb = static_cast<double>(h) * sb * b.x / static_cast<double>(h - 0.5f);
      h += 1.0f;
      // A rescaled sum keeps its exponent in scale, so that it cannot underflow on the way down.
      if (scale != 0) {
        int exponent;
        sb = std::frexp(sb, &exponent);
        scale += exponent;
      }
    }
  }
  return std::ldexp(sb, scale);
}

// (c) m and n both odd: 1 + 2 (SB - SA) / pi.
double both_odd(Beta& b) {
  const double w = std::sqrt(b.fa / b.n);
  const double theta = std::atan(w);
  const double sa = odd_sa(b, w, theta);
  const double sb = odd_sb(b, w);
  return 1.0 + 2.0 * (sb - sa) / std::numbers::pi;
}

// (d) large degrees of freedom: the cube roots of the two chi-square variates are taken as
// normal.
double large_df(const Beta& b) {
  const double a_prime = 2.0 / (9.0 * b.m);
  const double b_prime = 2.0 / (9.0 * b.n);
  const double z = std::log(b.f) / 3.0;
  if (z > kH) return kNegligible;
  if (z < -kH) return 1.0;
  const double c = std::exp(z);
  const double u = ((1.0 - b_prime) * c - 1.0 + a_prime) / std::sqrt(b_prime * c * c + a_prime);
  return normal_upper_tail(u);
}

}  // namespace

// P(F(m, n) >= f).
double f_upper_tail(double f, std::int16_t m, std::int16_t n) {
  if (m < 1 || n < 1) return 1.0;
  if (f <= 0.0) return 1.0;
  if (f > kMaxF) return kNegligible;

  // f * m is rounded to a 32-bit real; X, Y and the series of (c) are formed from that value.
  const float fa = static_cast<float>(f * m);
  Beta b{f, m, n, static_cast<double>(fa), 0.0, 0.0, static_cast<double>(m + n - 2)};
  b.x = n / (n + b.fa);
  b.y = 1.0 - b.x;
  if (b.y == 0.0) return 1.0;

  double result;
  if (m % 2 == 0 && m <= kMaxExactDf) {
    result = even_numerator(b);
  } else if (n % 2 == 0 && n <= kMaxExactDf) {
    result = even_denominator(b);
  } else if (m + n <= kMaxExactDf) {
    result = both_odd(b);
  } else {
    result = large_df(b);
  }
  return std::clamp(result, 0.0, 1.0);
}

}  // namespace korvel
