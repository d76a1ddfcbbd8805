// Sorting and ranking of 32-bit values.
//
// sort_index_single sorts the values of one case by insertion, and longer lists of keys, with
// their numbers, by the library's introsort: any order of equal keys serves the rank tests
// (every member of a run of ties gets the same rank), and the sort stays fast on any
// arrangement of tens of thousands of keys.
//
// Exports: sort_index_single, average_ranks.
#include "npar1x/ranks.h"

#include <algorithm>
#include <numeric>
#include <utility>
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

}  // namespace

void sort_index_single(std::span<const float> keys, std::span<std::int32_t> index) {
  std::iota(index.begin(), index.end(), 1);
  if (index.size() <= kInsertionUpTo) {
    insertion_sort(keys, index);
    return;
  }
  // The keys travel with their numbers, so the sort reads memory in order.
  std::vector<std::pair<float, std::int32_t>> keyed(index.size());
  for (std::size_t k = 0; k < keyed.size(); ++k) keyed[k] = {keys[k], index[k]};
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < keyed.size(); ++k) index[k] = keyed[k].second;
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

}  // namespace korvel
