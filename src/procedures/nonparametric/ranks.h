// Sorting and ranking of 32-bit values for the rank tests, where each value may stand for
// several repetitions of a case (its weight).
//
// A value to sort travels with a 32-bit payload (its position, its weight, ...) in one unsigned
// word whose order is the order of the values, so that a sort moves words alone.
//
// Exports: sort_item, item_value, item_payload, sort_items, average_ranks, SHORT_ROW,
// short_row_ranks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// The word of value (not a NaN) and payload: the value's bits high, made to order as unsigned
// numbers, and the payload low.
std::uint64_t sort_item(float value, std::uint32_t payload);

// The value and the payload of a word that sort_item made.
float item_value(std::uint64_t item);
inline std::uint32_t item_payload(std::uint64_t item) {
  return static_cast<std::uint32_t>(item & 0xFFFFFFFFU);
}

// Sorts items ascending by their values; spare is working storage that the caller may keep
// from one sort to the next. Equal values keep no particular order.
void sort_items(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare);

// Ranks sorted items (as sort_items leaves them) whose payloads are positions in weights and
// ranks. The value at position k stands for weights[k] repetitions (once when weights is
// empty), and ranks count repetitions from 1: a run of equal values that holds t repetitions from
// rank s gives every member the rank s + (t - 1) / 2. ranks[k] receives the rank of the value at
// position k.
void average_ranks(std::span<const std::uint64_t> sorted, std::span<const std::int32_t> weights,
                   std::span<double> ranks);

// The longest row that short_row_ranks ranks: its cost grows with the square of the row.
inline constexpr std::size_t SHORT_ROW = 16;

// Ranks the values of one row (each standing for itself once) 1 ... values.size(), ties sharing
// their average rank, as sort_items and average_ranks would, by counting for each value the
// values smaller than it and those equal to it. ranks[k] receives the rank of value k.
void short_row_ranks(std::span<const float> values, std::span<double> ranks);

}  // namespace korvel
