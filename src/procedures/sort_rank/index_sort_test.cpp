// The Shell sort of an index by its keys.
#include "procedures/sort_rank/index_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace korvel {
namespace {

TEST(SortIndex, SmallCases) {
  struct Case {
    std::vector<double> keys;
    std::vector<std::int32_t> order;
  };
  const Case cases[] = {
      {{}, {}},
      {{5}, {1}},
      {{3, 1, 2, 1}, {2, 4, 3, 1}},
      {{2, 2, 2}, {1, 2, 3}},
      {{-1e36, 4, -1e36, -2}, {1, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> index(c.keys.size());
    sort_index(c.keys, index);
    EXPECT_EQ(c.order, index);
  }
}

// Distinct keys have one sorted order; with many equal keys the order of equals is free, but
// the keys must come out sorted and every index exactly once.
TEST(SortIndex, AgreesWithStableSort) {
  std::mt19937 random(20240611);
  for (const int n : {2, 3, 7, 64, 1000, 4097}) {
    SCOPED_TRACE(n);
    std::vector<double> keys(static_cast<std::size_t>(n));
    std::iota(keys.begin(), keys.end(), 0.0);
    std::shuffle(keys.begin(), keys.end(), random);
    std::vector<std::int32_t> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 1);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::int32_t a, std::int32_t b) { return keys[a - 1] < keys[b - 1]; });
    std::vector<std::int32_t> index(keys.size());
    sort_index(keys, index);
    EXPECT_EQ(expected, index);

    std::uniform_int_distribution<int> few(0, 5);
    for (double& key : keys) key = few(random);
    sort_index(keys, index);
    std::vector<std::int32_t> seen(index);
    std::sort(seen.begin(), seen.end());
    std::vector<std::int32_t> all(keys.size());
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(all, seen);
    for (std::size_t i = 1; i < index.size(); ++i) {
      ASSERT_LE(keys[index[i - 1] - 1], keys[index[i] - 1]) << "at " << i;
    }
  }
}

}  // namespace
}  // namespace korvel
