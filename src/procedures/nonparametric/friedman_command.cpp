// The Friedman two-way analysis of variance by ranks (command FR).
//
// Every case with all k listed values present (n of them, counting repetitions) ranks its
// values 1 ... k, ties sharing their average rank. With R_j the rank sum of variable j,
//   chi^2 = 12 / (n k (k + 1)) sum_j R_j^2 - 3 n (k + 1)      (no correction for ties)
//   W = chi^2 / (n (k - 1))                                   (Kendall's concordance)
// and the probability is the chi-square tail on k - 1 degrees of freedom (32-bit form).
#include "procedures/nonparametric/friedman_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "math/nonparametric_probability.h"
#include "procedures/nonparametric/case_matrix.h"
#include "procedures/nonparametric/command_frame.h"
#include "procedures/nonparametric/ranks.h"
#include "session/session.h"

namespace korvel {
namespace {

// The rank sums of the variables over the complete cases, accumulated as the cases are read.
// A short row is ranked by counting; a longer one by sorting.
class RankSums {
 public:
  explicit RankSums(std::size_t k) : sums(k, 0.0), ranks_(k) {}

  void add(std::span<const float> row, std::int32_t weight) {
    if (row.size() <= SHORT_ROW) {
      short_row_ranks(row, ranks_);
    } else {
      items_.clear();
      for (std::size_t j = 0; j < row.size(); ++j) {
        items_.push_back(sort_item(row[j], static_cast<std::uint32_t>(j)));
      }
      sort_items(items_);
      // Within a row each value stands for itself once; the row's weight multiplies its ranks.
      average_ranks(items_, {}, ranks_);
    }
    const auto w = static_cast<double>(weight);
    for (std::size_t j = 0; j < row.size(); ++j) sums[j] += w * ranks_[j];
    n += weight;
  }

  std::vector<double> sums;
  std::int64_t n = 0;  // the cases, counting repetitions

 private:
  std::vector<double> ranks_;
  std::vector<std::uint64_t> items_;
};

void print_report(Session& session, const TestFrame& frame, const RankSums& ranked) {
  // The count as the text of an I field, wide enough for any count of cases.
  const int case_width = fitted_width(static_cast<double>(ranked.n), 4, 0);
  report_template(session,
                  " (//' FRIEDMAN TWO-WAY ANALYSIS OF VARIANCE RESULTS',' FOR',A,' CASES'//"
                  "'   VARIABLE     RANK SUM'/)",
                  TemplateItems().text(right_justify(std::to_string(ranked.n), case_width)));
  for (std::size_t j = 0; j < ranked.sums.size(); ++j) {
    const auto v = static_cast<std::size_t>(frame.variables.numbers[j] - 1);
    report_template(session, " (3X,12A1,F9.1)",
                    TemplateItems().chars(frame.header.names[v]).real(ranked.sums[j]));
  }
}

}  // namespace

void friedman_test_command(Session& session) {
  TestFrame frame;
  if (!open_test_frame(session, NparTest::Friedman, frame)) return;
  const std::size_t columns = frame.variables.numbers.size();
  RankSums ranked(columns);
  const auto take = [&ranked](std::span<const float> row, std::int32_t w) { ranked.add(row, w); };
  if (!read_test_cases(session, frame, true, take)) return;
  if (ranked.n < 2 || columns < 2) {
    report_template(session, " (' INSUFFICIENT DATA TO COMPUTE TEST')");
    return;
  }
  print_report(session, frame, ranked);
  const auto n = static_cast<double>(ranked.n);
  const auto k = static_cast<double>(columns);
  double sum_of_squares = 0.0;
  for (double r : ranked.sums) sum_of_squares += r * r;
  const double chi_square = 12.0 / (n * k * (k + 1.0)) * sum_of_squares - 3.0 * n * (k + 1.0);
  const double w = chi_square / (n * (k - 1.0));
  const float p =
      chi_square_upper_tail_single(static_cast<float>(chi_square), static_cast<float>(k - 1.0));
  const int statistic_width = fitted_width(chi_square, 7, 2);
  report_template(session,
                  " (//' FRIEDMAN TEST STATISTIC =',F" + std::to_string(statistic_width) +
                      ".2/' KENDALL COEFFICIENT OF CONCORDANCE =',F7.3//"
                      "' PROBABILITY IS',F6.3,' ASSUMING CHI-SQUARE DISTRIBUTION WITH',I3,' DF')",
                  TemplateItems()
                      .real(chi_square)
                      .real(w)
                      .real(static_cast<double>(p))
                      .integer(static_cast<std::int32_t>(columns - 1)));
}

}  // namespace korvel
