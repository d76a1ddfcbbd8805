// Probability functions used by the reports.
//
// Exports: normal_upper_tail, normal_quantile, chi_square_upper_tail, gamma_function,
// f_upper_tail. Pure functions; each file that implements one names its published algorithm.
#pragma once

#include <cstdint>

namespace korvel {

// P(Z >= z) for a standard normal Z (ACM Algorithm 209).
double normal_upper_tail(double z);
// The x with P(Z <= x) = p, in 32-bit reals (algorithm AS 70); +-1.0E35 outside (0, 1).
float normal_quantile(float p);
// P(chi-square with df degrees of freedom >= x).
double chi_square_upper_tail(double x, double df);
// Gamma(x) for x > 0.
double gamma_function(double x);
// P(F(m, n) >= f); f_upper_tail(t*t, 1, df) is the two-tailed t probability.
double f_upper_tail(double f, int m, int n);

}  // namespace korvel
