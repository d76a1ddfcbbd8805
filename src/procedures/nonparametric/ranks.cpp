// Sorting and ranking of 32-bit values.
//
// sort_index_single sorts the values of one case by insertion, and longer lists by a radix sort
// on the bits of the 32-bit keys (four passes of one byte, the key's number carried with it):
// linear time on any arrangement of keys. Any order of equal keys serves the rank tests, where
// every member of a run of ties gets the same rank.
//
// Exports: sort_index_single, average_ranks, short_row_ranks.
#include "procedures/nonparametric/ranks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <vector>

namespace korvel {

namespace {

// Up to this many keys (the values of one case) an insertion sort of the index does, without
// storage of its own.
constexpr std::size_t kInsertionUpTo = 32;

void insertion_sort(std::span<const float> keys, std::span<std::int32_t> index) {
  const auto key = [keys](std::int32_t k) { return keys[static_cast<std::size_t>(k - 1)]; };
  for (std::size_t k = 1; k < index.size(); ++k) {
    const std::int32_t moving = index[k];
    std::size_t p = k;
    for (; p > 0 && key(index[p - 1]) > key(moving); --p) index[p] = index[p - 1];
    index[p] = moving;
  }
}

// The bits of a key as an unsigned number in the order of the keys: a positive key gets its
// sign bit set, a negative one has all its bits inverted.
std::uint32_t order_bits(float key) {
  const auto bits = std::bit_cast<std::uint32_t>(key);
  return (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
}

// Four stable passes over the bytes of the ordered key, lowest first; each item carries its
// number in the low half.
void radix_sort(std::span<const float> keys, std::span<std::int32_t> index) {
  const std::size_t n = index.size();
  std::vector<std::uint64_t> items(n);
  std::vector<std::uint64_t> spare(n);
  for (std::size_t k = 0; k < n; ++k) {
    items[k] = static_cast<std::uint64_t>(order_bits(keys[k])) << 32U | (k + 1);
  }
  for (unsigned shift = 32; shift < 64; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (std::uint64_t item : items) ++start[((item >> shift) & 0xFFU) + 1];
    // A byte that every key shares leaves the order as it is.
    if (std::find(start.begin(), start.end(), n) != start.end()) continue;
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::uint64_t item : items) spare[start[(item >> shift) & 0xFFU]++] = item;
    items.swap(spare);
  }
  for (std::size_t k = 0; k < n; ++k) index[k] = static_cast<std::int32_t>(items[k] & 0xFFFFFFFFU);
}

}  // namespace

void sort_index_single(std::span<const float> keys, std::span<std::int32_t> index) {
  std::iota(index.begin(), index.end(), 1);
  if (index.size() <= kInsertionUpTo) {
    insertion_sort(keys, index);
  } else {
    radix_sort(keys, index);
  }
}

void average_ranks(std::span<const float> values, std::span<const std::int32_t> index,
                   std::span<const std::int32_t> weights, std::span<double> ranks) {
  const auto item = [index](std::size_t p) { return static_cast<std::size_t>(index[p] - 1); };
  double position = 1.0;  // the position of the first repetition of the current run
  for (std::size_t first = 0; first < index.size();) {
    const float value = values[item(first)];
    double repetitions = static_cast<double>(weights[item(first)]);
    std::size_t end = first + 1;
    for (; end < index.size() && values[item(end)] == value; ++end) {
      repetitions += static_cast<double>(weights[item(end)]);
    }
    const double rank = position + (repetitions - 1.0) / 2.0;
    for (std::size_t p = first; p < end; ++p) ranks[item(p)] = rank;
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
