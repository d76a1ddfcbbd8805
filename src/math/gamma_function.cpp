// The gamma function of a positive real.
//
// Regimes in z = x:
//   z < 2         shift up by Gamma(z) = Gamma(z + k) / (z (z + 1) ... (z + k - 1)) into [2, 3)
//   2 <= z <= 3   a polynomial of degree 15 in t = z - 2
//   3 < z <= 10   shift down by Gamma(z) = (z - 1) (z - 2) ... Gamma(z - k) into (2, 3]
//   z > 10        the Stirling series: ln Gamma(z) = (z - 0.5) ln z - z + ln sqrt(2 pi)
//                 + s(1 / z^2) / z, s a polynomial of degree 9 in 1 / z^2
// Gamma(2) and Gamma(3) are 1 and 2 to within a unit in the last place. Zero and the negative
// integers divide by zero; other negative arguments come out right through the upward shift.
#include <array>
#include <cmath>
#include <cstddef>

#include "math/probability.h"

namespace korvel {
namespace {

// Coefficients of G(t), Gamma(2 + t) for 0 <= t <= 1, highest power first.
constexpr std::array<double, 16> kUnitInterval = {
    -5.113262726698e-7,     5.1063592072582e-6,    -2.48410053848712e-5,   8.15530498066373e-5,
    -0.0002064476319159326, 0.0004677678114964956, -0.0009083465574200522, 0.002099759035077063,
    -0.002851501243034649,  0.0111538196719067,    -0.0002669510287555266, 0.07424900794340127,
    0.08157691940138868,    0.4118403304219815,    0.4227843350985181,     0.9999999999999999,
};

// Coefficients of the Stirling series s(w), w = 1 / z^2, highest power first.
constexpr std::array<double, 10> kStirling = {
    -1.392432216905901,     0.1796443723688306,    -0.02955065359477124,   0.00641025641025641,
    -0.0019175269175269174, 0.0008417508417508418, -0.0005952380952380952, 0.0007936507936507937,
    -0.002777777777777778,  0.08333333333333333,
};

// ln sqrt(2 pi).
constexpr double kLogSqrtTwoPi = 0.9189385332046727;

// Above this argument the Stirling series is used; below, the shift into [2, 3].
constexpr double kStirlingFrom = 10.0;

template <std::size_t N>
double horner(const std::array<double, N>& coefficients, double x) {
  double sum = coefficients[0];
  for (std::size_t i = 1; i < N; ++i) sum = sum * x + coefficients[i];
  return sum;
}

double stirling(double z) {
  const double s = horner(kStirling, 1.0 / (z * z));
  return std::exp(s / z + (z - 0.5) * std::log(z) + kLogSqrtTwoPi - z);
}

}  // namespace

// Gamma(x) for x > 0.
double gamma_function(double x) {
  double factor = 1.0;
  double z = x;
  if (z < 2.0) {
    do {
      factor *= z;
      z += 1.0;
    } while (z < 2.0);
    factor = 1.0 / factor;
  } else if (z > kStirlingFrom) {
    return stirling(z);
  } else if (z > 3.0) {
    do {
      z -= 1.0;
      factor *= z;
    } while (z > 3.0);
  }
  return horner(kUnitInterval, z - 2.0) * factor;
}

}  // namespace korvel
