// The statistics block of a two-way table (see statistics_report.h): a warning when many
// expected counts are small, the chi-square tests with degrees of freedom and probabilities,
// and the coefficients with their asymptotic standard errors.
#include "procedures/crosstabs/statistics_report.h"

#include <string_view>
#include <vector>

#include "math/probability.h"
#include "procedures/crosstabs/table_statistics.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// Prints the statistic, its degrees of freedom and the upper-tail chi-square probability of the
// statistic at those degrees of freedom, in the three fields of the template.
void print_test(Session& session, std::string_view tmpl, double value, int df) {
  report_template(session, tmpl,
                  TemplateItems().real(value).integer(df).real(
                      chi_square_upper_tail(value, static_cast<double>(df))));
}

void print_tests(Session& session, const TableStatistics& s) {
  // The flag is set when more than INT(rows * columns / 5) cells have an expected count below 5,
  // so the warning comes before the test heading.
  if (s.sparse) {
    report_template(session,
                    " (/' WARNING: MORE THAN ONE-FIFTH OF FITTED CELLS ARE',              ' "
                    "SPARSE (FREQUENCY < 5)'/' SIGNIFICANCE TESTS ARE',              ' SUSPECT'/)");
  }
  report_template(session,
                  " (/' TEST STATISTIC                       VALUE',                    '     "
                  "     DF           PROB')");
  print_test(session, " ('   PEARSON CHI-SQUARE          ',F12.3,I12,F15.3)", s.pearson, s.df);
  print_test(session, " ('   LIKELIHOOD RATIO CHI-SQUARE ',F12.3,I12,F15.3)", s.likelihood, s.df);
  // Present only for square tables, with m(m - 1) / 2 degrees of freedom, where m is the number of
  // rows.
  if (s.mcnemar) {
    print_test(session, " ('   MCNEMAR SYMMETRY CHI-SQUARE ',F12.3,I12,F15.3)", *s.mcnemar,
               s.mcnemar_df);
  }
  // Yates' statistic exists only for 2 x 2 tables, so its degrees of freedom are always 1.
  if (s.yates) {
    print_test(session, " ('   YATES CORRECTED CHI-SQUARE  ',F12.3,I12,F15.3)", *s.yates, 1);
  }
  // Computed only for 2 x 2 tables with at most 50 cases. The 24X skips the VALUE and DF columns,
  // so the probability lines up under PROB.
  if (s.fisher) {
    report_template(session, " ('   FISHER EXACT TEST (TWO-TAIL)',24X,F15.3)",
                    TemplateItems().real(static_cast<double>(*s.fisher)));
  }
}

// Prints a coefficient that has no standard error.
void print_value(Session& session, std::string_view tmpl, double value) {
  report_template(session, tmpl, TemplateItems().real(value));
}

void print_coefficient(Session& session, std::string_view tmpl, const Coefficient& c) {
  report_template(session, tmpl, TemplateItems().real(c.value).real(c.ase));
}

void print_coefficients(Session& session, const TableStatistics& s) {
  report_template(session,
                  " (/' COEFFICIENT                          VALUE',                   '       "
                  "ASYMPTOTIC STD ERROR')");
  print_value(session, " ('   PHI                             ',F8.4,F20.5,)", s.phi);
  // Set only when the degrees of freedom exceed 1, so a 2 x 2 table shows no Cramer V line.
  if (s.cramer_v) {
    print_value(session, " ('   CRAMER V                        ',F8.4,F20.5)", *s.cramer_v);
  }
  print_value(session, " ('   CONTINGENCY                     ',F8.4,F20.5)", s.contingency);
  print_coefficient(session, " ('   GOODMAN-KRUSKAL GAMMA           ',F8.4,F20.5)", s.gamma);
  print_coefficient(session, " ('   KENDALL TAU-B                   ',F8.4,F20.5)", s.tau_b);
  print_coefficient(session, " ('   STUART TAU-C                    ',F8.4,F20.5)", s.tau_c);
  // Yule's Q and Y are both filled by the 2 x 2 computation, so checking Q alone makes
  // dereferencing Y valid.
  if (s.yule_q) {
    print_coefficient(session, " ('   YULE Q                          ',F8.4,F20.5)", *s.yule_q);
    print_coefficient(session, " ('   YULE Y                          ',F8.4,F20.5)", *s.yule_y);
  }
  // Present only for square tables.
  if (s.kappa) {
    print_coefficient(session, " ('   COHEN KAPPA                     ',F8.4,F20.5)", *s.kappa);
  }
  print_coefficient(session, " ('   SPEARMAN RHO                    ',F8.4,F20.5)", s.spearman);
  print_coefficient(session, " ('   SOMERS D    (COLUMN DEPENDENT)  ',F8.4,F20.5)", s.somers_d);
  print_coefficient(session, " ('   LAMBDA      (COLUMN DEPENDENT)  ',F8.4,F20.5)", s.lambda);
  print_coefficient(session, " ('   UNCERTAINTY (COLUMN DEPENDENT)  ',F8.4,F20.5)", s.uncertainty);
}

}  // namespace

void print_table_statistics(Session& session, int rows, int columns,
                            std::span<const std::int64_t> counts, int max_cells) {
  // Integer division: with max_cells = 100, a 5 x 10 table of 50 cells passes, while a 6 x 9 table
  // of 54 cells raises the error.
  if (rows * columns > max_cells / 2) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  // The statistics work on real counts. The copy stays alive until every statistic is computed and
  // printed.
  const std::vector<double> n(counts.begin(), counts.end());
  TableStatistics s;
  // Fails when the degrees of freedom are not positive, or when a row, a column or the whole table
  // holds no case.
  if (!compute_table_statistics(rows, columns, n, s)) {
    raise_error(session, Error::InsufficientDegreesOfFreedom);
    return;
  }
  print_tests(session, s);
  print_coefficients(session, s);
}

}  // namespace korvel
