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
#include <cstdint>
#include <vector>

#include "math/nonparametric_probability.h"
#include "procedures/nonparametric/case_matrix.h"
#include "procedures/nonparametric/command_frame.h"
#include "procedures/nonparametric/pair_matrix.h"
#include "procedures/nonparametric/ranks.h"
#include "session/session.h"

namespace korvel {
namespace {

// The differences of one pair, by row of the case matrix: a row where both values are present
// and differ has one.
struct Differences {
  std::vector<std::uint64_t> items;  // |x_i - x_j| with its row (sort_item)
  std::vector<std::uint64_t> spare;  // sort_items' working storage
  std::vector<double> rank;          // average_ranks' ranks, by row
};

// True when a row's two values give a difference: both present, and not equal.
bool differ(float xi, float xj) {
  return !is_missing_single(xi) && !is_missing_single(xj) && xi != xj;
}

// Collects the pair's differences, sorted, and counts them into C(i, j) and C(j, i).
void collect_differences(const CaseMatrix& cases, std::size_t i, std::size_t j, Differences& d,
                         PairCounts& counts) {
  d.items.clear();
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float xi = cases.at(r, i);
    const float xj = cases.at(r, j);
    if (!differ(xi, xj)) continue;
    d.items.push_back(sort_item(std::fabs(xi - xj), static_cast<std::uint32_t>(r)));
    (xi > xj ? counts(i, j) : counts(j, i)) += cases.weight(r);
  }
  sort_items(d.items, d.spare);
}

// The two-sided probability of the pair's rank sums.
float pair_probability(const CaseMatrix& cases, std::size_t i, std::size_t j, Differences& d,
                       std::int64_t N) {
  if (N == 0) return 1.0F;
  average_ranks(d.items, cases.weights, d.rank);
  // The rank sums in the order of the rows.
  double t1 = 0.0;
  double t2 = 0.0;
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float xi = cases.at(r, i);
    const float xj = cases.at(r, j);
    if (!differ(xi, xj)) continue;
    (xi > xj ? t2 : t1) += d.rank[r] * static_cast<double>(cases.weight(r));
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
  d.items.reserve(cases.rows());
  d.spare.reserve(cases.rows());
  d.rank.resize(cases.rows());
  for (std::size_t i = 0; i < v; ++i) {
    probabilities(i, i) = 1.0F;
    for (std::size_t j = 0; j < i; ++j) {
      collect_differences(cases, i, j, d, counts);
      probabilities(i, j) = pair_probability(cases, i, j, d, counts(i, j) + counts(j, i));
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
