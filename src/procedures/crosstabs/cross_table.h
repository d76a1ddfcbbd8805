// The finished counts of one cross-tabulation run: its variables with their categories in
// ascending order, and the full grid of cell counts, with the first variable varying fastest.
//
// Exports: TableVariable, CrossTable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// A variable of the table and its categories (distinct values).
struct TableVariable {
  std::int16_t number = 0;           // variable number in the input data file (from 1)
  bool is_string = false;            // "$" in position 9 of its name
  std::string name;                  // its 12-character name field
  std::vector<double> numbers;       // the categories of a numeric variable
  std::vector<std::string> strings;  // the categories of a string variable, 12 characters

  int categories() const { return static_cast<int>(is_string ? strings.size() : numbers.size()); }
};

// The variables in the table's order: the first gives the columns, the second the rows, the
// others the strata of the subtables. counts holds one count per combination of categories,
// ordered with the first variable fastest and each in ascending value order, so that a run of
// rows() x columns() counts is one (sub)table, row by row. Counts are exact; weights make them
// large.
struct CrossTable {
  std::vector<TableVariable> variables;
  std::vector<std::int64_t> counts;

  int columns() const { return variables[0].categories(); }
  int rows() const { return variables.size() > 1 ? variables[1].categories() : 1; }
  std::size_t cells_per_table() const {
    return static_cast<std::size_t>(rows()) * static_cast<std::size_t>(columns());
  }
  std::size_t subtables() const { return counts.size() / cells_per_table(); }
};

}  // namespace korvel
