// Ordering cases by their sort keys: one stable sort of the case indices in memory.
//
// Exports: compare_keys, stable_key_order, sort_run_size, sorted_counts (declared in
// key_order.h).
#include "sort/key_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace korvel {
namespace {

// Numbers in ascending order, every NaN after them and equal to each other.
int compare_numbers(double x, double y) {
  const bool x_nan = std::isnan(x);
  const bool y_nan = std::isnan(y);
  if (x_nan || y_nan) return static_cast<int>(x_nan) - static_cast<int>(y_nan);
  return (x > y) - (x < y);
}

}  // namespace

int compare_keys(const CaseTable& table, const std::vector<SortKey>& keys, std::size_t a,
                 std::size_t b) {
  for (const SortKey& key : keys) {
    int order = 0;
    if (key.is_string) {
      // memcmp compares the characters as unsigned codes.
      order = std::memcmp(table.string(a, key.position).data(),
                          table.string(b, key.position).data(), NAME_LENGTH);
    } else {
      order = compare_numbers(table.numeric(a, key.position), table.numeric(b, key.position));
    }
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

std::vector<std::size_t> stable_key_order(const CaseTable& table,
                                          const std::vector<SortKey>& keys) {
  std::vector<std::size_t> order(table.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return compare_keys(table, keys, a, b) < 0;
  });
  return order;
}

int sort_run_size(int keys, bool any_string) {
  return (any_string ? 100 : 700) / std::max(keys, 1);
}

std::vector<int> sorted_counts(int n, int run) {
  std::vector<int> counts;
  if (run < 1 || n < run) return counts;
  for (int t = run; t < n; t += run) counts.push_back(t);
  counts.push_back(n);
  return counts;
}

}  // namespace korvel
