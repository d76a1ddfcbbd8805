// The statistics of a two-way table of counts: tests of independence and symmetry, and measures
// of association with their asymptotic standard errors (ASE). Pure functions of the counts; the
// printed block is in statistics_report.h.
//
// Exports: Coefficient, TableStatistics, compute_table_statistics, fisher_exact_two_tail.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace korvel {

// A measure of association and its asymptotic standard error.
struct Coefficient {
  double value = 0.0;
  double ase = 0.0;
};

// Everything the statistics block prints for an R x C table. A member left empty is not
// printed for this shape of table.
struct TableStatistics {
  int rows = 0;
  int columns = 0;
  int df = 0;                      // (R - 1)(C - 1)
  double n = 0.0;                  // the table total
  int sparse_cells = 0;            // cells whose expected count is below 5
  bool sparse = false;             // more than a fifth of the cells are sparse
  double pearson = 0.0;            // X^2
  double likelihood = 0.0;         // G^2
  std::optional<double> mcnemar;   // square tables: the symmetry statistic
  int mcnemar_df = 0;              // m(m - 1)/2
  std::optional<double> yates;     // 2 x 2 tables
  std::optional<float> fisher;     // 2 x 2 tables with N <= 50: the two-tailed probability
  double phi = 0.0;                // signed for 2 x 2 tables
  std::optional<double> cramer_v;  // df > 1
  double contingency = 0.0;
  Coefficient gamma;
  Coefficient tau_b;
  Coefficient tau_c;
  std::optional<Coefficient> yule_q;  // 2 x 2 tables
  std::optional<Coefficient> yule_y;  // 2 x 2 tables
  std::optional<Coefficient> kappa;   // square tables
  Coefficient spearman;
  Coefficient somers_d;     // column dependent
  Coefficient lambda;       // column dependent
  Coefficient uncertainty;  // column dependent
};

// Computes the statistics of the rows x columns table whose counts stand in `counts` row by
// row. Returns false, computing nothing, when (R - 1)(C - 1) <= 0 or the total, a row total or
// a column total is 0: the tests have no degrees of freedom then.
[[nodiscard]] bool compute_table_statistics(int rows, int columns, std::span<const double> counts,
                                            TableStatistics& result);

// The two-tailed probability of Fisher's exact test on the 2 x 2 table (a b / c d), in 32-bit
// reals: the tables with the observed margins whose probability does not exceed the observed
// table's (up to a relative 1.0E-6, so that ties lost to rounding still count), as a share of
// them all.
float fisher_exact_two_tail(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

}  // namespace korvel
