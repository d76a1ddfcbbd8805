// Probability routines shared by the sign, Wilcoxon, Friedman and Kolmogorov-Smirnov tests: the
// two-sided binomial probability of the sign test and the 32-bit forms of the normal and
// chi-square upper tails.
//
// Exports: binomial_two_tail, normal_upper_tail_single, chi_square_upper_tail_single.
#pragma once

#include <cstdint>

namespace korvel {

// 2 P(X <= k) for X binomial with N trials and probability 1/2, at most 1; 0 for N <= 0. Meant
// for small N (the sign test uses it up to 25 untied cases).
float binomial_two_tail(std::int64_t k, std::int64_t N);

// P(Z >= z) for a standard normal Z, of a 32-bit argument, rounded to 32 bits.
float normal_upper_tail_single(float z);

// P(chi-square with df degrees of freedom >= x), in 32-bit reals. Guards: df > 100000 gives 0,
// df < 1 gives 1, x < 1.0E-12 gives 1. Above 60 degrees of freedom the Wilson-Hilferty
// transformation (x < 2 gives 1, deviates beyond +-4 give 0 and 1); up to 60 the series of the
// 64-bit tail, where a statistic below 2 on more than 25 degrees of freedom gives 1.
float chi_square_upper_tail_single(float x, float df);

}  // namespace korvel
