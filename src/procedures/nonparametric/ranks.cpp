// Sorting and ranking of 32-bit values.
//
// sort_items sorts short lists (the values of one case) by insertion, and longer ones by a
// radix sort on the value half of the words: three passes of 11 bits, lowest first, each
// stable, counted in one pass over the words beforehand; linear time on any arrangement of
// values. Any order of equal values serves the rank tests, where every member of a run of ties
// gets the same rank.
//
// Exports: sort_item, item_value, sort_items, average_ranks, short_row_ranks.
#include "procedures/nonparametric/ranks.h"

#include <array>
#include <bit>

namespace korvel {

namespace {

// Up to this many words an insertion sort does, without storage of its own.
constexpr std::size_t kInsertionUpTo = 32;

constexpr unsigned kDigitBits = 11;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
constexpr std::array<unsigned, 3> kDigitShifts = {32, 32 + kDigitBits, 32 + 2 * kDigitBits};
using DigitCounts = std::array<std::uint32_t, std::size_t{1} << kDigitBits>;

std::size_t digit(std::uint64_t item, unsigned shift) {
  return static_cast<std::size_t>((item >> shift) & kDigitMask);
}

void insertion_sort(std::vector<std::uint64_t>& items) {
  for (std::size_t k = 1; k < items.size(); ++k) {
    const std::uint64_t moving = items[k];
    std::size_t p = k;
    for (; p > 0 && items[p - 1] > moving; --p) items[p] = items[p - 1];
    items[p] = moving;
  }
}

void radix_sort(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare) {
  const std::size_t n = items.size();
  std::array<DigitCounts, kDigitShifts.size()> counts{};
  for (const std::uint64_t item : items) {
    for (std::size_t d = 0; d < kDigitShifts.size(); ++d) ++counts[d][digit(item, kDigitShifts[d])];
  }
  spare.resize(n);
  for (std::size_t d = 0; d < kDigitShifts.size(); ++d) {
    const unsigned shift = kDigitShifts[d];
    DigitCounts& start = counts[d];
    // A digit that every value shares leaves the order as it is.
    if (start[digit(items.front(), shift)] == n) continue;
    std::uint32_t total = 0;
    for (std::uint32_t& count : start) {
      const std::uint32_t here = count;
      count = total;
      total += here;
    }
    for (const std::uint64_t item : items) spare[start[digit(item, shift)]++] = item;
    items.swap(spare);
  }
}

}  // namespace

// A positive value gets its sign bit set, a negative one has all its bits inverted.
std::uint64_t sort_item(float value, std::uint32_t payload) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t ordered = (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
  return static_cast<std::uint64_t>(ordered) << 32U | payload;
}

float item_value(std::uint64_t item) {
  const auto ordered = static_cast<std::uint32_t>(item >> 32U);
  return std::bit_cast<float>((ordered & 0x80000000U) != 0 ? ordered & 0x7FFFFFFFU : ~ordered);
}

void sort_items(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare) {
  if (items.size() <= kInsertionUpTo) {
    insertion_sort(items);
  } else {
    radix_sort(items, spare);
  }
}

void average_ranks(std::span<const std::uint64_t> sorted, std::span<const std::int32_t> weights,
                   std::span<double> ranks) {
  const auto position_of = [sorted](std::size_t p) { return item_payload(sorted[p]); };
  const auto repetitions_of = [weights, position_of](std::size_t p) {
    return weights.empty() ? 1.0 : static_cast<double>(weights[position_of(p)]);
  };
  double position = 1.0;  // the position of the first repetition of the current run
  for (std::size_t first = 0; first < sorted.size();) {
    const float value = item_value(sorted[first]);
    double repetitions = repetitions_of(first);
    std::size_t end = first + 1;
    // Zeros of either sign are one value: compared as values, not as words.
    for (; end < sorted.size() && item_value(sorted[end]) == value; ++end) {
      repetitions += repetitions_of(end);
    }
    const double rank = position + (repetitions - 1.0) / 2.0;
    for (std::size_t p = first; p < end; ++p) ranks[position_of(p)] = rank;
    position += repetitions;
    first = end;
  }
}

void short_row_ranks(std::span<const float> values, std::span<double> ranks) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    const float value = values[k];
    std::size_t smaller = 0;
    std::size_t equal = 0;
    for (const float other : values) {
      smaller += other < value ? 1U : 0U;
      equal += other == value ? 1U : 0U;
    }
    // The run of equal values starts at position smaller + 1 and holds `equal` of them.
    ranks[k] = static_cast<double>(smaller) + 1.0 + (static_cast<double>(equal) - 1.0) / 2.0;
  }
}

}  // namespace korvel
