// The statistics block printed after the tables of a two-way cross-tabulation: the tests of
// independence and symmetry with their probabilities, then the measures of association.
//
// Exports: print_table_statistics.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

struct Session;

// Prints the statistics of the rows x columns table whose counts stand in `counts` row by row
// to the report destination. Raises error 15 when the table has more than INT(max_cells / 2)
// cells, and error 3 when it has a single row or column, or a row or column without a case;
// nothing is printed then.
void print_table_statistics(Session& session, int rows, int columns,
                            std::span<const std::int64_t> counts, int max_cells);

}  // namespace korvel
