// Sorting and ranking of 32-bit values for the rank tests, where each value may stand for
// several repetitions of a case (its weight).
//
// A value to sort travels with a 32-bit payload (its position, its weight, ...) in one unsigned
// word whose order is the order of the values, so that a sort moves words alone.
//
// Exports: sort_item, item_value, item_payload, weight_and_flag, item_weight, item_flag,
// sort_items, Run, for_each_run, average_ranks, SHORT_ROW, short_row_ranks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvel {

// The word of value (not a NaN) and payload: the value's bits high, made to order as unsigned
// numbers (a positive value gets its sign bit set, a negative one has all its bits inverted),
// and the payload low.
inline std::uint64_t sort_item(float value, std::uint32_t payload) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t ordered = (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
  return static_cast<std::uint64_t>(ordered) << 32U | payload;
}

// The value and the payload of a word that sort_item made.
inline float item_value(std::uint64_t item) {
  const auto ordered = static_cast<std::uint32_t>(item >> 32U);
  return std::bit_cast<float>((ordered & 0x80000000U) != 0 ? ordered & 0x7FFFFFFFU : ~ordered);
}
inline std::uint32_t item_payload(std::uint64_t item) {
  return static_cast<std::uint32_t>(item & 0xFFFFFFFFU);
}

// A payload of the repetitions of a case (1 to 32000) and one flag, and its two parts.
inline std::uint32_t weight_and_flag(std::int32_t weight, bool flag) {
  return static_cast<std::uint32_t>(weight) << 1U | (flag ? 1U : 0U);
}
inline std::int32_t item_weight(std::uint64_t item) {
  return static_cast<std::int32_t>(item_payload(item) >> 1U);
}
inline bool item_flag(std::uint64_t item) {
  return (item_payload(item) & 1U) != 0;
}

// Sorts items ascending by their values, in place. Equal values keep no particular order.
void sort_items(std::span<std::uint64_t> items);

// A run of equal values in sorted items: the items [first, end), the repetitions of the items
// before it and those of its own items.
struct Run {
  std::size_t first;
  std::size_t end;
  std::int64_t before;
  std::int64_t repetitions;

  // The rank every member shares, ranks counting repetitions from 1: the run's t repetitions
  // from position s have the average rank s + (t - 1) / 2.
  double rank() const {
    const auto position = static_cast<double>(before + 1);
    return position + (static_cast<double>(repetitions) - 1.0) / 2.0;
  }
};

// Calls take(run) for each run of equal values in sorted items (as sort_items leaves them),
// lowest first; repetitions(item) gives the repetitions an item stands for. Zeros of either sign
// are one value.
template <typename Repetitions, typename Take>
void for_each_run(std::span<const std::uint64_t> sorted, Repetitions repetitions, Take take) {
  std::int64_t before = 0;
  for (std::size_t first = 0; first < sorted.size();) {
    const float value = item_value(sorted[first]);
    std::int64_t own = repetitions(sorted[first]);
    std::size_t end = first + 1;
    for (; end < sorted.size() && item_value(sorted[end]) == value; ++end) {
      own += repetitions(sorted[end]);
    }
    take(Run{first, end, before, own});
    before += own;
    first = end;
  }
}

// Ranks sorted items (as sort_items leaves them) whose payloads are positions in weights and
// ranks. The value at position k stands for weights[k] repetitions (once when weights is
// empty), and every member of a run of equal values gets the run's rank (Run::rank). ranks[k]
// receives the rank of the value at position k.
void average_ranks(std::span<const std::uint64_t> sorted, std::span<const std::int32_t> weights,
                   std::span<double> ranks);

// The longest row that short_row_ranks ranks: its cost grows with the square of the row.
inline constexpr std::size_t SHORT_ROW = 16;

// Ranks the values of one row of at most SHORT_ROW values (each standing for itself once)
// 1 ... values.size(), ties sharing their average rank, as sort_items and average_ranks would,
// by counting for each value the values smaller than it and those equal to it. ranks[k]
// receives the rank of value k.
void short_row_ranks(std::span<const float> values, std::span<double> ranks);

}  // namespace korvel
