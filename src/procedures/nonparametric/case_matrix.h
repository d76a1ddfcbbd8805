// The cases of the Wilcoxon, Friedman and Kolmogorov-Smirnov tests, read from the input data
// file: the listed variables' values rounded to 32-bit reals, one row per case with the number
// of repetitions its weight gives it.
//
// Exports: CaseMatrix, is_missing_single, TestCaseVisitor, read_test_cases, load_test_cases.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "format/number_format.h"
#include "procedures/nonparametric/command_frame.h"

namespace korvel {

struct Session;

struct CaseMatrix {
  std::size_t columns = 0;            // the listed variables, in list order
  std::vector<float> values;          // row after row; a missing value is a NaN
  std::vector<std::int32_t> weights;  // the repetitions of each row, 1 to 32000; left empty
                                      // without a weight variable, every row counting once
  std::size_t row_count = 0;
  std::int64_t n = 0;  // the cases, counting repetitions

  std::size_t rows() const { return row_count; }
  std::int32_t weight(std::size_t row) const { return weights.empty() ? 1 : weights[row]; }
  float at(std::size_t row, std::size_t column) const { return values[row * columns + column]; }
  std::span<const float> row(std::size_t r) const {
    return std::span<const float>(values).subspan(r * columns, columns);
  }
};

// True for the missing value of a case matrix.
inline bool is_missing_single(float x) {
  return is_missing(static_cast<double>(x));
}

// Takes one case: the listed variables' values in list order, and its repetitions.
using TestCaseVisitor = std::function<void(std::span<const float> row, std::int32_t weight)>;

// Reads every case of the input data file (rewound by the frame) and gives each to take. A case
// whose weight gives no repetition is skipped; with drop_incomplete, so is a case with a
// missing value in any listed variable. False when the reading ended in an error (a damaged
// record, Ctrl-C), which has been raised: nothing of the cases read before it is to be reported.
[[nodiscard]] bool read_test_cases(Session& session, const TestFrame& frame, bool drop_incomplete,
                                   const TestCaseVisitor& take);

// Reads the cases as read_test_cases does into matrix.
[[nodiscard]] bool load_test_cases(Session& session, const TestFrame& frame, bool drop_incomplete,
                                   CaseMatrix& matrix);

}  // namespace korvel
