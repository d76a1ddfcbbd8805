// The command frame shared by the four nonparametric tests.
//
// The capacities are those of the two work areas, 1000 16-bit integers and 1500 32-bit reals,
// once the pair matrices and the variable numbers are laid out in them:
//   sign        v^2 + v + 1 <= 1000 and v^2 + 2 NV + 1 <= 1500
//   Wilcoxon    n_max = min((1500 - 2 NV - v^2) div (v + 1), 1000 - v - v^2)
//   Friedman    n_max = (1500 - 2 NV - v) div v
//   KS          n_max = min((1500 - 2 NV - v^2) div (v + 2), (1000 - v) div 2)
// with n_max >= 2 required ("div" truncates). n_max limits the number of variables only: the
// cases are held in storage that grows with the file.
#include "procedures/nonparametric/command_frame.h"

#include <algorithm>
#include <cmath>

#include "procedures/common/input_data.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int WORK_INTS = 1000;
constexpr int WORK_REALS_32 = 1500;
// The fewest cases a test needs room for.
constexpr int MIN_CASES = 2;

bool capacity_fits(NparTest test, int v, int nv) {
  switch (test) {
    case NparTest::Sign:
      return sign_test_fits(v, nv);
    case NparTest::Wilcoxon:
      return wilcoxon_case_capacity(v, nv) >= MIN_CASES;
    case NparTest::Friedman:
      return friedman_case_capacity(v, nv) >= MIN_CASES;
    case NparTest::KolmogorovSmirnov:
      return ks_case_capacity(v, nv) >= MIN_CASES;
  }
  return false;
}

}  // namespace

bool sign_test_fits(int v, int nv) {
  return v * v + v + 1 <= WORK_INTS && v * v + 2 * nv + 1 <= WORK_REALS_32;
}

int wilcoxon_case_capacity(int v, int nv) {
  return std::min((WORK_REALS_32 - 2 * nv - v * v) / (v + 1), WORK_INTS - v - v * v);
}

int friedman_case_capacity(int v, int nv) {
  return (WORK_REALS_32 - 2 * nv - v) / v;
}

int ks_case_capacity(int v, int nv) {
  return std::min((WORK_REALS_32 - 2 * nv - v * v) / (v + 2), (WORK_INTS - v) / 2);
}

int fitted_width(double value, int width, int decimals) {
  const double magnitude =
      std::fabs(value) + (decimals > 0 ? 0.5 * std::pow(10.0, -decimals) : 0.0);
  if (!std::isfinite(magnitude) || magnitude < 10.0) return width;
  // A finite real has at most 309 digits before its point.
  const int digits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int needed = (value < 0.0 ? 1 : 0) + digits + (decimals > 0 ? decimals + 1 : 0);
  return needed <= width ? width : needed + 1;
}

bool open_test_frame(Session& session, NparTest test, TestFrame& frame,
                     const std::function<bool(Session&)>& read_options) {
  parse_variable_list(session, session.file_header.names, frame.variables, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  clear_for_report(session);
  if (!rewind_input_data(session, frame.header)) return false;
  if (read_options && !read_options(session)) return false;
  std::vector<std::int16_t>& numbers = frame.variables.numbers;
  std::sort(numbers.begin(), numbers.end());
  if (numbers.empty()) select_numeric_variables(frame.header, frame.variables);
  const int v = frame.variables.count();
  if (v == 0 || (test == NparTest::Friedman && v < 2)) {
    raise_error(session, Error::WrongKindOfData);
    return false;
  }
  if (!capacity_fits(test, v, frame.header.variable_count)) {
    raise_error(session, Error::OutOfMemory);
    return false;
  }
  return true;
}

}  // namespace korvel
