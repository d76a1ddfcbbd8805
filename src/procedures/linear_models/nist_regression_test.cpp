// Accuracy of linear models on the reference data sets for linear regression, whose
// coefficients, standard deviations of the coefficients, residual standard deviation and R
// squared are certified (computed in 500-digit arithmetic).
//
// Two checks per set. A whole session fits the set and prints its report with 9 decimals and
// small values in the exponent form; every printed coefficient, standard error, standard error
// of estimate and R squared must show exactly the digits of the certified value formatted the
// same way (a set that cannot be fitted that well must be refused as singular). Then the
// least-squares kernel's results are compared with the certified values by the log relative
// error LRE = -log10(|computed - certified| / |certified|), the number of correct digits.
//
// The standard error of CONSTANT is sqrt(MSE / N) by this program's definition, not the
// intercept's standard deviation that the sets certify; it is left out of both checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "format/format_template.h"
#include "format/number_format.h"
#include "procedures/linear_models/least_squares.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::Lines;

struct Certified {
  std::vector<double> b, sd;  // coefficients and their standard deviations, B0 first
  double residual_sd = 0.0;
  double r2 = 0.0;
  std::vector<std::vector<double>> rows;  // y, x as the file gives them
};

Certified read_set(const fs::path& path) {
  std::ifstream in(path);
  Certified c;
  std::string line;
  std::string previous;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (number > 60) {
      std::vector<double> row;
      for (const std::string& v : w) row.push_back(std::stod(v));
      if (!row.empty()) c.rows.push_back(row);
    } else if (w.size() == 3 && w[0].size() == 2 && w[0][0] == 'B') {
      c.b.push_back(std::stod(w[1]));
      c.sd.push_back(std::stod(w[2]));
    } else if (!w.empty() && w[0] == "Standard" && previous.find("Residual") != std::string::npos) {
      c.residual_sd = std::stod(w.back());
    } else if (!w.empty() && w[0] == "R-Squared") {
      c.r2 = std::stod(w.back());
    }
    previous = line;
  }
  return c;
}

struct DataSet {
  const char* name;
  bool constant;
  int powers;  // the design holds x, x^2 ... x^powers; 0: the file's own predictors
  double b_digits, sd_digits, residual_digits, r2_digits;  // least LRE accepted
};

// The least LREs accepted, just under those measured (coefficients, their standard
// deviations, residual SD, R squared; the least over the set's coefficients):
//   Norris 14.1 14.0 14.0 15.5    Pontius 13.5 13.7 13.8 16.0    NoInt1 14.7 15.2 15.6 15.7
//   NoInt2 15.3 14.9 15.2 16.0    Longley 14.6 13.2 15.3 15.5    Wampler1 16 16 16 16
//   Wampler2 13.2 16 16 16        Wampler3 16 11.1 14.8 16.0     Wampler4 16 11.1 14.8 15.9
//   Wampler5 16 11.1 14.8 13.5
// (16: equal to the certified value). The standard deviations come from the inverse of the
// factored system, whose accuracy follows its condition (tolerances down to 4E-6 in Wampler).
const DataSet kSets[] = {
    {"Norris", true, 0, 13.5, 13.5, 13.5, 15.0},   {"Pontius", true, 2, 13.0, 13.0, 13.0, 15.5},
    {"NoInt1", false, 0, 14.0, 14.5, 15.0, 15.0},  {"NoInt2", false, 0, 14.5, 14.5, 14.5, 15.5},
    {"Longley", true, 0, 14.0, 12.5, 14.5, 15.0},  {"Wampler1", true, 5, 15.0, 15.0, 15.0, 15.0},
    {"Wampler2", true, 5, 12.5, 15.0, 15.0, 15.0}, {"Wampler3", true, 5, 15.0, 10.5, 14.0, 15.0},
    {"Wampler4", true, 5, 15.0, 10.5, 14.0, 15.0}, {"Wampler5", true, 5, 15.0, 10.5, 14.0, 13.0},
};

// The design row of a case: the constant, then the predictors or the powers of x.
std::vector<double> design_row(const DataSet& set, const std::vector<double>& row) {
  std::vector<double> x;
  if (set.constant) x.push_back(1.0);
  if (set.powers == 0) {
    x.insert(x.end(), row.begin() + 1, row.end());
  } else {
    double power = 1.0;
    for (int k = 1; k <= set.powers; ++k) x.push_back(power *= row[1]);
  }
  return x;
}

double lre(double computed, double certified) {
  if (computed == certified) return 16.0;
  const double scale = certified == 0.0 ? 1.0 : std::fabs(certified);
  return std::min(16.0, -std::log10(std::fabs(computed - certified) / scale));
}

std::string fixed_or_exponent(double value) {
  return format_number(value, 12, 9, true);
}

// Fits the set through a whole session and compares every printed digit.
void check_printed_digits(const DataSet& set, const Certified& c) {
  testing::SessionRunner runner;
  std::vector<std::string> names = {"Y"};
  std::vector<std::vector<testing::Cell>> rows;
  const std::size_t columns = design_row(set, c.rows[0]).size() - (set.constant ? 1 : 0);
  std::string model = set.constant ? "MO Y = CONSTANT" : "MO Y =";
  for (std::size_t k = 1; k <= columns; ++k) {
    names.push_back("X" + std::to_string(k));
    model += std::string(k == 1 && !set.constant ? " " : " + ") + names.back();
  }
  for (const auto& row : c.rows) {
    std::vector<testing::Cell> cells;
    cells.emplace_back(std::in_place_type<double>, row[0]);
    const auto x = design_row(set, row);
    for (std::size_t k = set.constant ? 1 : 0; k < x.size(); ++k) {
      cells.emplace_back(std::in_place_type<double>, x[k]);
    }
    rows.push_back(cells);
  }
  testing::write_data_file(runner.folder().path() / "X.PRX", names, rows);
  const Lines lines =
      testing::lines_of(runner.run({"", "ME OFF", "USE X", "FO 9 X", model, "ES", "QU"}));
  const Lines report = testing::report_after(lines, "ES");
  ASSERT_FALSE(report.empty());
  for (const std::string& line : report) {
    ASSERT_EQ(line.find("SINGULAR"), std::string::npos) << "refused as singular";
    if (line.starts_with(" DEP VAR:")) {
      EXPECT_EQ(line.substr(line.size() - 6) + "\n",
                format_record(" (F6.3)", TemplateItems().real(c.r2).items()));
    } else if (line.starts_with(" ADJUSTED")) {
      EXPECT_EQ(line.substr(line.size() - 12), fixed_or_exponent(c.residual_sd));
    }
  }
  // The coefficient lines follow the heading and its empty line, in design-column order.
  std::size_t first = 0;
  while (first < report.size() && !report[first].starts_with("   VARIABLE")) ++first;
  for (std::size_t j = 0; j < c.b.size(); ++j) {
    ASSERT_LT(first + 2 + j, report.size());
    const std::string& line = report[first + 2 + j];
    SCOPED_TRACE(line);
    EXPECT_EQ(line.substr(14, 12), fixed_or_exponent(c.b[j]));
    if (!(set.constant && j == 0)) {
      EXPECT_EQ(line.substr(27, 12), fixed_or_exponent(c.sd[j]));
    }
  }
}

// The kernel's digits: coefficients, their standard errors, residual SD and R squared.
struct Digits {
  double b = 16.0, sd = 16.0, residual = 16.0, r2 = 16.0;
};

Digits kernel_digits(const DataSet& set, const Certified& c) {
  const auto p = static_cast<int>(c.b.size());
  CrossProducts sums(p, set.constant);
  std::vector<std::vector<double>> records;
  for (const auto& row : c.rows) {
    const auto x = design_row(set, row);
    sums.add(x, row[0], 1.0);
    std::vector<double> record = {row[0]};
    record.insert(record.end(), x.begin(), x.end());
    record.push_back(1.0);
    records.push_back(record);
  }
  const double n = static_cast<double>(c.rows.size());
  Fit fit;
  EXPECT_TRUE(solve_model(
      sums, n,
      [&](const RecordVisitor& visit) {
        for (const auto& record : records) visit(record);
      },
      fit));
  const double mse = fit.sse / (n - p);
  Digits d;
  for (int j = 0; j < p; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    d.b = std::min(d.b, lre(fit.b[uj], c.b[uj]));
    if (set.constant && j == 0) continue;
    std::vector<double> e(static_cast<std::size_t>(p), 0.0);
    e[uj] = 1.0;
    fit.factor.solve(e);
    d.sd = std::min(d.sd, lre(std::sqrt(mse * e[uj]), c.sd[uj]));
  }
  d.residual = lre(std::sqrt(mse), c.residual_sd);
  d.r2 = lre(1.0 - fit.sse / sums.syy, c.r2);
  return d;
}

TEST(NistRegression, EveryPrintedDigitIsCertified) {
  for (const DataSet& set : kSets) {
    SCOPED_TRACE(set.name);
    const Certified c = read_set(fs::path(KORVEL_NIST_DIR) / (std::string(set.name) + ".dat"));
    ASSERT_FALSE(c.rows.empty());
    check_printed_digits(set, c);
  }
}

TEST(NistRegression, CorrectDigitsOfTheKernel) {
  std::printf("%-10s %6s %6s %6s %6s\n", "data set", "b", "sd(b)", "res sd", "R2");
  for (const DataSet& set : kSets) {
    SCOPED_TRACE(set.name);
    const Certified c = read_set(fs::path(KORVEL_NIST_DIR) / (std::string(set.name) + ".dat"));
    const Digits d = kernel_digits(set, c);
    std::printf("%-10s %6.1f %6.1f %6.1f %6.1f\n", set.name, d.b, d.sd, d.residual, d.r2);
    EXPECT_GE(d.b, set.b_digits);
    EXPECT_GE(d.sd, set.sd_digits);
    EXPECT_GE(d.residual, set.residual_digits);
    EXPECT_GE(d.r2, set.r2_digits);
  }
}

}  // namespace
}  // namespace korvel
