// Sorting and ranking of 32-bit values for the rank tests, where each value may stand for
// several repetitions of a case (its weight).
//
// Exports: sort_index_single, average_ranks, SHORT_ROW, short_row_ranks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel {

// Orders index so that keys[index[0] - 1] <= keys[index[1] - 1] <= ...; index receives the
// numbers 1 ... index.size(), and keys must hold at least that many values. Equal keys keep no
// particular order.
void sort_index_single(std::span<const float> keys, std::span<std::int32_t> index);

// Ranks the values in the order of index (as sort_index_single leaves it). Value k stands for
// weights[k] repetitions, and positions count repetitions from 1: a run of equal values that
// holds t repetitions from position s gives every member the rank s + (t - 1) / 2. ranks[k]
// receives the rank of value k.
void average_ranks(std::span<const float> values, std::span<const std::int32_t> index,
                   std::span<const std::int32_t> weights, std::span<double> ranks);

// The longest row that short_row_ranks ranks: its cost grows with the square of the row.
inline constexpr std::size_t SHORT_ROW = 16;

// Ranks the values of one row (each standing for itself once) 1 ... values.size(), ties sharing
// their average rank, as sort_index_single and average_ranks would, by counting for each value
// the values smaller than it and those equal to it. ranks[k] receives the rank of value k.
void short_row_ranks(std::span<const float> values, std::span<double> ranks);

}  // namespace korvel
