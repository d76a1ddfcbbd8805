// The Wilcoxon signed-ranks test (command WI).
//
// For every pair (i, j), j < i, the rows of the case matrix where both values are present and
// differ give the differences d = |x_i - x_j| (32-bit reals), each standing for as many cases
// as its row's weight. The differences are ranked with ties sharing their average rank; T1
// sums the ranks where x_i < x_j, T2 where x_i > x_j, and T = min(T1, T2). With N the number
// of differences (counting repetitions),
//   z = (T - N (N + 1) / 4) / sqrt(N (N + 1) (2N + 1) / 24)      (no correction for ties)
// rounded to 32 bits, and P = 2 (1 - Q(z)) with Q the normal upper tail; N = 0 gives P = 1.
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

// Collects the words of the pair's differences |x_i - x_j| (sort_item), from the rows where both
// values are present and differ, each with its row's weight and flagged when x_i > x_j, sorted,
// and counts them into C(i, j) and C(j, i).
void collect_differences(const CaseMatrix& cases, std::size_t i, std::size_t j,
                         std::vector<std::uint64_t>& differences, PairCounts& counts) {
  differences.clear();
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float xi = cases.at(r, i);
    const float xj = cases.at(r, j);
    if (is_missing_single(xi) || is_missing_single(xj) || xi == xj) continue;
    differences.push_back(sort_item(std::fabs(xi - xj), weight_and_flag(cases.weight(r), xi > xj)));
    (xi > xj ? counts(i, j) : counts(j, i)) += cases.weight(r);
  }
  sort_items(differences);
}

// The two-sided probability of the pair's rank sums.
float pair_probability(const std::vector<std::uint64_t>& differences, std::int64_t N) {
  if (N == 0) return 1.0F;
  // The rank sums, taken in the order of the ranks: each term and each partial sum is a whole
  // number of halves, exact while the file holds fewer than 90 million cases counting repetitions.
  double t1 = 0.0;
  double t2 = 0.0;
  const auto repetitions = [](std::uint64_t item) -> std::int64_t { return item_weight(item); };
  for_each_run(differences, repetitions, [&differences, &t1, &t2](const Run& run) {
    const double rank = run.rank();
    for (std::size_t p = run.first; p < run.end; ++p) {
      (item_flag(differences[p]) ? t2 : t1) +=
          rank * static_cast<double>(item_weight(differences[p]));
    }
  });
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
  std::vector<std::uint64_t> differences;
  differences.reserve(cases.rows());
  for (std::size_t i = 0; i < v; ++i) {
    probabilities(i, i) = 1.0F;
    for (std::size_t j = 0; j < i; ++j) {
      collect_differences(cases, i, j, differences, counts);
      probabilities(i, j) = pair_probability(differences, counts(i, j) + counts(j, i));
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
