// The Kolmogorov-Smirnov tests (command KS).
//
// One sample, against F (the standard normal, chi-square on df degrees of freedom, or the
// uniform on [0, 1], F(x) = x unbounded): with x_1 <= ... <= x_m the variable's values present,
//   D = max(F(x_1), 1 - F(x_m), max_{k=1..m-1} max(|F(x_{k+1}) - k/m|, |F(x_k) - k/m|)),
// at most 1, and P = 1 - ks_distribution(D, m). A value repeated by its weight repeats in the
// list; within a run of equal values only the run's two ends can give the largest difference,
// so each run is taken once with the counts before and after it.
//
// Two samples, the rows where both variables of a pair are present (m of them): D = K / m, K
// the largest difference between the counts of the two samples up to the same point (the end
// of each run of equal pooled values), and P = two_sample_ks_tail(K, m), exact given the ties
// for m * m < 10000 and from the limiting distribution at sqrt(m / 2) D beyond. A pair with
// m = 0 has no D or P: both show as missing, and a line after the matrices says why.
#include "procedures/nonparametric/ks_command.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "math/ks_distribution.h"
#include "math/nonparametric_probability.h"
#include "procedures/nonparametric/case_matrix.h"
#include "procedures/nonparametric/command_frame.h"
#include "procedures/nonparametric/pair_matrix.h"
#include "procedures/nonparametric/ranks.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

enum class Kind { TwoSample, Normal, ChiSquare, Uniform };

struct Options {
  Kind kind = Kind::TwoSample;
  float df = 0.0F;  // degrees of freedom of the chi-square kind
};

// options -> [ word [ "=" ... ] df ]       after the word that ended the list
// word    -> NO... | UN... | CH...         (any other word leaves the two-sample test)
//
// Raises error 1 for a df that is missing, not a whole number, or below 1.
bool read_options(Session& session, Options& options) {
  if (line_exhausted(session)) return true;
  read_word(session, NAME_LENGTH);
  const std::string key = session.sentence.word.substr(0, 2);
  if (key == "NO") options.kind = Kind::Normal;
  if (key == "UN") options.kind = Kind::Uniform;
  if (key != "CH") return true;
  options.kind = Kind::ChiSquare;
  do {
    // The degrees of freedom belong on this line, not the next.
    if (line_exhausted(session)) {
      raise_error(session, Error::Undecipherable);
      return false;
    }
    read_word(session, NAME_LENGTH);
  } while (session.sentence.word == "=");
  const auto df = read_integer(session, true, session.sentence.word);
  if (!df) return false;
  // A chi-square on no degrees of freedom is no distribution to test against.
  if (*df < 1) {
    raise_error(session, Error::Undecipherable);
    return false;
  }
  options.df = static_cast<float>(*df);
  return true;
}

// ---------------------------------------------------------------------------------------------
// One sample

// F(x) of the option's distribution, in 32-bit reals.
float distribution(const Options& options, float x) {
  switch (options.kind) {
    case Kind::Normal:
      return 1.0F - normal_upper_tail_single(x);
    case Kind::ChiSquare:
      return 1.0F - chi_square_upper_tail_single(x, options.df);
    case Kind::Uniform:
    case Kind::TwoSample:
      break;
  }
  return x;
}

// The words (sort_item) of the values of column c that are present, sorted ascending, each with
// its repetitions as its payload; m receives their sum.
void sorted_values(const CaseMatrix& cases, std::size_t c, std::vector<std::uint64_t>& sorted,
                   std::int64_t& m) {
  sorted.clear();
  m = 0;
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float x = cases.at(r, c);
    if (is_missing_single(x)) continue;
    sorted.push_back(sort_item(x, static_cast<std::uint32_t>(cases.weight(r))));
    m += cases.weight(r);
  }
  sort_items(sorted);
}

// The one-sample D over the sorted values, m of them counting repetitions.
float one_sample_difference(const Options& options, const std::vector<std::uint64_t>& values,
                            double m) {
  double d = 0.0;
  const auto repetitions = [](std::uint64_t item) -> std::int64_t { return item_payload(item); };
  for_each_run(values, repetitions, [&](const Run& run) {
    const auto before = static_cast<double>(run.before);
    const auto after = static_cast<double>(run.before + run.repetitions);
    const auto f = static_cast<double>(distribution(options, item_value(values[run.first])));
    // At the ends of the list the differences keep their sign: F(x_1) and 1 - F(x_m).
    d = std::max(d, before == 0.0 ? f : std::fabs(f - before / m));
    d = std::max(d, after == m ? 1.0 - f : std::fabs(f - after / m));
  });
  return static_cast<float>(std::min(d, 1.0));
}

void print_one_sample_heading(Session& session, const Options& options) {
  switch (options.kind) {
    case Kind::Normal:
      report_template(session,
                      " (//' KOLMOGOROV-SMIRNOV ONE SAMPLE TEST',"
                      "' USING STANDARD NORMAL DISTRIBUTION'/)");
      break;
    case Kind::ChiSquare:
      report_template(session,
                      " (//' KOLMOGOROV-SMIRNOV ONE SAMPLE TEST',"
                      "' USING CHI-SQUARE DISTRIBUTION WITH',I" +
                          std::to_string(fitted_width(static_cast<double>(options.df), 3, 0)) +
                          ",' DF'/)",
                      TemplateItems().integer(static_cast<std::int32_t>(options.df)));
      break;
    case Kind::Uniform:
    case Kind::TwoSample:
      report_template(session,
                      " (//' KOLMOGOROV-SMIRNOV ONE SAMPLE TEST',"
                      "' USING UNIFORM DISTRIBUTION'/)");
      break;
  }
  report_template(session, " ('   VARIABLE     N-OF-CASES   MAXDIF  PROBABILITY (2-TAIL)'/)");
}

void one_sample_tests(Session& session, const TestFrame& frame, const CaseMatrix& cases,
                      const Options& options) {
  print_one_sample_heading(session, options);
  std::vector<std::uint64_t> sorted;
  sorted.reserve(cases.rows());
  for (std::size_t c = 0; c < cases.columns; ++c) {
    std::int64_t m = 0;
    sorted_values(cases, c, sorted, m);
    if (m == 0) continue;
    const float d = one_sample_difference(options, sorted, static_cast<double>(m));
    const float p = 1.0F - ks_distribution(d, m);
    const auto v = static_cast<std::size_t>(frame.variables.numbers[c] - 1);
    // The count as the text of an I7 field, wide enough for any count of cases.
    const int width = fitted_width(static_cast<double>(m), 7, 0);
    report_template(session, " (3X,12A1,A,F13.3,2F12.3)",
                    TemplateItems()
                        .chars(frame.header.names[v])
                        .text(right_justify(std::to_string(m), width))
                        .real(static_cast<double>(d))
                        .real(static_cast<double>(p)));
  }
}

// ---------------------------------------------------------------------------------------------
// Two samples

// D and P of one pair; both NaN (printed as missing) for a pair without a case to test.
struct PairResult {
  float d = std::numeric_limits<float>::quiet_NaN();
  float p = std::numeric_limits<float>::quiet_NaN();
};

// The words (sort_item) of the pooled values of the rows where both variables are present, each
// with its row's weight and flagged when it is a value of variable i, sorted ascending; m
// receives the size of each sample.
void pooled_values(const CaseMatrix& cases, std::size_t i, std::size_t j,
                   std::vector<std::uint64_t>& pooled, std::int64_t& m) {
  pooled.clear();
  m = 0;
  for (std::size_t r = 0; r < cases.rows(); ++r) {
    const float xi = cases.at(r, i);
    const float xj = cases.at(r, j);
    if (is_missing_single(xi) || is_missing_single(xj)) continue;
    pooled.push_back(sort_item(xi, weight_and_flag(cases.weight(r), true)));
    pooled.push_back(sort_item(xj, weight_and_flag(cases.weight(r), false)));
    m += cases.weight(r);
  }
  sort_items(pooled);
}

// The largest difference of the two samples' counts at the end of a run of equal values, and
// (for the exact distribution) where the runs of the pooled sample end, repetition by repetition.
std::int64_t largest_difference(const std::vector<std::uint64_t>& pooled, bool mark_runs,
                                std::vector<std::uint8_t>& block_end) {
  std::int64_t difference = 0;  // count of the first sample minus that of the second
  std::int64_t largest = 0;
  block_end.clear();
  for (std::size_t k = 0; k < pooled.size(); ++k) {
    const std::int32_t weight = item_weight(pooled[k]);
    difference += item_flag(pooled[k]) ? weight : -weight;
    const bool run_ends =
        k + 1 == pooled.size() || item_value(pooled[k + 1]) != item_value(pooled[k]);
    if (mark_runs) {
      block_end.insert(block_end.end(), static_cast<std::size_t>(weight - 1), 0);
      block_end.push_back(run_ends ? 1 : 0);
    }
    if (run_ends) largest = std::max(largest, std::abs(difference));
  }
  return largest;
}

PairResult two_sample_pair(const CaseMatrix& cases, std::size_t i, std::size_t j,
                           std::vector<std::uint64_t>& pooled,
                           std::vector<std::uint8_t>& block_end) {
  std::int64_t m = 0;
  pooled_values(cases, i, j, pooled, m);
  PairResult result;
  if (m == 0) return result;
  const auto mm = static_cast<double>(m);
  const bool exact = mm * mm < EXACT_TWO_SAMPLE_LIMIT;
  const std::int64_t k = largest_difference(pooled, exact, block_end);
  result.d = static_cast<float>(std::min(static_cast<double>(k) / mm, 1.0));
  result.p = two_sample_ks_tail(k, m, block_end);
  return result;
}

void two_sample_tests(Session& session, const TestFrame& frame, const CaseMatrix& cases) {
  const std::size_t v = cases.columns;
  PairValues differences(v);
  PairValues probabilities(v);
  std::vector<std::uint64_t> pooled;
  pooled.reserve(2 * cases.rows());
  std::vector<std::uint8_t> block_end;
  for (std::size_t i = 0; i < v; ++i) {
    probabilities(i, i) = 1.0F;
    for (std::size_t j = 0; j < i; ++j) {
      const PairResult result = two_sample_pair(cases, i, j, pooled, block_end);
      differences(i, j) = result.d;
      probabilities(i, j) = result.p;
    }
  }
  report_template(session,
                  " (//' KOLMOGOROV-SMIRNOV TWO SAMPLE TEST RESULTS'//"
                  "'   MAXIMUM DIFFERENCES FOR PAIRS OF VARIABLES')");
  print_lower_matrix(session, frame, differences);
  report_template(session, " (//'   TWO-SIDED PROBABILITIES')");
  print_lower_matrix(session, frame, probabilities);
  if (std::any_of(probabilities.cells.begin(), probabilities.cells.end(),
                  [](float p) { return std::isnan(p); })) {
    report_template(session,
                    " (/' INSUFFICIENT DATA TO COMPUTE TEST WHERE SHOWN AS .:',            "
                    "' NO CASE HAS BOTH VALUES')");
  }
}

}  // namespace

void ks_test_command(Session& session) {
  TestFrame frame;
  Options options;
  const auto read = [&options](Session& s) { return read_options(s, options); };
  if (!open_test_frame(session, NparTest::KolmogorovSmirnov, frame, read)) return;
  CaseMatrix cases;
  if (!load_test_cases(session, frame, false, cases)) return;
  if (cases.n < 2 || cases.columns < 1) {
    report_template(session, " (' INSUFFICIENT DATA TO COMPUTE TEST')");
    return;
  }
  if (options.kind == Kind::TwoSample) {
    two_sample_tests(session, frame, cases);
  } else {
    one_sample_tests(session, frame, cases, options);
  }
}

}  // namespace korvel
