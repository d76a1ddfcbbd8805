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
// Exports: MomentScale, shift_sum.
#pragma once

#include <cmath>

namespace korvel {

class MomentScale {
 public:
  // Held values stay within this magnitude: a 4th power of a deviation times any count of
  // observations is still far inside the range of a 64-bit real.
  static constexpr double kReach = 0x1p64;
  static constexpr int kLowestExponent = -1000;

  // True, with held = x as held, when the scale holds x as it stands: the path of nearly every
  // value. Until the first nonzero value the factor is infinite, so that value (and a zero,
  // which gives no number) comes out false and goes to rescale.
  bool holds(double x, double& held) const {
    held = x * down_;
    return std::fabs(held) <= kReach;
  }

  // For a value x that holds() refused: fixes the scale at the first nonzero finite value, or
  // raises it for a finite value beyond kReach, and sets held. Returns the binary places by
  // which the sums held so far must move down (sum of k-th powers times 2^(-k shift)): 0 but
  // for a raise. A zero before the scale is fixed is held as 0; a value that is not finite
  // never moves the scale and carries its infinity into the sums.
  int rescale(double x, double& held) {
    if (x == 0.0 || !std::isfinite(x)) {
      held = x == 0.0 ? 0.0 : x * down_;
      return 0;
    }
    int exponent = 0;
    std::frexp(x, &exponent);
    // A subnormal first value keeps 2^-exponent within range.
    exponent = exponent < kLowestExponent ? kLowestExponent : exponent;
    const int shift = fixed() ? exponent - exponent_ : 0;
    exponent_ = exponent;
    down_ = std::ldexp(1.0, -exponent);
    held = x * down_;
    return shift;
  }

  // A statistic of the k-th power of the values (k = 1 for the mean and the standard
  // deviation, 2 for the variance) brought back from the held scale.
  double scaled_back(double held, int power) const {
    return fixed() ? std::ldexp(held, power * exponent_) : held;
  }

 private:
  bool fixed() const { return !std::isinf(down_); }

  double down_ = HUGE_VAL;  // 2^-exponent_; infinite until a nonzero value fixes the scale
  int exponent_ = 0;
};

// Moves a held sum of k-th powers down by shift binary places (see MomentScale::hold).
inline void shift_sum(double& sum, int power, int shift) {
  sum = std::ldexp(sum, -power * shift);
}

}  // namespace korvel
