// The operators and functions of transformations (see transformation_arithmetic.h).
#include "transform/transformation_arithmetic.h"

#include <cmath>

#include "format/number_format.h"
#include "math/probability.h"

namespace korvel {
namespace {

constexpr double kHuge = 1.0e300;  // a partial power beyond this settles the outcome

std::optional<double> bounded(double value) {
  // The negated test also rejects NaN, which fails every comparison.
  if (!(std::fabs(value) <= OVERFLOW_BOUND)) return std::nullopt;
  return value;
}

std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double truth(bool condition) {
  return condition ? 1.0 : 0.0;
}

// |base|^n for an integral n >= 1, by squaring; huge is set (and the value meaningless) when
// the magnitude would pass 1.0E300.
double magnitude_power(double base, double n, bool& huge) {
  // Binary exponentiation: for n = 5 the odd step gives product |b|, then square becomes b^2 and
  // then b^4, and the next odd step gives product b^5.
  double product = 1.0;
  double square = std::fabs(base);
  huge = false;
  while (n > 0.0) {
    // n is kept integral by the floor below, so fmod(n, 2) == 1 tests its lowest bit.
    if (std::fmod(n, 2.0) == 1.0) {
      // Checked before multiplying, so the product never passes 1.0E300 and never overflows.
      if (square > 1.0 && product > kHuge / square) return huge = true, 0.0;
      product *= square;
      // A product that has underflowed to zero stays zero, so the loop stops early.
      if (product == 0.0) return 0.0;
    }
    n = std::floor(n / 2.0);
    if (n > 0.0) {
      // Squaring a value above 1.0E150 would pass 1.0E300, so the outcome is settled as huge.
      if (square > 1.0e150) return huge = true, 0.0;
      square *= square;
    }
  }
  return product;
}

std::optional<double> integral_power(double left, double right) {
  // 0^0 and 0 to any positive power give 0; 0 to a negative power is illegal.
  if (left == 0.0) return right >= 0.0 ? std::optional<double>(0.0) : std::nullopt;
  if (right == 0.0) return 1.0;
  // raise_power sends only integral exponents here, so n is |right|.
  const double n = std::trunc(std::fabs(right) + TOLERANCE);
  bool huge = false;
  double magnitude = magnitude_power(left, n, huge);
  if (right < 0.0) {
    // The reciprocal of a magnitude beyond 1.0E300 is taken as 0: 10^-400 gives 0.
    if (huge) return 0.0;
    // A magnitude that underflowed to zero has no finite reciprocal.
    if (magnitude == 0.0) return std::nullopt;
    magnitude = 1.0 / magnitude;
  } else if (huge) {
    return std::nullopt;
  }
  // The sign follows the parity of n: (-2)^3 gives -8 and (-2)^-3 gives -0.125.
  const bool negative = left < 0.0 && std::fmod(n, 2.0) == 1.0;
  return bounded(negative ? -magnitude : magnitude);
}

std::optional<double> arc_sine(double x) {
  if (std::fabs(x) > 1.0) return std::nullopt;
  // 2 * atan(1) is pi/2, taken here because 1 - x*x is zero at x = 1 and the quotient below would
  // divide by zero.
  if (x == 1.0) return 2.0 * std::atan(1.0);
  if (x == -1.0) return -2.0 * std::atan(1.0);
  return std::atan(x / std::sqrt(1.0 - x * x));
}

// atan(sqrt(1 - x^2) / x): the arc cosine for x > 0, the arc cosine less pi for x < 0.
std::optional<double> arc_cosine(double x) {
  if (std::fabs(x) > 1.0) return std::nullopt;
  // At x = 0 the quotient would divide by zero; the result is pi/2.
  if (x == 0.0) return 2.0 * std::atan(1.0);
  return std::atan(std::sqrt(1.0 - x * x) / x);
}

std::optional<double> exponential(double x) {
  // Above ln(1.0E35) the result passes OVERFLOW_BOUND; below ln(1.0E-15) it is flushed to 0.
  if (x > LOG_OVERFLOW) return std::nullopt;
  if (x < LOG_TOLERANCE) return 0.0;
  return std::exp(x);
}

std::optional<double> tangent(double x) {
  const double cosine = std::cos(x);
  // cos(x) is seldom exactly zero for a double, so results near pi/2 are caught by bounded
  // instead.
  if (cosine == 0.0) return std::nullopt;
  return bounded(std::sin(x) / cosine);
}

std::optional<double> inverse_hyperbolic_tangent(double x) {
  // The negated test rejects |x| >= 1 and NaN.
  if (!(std::fabs(x) < 1.0)) return std::nullopt;
  return bounded(0.5 * std::log((1.0 + x) / (1.0 - x)));
}

// The 32-bit quantile; a probability that rounds to 0 or 1 in 32 bits has no finite quantile.
std::optional<double> inverse_normal(double p) {
  if (!(p > 0.0 && p < 1.0)) return std::nullopt;
  // A p that rounds to 0 or 1 as a float is rejected: 1 - 1.0E-10 rounds to 1.0F.
  const float rounded = static_cast<float>(p);
  if (rounded <= 0.0F || rounded >= 1.0F) return std::nullopt;
  return static_cast<double>(normal_quantile(rounded));
}

}  // namespace

std::optional<double> raise_power(double left, double right) {
  if (!std::isfinite(left) || !std::isfinite(right)) return std::nullopt;
  // Only integral exponents accept a negative base: (-8)^3 is -512, while (-8)^0.5 is illegal
  // below.
  if (std::fmod(right, 1.0) == 0.0) return integral_power(left, right);
  if (left < 0.0) return std::nullopt;
  if (left == 0.0) return right > 0.0 ? std::optional<double>(0.0) : std::nullopt;
  // For 2^0.5, t = 0.5 * ln 2 = 0.3466 and exp(t) = 1.4142.
  const double t = std::log(left) * right;
  if (t < LOG_TOLERANCE) return 0.0;
  if (t > LOG_OVERFLOW) return std::nullopt;
  return std::exp(t);
}

std::optional<double> apply_operator(Operator op, double left, double right) {
  // Comparisons, AND and OR do not use this flag, so they compare MISSING by its stored value.
  const bool missing = is_missing(left) || is_missing(right);
  switch (op) {
    case Operator::Power:
      return missing ? MISSING : raise_power(left, right);
    case Operator::Times:
      return missing ? MISSING : bounded(left * right);
    case Operator::Divide:
      if (missing) return MISSING;
      // The missing test comes first, so MISSING / 0 gives MISSING rather than an illegal value.
      if (right == 0.0) return std::nullopt;
      return bounded(left / right);
    case Operator::Plus:
      return missing ? MISSING : bounded(left + right);
    case Operator::Minus:
      return missing ? MISSING : bounded(left - right);
    case Operator::Less:
      // Comparisons use an absolute tolerance: 1 < 1 + 1.0E-16 is false, because the difference
      // does not pass 1.0E-15.
      return truth(right - left > TOLERANCE);
    case Operator::Equal:
      return truth(std::fabs(left - right) <= TOLERANCE);
    case Operator::Greater:
      return truth(left - right > TOLERANCE);
    case Operator::LessEqual:
      return truth(left - right <= TOLERANCE);
    case Operator::NotEqual:
      return truth(std::fabs(left - right) > TOLERANCE);
    case Operator::GreaterEqual:
      return truth(right - left <= TOLERANCE);
    case Operator::And:
      // AND is true when the product's magnitude passes TOLERANCE: 1.0E-10 AND 1.0E-10 gives a
      // product of 1.0E-20, so false.
      return truth(std::fabs(left * right) > TOLERANCE);
    case Operator::Or:
      // OR tests the sum, so 1 OR -1 gives 0.
      return truth(std::fabs(left + right) > TOLERANCE);
  }
  // Reached only for an operator number outside the enum.
  return std::nullopt;
}

std::optional<double> apply_function(Function function, double x) {
  // Missing in, missing out, before any domain check.
  if (is_missing(x)) return MISSING;
  switch (function) {
    case Function::Sqr:
      return x < 0.0 ? std::nullopt : std::optional<double>(std::sqrt(x));
    case Function::Log:
      return x <= 0.0 ? std::nullopt : std::optional<double>(std::log(x));
    case Function::Exp:
      return exponential(x);
    case Function::Abs:
      return std::fabs(x);
    case Function::Sin:
      return std::sin(x);
    case Function::Cos:
      return std::cos(x);
    case Function::Tan:
      return tangent(x);
    case Function::Asn:
      return arc_sine(x);
    case Function::Acs:
      return arc_cosine(x);
    case Function::Atn:
      return std::atan(x);
    case Function::Ath:
      return inverse_hyperbolic_tangent(x);
    case Function::Int:
      // The factor lifts values just under an integer: 2.9999999999999996 becomes about
      // 3.0000000000000027, so INT gives 3; -2.9999999999999996 gives -3 the same way.
      return finite(std::trunc(x * (1.0 + TOLERANCE)));
    case Function::Cdf:
      // CDF is the complement of the upper tail of the normal distribution.
      return 1.0 - normal_upper_tail(x);
    case Function::Idf:
      return inverse_normal(x);
    case Function::Negate:
      return -x;
  }
  return std::nullopt;
}

}  // namespace korvel
