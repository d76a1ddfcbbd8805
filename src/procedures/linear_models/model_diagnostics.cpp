// Case diagnostics and the saved residuals.
//
// For a case with design row x and centred row u (u_1 = 1, u_j = x_j - x-bar_j with a
// constant; u = x without): y-hat = b'x, e = y - y-hat, leverage h = u' M^-1 u (with a
// constant 1/N + (x - x-bar)' S^-1 (x - x-bar)), Cook's distance e^2 h / (p MSE (1 - h)^2),
// the residual variance without the case s^2 = (df MSE - e^2 / (1 - h)) / (df - 1), the
// studentized residual e / sqrt(s^2 (1 - h)) and SEPRED = sqrt(MSE h). A case with 1 - h at
// most 1.0E-15 (one case alone in a factor level, say) has leverage 1 up to rounding: it is
// saved as 1, with COOK, STUDENT and SEPRED missing, as for any case whose 1 - h is not
// positive.
#include "procedures/linear_models/model_diagnostics.h"

#include <cmath>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "format/number_format.h"
#include "procedures/linear_models/model_tables.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int DIAGNOSTICS = 6;  // ESTIMATE ... SEPRED
// A leverage this close to 1 is 1: the case fits itself exactly.
constexpr double kLeverageOneGap = 1.0E-15;
constexpr const char* kDiagnosticNames[DIAGNOSTICS] = {"ESTIMATE", "RESIDUAL", "LEVERAGE",
                                                       "    COOK", " STUDENT", "  SEPRED"};

// The name fields of the SAVE file.
DataFileHeader save_header(Session& session, const Design& design, bool constant) {
  const int saved_columns = design.columns - (constant ? 1 : 0);
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(DIAGNOSTICS + 1 + saved_columns);
  header.numeric_count = header.variable_count;
  header.file_type = FileType::Cases;
  header.file_precision = Precision::Double;
  for (const char* name : kDiagnosticNames) header.names.push_back(std::string(name) + "    ");
  const ModelTables& model = model_tables(session);
  header.names.push_back(
      session.file_header.names[static_cast<std::size_t>(model.dependent() - 1)]);
  const bool subscripted = design.anova || design.interaction;
  for (int k = 1; k <= saved_columns; ++k) {
    if (subscripted) {
      std::string name = "       X(" + std::to_string(k) + ")";
      name.resize(NAME_LENGTH, ' ');
      header.names.push_back(name);
    } else {
      // One column per term, each a single variable.
      const int t = k - 1 + (constant ? 1 : 0);
      header.names.push_back(
          session.file_header.names[static_cast<std::size_t>(model.factor(t, 0) - 1)]);
    }
  }
  return header;
}

// The running sums of the residual autocorrelation.
struct ResidualSums {
  double squares = 0.0;      // sum e^2
  double differences = 0.0;  // sum (e - e_prev)^2
  double products = 0.0;     // sum e e_prev
  double previous = 0.0;
  bool first = true;

  void add(double e) {
    squares += e * e;
    if (!first) {
      differences += (e - previous) * (e - previous);
      products += e * previous;
    }
    previous = e;
    first = false;
  }
};

// The six diagnostics of one case into out[0..5].
void case_diagnostics(const CrossProducts& sums, const Estimate& est,
                      std::span<const double> record, std::vector<double>& u,
                      std::vector<double>& z, std::span<double> out) {
  const auto x = record.subspan(1, u.size());
  double y_hat = 0.0;
  for (std::size_t j = 0; j < u.size(); ++j) y_hat += est.fit.b[j] * x[j];
  const double e = record[0] - y_hat;
  centred_row(sums, x, u);
  z = u;
  est.fit.factor.solve(z);
  double h = 0.0;
  for (std::size_t j = 0; j < u.size(); ++j) h += u[j] * z[j];
  if (1.0 - h <= kLeverageOneGap) h = 1.0;
  out[0] = y_hat;
  out[1] = e;
  out[2] = h;
  out[3] = out[4] = out[5] = MISSING;
  const double df = est.df_res;
  if (!(h >= 0.0 && 1.0 - h > 0.0 && est.mse > 0.0 && df > 1.0)) return;
  const double p = static_cast<double>(u.size());
  out[3] = e * e * h / (p * est.mse * (1.0 - h) * (1.0 - h));
  const double s2 = (df * est.mse - e * e / (1.0 - h)) / (df - 1.0);
  if (s2 > 0.0) out[4] = e / std::sqrt(s2 * (1.0 - h));
  out[5] = std::sqrt(est.mse * h);
}

void print_warnings(Session& session, std::int32_t n, double h, double student, double limit) {
  if (!is_missing(h) && h > limit) {
    report_template(session,
                    " (' WARNING: CASE',I6,' HAS UNDUE INFLUENCE',                       "
                    "' (LEVERAGE =',F12.3,')')",
                    TemplateItems().integer(n).real(h));
  }
  if (!is_missing(student) && std::fabs(student) > 3.0) {
    report_template(session,
                    " (' WARNING: CASE',I6,' IS AN OUTLIER',                             "
                    "' (STUDENTIZED RESIDUAL =',F12.3,')')",
                    TemplateItems().integer(n).real(student));
  }
}

}  // namespace

void save_diagnostics(Session& session, const Design& design, const CrossProducts& sums,
                      const RecordSource& records, const Estimate& est) {
  const auto p = static_cast<std::size_t>(design.columns);
  const std::size_t skip = sums.constant ? 1 : 0;
  report_template(session, " (' ')");
  const DataFileHeader header = save_header(session, design, sums.constant);
  RecordWriter& writer = session.save.writer;
  write_header_and_names(writer, header);
  session.save.header_written = true;
  CaseValues values;
  values.numeric.assign(static_cast<std::size_t>(header.variable_count), MISSING);
  values.strings.assign(static_cast<std::size_t>(header.variable_count),
                        std::string(NAME_LENGTH, ' '));
  std::vector<double> u(p);
  std::vector<double> z(p);
  ResidualSums residuals;
  const double limit = 3.0 * static_cast<double>(p) / (1.0 + est.df_res);
  std::int32_t case_number = 0;
  records([&](std::span<const double> record) {
    if (case_number < INT32_MAX) ++case_number;
    const auto row = record.first(p + 1);
    const bool missing =
        std::any_of(row.begin(), row.end(), [](double v) { return is_missing(v); });
    const std::span<double> out(values.numeric.data(), DIAGNOSTICS);
    std::fill(out.begin(), out.end(), MISSING);
    if (!missing) {
      case_diagnostics(sums, est, record, u, z, out);
      residuals.add(out[1]);
    }
    print_warnings(session, case_number, out[2], out[4], limit);
    values.numeric[DIAGNOSTICS] = record[0];
    for (std::size_t j = skip; j < p; ++j) {
      values.numeric[DIAGNOSTICS + 1 + j - skip] = record[1 + j];
    }
    write_case(writer, header, values, false);
  });
  // A pass stopped by a damaged record or an interruption has no statistic of all the cases.
  if (session.run.error_flag) return;
  if (residuals.squares != 0.0) {
    report_template(session,
                    " (/' DURBIN-WATSON D STATISTIC',F9.3/                               "
                    "' FIRST ORDER AUTOCORRELATION',F7.3)",
                    TemplateItems()
                        .real(residuals.differences / residuals.squares)
                        .real(residuals.products / residuals.squares));
  }
}

}  // namespace korvel
