// Loading the cases of a rank test.
//
// A case with weight w counts w times: the row is stored once with w as its repetitions, which
// the tests use wherever a stored copy would have counted. Values are rounded to 32-bit reals;
// a finite value beyond their range becomes an infinity of its sign, and a missing value (the
// missing-value code, or a NaN from a file written elsewhere) becomes a NaN.
//
// Exports: is_missing_single, load_test_cases.
#include "procedures/nonparametric/case_matrix.h"

#include <cmath>
#include <limits>

#include "format/number_format.h"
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

bool is_missing_single(float x) {
  return is_missing(static_cast<double>(x));
}

bool load_test_cases(Session& session, const TestFrame& frame, bool drop_incomplete,
                     CaseMatrix& matrix) {
  const std::vector<std::int16_t>& numbers = frame.variables.numbers;
  matrix.columns = numbers.size();
  CaseSelection selection = case_selection(session, frame.header);
  selection.add(numbers);
  CaseValues& values = session.case_values;
  while (read_selected(session.input_data.reader, selection, values)) {
    const int w = replication_count(session, values);
    if (w < 1) continue;
    const std::size_t start = matrix.values.size();
    bool complete = true;
    for (std::int16_t v : numbers) {
      const float x = to_single(values.numeric[static_cast<std::size_t>(v - 1)]);
      complete = complete && !is_missing_single(x);
      matrix.values.push_back(x);
    }
    if (drop_incomplete && !complete) {
      matrix.values.resize(start);
      continue;
    }
    matrix.weights.push_back(w);
    matrix.n += w;
  }
  return !session.run.error_flag;
}

}  // namespace korvel
