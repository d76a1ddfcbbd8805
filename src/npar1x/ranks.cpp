// Sorting and ranking of 32-bit values.
//
// sort_index_single sorts an index by its keys with the library's introsort: any order of equal
// keys serves the rank tests (every member of a run of ties gets the same rank), and the sort
// stays fast on any arrangement of tens of thousands of keys.
//
// Exports: sort_index_single, average_ranks.
#include "npar1x/ranks.h"

#include <algorithm>
#include <numeric>

namespace korvel {

void sort_index_single(std::span<const float> keys, std::span<std::int32_t> index) {
  std::iota(index.begin(), index.end(), 1);
  std::sort(index.begin(), index.end(), [keys](std::int32_t a, std::int32_t b) {
    return keys[static_cast<std::size_t>(a - 1)] < keys[static_cast<std::size_t>(b - 1)];
  });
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
