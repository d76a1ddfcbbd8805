// The standard normal distribution: its upper tail and its inverse.
//
// normal_upper_tail(z) = P(Z >= z) evaluates the normal integral with the two polynomials of
// ACM Algorithm 209 in y = |z| / 2:
//   y = 0        x = 0                          (result exactly 0.5)
//   0 < y < 1    x = 2y * P(y^2), degree 8 in y^2
//   1 <= y < 3   x = Q(y - 2), degree 14
//   y >= 3       x = 1                          (|z| >= 6: result exactly 0 or 1)
// where x = P(|Z| <= |z|); the tail is (1 - x) / 2 for z >= 0 and (1 + x) / 2 for z < 0.
// Accuracy is about 1e-9 absolute.
//
// normal_quantile(p) is the rational approximation AS 70 of Odeh and Evans, evaluated entirely
// in 32-bit reals: with q = min(p, 1 - p) and t = sqrt(ln(1 / q^2)),
//   x = t + A(t) / B(t), negated for p < 0.5;
// p = 0.5 gives 0 and p outside (0, 1) gives -1.0E35 (p <= 0) or +1.0E35 (p >= 1), the value
// that stands for an infinite quantile.
#include <array>
#include <cmath>
#include <cstddef>

#include "math/probability.h"

namespace korvel {
namespace {

// Coefficients of P(w), w = y^2, highest power first (0 < y < 1).
constexpr std::array<double, 9> kSmallArgument = {
    0.000124818987,  -0.001075204047, 0.005198775019, -0.019198292004, 0.059054035642,
    -0.151968751364, 0.319152932694,  -0.5319230073,  0.797884560593,
};

// Coefficients of Q(v), v = y - 2, highest power first (1 <= y < 3).
constexpr std::array<double, 15> kLargeArgument = {
    -0.000045255659, 0.00015252929,   -0.000019538132, -0.000676904986, 0.001390604284,
    -0.00079462082,  -0.002034254874, 0.006549791214,  -0.010557625006, 0.011630447319,
    -0.009279453341, 0.005353579108,  -0.002141268741, 0.000535310849,  0.999936657524,
};

// Beyond y = 3 (|z| = 6) the central probability is taken as 1.
constexpr double kLastY = 3.0;

// AS 70 numerator constants a0..a4 and denominator constants b0..b4, as 32-bit reals.
constexpr std::array<float, 5> kA = {0.322232425f, 1.0f, 0.342242092f, 0.0204231199f,
                                     0.0000453642206f};
constexpr std::array<float, 5> kB = {0.0993484631f, 0.588581562f, 0.531103432f, 0.103537753f,
                                     0.00385607011f};

// The 32-bit value that stands for an infinite quantile.
constexpr float kInfiniteQuantile = 1.0E35f;

template <std::size_t N>
double horner(const std::array<double, N>& coefficients, double x) {
  double sum = coefficients[0];
  for (std::size_t i = 1; i < N; ++i) sum = sum * x + coefficients[i];
  return sum;
}

// P(|Z| <= 2y) for y >= 0.
double central_probability(double y) {
  if (y == 0.0) return 0.0;
  if (y >= kLastY) return 1.0;
  if (y < 1.0) return 2.0 * y * horner(kSmallArgument, y * y);
  return horner(kLargeArgument, y - 2.0);
}

// sqrt(ln(1 / q^2)) in 32-bit reals, for 0 < q <= 0.5. Where 1 / q^2 leaves the 32-bit range
// (q below about 5e-20) the equal form sqrt(-2 ln q) keeps the result finite.
float as70_t(float q) {
  const float inverse_square = 1.0f / (q * q);
  if (std::isfinite(inverse_square)) return std::sqrt(std::log(inverse_square));
  return std::sqrt(-2.0f * std::log(q));
}

}  // namespace

// P(Z >= z); exactly 0.5 at z = 0, 0 for z >= 6 and 1 for z <= -6.
double normal_upper_tail(double z) {
  const double x = central_probability(std::fabs(z) / 2.0);
  return z >= 0.0 ? (1.0 - x) / 2.0 : (1.0 + x) / 2.0;
}

// The x with P(Z <= x) = p, all in 32-bit reals; +-1.0E35 for p outside (0, 1).
float normal_quantile(float p) {
  if (p <= 0.0f) return -kInfiniteQuantile;
  if (p >= 1.0f) return kInfiniteQuantile;
  if (p == 0.5f) return 0.0f;
  const float q = p <= 0.5f ? p : 1.0f - p;
  const float t = as70_t(q);
  const float numerator = (((-kA[4] * t - kA[3]) * t - kA[2]) * t - kA[1]) * t - kA[0];
  const float denominator = (((kB[4] * t + kB[3]) * t + kB[2]) * t + kB[1]) * t + kB[0];
  const float x = t + numerator / denominator;
  return p < 0.5f ? -x : x;
}

}  // namespace korvel
