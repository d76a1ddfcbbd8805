// The printed forms of a cross-tabulation: the tables of frequencies and percents, in panels
// of six columns framed with the active drawing characters, and the list of non-empty cells
// with cumulative counts and percents.
//
// Exports: TableKind, print_tables, print_cell_list.
#pragma once

#include "procedures/crosstabs/cross_table.h"

namespace korvel {

struct Session;

// The kinds of table, in the order they are printed.
enum class TableKind { Frequencies, PercentsOfTotal, RowPercents, ColumnPercents };

// Prints one kind of table for every (sub)table of the cross-tabulation: its heading and title,
// then the table in panels, or " TABLE IS EMPTY" when the subtable holds no case. Numeric
// labels show table_decimals decimals (or none when it is -1).
void print_tables(Session& session, const CrossTable& table, TableKind kind);

// Prints the cells that hold cases, in table order, with their counts, cumulative counts,
// percents of the total and cumulative percents, and the category of each variable.
void print_cell_list(Session& session, const CrossTable& table);

}  // namespace korvel
