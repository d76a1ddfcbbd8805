// Sorting and ranking of 32-bit values for the rank tests, where each value may stand for
// several repetitions of a case (its weight).
//
// Exports: sort_index_single, average_ranks.
#pragma once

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

}  // namespace korvel
