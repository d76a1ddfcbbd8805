// Sorting and ranking of 32-bit values.
//
// sort_items sorts short lists (the values of one case) by insertion, and longer ones in place
// by a radix sort on the value half of the words, highest bits first: the words are counted by
// a digit of up to 11 bits just below the bits they all share, and moved straight to their
// bucket, each displaced word moving on to its own; each bucket is then sorted the same way
// (by insertion once it is short). A digit has about one bit for every doubling of the list
// beyond eight words, so that a bucket holds a few words on average. Linear time on any
// arrangement of values, and no storage beyond the words. Any order of equal values serves the
// rank tests, where every member of a run of ties gets the same rank.
#include "procedures/nonparametric/ranks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace korvel {

namespace {

// Up to this many words an insertion sort does.
constexpr std::size_t kInsertionUpTo = 32;

constexpr int kWidestDigit = 11;

void insertion_sort(std::span<std::uint64_t> items) {
  for (std::size_t k = 1; k < items.size(); ++k) {
    const std::uint64_t moving = items[k];
    std::size_t p = k;
    for (; p > 0 && items[p - 1] > moving; --p) items[p] = items[p - 1];
    items[p] = moving;
  }
}

void radix_sort(std::span<std::uint64_t> items) {
  if (items.size() <= kInsertionUpTo) {
    insertion_sort(items);
    return;
  }
  // The value bits in which some words differ: the digit ends at the highest of them.
  const auto value_of = [](std::uint64_t item) { return static_cast<std::uint32_t>(item >> 32U); };
  std::uint32_t differing = 0;
  for (const std::uint64_t item : items) differing |= value_of(item) ^ value_of(items.front());
  if (differing == 0) return;
  const auto top = static_cast<int>(std::bit_width(differing));
  const int bits =
      std::min({top, kWidestDigit, static_cast<int>(std::bit_width(items.size() / 8))});
  const auto shift = static_cast<unsigned>(top - bits);
  const std::uint32_t mask = (1U << static_cast<unsigned>(bits)) - 1U;
  const auto digit = [&](std::uint64_t item) { return (value_of(item) >> shift) & mask; };

  const std::size_t buckets = std::size_t{1} << static_cast<unsigned>(bits);
  std::array<std::uint32_t, std::size_t{1} << kWidestDigit> count;
  std::array<std::uint32_t, std::size_t{1} << kWidestDigit>
      next;  // where a bucket takes its next word
  std::array<std::uint32_t, std::size_t{1} << kWidestDigit> end;
  std::fill_n(count.begin(), buckets, 0U);
  for (const std::uint64_t item : items) ++count[digit(item)];
  std::uint32_t total = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    next[b] = total;
    total += count[b];
    end[b] = total;
  }
  for (std::uint32_t b = 0; b < buckets; ++b) {
    while (next[b] < end[b]) {
      std::uint64_t item = items[next[b]];
      for (std::uint32_t d = digit(item); d != b; d = digit(item))
        std::swap(item, items[next[d]++]);
      items[next[b]++] = item;
    }
  }
  std::size_t first = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    if (count[b] > 1) radix_sort(items.subspan(first, count[b]));
    first += count[b];
  }
}

}  // namespace

void sort_items(std::span<std::uint64_t> items) {
  radix_sort(items);
}

void average_ranks(std::span<const std::uint64_t> sorted, std::span<const std::int32_t> weights,
                   std::span<double> ranks) {
  const auto repetitions = [weights](std::uint64_t item) -> std::int64_t {
    return weights.empty() ? 1 : weights[item_payload(item)];
  };
  for_each_run(sorted, repetitions, [sorted, ranks](const Run& run) {
    const double rank = run.rank();
    for (std::size_t p = run.first; p < run.end; ++p) ranks[item_payload(sorted[p])] = rank;
  });
}

void short_row_ranks(std::span<const float> values, std::span<double> ranks) {
  // A run of `equal` values from position smaller + 1 shares the rank smaller + (equal + 1) / 2:
  // twice it is a whole number. Each value starts as one equal value (itself), and each pair of
  // values is compared once.
  std::array<std::uint32_t, SHORT_ROW> twice{};
  const std::size_t n = values.size();
  for (std::size_t k = 0; k < n; ++k) twice[k] = 2;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const float a = values[i];
      const float b = values[j];
      twice[i] += (b < a ? 2U : 0U) + (b == a ? 1U : 0U);
      twice[j] += (a < b ? 2U : 0U) + (a == b ? 1U : 0U);
    }
  }
  for (std::size_t k = 0; k < n; ++k) ranks[k] = static_cast<double>(twice[k]) / 2.0;
}

}  // namespace korvel
