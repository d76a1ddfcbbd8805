// The power of two by which a series of values is held while its running moments are updated.
//
// The updating formulas square a deviation (and, for the kurtosis, raise it to the 4th power),
// so values near 1.0E155 overflow and values near 1.0E-300 vanish although their mean and
// standard deviation are ordinary 64-bit reals. A series is therefore held as x * 2^-e: e is the
// binary exponent of its first nonzero value, raised to that of any later value that would be
// held beyond 2^64. Multiplying by a power of two is exact, so for values within the ordinary
// range every update, and every statistic scaled back at the end, is the same bit for bit as
// without the scale; a raise moves the sums by exact powers of two and only drops what lies
// below 2^-1022 of the new scale, which no printed digit can show.
//
// Exports: MomentScale.
#pragma once

#include <cmath>

namespace korvel {

class MomentScale {
 public:
  // Held values stay within this magnitude: a 4th power of a deviation times any count of
  // observations is still far inside the range of a 64-bit real.
  static constexpr double kReach = 0x1p64;
  static constexpr int kLowestExponent = -1000;

  // x as held, for a value x that is not missing. shift is set to the binary places by which
  // the sums held so far must move down (sum of k-th powers times 2^(-k shift)); 0 but for the
  // first nonzero value of the series and for a raise. A value that is not finite never moves
  // the scale: it carries its infinity into the sums.
  double hold(double x, int& shift) {
    const double held = x * down_;
    shift = 0;
    if (std::fabs(held) <= kReach && (set_ || x == 0.0)) return held;
    if (!std::isfinite(x)) return held;
    int exponent = 0;
    std::frexp(x, &exponent);
    // A subnormal first value keeps 2^-exponent within range.
    exponent = exponent < kLowestExponent ? kLowestExponent : exponent;
    shift = set_ ? exponent - exponent_ : 0;
    exponent_ = exponent;
    down_ = std::ldexp(1.0, -exponent);
    set_ = true;
    return x * down_;
  }

  // A statistic of the k-th power of the values (k = 1 for the mean and the standard
  // deviation, 2 for the variance) brought back from the held scale.
  double scaled_back(double held, int power) const {
    return set_ ? std::ldexp(held, power * exponent_) : held;
  }

 private:
  double down_ = 1.0;  // 2^-exponent_
  int exponent_ = 0;
  bool set_ = false;  // a nonzero finite value has fixed the exponent
};

// Moves a held sum of k-th powers down by shift binary places (see MomentScale::hold).
inline void shift_sum(double& sum, int power, int shift) {
  sum = std::ldexp(sum, -power * shift);
}

}  // namespace korvel
