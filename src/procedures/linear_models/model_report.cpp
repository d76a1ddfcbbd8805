// Estimation statistics and the printed report of the estimation command.
//
// From the factored M: the inverse's columns by solving with unit vectors; standard errors
// sqrt(|MSE (M^-1)_jj|) (with a constant M_11 = N, so the constant's is sqrt(MSE / N));
// standardised coefficients b_j sqrt(S_jj / S_yy); tolerances 1 / (S_jj (M^-1)_jj); for a term
// with columns J the sum of squares b_J' C^-1 b_J with C the J x J block of M^-1.
#include "procedures/linear_models/model_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "format/number_format.h"
#include "math/probability.h"
#include "procedures/linear_models/model_errors.h"
#include "procedures/linear_models/model_tables.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int FIELD = 12;

// The statistics of the coefficient table, per design column.
struct Coefficients {
  std::vector<double> inverse;  // M^-1, p x p
  std::vector<double> se, std_coef, tolerance, t, prob;
};

// Degrees of freedom as the probability function takes them.
std::int16_t degrees(double df) {
  return static_cast<std::int16_t>(std::clamp(df, 0.0, 32000.0));
}

// P(F(m, n) >= f).
double upper_tail(double f, double m, double n) {
  return f_upper_tail(f, degrees(m), degrees(n));
}

std::int32_t count_field(double n) {
  return static_cast<std::int32_t>(std::clamp(n, -99999.0, 99999.0));
}

std::string field(const Session& session, double value, int width, int decimals) {
  return format_number(value, width, decimals, session.run.exponent_for_small);
}

// The name field of a variable, or CONSTANT for the constant's slot.
std::string name_field(const Session& session, std::int16_t v) {
  if (v == CONSTANT_SLOT) return "CONSTANT    ";
  return session.file_header.names[static_cast<std::size_t>(v - 1)];
}

// An earlier factor of an interaction, as its line shows it: the name (8 characters when the
// 9th is blank, else 12) followed by "*".
std::string factor_with_star(const Session& session, std::int16_t v) {
  const std::string name = name_field(session, v);
  return (name[8] == ' ' ? name.substr(0, 8) : name) + "*";
}

Coefficients coefficient_statistics(const CrossProducts& sums, const Estimate& e) {
  const int p = sums.p;
  const auto up = static_cast<std::size_t>(p);
  Coefficients c;
  c.inverse.assign(up * up, 0.0);
  c.se.assign(up, 0.0);
  c.std_coef.assign(up, MISSING);
  c.tolerance.assign(up, MISSING);
  c.t.assign(up, MISSING);
  c.prob.assign(up, MISSING);
  std::vector<double> column(up);
  for (std::size_t j = 0; j < up; ++j) {
    std::fill(column.begin(), column.end(), 0.0);
    column[j] = 1.0;
    e.fit.factor.solve(column);
    for (std::size_t k = 0; k < up; ++k) c.inverse[k * up + j] = column[k];
  }
  for (std::size_t j = 0; j < up; ++j) {
    const double inv = c.inverse[j * up + j];
    const double sjj = e.fit.diagonal[j];
    const bool is_constant = sums.constant && j == 0;
    if (!is_constant) {
      c.std_coef[j] = e.fit.b[j] * std::sqrt(sjj / sums.syy);
      c.tolerance[j] = 1.0 / (sjj * inv);
    }
    if (e.df_res != 0.0) c.se[j] = std::sqrt(std::fabs(e.mse * inv));
    // Only an exact fit (SSE within the rounding of the data is 0) has no standard errors; a
    // small one that belongs to a coefficient of a small scale is kept.
    if (e.mse == 0.0 || e.df_res == 0.0) c.se[j] = 0.0;
    if (c.se[j] != 0.0) {
      c.t[j] = e.fit.b[j] / c.se[j];
      c.prob[j] = upper_tail(c.t[j] * c.t[j], 1.0, e.df_res);
    }
  }
  return c;
}

void print_heading_line(Session& session, double n, double r2) {
  const std::string dependent = name_field(session, model_tables(session).dependent());
  report_template(
      session,
      " (/' DEP VAR:',12A1,'  N:',I5,'    MULTIPLE R:',F6.3,                "
      "'    SQUARED MULTIPLE R:',F6.3)",
      TemplateItems().chars(dependent).integer(count_field(n)).real(std::sqrt(r2)).real(r2));
}

void print_adjusted_line(Session& session, const Estimate& e, double r2) {
  if (e.df_res == 0.0) return;
  double adjusted = 0.0;
  if (std::sqrt(r2) > 1.0e-15) adjusted = 1.0 - (1.0 - r2) * (e.n - 1.0) / e.df_res;
  adjusted = std::max(adjusted, 0.0);
  report_template(session,
                  " (' ADJUSTED SQUARED MULTIPLE R:',F6.3,                             "
                  "'     STANDARD ERROR OF ESTIMATE: ',12A1)",
                  TemplateItems().real(adjusted).chars(
                      field(session, std::sqrt(e.mse), FIELD, session.run.table_decimals)));
}

constexpr std::string_view COEFFICIENT_LINE =
    " (1X,12A1,1X,12A1,1X,12A1,1X,12A1,1X,9A1,1X,8A1,1X,8A1)";

void print_coefficient_table(Session& session, const Design& design, const Coefficients& c,
                             const Estimate& e) {
  const ModelTables& model = model_tables(session);
  const int d = session.run.table_decimals;
  const int small = std::min(d, 5);
  report_template(session,
                  " (/'   VARIABLE    COEFFICIENT    STD ERROR     STD COEF',            "
                  "' TOLERANCE    T    P(2 TAIL)'/)");
  for (int t = 0; t < model.term_count; ++t) {
    const int factors = model.factor_count(t);
    for (int f = 0; f + 1 < factors; ++f) {
      report_template(session, COEFFICIENT_LINE,
                      TemplateItems().chars(factor_with_star(session, model.factor(t, f))));
    }
    const auto j = static_cast<std::size_t>(design.term_first[static_cast<std::size_t>(t)]);
    report_template(session, COEFFICIENT_LINE,
                    TemplateItems()
                        .chars(name_field(session, model.factor(t, factors - 1)))
                        .chars(field(session, e.fit.b[j], FIELD, d))
                        .chars(field(session, c.se[j], FIELD, d))
                        .chars(field(session, c.std_coef[j], FIELD, d))
                        .chars(field(session, c.tolerance[j], 9, 7))
                        .chars(field(session, c.t[j], 8, small))
                        .chars(field(session, c.prob[j], 8, small)));
  }
}

// MS, F and P of a source as three fields.
std::string ratio_fields(const Session& session, double ss, double df, const Estimate& e) {
  const int d = session.run.table_decimals;
  const double ms = ss / df;
  const double f = ms / e.mse;
  return field(session, ms, FIELD, d) + field(session, f, FIELD, d) +
         field(session, upper_tail(f, df, e.df_res), FIELD, d);
}

void print_anova_heading(Session& session) {
  report_template(session, " (//30X,'ANALYSIS OF VARIANCE')");
  report_template(session,
                  " (/'    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE',                 "
                  "'     F-RATIO       P'/)");
}

void print_regression_anova(Session& session, double df_reg, const Estimate& e) {
  const int d = session.run.table_decimals;
  print_anova_heading(session);
  report_template(session, " ('  REGRESSION   ',12A1,1X,I5,1X,36A1)",
                  TemplateItems()
                      .chars(field(session, e.fit.ssr, FIELD, d))
                      .integer(count_field(df_reg))
                      .chars(ratio_fields(session, e.fit.ssr, df_reg, e)));
  report_template(session, " ('    RESIDUAL   ',12A1,1X,I5,1X,12A1)",
                  TemplateItems()
                      .chars(field(session, e.fit.sse, FIELD, d))
                      .integer(count_field(e.df_res))
                      .chars(field(session, e.mse, FIELD, d)));
}

// b_J' C^-1 b_J for the term's columns; false when the block is singular.
bool term_sum_of_squares(const Coefficients& c, const Estimate& e, int first, int columns,
                         double& ss) {
  const auto p = static_cast<std::size_t>(e.fit.b.size());
  const auto nj = static_cast<std::size_t>(columns);
  std::vector<double> block(nj * nj);
  for (std::size_t j = 0; j < nj; ++j) {
    for (std::size_t k = 0; k < nj; ++k) {
      block[j * nj + k] = c.inverse[(static_cast<std::size_t>(first) + j) * p +
                                    static_cast<std::size_t>(first) + k];
    }
  }
  LdlFactor factor;
  if (!factor.factor(block, columns)) return false;
  std::vector<double> z(e.fit.b.begin() + first, e.fit.b.begin() + first + columns);
  factor.solve(z);
  ss = 0.0;
  for (std::size_t j = 0; j < nj; ++j) ss += e.fit.b[static_cast<std::size_t>(first) + j] * z[j];
  return true;
}

bool print_term_anova(Session& session, const Design& design, const Coefficients& c,
                      const Estimate& e) {
  const ModelTables& model = model_tables(session);
  const int d = session.run.table_decimals;
  constexpr std::string_view line = " (2X,12A1,2X,12A1,I5,1X,36A1)";
  print_anova_heading(session);
  for (int t = model.constant ? 1 : 0; t < model.term_count; ++t) {
    const int first = design.term_first[static_cast<std::size_t>(t)];
    const int columns = design.term_columns[static_cast<std::size_t>(t)];
    double ss = 0.0;
    if (!term_sum_of_squares(c, e, first, columns, ss)) {
      raise_model_error(session, ModelError::Singular);
      return false;
    }
    const int factors = model.factor_count(t);
    for (int f = 0; f + 1 < factors; ++f) {
      report_template(session, line,
                      TemplateItems().chars(factor_with_star(session, model.factor(t, f))));
    }
    report_template(session, line,
                    TemplateItems()
                        .chars(name_field(session, model.factor(t, factors - 1)))
                        .chars(field(session, ss, FIELD, d))
                        .integer(columns)
                        .chars(ratio_fields(session, ss, columns, e)));
  }
  report_template(session, " (/'     ERROR    ',2X,12A1,I5,1X,12A1)",
                  TemplateItems()
                      .chars(field(session, e.fit.sse, FIELD, d))
                      .integer(count_field(e.df_res))
                      .chars(field(session, e.mse, FIELD, d)));
  return true;
}

}  // namespace

bool estimate_and_report(Session& session, const Design& design, const CrossProducts& sums,
                         const RecordSource& records, double n, Estimate& e) {
  const int p = design.columns;
  const double df_reg = sums.constant ? p - 1 : p;
  e.n = n;
  // A file of a kind above cases leaves one residual degree of freedom fewer, and its model is
  // not said to lack a constant.
  const bool beyond_cases = session.file_header.file_type > FileType::Cases;
  e.df_res = n - p - (beyond_cases ? 1 : 0);
  if (!sums.constant && !beyond_cases) {
    report_template(session, " (/' MODEL CONTAINS NO CONSTANT.')");
  }
  // Fewer cases than columns leave nothing to estimate the error with.
  const bool solved = e.df_res >= 0.0 && solve_model(sums, n, records, e.fit);
  // The refinement's passes over the cases were stopped (a damaged record, an interruption):
  // its error has been raised, and no estimate of part of the cases is reported.
  if (session.run.error_flag) return false;
  if (!solved) {
    raise_model_error(session, ModelError::Singular);
    return false;
  }
  if (sums.syy <= 0.0) {
    raise_model_error(session, ModelError::NoVariation);
    return false;
  }
  e.fit.sse = std::clamp(e.fit.sse, 0.0, sums.syy);
  const double r2 = 1.0 - e.fit.sse / sums.syy;
  e.mse = e.df_res != 0.0 ? e.fit.sse / e.df_res : 0.0;
  const Coefficients c = coefficient_statistics(sums, e);
  print_heading_line(session, n, r2);
  if (!design.anova) {
    print_adjusted_line(session, e, r2);
    print_coefficient_table(session, design, c, e);
  }
  if (df_reg == 0.0 || e.df_res == 0.0 || !(e.mse > 1.0e-15)) return true;
  if (design.anova) return print_term_anova(session, design, c, e);
  print_regression_anova(session, df_reg, e);
  return true;
}

}  // namespace korvel
