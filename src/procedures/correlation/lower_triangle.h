// The printer of a symmetric matrix as a lower triangle with the variable names on both
// margins, five columns to a block.
//
// Exports: PackedMatrix, print_lower_triangle.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace korvel {

struct Session;

// A lower triangle including its diagonal, stored row by row: element (k, l), l <= k, both
// from 0, is entry k (k + 1) / 2 + l.
struct PackedMatrix {
  explicit PackedMatrix(std::size_t order = 0) : n(order), values(order * (order + 1) / 2, 0.0) {}
  static std::size_t index(std::size_t k, std::size_t l) { return k * (k + 1) / 2 + l; }
  double& at(std::size_t k, std::size_t l) { return values[index(k, l)]; }
  double at(std::size_t k, std::size_t l) const { return values[index(k, l)]; }

  std::size_t n;
  std::vector<double> values;
};

// Prints the matrix to the report destination: for each block of five columns an empty line,
// the names of its columns and a blank line, then a row for every variable from the block's
// first column down, each value in 12 characters with `decimals` decimals (-1: integers); an
// empty line after the last block. names are the 12-character names of the rows.
void print_lower_triangle(Session& session, const PackedMatrix& matrix,
                          const std::vector<std::string>& names, int decimals);

}  // namespace korvel
