// The Wilcoxon signed-ranks test (command WI).
//
// For every pair (i, j), j < i, the rows of the case matrix where both values are present and
// differ give the differences d = |x_i - x_j| (32-bit reals), each standing for as many cases
// as its row's weight. The differences are ranked with ties sharing their average rank; T1
// sums the ranks where x_i < x_j, T2 where x_i > x_j, and T = min(T1, T2). With N the number
// of differences (counting repetitions),
//   z = (T - N (N + 1) / 4) / sqrt(N (N + 1) (2N + 1) / 24)      (no correction for ties)
// rounded to 32 bits, and P = 2 (1 - Q(z)) with Q the normal upper tail; N = 0 gives P = 1.
//
// Exports: wilcoxon_test_command (declared in wilcoxon_test.h).
#include "procedures/nonparametric/wilcoxon_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/nonparametric_probability.h"
#include "procedures/nonparametric/case_matrix.h"
#include "procedures/nonparametric/command_frame.h"
#include "procedures/nonparametric/pair_matrix.h"
#include "procedures/nonparametric/ranks.h"
#include "session/session.h"

namespace korvel {
namespace {

// The differences of one pair, by row of the case matrix that has one.
struct Differences {
  std::vector<float> magnitude;      // |x_i - x_j|
  std::vector<std::int32_t> weight;  // the row's repetitions
  std::vector<bool> first_greater;   // x_i > x_j
  std::vector<std::int32_t> index;   // sort_index_single's order
  std::vector<double> rank;          // average_ranks' ranks

  void clear() {
    magnitude.clear();
    weight.clear();
    first_greater.clear();
  }
};

// Collects the pair's differences and counts them into C(i, j) and C(j, i).
void collect_differences(const CaseMatrix& cases, std::size_t i, std::size_t j, Differences& d,
                         PairCounts& counts) {
  d.clear();
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float xi = cases.at(r, i);
    const float xj = cases.at(r, j);
    if (is_missing_single(xi) || is_missing_single(xj) || xi == xj) continue;
    d.magnitude.push_back(std::fabs(xi - xj));
    d.weight.push_back(cases.weights[r]);
    d.first_greater.push_back(xi > xj);
    (xi > xj ? counts(i, j) : counts(j, i)) += cases.weights[r];
  }
}

// The two-sided probability of the pair's rank sums.
float pair_probability(Differences& d, std::int64_t N) {
  if (N == 0) return 1.0F;
  d.index.resize(d.magnitude.size());
  d.rank.resize(d.magnitude.size());
  sort_index_single(d.magnitude, d.index);
  average_ranks(d.magnitude, d.index, d.weight, d.rank);
  double t1 = 0.0;
  double t2 = 0.0;
  for (std::size_t k = 0; k < d.rank.size(); ++k) {
    (d.first_greater[k] ? t2 : t1) += d.rank[k] * static_cast<double>(d.weight[k]);
  }
  const double n = static_cast<double>(N);
  const double t = std::min(t1, t2);
  const auto z = static_cast<float>((t - n * (n + 1.0) / 4.0) /
                                    std::sqrt(n * (n + 1.0) * (2.0 * n + 1.0) / 24.0));
  return 2.0F * (1.0F - normal_upper_tail_single(z));
}

}  // namespace

void wilcoxon_test_command(Session& session) {
  TestFrame frame;
  if (!open_test_frame(session, NparTest::Wilcoxon, frame)) return;
  CaseMatrix cases;
  if (!load_test_cases(session, frame, false, cases)) return;
  const std::size_t v = cases.columns;
  if (cases.n < 2 || v < 2) {
    report_template(session, " (' INSUFFICIENT DATA TO COMPUTE TEST')");
    return;
  }
  PairCounts counts(v);
  PairValues probabilities(v);
  Differences d;
  for (std::size_t i = 0; i < v; ++i) {
    probabilities(i, i) = 1.0F;
    for (std::size_t j = 0; j < i; ++j) {
      collect_differences(cases, i, j, d, counts);
      probabilities(i, j) = pair_probability(d, counts(i, j) + counts(j, i));
    }
  }
  report_template(session,
                  " (//' WILCOXON SIGNED RANKS TEST RESULTS'//"
                  "'   COUNTS OF DIFFERENCES (ROW VARIABLE GREATER THAN COLUMN)')");
  print_count_matrix(session, frame, counts);
  report_template(session, " (//'   TWO-SIDED PROBABILITIES USING NORMAL APPROXIMATION')");
  print_lower_matrix(session, frame, probabilities);
}

}  // namespace korvel
