// The diagnostics saved by the estimation command: the SAVE file read back with the data-file
// reader and compared with R 4.2 (lm, hatvalues, cooks.distance, rstudent), the effect codes
// of the saved design columns, the warnings and the Durbin-Watson lines.
#include "procedures/linear_models/model_diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {
namespace {

using testing::Cell;
using testing::Lines;

constexpr double M = MISSING;

struct Saved {
  DataFileHeader header;
  std::vector<std::vector<double>> cases;
};

Saved read_saved(const std::filesystem::path& path) {
  Saved saved;
  RecordReader reader;
  EXPECT_TRUE(reader.open(path));
  EXPECT_EQ(read_file_header(reader, saved.header), HeaderStatus::Ok);
  CaseValues values;
  while (read_case(reader, saved.header, values)) saved.cases.push_back(values.numeric);
  return saved;
}

class ModelDiagnostics : public testing::DataSession {
 protected:
  // Writes X.PRX, uses it and runs the commands; returns the screen's lines.
  Lines run_on(const std::vector<std::string>& names, const std::vector<std::vector<Cell>>& rows,
               const std::vector<std::string>& commands) {
    data(names, rows);
    return run(commands);
  }
};

// Values as R prints them, to the digits it gave.
void expect_near(double saved, double expected) {
  if (is_missing(expected)) {
    EXPECT_EQ(saved, MISSING);
  } else {
    EXPECT_NEAR(saved, expected, 1.0e-8 * std::max(1.0, std::fabs(expected)));
  }
}

TEST_F(ModelDiagnostics, TwoFactorsWithInteractionAgainstR) {
  const Lines lines =
      run_on({"A", "B", "Y"},
             {{1.0, 1.0, 12.1},
              {1.0, 2.0, 15.3},
              {1.0, 1.0, 11.4},
              {1.0, 2.0, 16.0},
              {2.0, 1.0, 14.2},
              {2.0, 2.0, 13.1},
              {2.0, 1.0, 15.0},
              {2.0, 2.0, 12.2},
              {3.0, 1.0, 18.3},
              {3.0, 2.0, 14.4},
              {3.0, 1.0, 17.1},
              {3.0, 2.0, 15.5}},
             {"CA A = 3 B = 2", "MO Y = CONSTANT + A + B + A*B", "SAVE D / SINGLE", "ES"});
  EXPECT_TRUE(testing::has_lines(
      lines, {"", " DURBIN-WATSON D STATISTIC    2.654", " FIRST ORDER AUTOCORRELATION  -.410", "",
              " RESIDUALS HAVE BEEN SAVED"}));
  const Saved saved = read_saved(path("D.PRX"));
  // 64-bit values although SAVE asked for single precision.
  EXPECT_EQ(saved.header.file_precision, Precision::Double);
  EXPECT_EQ(
      saved.header.names,
      (std::vector<std::string>{"ESTIMATE    ", "RESIDUAL    ", "LEVERAGE    ", "    COOK    ",
                                " STUDENT    ", "  SEPRED    ", "       Y    ", "       X(1) ",
                                "       X(2) ", "       X(3) ", "       X(4) ", "       X(5) "}));
  ASSERT_EQ(saved.cases.size(), 12U);
  // fitted, residual, hat value, Cook's distance, studentized residual of R, cases 1, 6, 9.
  const double r[][5] = {{11.75, 0.35, 0.5, 0.096457, 0.730595},
                         {12.65, 0.45, 0.5, 0.159449, 0.973898},
                         {17.70, 0.60, 0.5, 0.283465, 1.406422}};
  const double mse = 2.54 / 6.0;
  for (int i = 0; i < 3; ++i) {
    const auto& c = saved.cases[std::vector<std::size_t>{0, 5, 8}[static_cast<std::size_t>(i)]];
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(c[static_cast<std::size_t>(k)], r[i][k], 5.0e-7) << i << " " << k;
    }
    EXPECT_NEAR(c[5], std::sqrt(mse * 0.5), 1.0e-12);
  }
  // Effect codes: A (2 columns), B (1), A*B (2, the products), for A = 1, 1, 3 and B = 1, 2, 1.
  EXPECT_EQ(std::vector<double>(saved.cases[0].begin() + 7, saved.cases[0].end()),
            (std::vector<double>{1.0, 0.0, 1.0, 1.0, 0.0}));
  EXPECT_EQ(std::vector<double>(saved.cases[1].begin() + 7, saved.cases[1].end()),
            (std::vector<double>{1.0, 0.0, -1.0, -1.0, 0.0}));
  EXPECT_EQ(std::vector<double>(saved.cases[8].begin() + 7, saved.cases[8].end()),
            (std::vector<double>{-1.0, -1.0, 1.0, -1.0, -1.0}));
}

// Missing cases (the first among them) are written with the diagnostics missing and leave
// the residual differences to join the non-missing neighbours; warnings count every case.
TEST_F(ModelDiagnostics, MissingCasesLeverageAndOutliersAgainstR) {
  const Lines lines = run_on({"X", "Y"},
                             {{2.0, M},
                              {1.0, 1.1},
                              {2.0, 2.3},
                              {3.0, 2.8},
                              {M, 4.0},
                              {4.0, 4.2},
                              {5.0, 5.1},
                              {6.0, 5.8},
                              {7.0, 7.3},
                              {8.0, 7.9},
                              {30.0, 31.0},
                              {9.0, 15.0}},
                             {"MO Y = CONSTANT + X", "SAVE D", "ES"});
  EXPECT_TRUE(testing::has_lines(
      lines, {"", " WARNING: CASE    11 HAS UNDUE INFLUENCE (LEVERAGE =        .913)",
              " WARNING: CASE    12 IS AN OUTLIER (STUDENTIZED RESIDUAL =      22.823)", "",
              " DURBIN-WATSON D STATISTIC    1.215", " FIRST ORDER AUTOCORRELATION  -.052"}));
  const Saved saved = read_saved(path("D.PRX"));
  EXPECT_EQ(saved.header.names[7], "       X    ");
  ASSERT_EQ(saved.cases.size(), 12U);
  const double r[][5] = {
      {M, M, M, M, M},
      {1.444578313, -0.3445783133, 0.1678714859, 3.796216421e-03, -0.18189685875},
      {M, M, M, M, M},
      {31.807228916, -0.8072289157, 0.9132530120, 1.042928849e+01, -1.51799828698},
      {9.820481928, 5.1795180723, 0.1036144578, 4.562347207e-01, 22.82349290940}};
  const std::size_t rows[] = {0, 1, 4, 10, 11};
  double leverage = 0.0;
  for (const auto& c : saved.cases) leverage += is_missing(c[2]) ? 0.0 : c[2];
  EXPECT_NEAR(leverage, 2.0, 1.0e-12);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i]);
    const auto& c = saved.cases[rows[i]];
    for (std::size_t k = 0; k < 5; ++k) expect_near(c[k], r[i][k]);
    const double x[] = {2.0, 1.0, MISSING, 30.0, 9.0};
    EXPECT_EQ(c[7], x[i]);
  }
  EXPECT_EQ(saved.cases[0][6], MISSING);
  EXPECT_EQ(saved.cases[4][6], 4.0);
}

// A continuous variable times a factor of 3 levels: two columns, X times each coded column of
// A; the level is the integer part of the value (2.7 is level 2).
TEST_F(ModelDiagnostics, ContinuousTimesFactorColumns) {
  run_on({"X", "A", "Y"},
         {{2.0, 1.0, 1.0},
          {5.0, 3.0, 4.0},
          {4.0, 2.7, 2.0},
          {1.0, 1.0, 3.0},
          {3.0, 2.0, 5.0},
          {6.0, 3.0, 1.0}},
         {"CA A = 3", "MO Y = CONSTANT + X*A", "SAVE D", "ES"});
  const Saved saved = read_saved(path("D.PRX"));
  ASSERT_EQ(saved.header.variable_count, 9);
  ASSERT_EQ(saved.cases.size(), 6U);
  const double expected[][2] = {{2.0, 0.0}, {-5.0, -5.0}, {0.0, 4.0}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(saved.cases[i][7], expected[i][0]);
    EXPECT_EQ(saved.cases[i][8], expected[i][1]);
  }
}

// Without a factor every term is one column: the product of its variables' values, missing when
// any of them is, the constant left out of the saved columns.
TEST_F(ModelDiagnostics, ContinuousTermsSaveTheProductsOfTheirValues) {
  run_on({"X", "Z", "Y"},
         {{2.0, 3.0, 1.0},
          {M, 2.0, 2.0},
          {4.0, M, 3.0},
          {-1.5, 2.0, 4.0},
          {3.0, 0.5, 6.0},
          {5.0, -2.0, 5.0},
          {1.0, 1.0, 2.0}},
         {"MO Y = CONSTANT + X + X*Z + Z", "SAVE D", "ES"});
  const Saved saved = read_saved(path("D.PRX"));
  ASSERT_EQ(saved.header.variable_count, 10);
  ASSERT_EQ(saved.cases.size(), 7U);
  const double expected[][3] = {{2.0, 6.0, 3.0},   {M, M, 2.0},     {4.0, M, M},
                                {-1.5, -3.0, 2.0}, {3.0, 1.5, 0.5}, {5.0, -10.0, -2.0},
                                {1.0, 1.0, 1.0}};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(saved.cases[i][7 + k], expected[i][k]);
  }
}

// A factor level holding one case: that case fits itself, its leverage is 1 (not 1 less a
// rounding) and COOK, STUDENT and SEPRED are undefined, so missing. The other cases are
// ordinary. Reference: the closed forms of a one-way layout (h = 1 / size of the level, the
// fitted value the level's mean), in exact rational arithmetic.
TEST_F(ModelDiagnostics, CaseAloneInItsLevelHasLeverageOne) {
  const std::vector<double> a = {1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 2.0, 3.0};
  const std::vector<double> y = {3.1, 4.7, 5.3, 8.2, 6.9, 7.4, 7.7, 10.6};
  std::vector<std::vector<Cell>> rows;
  for (std::size_t i = 0; i < a.size(); ++i) rows.push_back({a[i], y[i]});
  run_on({"A", "Y"}, rows, {"CA A = 3", "MO Y = CONSTANT + A", "SAVE D", "ES"});
  const Saved saved = read_saved(path("D.PRX"));
  ASSERT_EQ(saved.cases.size(), 8U);
  // ESTIMATE, RESIDUAL, LEVERAGE, COOK, STUDENT, SEPRED of cases 1, 4 and 8.
  const double r[][6] = {
      {4.366666666666666, -1.2666666666666666, 1.0 / 3.0, 0.5768616171300736, -2.9994807442626614,
       0.48143304599682163},
      {7.55, 0.65, 0.25, 0.09001811015233833, 0.8794631189392599, 0.4169332480545697},
      {10.6, 0.0, 1.0, M, M, M}};
  const std::size_t cases[] = {0, 3, 7};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i] + 1);
    const auto& c = saved.cases[cases[i]];
    for (std::size_t k = 0; k < 6; ++k) {
      if (k == 1 && r[i][k] == 0.0) {
        EXPECT_NEAR(c[k], 0.0, 1.0e-13);
      } else {
        expect_near(c[k], r[i][k]);
      }
    }
  }
  EXPECT_EQ(saved.cases[7][2], 1.0);
}

// With one residual degree of freedom there is no case-deleted variance: COOK, STUDENT and
// SEPRED are missing for every case.
TEST_F(ModelDiagnostics, OneResidualDegreeOfFreedom) {
  run_on({"X", "Y"}, {{1.0, 1.0}, {2.0, 2.5}, {3.0, 2.9}}, {"MO Y = CONSTANT + X", "SAVE D", "ES"});
  const Saved saved = read_saved(path("D.PRX"));
  ASSERT_EQ(saved.cases.size(), 3U);
  for (const auto& c : saved.cases) {
    EXPECT_NE(c[2], MISSING);
    EXPECT_EQ(c[3], MISSING);
    EXPECT_EQ(c[4], MISSING);
    EXPECT_EQ(c[5], MISSING);
  }
}

// An estimation that fails writes nothing and leaves the SAVE pending for the next one.
TEST_F(ModelDiagnostics, FailedEstimationKeepsTheSavePending) {
  const Lines lines =
      run_on({"X", "Y"}, {{1.0, 1.0}, {2.0, 1.0}, {3.0, 1.0}, {4.0, 2.0}},
             {"MO Y = CONSTANT + X + X", "SAVE D", "ES", "MO Y = CONSTANT + X", "ES"});
  EXPECT_TRUE(testing::has_lines(lines, {" A MATRIX IN YOUR SYSTEM IS SINGULAR."}));
  EXPECT_TRUE(testing::has_lines(lines, {" RESIDUALS HAVE BEEN SAVED"}));
  EXPECT_EQ(read_saved(path("D.PRX")).cases.size(), 4U);
}

}  // namespace
}  // namespace korvel
