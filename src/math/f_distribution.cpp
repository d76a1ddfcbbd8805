// The upper tail of the F distribution, which also gives every two-tailed t probability:
// P(|T| >= |t|) on df degrees of freedom is f_upper_tail(t^2, 1, df).
//
// Guards, in order: m < 1 or n < 1 gives 1; f <= 0 gives 1; f > 650000 gives 1.0E-15.
// Otherwise, with FA = f m rounded to a 32-bit real, X = n / (n + FA) and Y = 1 - X, the exact
// finite sums of the incomplete beta function where one applies (Y = 0 gives 1 there):
//   (a) m even, m <= 9999     X^(n/2) (1 + S), S a sum of m/2 - 1 terms in Y
//   (b) n even, n <= 9999     1 - Y^(m/2) (1 + S), S a sum of n/2 - 1 terms in X
//   (c) m + n <= 9999         both odd: 1 + 2 (SB - SA) / pi, SA and SB the trigonometric
//                             series in theta = atan(sqrt(FA / n))
//   (d) otherwise             the regularized incomplete beta function I_x(n/2, m/2),
//                             x = n / (n + f m), by its continued fraction (modified Lentz)
//                             on the side where it converges quickly, to double precision
// With many degrees of freedom the sums grow past any 64-bit real while the powers beside them
// shrink below one. A sum of (a), (b) or (c) that reaches 1.0E35 is therefore carried on as
// sum * 2^scale. In (a) and (b), a rescaled sum, or a power below e^-H (H = ln 1.0E35), is
// joined with the power in logarithms; of such results only a tail below 1.0E-15 gives a guard
// result (1.0E-15 after a rescaling, 0 otherwise) and one above 1 - 1.0E-15 gives 1. In (c) the
// scale is folded back into SB after its final factor. Where no sum reaches 1.0E35 and no power
// falls below e^-H the steps and their results are those of the plain sums. Results of (a) to
// (d) are clamped into [0, 1]; 1.0E-15 stands for a probability beyond any printed precision.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "math/probability.h"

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
  std::int32_t m;
  std::int32_t n;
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

// The Stirling remainder ln Gamma(x) - ((x - 1/2) ln x - x + ln sqrt(2 pi)) for x >= 10, by
// its asymptotic series; the first term left out is below 1.0E-17 of the sum at x = 10.
double stirling_remainder(double x) {
  constexpr std::array<double, 7> kTerms = {1.0 / 12.0,    -1.0 / 360.0, 1.0 / 1260.0,
                                            -1.0 / 1680.0, 1.0 / 1188.0, -691.0 / 360360.0,
                                            1.0 / 156.0};
  const double w = 1.0 / (x * x);
  double s = 0.0;
  for (auto k = kTerms.size(); k-- > 0;) s = s * w + kTerms[k];
  return s / x;
}

// ln B(a, b) for a, b > 0 with at most one of them 10 or more: with a large argument q beside
// a small p, the large gamma functions are written out by Stirling so that their near-equal
// logarithms never meet.
double log_beta(double a, double b) {
  const double p = std::min(a, b);
  const double q = std::max(a, b);
  if (q < 10.0) return std::lgamma(p) + std::lgamma(q) - std::lgamma(p + q);
  return std::lgamma(p) + stirling_remainder(q) - stirling_remainder(p + q) + p -
         p * std::log(p + q) + (q - 0.5) * std::log1p(-p / (p + q));
}

// e - ln(1 + e), or e - ln(ratio) with ratio = 1 + e computed apart where e is far from 0 (near
// e = -1 the sum 1 + e has lost its digits).
double log_excess(double e, double log_ratio) {
  return std::fabs(e) <= 0.6 ? e - std::log1p(e) : e - log_ratio;
}

// x^a y^b / B(a, b), y = 1 - x, from ln x and ln y. With a and b both 10 or more the powers
// are taken about their peak x0 = a / (a + b) (lambda = a - (a + b) x, given by the caller
// from f so that it keeps its digits), whose large logarithms would otherwise cancel.
double beta_front(double a, double b, double log_x, double log_y, double lambda) {
  if (std::min(a, b) < 10.0) return std::exp(a * log_x + b * log_y - log_beta(a, b));
  const double u = log_excess(-lambda / a, log_x - std::log(a / (a + b)));
  const double v = log_excess(lambda / b, log_y - std::log(b / (a + b)));
  const double remainders =
      stirling_remainder(a) + stirling_remainder(b) - stirling_remainder(a + b);
  return std::sqrt(a * b / (a + b) / (2.0 * std::numbers::pi)) *
         std::exp(-(a * u + b * v) - remainders);
}

// The continued fraction of I_x(a, b) = x^a y^b / (a B(a, b)) * fraction, y = 1 - x,
// evaluated by the modified Lentz method. It converges quickly for x < (a + 1) / (a + b + 2),
// in about sqrt(max(a, b)) steps at the worst. With a large and x near 1 the fraction is
// ill-conditioned in x: a relative change of x by one rounding moves the fraction by about a
// roundings. It is therefore evaluated in the wider real of the machine (64-bit mantissa on
// x86-64: 3E-14 relative at a = 500000 against 6E-11 in 64-bit reals), its first denominator
// 1 - (a + b) x / (a + 1) formed from y so that it keeps its digits near the bound.
using Wide = long double;

double beta_fraction(Wide a, Wide b, Wide x, Wide y) {
  constexpr Wide kTiny = 1.0E-300L;
  constexpr auto kEpsilon = static_cast<Wide>(std::numeric_limits<double>::epsilon());
  constexpr int kMaxSteps = 100000;
  const auto nonzero = [](Wide v) { return std::fabs(v) < kTiny ? kTiny : v; };
  Wide c = 1.0L;
  Wide d = 1.0L / nonzero((1.0L - b + (a + b) * y) / (a + 1.0L));
  Wide fraction = d;
  for (int k = 1; k <= kMaxSteps; ++k) {
    const Wide dk = k;
    // The even step, then the odd step, of the fraction.
    Wide term = dk * (b - dk) * x / ((a + 2.0L * dk - 1.0L) * (a + 2.0L * dk));
    d = 1.0L / nonzero(1.0L + term * d);
    c = nonzero(1.0L + term / c);
    fraction *= d * c;
    term = -(a + dk) * (a + b + dk) * x / ((a + 2.0L * dk) * (a + 2.0L * dk + 1.0L));
    d = 1.0L / nonzero(1.0L + term * d);
    c = nonzero(1.0L + term / c);
    const Wide step = d * c;
    fraction *= step;
    if (std::fabs(step - 1.0L) <= kEpsilon / 4.0L) break;
  }
  return static_cast<double>(fraction);
}

// (d) P(F(m, n) >= f) = I_x(n/2, m/2), x = n / (n + f m), y = f m / (n + f m), on the full f:
// the fraction of I_x(a, b) where x lies below its bound, else 1 less that of I_y(b, a).
double incomplete_beta_tail(double f, double m, double n) {
  const double a = n / 2.0;
  const double b = m / 2.0;
  const double fm = f * m;
  const auto wide_n = static_cast<Wide>(n);
  const Wide wide_fm = static_cast<Wide>(f) * static_cast<Wide>(m);
  const Wide x = wide_n / (wide_n + wide_fm);
  const Wide y = wide_fm / (wide_n + wide_fm);
  const double log_x = -std::log1p(fm / n);
  const double log_y = -std::log1p(n / fm);
  const double lambda = n * m * (f - 1.0) / (2.0 * (n + fm));  // a - (a + b) x
  const double front = beta_front(a, b, log_x, log_y, lambda);
  const auto wide_a = static_cast<Wide>(a);
  const auto wide_b = static_cast<Wide>(b);
  if (x < static_cast<Wide>((a + 1.0) / (a + b + 2.0))) {
    return front * beta_fraction(wide_a, wide_b, x, y) / a;
  }
  return 1.0 - front * beta_fraction(wide_b, wide_a, y, x) / b;
}

}  // namespace

// P(F(m, n) >= f).
double f_upper_tail(double f, int m, int n) {
  if (m < 1 || n < 1) return 1.0;
  if (f <= 0.0) return 1.0;
  if (f > kMaxF) return kNegligible;

  const bool m_even = m % 2 == 0 && m <= kMaxExactDf;
  const bool n_even = n % 2 == 0 && n <= kMaxExactDf;
  if (!m_even && !n_even && std::int64_t{m} + n > kMaxExactDf) {
    return std::clamp(incomplete_beta_tail(f, m, n), 0.0, 1.0);
  }

  // f * m is rounded to a 32-bit real; X, Y and the series of the sums are formed from that
  // value.
  const float fa = static_cast<float>(f * m);
  Beta b{f, m, n, static_cast<double>(fa), 0.0, 0.0, static_cast<double>(m) + n - 2.0};
  b.x = n / (n + b.fa);
  b.y = 1.0 - b.x;
  if (b.y == 0.0) return 1.0;

  double result;
  if (m_even) {
    result = even_numerator(b);
  } else if (n_even) {
    result = even_denominator(b);
  } else {
    result = both_odd(b);
  }
  return std::clamp(result, 0.0, 1.0);
}

}  // namespace korvel
