// Reading the cases of a rank test.
//
// A case with weight w counts w times: the row is taken once with w as its repetitions, which
// the tests use wherever a stored copy would have counted. Values are rounded to 32-bit reals;
// a finite value beyond their range becomes an infinity of its sign, and a missing value (the
// missing-value code, or a NaN from a file written elsewhere) becomes a NaN.
#include "procedures/nonparametric/case_matrix.h"

#include <cmath>
#include <limits>

#include "procedures/common/input_data.h"
#include "session/session.h"

namespace korvel {
namespace {

float to_single(double x) {
  if (is_missing(x)) return std::numeric_limits<float>::quiet_NaN();
  if (std::abs(x) > static_cast<double>(std::numeric_limits<float>::max())) {
    const float infinity = std::numeric_limits<float>::infinity();
    return x > 0.0 ? infinity : -infinity;
  }
  return static_cast<float>(x);
}

}  // namespace

bool read_test_cases(Session& session, const TestFrame& frame, bool drop_incomplete,
                     const TestCaseVisitor& take) {
  const std::vector<std::int16_t>& numbers = frame.variables.numbers;
  CaseSelection selection = case_selection(session, frame.header);
  selection.add(numbers);
  CaseValues& values = session.case_values;
  std::vector<float> row(numbers.size());
  while (read_selected(session.input_data.reader, selection, values)) {
    const int w = replication_count(session, values);
    if (w < 1) continue;
    bool complete = true;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      row[k] = to_single(values.numeric[static_cast<std::size_t>(numbers[k] - 1)]);
      complete = complete && !is_missing_single(row[k]);
    }
    if (drop_incomplete && !complete) continue;
    take(row, w);
  }
  return !session.run.error_flag;
}

bool load_test_cases(Session& session, const TestFrame& frame, bool drop_incomplete,
                     CaseMatrix& matrix) {
  matrix.columns = frame.variables.numbers.size();
  const bool weighted = session.run.weight_variable >= 1;
  const std::size_t bound = case_count_bound(session, frame.header);
  matrix.values.reserve(bound * matrix.columns);
  if (weighted) matrix.weights.reserve(bound);
  return read_test_cases(session, frame, drop_incomplete,
                         [&matrix, weighted](std::span<const float> row, std::int32_t w) {
                           matrix.values.insert(matrix.values.end(), row.begin(), row.end());
                           if (weighted) matrix.weights.push_back(w);
                           matrix.row_count += 1;
                           matrix.n += w;
                         });
}

}  // namespace korvel
