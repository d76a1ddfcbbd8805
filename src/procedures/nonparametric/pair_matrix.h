// The matrices of the pair tests (sign, Wilcoxon, two-sample Kolmogorov-Smirnov): a v x v
// table per statistic, printed in panels of five columns.
//
// Exports: PairCounts, PairValues, print_count_matrix, print_lower_matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "procedures/nonparametric/command_frame.h"

namespace korvel {

struct Session;

// C(i, j) for positions i, j of the list: a count that never wraps.
struct PairCounts {
  explicit PairCounts(std::size_t v) : size(v), cells(v * v, 0) {}
  std::int64_t& operator()(std::size_t i, std::size_t j) { return cells[i * size + j]; }
  std::int64_t operator()(std::size_t i, std::size_t j) const { return cells[i * size + j]; }
  std::size_t size;
  std::vector<std::int64_t> cells;
};

// A 32-bit real for each pair (probabilities, maximum differences); the lower triangle and the
// diagonal are printed. A NaN stands for a pair that has no value (no case to test): it prints
// as a missing value.
struct PairValues {
  explicit PairValues(std::size_t v) : size(v), cells(v * v, 0.0F) {}
  float& operator()(std::size_t i, std::size_t j) { return cells[i * size + j]; }
  float operator()(std::size_t i, std::size_t j) const { return cells[i * size + j]; }
  std::size_t size;
  std::vector<float> cells;
};

// Every row of the counts, the panel's columns in each.
void print_count_matrix(Session& session, const TestFrame& frame, const PairCounts& counts);

// For each panel, the rows from the panel's first column to the last variable, each up to its
// diagonal, with three decimals.
void print_lower_matrix(Session& session, const TestFrame& frame, const PairValues& values);

}  // namespace korvel
