// Cross-tabulation (command TA): one- to many-way tables of counts and percents of numeric and
// string variables, a list of the non-empty cells, and the statistics of two-way tables.
//
// Exports: TableCapacity, table_capacity, cross_tabulation.
#pragma once

namespace korvel {

struct Session;

// The limits of one table, from the work areas: categories per variable, cells, and the
// integer reserve A.
struct TableCapacity {
  int max_categories = 0;
  int max_cells = 0;
  int reserve = 0;
  // The problem fits: at least one cell, and a reserve of one integer per table variable.
  bool fits(int table_variables) const { return max_cells >= 1 && reserve >= table_variables; }
};

// The capacity for nv table variables, nf variables in the input data file and nr variables
// before the first "*":
//   max_categories = INT(1000 / (12 nv))
//   max_cells      = INT((1500 - 2 nf - 2 nv - 2 nv max_categories) / max(nv, 3))
//   reserve A      = INT((1000 - 5 nv - max_cells - nr - 1) / (nv + 1))
// Whenever the capacity fits, max_categories^nv stays below 2^43: a cell's categories make
// a number of nv digits in base max_categories that fits 64 bits.
TableCapacity table_capacity(int nf, int nv, int nr);

// TA list [* name ...] [/ option ...]: for each variable of the list, the table of that
// variable (in the rows) by the starred variables, as asked by the options FR PE RO CO MI LI,
// with the statistics of a two-way table. Raises error 1 for a bad sentence, 15 when the table
// does not fit its capacity, 3 when a two-way table has no degrees of freedom, 10 when the
// input data file cannot be read. The runs after an error are not made.
void cross_tabulation(Session& session);

}  // namespace korvel
