// Sorting and ranking of 32-bit values.
//
// sort_items sorts short lists (the values of one case) by insertion, and longer ones in place
// by a radix sort on the value half of the words, highest byte first: the words are counted by
// that byte and moved straight to their bucket, each displaced word moving on to its own, and
// each bucket is then sorted by the next byte down (by insertion once it is short). Linear time
// on any arrangement of values, and no storage beyond the words. Any order of equal values
// serves the rank tests, where every member of a run of ties gets the same rank.
//
// Exports: sort_items, average_ranks, short_row_ranks.
#include "procedures/nonparametric/ranks.h"

#include <array>
#include <utility>

namespace korvel {

namespace {

// Up to this many words an insertion sort does.
constexpr std::size_t kInsertionUpTo = 32;

// The bytes of the value half of a word, from the highest (bits 56-63) to the lowest (32-39).
constexpr unsigned kHighestShift = 56;
constexpr unsigned kLowestShift = 32;

std::size_t byte_at(std::uint64_t item, unsigned shift) {
  return static_cast<std::size_t>((item >> shift) & 0xFFU);
}

void insertion_sort(std::span<std::uint64_t> items) {
  for (std::size_t k = 1; k < items.size(); ++k) {
    const std::uint64_t moving = items[k];
    std::size_t p = k;
    for (; p > 0 && items[p - 1] > moving; --p) items[p] = items[p - 1];
    items[p] = moving;
  }
}

// Sorts words whose bytes above `shift` are all equal.
void radix_sort(std::span<std::uint64_t> items, unsigned shift) {
  if (items.size() <= kInsertionUpTo) {
    insertion_sort(items);
    return;
  }
  std::array<std::size_t, 256> count{};
  for (const std::uint64_t item : items) ++count[byte_at(item, shift)];
  std::array<std::size_t, 256> next{};  // where bucket b takes its next word
  std::array<std::size_t, 256> end{};
  std::size_t total = 0;
  for (std::size_t b = 0; b < count.size(); ++b) {
    next[b] = total;
    total += count[b];
    end[b] = total;
  }
  for (std::size_t b = 0; b < count.size(); ++b) {
    while (next[b] < end[b]) {
      std::uint64_t item = items[next[b]];
      for (std::size_t d = byte_at(item, shift); d != b; d = byte_at(item, shift)) {
        std::swap(item, items[next[d]++]);
      }
      items[next[b]++] = item;
    }
  }
  if (shift == kLowestShift) return;
  std::size_t first = 0;
  for (const std::size_t in_bucket : count) {
    if (in_bucket > 1) radix_sort(items.subspan(first, in_bucket), shift - 8);
    first += in_bucket;
  }
}

}  // namespace

void sort_items(std::span<std::uint64_t> items) {
  radix_sort(items, kHighestShift);
}

void average_ranks(std::span<const std::uint64_t> sorted, std::span<const std::int32_t> weights,
                   std::span<double> ranks) {
  const auto repetitions = [weights](std::uint64_t item) -> std::int64_t {
    return weights.empty() ? 1 : weights[item_payload(item)];
  };
  for_each_run(sorted, repetitions, [sorted, ranks](const Run& run) {
    const auto position = static_cast<double>(run.before + 1);
    const double rank = position + (static_cast<double>(run.repetitions) - 1.0) / 2.0;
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
