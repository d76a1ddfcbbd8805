// The distributions of the Kolmogorov-Smirnov statistics: the one-sample statistic D_n and the
// two-sample statistic of two samples of the same size.
//
// Exports: ks_distribution, limiting_ks_distribution, two_sample_ks_tail, EXACT_TWO_SAMPLE_LIMIT.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// P(D_n < d) for the one-sample statistic with n observations: exact up to n = 25, the
// limiting distribution beyond; always within [0, 1].
float ks_distribution(float d, std::int64_t n);

// The limiting distribution K(lambda) = 1 - 2 sum_{k>=1} (-1)^(k-1) exp(-2 k^2 lambda^2), to an
// absolute error of about 1.0E-6 from lambda = 1 up and far less below; 0 for lambda <= 0.
double limiting_ks_distribution(double lambda);

// Two samples of m are treated exactly while m * m stays below this.
inline constexpr double EXACT_TWO_SAMPLE_LIMIT = 10000.0;

// P(D >= k / m) for two samples of m values each, where k is the largest difference of the two
// counts of values up to the same point. block_end has 2m entries: entry s (from 0) tells
// whether the (s + 1)th and (s + 2)th values of the pooled sorted samples differ (the last is
// always true); it is read only when m * m < EXACT_TWO_SAMPLE_LIMIT, where the probability is
// exact given the ties (lattice paths through the pooled sample). Beyond, the limiting
// distribution at lambda = sqrt(m / 2) k / m. Always within [0, 1]; 1 for k <= 0.
float two_sample_ks_tail(std::int64_t k, std::int64_t m, std::span<const std::uint8_t> block_end);

}  // namespace korvel
