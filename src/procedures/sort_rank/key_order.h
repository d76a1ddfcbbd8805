// The order of cases by sort keys, and the progress counts of a sort in runs.
//
// Keys compare in the order listed; the first unequal key decides. Numbers compare as 64-bit
// reals, except that a missing value comes before every number (-infinity too); a value that
// is not a number (a NaN from a data file written elsewhere) is a missing value like the code
// -1.0E36, and all missing values compare equal, which keeps the comparison a strict weak
// ordering. Strings compare their
// 12 characters by character code (0-255). The sort is stable: equal keys keep the input order.
//
// Exports: SortKey, key_width, encode_keys, stable_key_order, sort_run_size, sorted_counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "procedures/sort_rank/case_table.h"
#include "procedures/sort_rank/work_area.h"

namespace korvel {

struct SortKey {
  bool is_string = false;
  std::size_t position = 0;  // among the numeric or the string variables of the file
};

// The bytes of the keys (key_width of them per case), one row per case, whose unsigned byte
// order (memcmp) is the key order described above, written into rows (table.size() rows).
std::size_t key_width(const std::vector<SortKey>& keys);
void encode_keys(const CaseTable& table, const std::vector<SortKey>& keys,
                 std::span<unsigned char> rows);

// The room in a WorkArea that stable_key_order needs for n cases.
std::size_t key_order_room(std::size_t n, const std::vector<SortKey>& keys);
// The case indices of table (from 0) in key order, equal keys in input order; the indices and
// the sort's other arrays are taken from area.
std::span<const std::uint32_t> stable_key_order(const CaseTable& table,
                                                const std::vector<SortKey>& keys, WorkArea& area);

// The cases of one sorted run for k keys: 700 div k, or 100 div k when any key is a string.
int sort_run_size(int keys, bool any_string);

// The counts reported after each merged run when n cases are sorted in runs of `run` cases:
// none when the first run holds the whole file (n < run), else run, 2 run, ... up to n.
std::vector<int> sorted_counts(int n, int run);

}  // namespace korvel
