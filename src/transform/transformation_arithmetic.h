// The operators and functions of transformations, one value at a time.
//
// Each returns the result, or nothing when the value is illegal (a division by zero, a result
// beyond 1.0E35, an argument outside the function's domain); a missing operand gives MISSING
// for arithmetic and functions and is an ordinary number to comparisons, AND and OR.
//
// Exports: apply_operator, apply_function, raise_power, TOLERANCE, OVERFLOW_BOUND.
#pragma once

#include <optional>

#include "transform/token_area.h"

namespace korvel {

inline constexpr double TOLERANCE = 1.0e-15;                  // comparisons and truth
inline constexpr double OVERFLOW_BOUND = 1.0e35;              // larger magnitudes are illegal
inline constexpr double LOG_TOLERANCE = -34.538776394910684;  // ln(1.0E-15)
inline constexpr double LOG_OVERFLOW = 80.5904782547916;      // ln(1.0E35)

std::optional<double> apply_operator(Operator op, double left, double right);
std::optional<double> apply_function(Function function, double x);

// left ^ right for ordinary (not missing) operands. An integral exponent is taken by repeated
// squaring in reals (0^0 = 0; 0 to a negative power is illegal); a fractional one through
// exp(right * ln(left)), illegal for a negative base, 0.0 below 1.0E-15.
std::optional<double> raise_power(double left, double right);

}  // namespace korvel
