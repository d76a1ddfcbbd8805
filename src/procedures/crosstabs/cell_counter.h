// The counting pass of a cross-tabulation: cases into cells, one cell per observed combination
// of categories, then the full grid of combinations in ascending value order.
//
// Exports: CellCounter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "datafile/case_io.h"
#include "procedures/crosstabs/cross_table.h"

namespace korvel {

// Counts cases into cells within the capacities of a table. A cell is known by its key: the
// positions of its categories in their variables' lists as the digits of a number in base
// max_categories, the first variable's the lowest. Every capacity that fits keeps the key
// below 2^43 (see table_capacity). The cells lie side by side in the order made; an index of
// twice max_cells slots (rounded up to a power of two) finds a key's cell by open addressing.
class CellCounter {
 public:
  CellCounter(std::vector<TableVariable> variables, int max_categories, int max_cells);

  // True when the case has a missing value of a table variable: a numeric value that is
  // missing (a NaN included), or a string whose first character is blank.
  bool has_missing(const CaseValues& values) const;

  // Adds count to the case's cell, making the cell and its new categories when they are new
  // (a count of 0 makes them too). Returns false when that would pass max_cells or
  // max_categories.
  [[nodiscard]] bool add(const CaseValues& values, int count);

  bool empty() const { return counts_.empty(); }

  // Completes the cells to the full grid of combinations with every variable's categories in
  // ascending order (numbers as reals, strings by character code), and hands the variables and
  // the grid to table. Returns false when the grid would have more than max_cells cells.
  [[nodiscard]] bool finish(CrossTable& table);

 private:
  int find(const TableVariable& v, const CaseValues& values) const;
  bool append(TableVariable& v, const CaseValues& values, int& position) const;
  std::uint64_t radix() const;
  std::uint64_t key() const;
  std::size_t slot_of(std::uint64_t key) const;

  std::vector<TableVariable> variables_;
  int max_categories_;
  int max_cells_;
  std::vector<int> positions_;        // the current case's category positions, -1 when new
  std::vector<std::uint32_t> index_;  // by slot: 1 + the cell holding the key there, 0 empty
  unsigned slot_bits_ = 0;            // index_ has 2^slot_bits_ slots
  std::vector<std::uint64_t> keys_;   // keys by cell, in order made
  std::vector<std::int64_t> counts_;  // counts by cell, in order made
};

}  // namespace korvel
