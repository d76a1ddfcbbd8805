// The sign test (command SI).
//
// One pass over the cases, each counted as often as its weight says: for every pair i > j of
// listed variables with both values present, C(i, j) counts the cases where x_i > x_j and
// C(j, i) those where x_j > x_i; equal values count for neither. For the pair, N = C(i, j) +
// C(j, i) and k = min(C(i, j), C(j, i)):
//   N = 0       P = 1
//   N <= 25     P = 2 P(X <= k), X binomial with N trials and probability 1/2 (at most 1)
//   N > 25      P = 2 (1 - Q(z)), z = (k - N/2 + 0.5) / sqrt(N/4) (continuity corrected,
//               rounded to 32 bits), Q the normal upper tail; at most 1
#include "procedures/nonparametric/sign_command.h"

#include <algorithm>
#include <cmath>

#include "format/number_format.h"
#include "math/nonparametric_probability.h"
#include "procedures/common/input_data.h"
#include "procedures/nonparametric/command_frame.h"
#include "procedures/nonparametric/pair_matrix.h"
#include "session/session.h"

namespace korvel {
namespace {

// Up to this many untied cases the binomial probability is exact.
constexpr std::int64_t EXACT_UP_TO = 25;

// Counts the case w times in every pair where both values are present.
void count_case(const TestFrame& frame, const CaseValues& values, std::int64_t w,
                PairCounts& counts) {
  const std::vector<std::int16_t>& numbers = frame.variables.numbers;
  const auto value = [&](std::size_t i) {
    return values.numeric[static_cast<std::size_t>(numbers[i] - 1)];
  };
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    const double xi = value(i);
    if (is_missing(xi)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      const double xj = value(j);
      if (is_missing(xj)) continue;
      if (xi > xj) counts(i, j) += w;
      if (xj > xi) counts(j, i) += w;
    }
  }
}

// The two-sided probability of k cases on the smaller side out of N.
float sign_probability(std::int64_t k, std::int64_t N) {
  if (N == 0) return 1.0F;
  if (N <= EXACT_UP_TO) return binomial_two_tail(k, N);
  const auto n = static_cast<double>(N);
  const auto z = static_cast<float>((static_cast<double>(k) - n / 2.0 + 0.5) / std::sqrt(n / 4.0));
  const float p = 2.0F * (1.0F - normal_upper_tail_single(z));
  return std::min(p, 1.0F);
}

}  // namespace

void sign_test_command(Session& session) {
  TestFrame frame;
  if (!open_test_frame(session, NparTest::Sign, frame)) return;
  const auto v = static_cast<std::size_t>(frame.variables.count());
  PairCounts counts(v);
  CaseSelection selection = case_selection(session, frame.header);
  selection.add(frame.variables.numbers);
  CaseValues& values = session.case_values;
  while (read_selected(session.input_data.reader, selection, values)) {
    const int w = replication_count(session, values);
    if (w >= 1) count_case(frame, values, w, counts);
  }
  // A read that ended in an error reports nothing of the cases before it.
  if (session.run.error_flag) return;
  PairValues probabilities(v);
  for (std::size_t i = 0; i < v; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      probabilities(i, j) =
          sign_probability(std::min(counts(i, j), counts(j, i)), counts(i, j) + counts(j, i));
    }
  }
  report_template(session,
                  " (//' SIGN TEST RESULTS'//"
                  "'   COUNTS OF DIFFERENCES (ROW VARIABLE GREATER THAN COLUMN)')");
  print_count_matrix(session, frame, counts);
  report_template(session, " (//'   TWO-SIDED PROBABILITIES FOR EACH PAIR OF VARIABLES')");
  print_lower_matrix(session, frame, probabilities);
}

}  // namespace korvel
