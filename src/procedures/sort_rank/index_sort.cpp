// Shell sort of an index by its keys.
#include "procedures/sort_rank/index_sort.h"

#include <cstddef>
#include <utility>

namespace korvel {

void sort_index(std::span<const double> keys, std::span<std::int32_t> index) {
  const auto n = static_cast<std::ptrdiff_t>(index.size());
  for (std::ptrdiff_t i = 0; i < n; ++i)
    index[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i + 1);
  const auto key = [&](std::ptrdiff_t i) {
    return keys[static_cast<std::size_t>(index[static_cast<std::size_t>(i)] - 1)];
  };
  for (std::ptrdiff_t gap = n / 2; gap > 0; gap /= 2) {
    for (std::ptrdiff_t j = 0; j < n - gap; ++j) {
      // Walk back through the chain of this gap while a pair is out of order; equal keys stop
      // the walk, so they are never exchanged.
      for (std::ptrdiff_t i = j; i >= 0 && key(i) > key(i + gap); i -= gap) {
        std::swap(index[static_cast<std::size_t>(i)], index[static_cast<std::size_t>(i + gap)]);
      }
    }
  }
}

}  // namespace korvel
