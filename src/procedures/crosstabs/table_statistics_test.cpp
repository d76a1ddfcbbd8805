// The statistics of two-way tables against reference values computed by R 4.2
// (tests/table_statistics_reference.R: chisq.test, fisher.test, mcnemar.test and the textbook
// formulas of the measures of association; kappa's ASE is that of Fleiss, Cohen and Everitt),
// and the shapes of table that print no statistics.
#include "procedures/crosstabs/table_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "math/probability.h"

namespace korvel {
namespace {

// One check of a computed table: a getter that reads one number out of TableStatistics and the
// reference value it must match. A name ending in "_p", or the name "fisher", gets the looser
// probability tolerance in AgreeWithReferenceValues.
struct Expected {
  const char* name;
  std::function<double(const TableStatistics&)> get;
  double value;
};

// The probabilities are not stored in TableStatistics. They are derived here from the statistic
// and the table's df, so a wrong df fails these checks even when the statistic itself is right.
double pearson_p(const TableStatistics& s) {
  return chi_square_upper_tail(s.pearson, s.df);
}
double likelihood_p(const TableStatistics& s) {
  return chi_square_upper_tail(s.likelihood, s.df);
}

// The values every table prints, in the order of the reference script's output.
std::vector<Expected> common(const std::vector<double>& v) {
  // v must hold exactly 20 values in this order: Pearson and its p, G^2 and its p, phi, the
  // contingency coefficient, then a value and its ASE for each of gamma, tau-b, tau-c, rho,
  // Somers' d, lambda and uncertainty. Indexing past a shorter vector is undefined.
  return {
      {"pearson", [](const TableStatistics& s) { return s.pearson; }, v[0]},
      {"pearson_p", pearson_p, v[1]},
      {"lr", [](const TableStatistics& s) { return s.likelihood; }, v[2]},
      {"lr_p", likelihood_p, v[3]},
      {"phi", [](const TableStatistics& s) { return s.phi; }, v[4]},
      {"contingency", [](const TableStatistics& s) { return s.contingency; }, v[5]},
      {"gamma", [](const TableStatistics& s) { return s.gamma.value; }, v[6]},
      {"gamma_ase", [](const TableStatistics& s) { return s.gamma.ase; }, v[7]},
      {"tau_b", [](const TableStatistics& s) { return s.tau_b.value; }, v[8]},
      {"tau_b_ase", [](const TableStatistics& s) { return s.tau_b.ase; }, v[9]},
      {"tau_c", [](const TableStatistics& s) { return s.tau_c.value; }, v[10]},
      {"tau_c_ase", [](const TableStatistics& s) { return s.tau_c.ase; }, v[11]},
      {"rho", [](const TableStatistics& s) { return s.spearman.value; }, v[12]},
      {"rho_ase", [](const TableStatistics& s) { return s.spearman.ase; }, v[13]},
      {"somers_d", [](const TableStatistics& s) { return s.somers_d.value; }, v[14]},
      {"somers_d_ase", [](const TableStatistics& s) { return s.somers_d.ase; }, v[15]},
      {"lambda", [](const TableStatistics& s) { return s.lambda.value; }, v[16]},
      {"lambda_ase", [](const TableStatistics& s) { return s.lambda.ase; }, v[17]},
      {"uncertainty", [](const TableStatistics& s) { return s.uncertainty.value; }, v[18]},
      {"uncertainty_ase", [](const TableStatistics& s) { return s.uncertainty.ase; }, v[19]},
  };
}

// Cramer's V (df > 1).
Expected cramer(double v) {
  // value() throws std::bad_optional_access when cramer_v is empty, so adding this check to a case
  // also requires that Cramer's V is filled for that shape of table.
  return {"cramer_v", [](const TableStatistics& s) { return s.cramer_v.value(); }, v};
}

// McNemar's statistic, its probability, kappa and its ASE (square tables).
std::vector<Expected> square(double mcnemar, double p, double kappa, double kappa_ase) {
  // McNemar's probability uses mcnemar_df, m(m - 1)/2, and not the table's (R - 1)(C - 1). The two
  // differ for any square table larger than 2 x 2, e.g. 3 for a 3 x 3 table against df 4.
  return {
      {"mcnemar", [](const TableStatistics& s) { return s.mcnemar.value(); }, mcnemar},
      {"mcnemar_p",
       [](const TableStatistics& s) { return chi_square_upper_tail(*s.mcnemar, s.mcnemar_df); }, p},
      {"kappa", [](const TableStatistics& s) { return s.kappa.value().value; }, kappa},
      {"kappa_ase", [](const TableStatistics& s) { return s.kappa.value().ase; }, kappa_ase},
  };
}

// Yates' chi-square and its probability, Fisher's test, Yule's Q and Y (2 x 2 tables).
std::vector<Expected> two_by_two(double yates, double p, double fisher, double q, double q_ase,
                                 double y, double y_ase) {
  // Yates' probability is taken with 1 degree of freedom. Fisher's 32-bit result is widened to
  // double so it compares against the reference on the same footing as the other values.
  return {
      {"yates", [](const TableStatistics& s) { return s.yates.value(); }, yates},
      {"yates_p", [](const TableStatistics& s) { return chi_square_upper_tail(*s.yates, 1.0); }, p},
      {"fisher", [](const TableStatistics& s) { return static_cast<double>(s.fisher.value()); },
       fisher},
      {"yule_q", [](const TableStatistics& s) { return s.yule_q.value().value; }, q},
      {"yule_q_ase", [](const TableStatistics& s) { return s.yule_q.value().ase; }, q_ase},
      {"yule_y", [](const TableStatistics& s) { return s.yule_y.value().value; }, y},
      {"yule_y_ase", [](const TableStatistics& s) { return s.yule_y.value().ase; }, y_ase},
  };
}

// counts holds rows * columns values, row by row, as compute_table_statistics reads them.
struct Case {
  const char* name;
  int rows;
  int columns;
  std::vector<double> counts;
  std::vector<Expected> expected;
};

// a is taken by value, so the joined copy is returned and b's checks follow a's in order.
std::vector<Expected> join(std::vector<Expected> a, const std::vector<Expected>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// large2x2 has N = 76, above the limit of 50, so fisher is empty there. two_by_two, whose getter
// calls value(), is therefore left out of that case. The 2 x 2 cases have df 1 and carry no cramer
// check, since cramer_v is filled only for df > 1.
std::vector<Case> reference_cases() {
  return {
      {"sparse5x5",
       5,
       5,
       {3, 0, 1, 0, 2, 1, 4, 0, 2, 0, 0, 1, 5, 1, 1, 2, 0, 1, 6, 0, 0, 2, 0, 1, 7},
       join(join(common({51.3733938020, 0.0000138199, 53.0143085205, 0.0000075049, 1.1332849796,
                         0.7498238506,  0.4698354662, 0.1637480374,  0.4053632803, 0.1464530315,
                         0.4015625000,  0.1446059773, 0.4412992753,  0.1607281197, 0.4047244094,
                         0.1467205304,  0.5,          0.1130388331,  0.4173686068, 0.0632166957}),
                 square(13.0, 0.2236718168, 0.5271867612, 0.0958118674)),
            {cramer(0.5666424898)})},
      {"zero2x2",
       2,
       2,
       {8, 0, 3, 9},
       join(join(common({10.9090909091, 0.0009569348, 14.0295090777, 0.0001799641, 0.7385489459,
                         0.5940885258,  1.0,          0.0,           0.7385489459, 0.1209751471,
                         0.72,          0.1368210510, 0.7385489459,  0.1209751471, 0.75,
                         0.125,         0.6666666667, 0.2222222222,  0.5096903705, 0.1518826872}),
                 square(3.0, 0.0832645167, 0.7058823529, 0.1496314762)),
            two_by_two(8.0892255892, 0.0044529185, 0.0013812813, 1.0, 0.0, 1.0, 0.0))},
      // Both tables with the observed margins are equally likely: the two-tailed value is 1.
      {"ties2x2",
       2,
       2,
       {0, 17, 1, 16},
       join(join(common({1.0303030303,  0.3100875052, 1.4166020309,  0.2339635028,  -0.1740776560,
                         0.1714985851,  -1.0,         0.0,           -0.1740776560, 0.0881947727,
                         -0.0588235294, 0.0570672059, -0.1740776560, 0.0881947727,  -0.0588235294,
                         0.0570672059,  0.0,          0.0,           0.1569987168,  0.0497355670}),
                 square(14.2222222222, 0.0001624408, -0.0588235294, 0.0578516716)),
            two_by_two(0.0, 1.0, 1.0, -1.0, 0.0, -1.0, 0.0))},
      {"large2x2",
       2,
       2,
       {30, 12, 9, 25},
       join(common({15.2015933192, 0.0000966219, 15.7524063101, 0.0000721960, 0.4472370342,
                    0.4082661206,  0.7482517483, 0.1138748205,  0.4472370342, 0.1024902621,
                    0.4445983380,  0.1023084497, 0.4472370342,  0.1024902621, 0.4495798319,
                    0.1028770853,  0.4324324324, 0.1187261869,  0.1495873562, 0.0712329533}),
            square(0.4285714286, 0.5126907603, 0.4458333333, 0.1024916079))},
      {"t2x3",
       2,
       3,
       {10, 20, 30, 25, 15, 5},
       join(common({23.3333333333, 0.0000085749, 25.0201211769, 0.0000036893,  0.4714045208,
                    0.4264014327,  -0.7,         0.0941939489,  -0.4444444444, 0.0759033390,
                    -0.5079365079, 0.0876273726, -0.4714045208, 0.0805076486,  -0.5185185185,
                    0.0882521778,  0.2857142857, 0.0763603548,  0.1084490274,  0.0395406656}),
            {cramer(0.4714045208)})},
      {"ordinal4x5",
       4,
       5,
       {12, 8, 4, 2, 1, 6, 10, 9, 4, 2, 3, 6, 11, 9, 5, 1, 2, 5, 10, 14},
       join(common({49.0878002722, 0.0000020190, 48.3088613026, 0.0000027615, 0.6291814977,
                    0.5325416213,  0.6071881607, 0.0700905914,  0.4835047736, 0.0599065493,
                    0.4980922650,  0.0621183964, 0.5661457978,  0.0667815315, 0.4992177994,
                    0.0619901007,  0.1894736842, 0.0696396909,  0.1214553020, 0.0318794177}),
            {cramer(0.3632581071)})},
      {"square3x3",
       3,
       3,
       {20, 5, 3, 4, 18, 6, 2, 7, 15},
       join(join(common({41.5167887668, 0.0000000210, 39.7483582625, 0.0000000488, 0.7203886865,
                         0.5845124084,  0.7330827068, 0.0921593298,  0.5503295003, 0.0851662941,
                         0.5484375000,  0.0853601344, 0.5901978988,  0.0882532496, 0.5498120301,
                         0.0854290772,  0.46,         0.1007571337,  0.2270234475, 0.0666704680}),
                 square(0.3880341880, 0.9427031074, 0.4924812030, 0.0794951982)),
            {cramer(0.5093917253)})},
  };
}

// SCOPED_TRACE adds the case name and the check name to any failure message, so a mismatch reads
// e.g. "zero2x2 / gamma_ase".
TEST(TableStatistics, AgreeWithReferenceValues) {
  for (const Case& c : reference_cases()) {
    SCOPED_TRACE(c.name);
    TableStatistics s;
    // ASSERT_TRUE returns from the whole test body, so a rejected table also skips every case
    // after it.
    ASSERT_TRUE(compute_table_statistics(c.rows, c.columns, c.counts, s));
    for (const Expected& e : c.expected) {
      SCOPED_TRACE(e.name);
      // The probabilities come from the program's own series (good to about 1E-7, far below
      // the three decimals printed) and Fisher's test from 32-bit reals.
      const bool probability =
          std::string(e.name).ends_with("_p") || e.name == std::string("fisher");
      // Probabilities get an absolute 1.0E-6. Every other value gets a relative 1.0E-9 with a
      // floor of 1: Pearson's 51.37 allows 5.1E-8, while gamma's ASE of 0.164 allows 1.0E-9.
      const double tolerance = probability ? 1.0e-6 : 1.0e-9 * std::max(1.0, std::fabs(e.value));
      EXPECT_NEAR(e.get(s), e.value, tolerance);
    }
  }
}

// One TableStatistics is reused across the calls. The negative checks therefore also require each
// call to clear optional members left over from the previous table, e.g. cramer_v from the 3 x 3
// table before the first 2 x 2 one.
TEST(TableStatistics, LinesPrintedByShapeOfTable) {
  TableStatistics s;
  ASSERT_TRUE(compute_table_statistics(2, 3, std::vector<double>{10, 20, 30, 25, 15, 5}, s));
  EXPECT_TRUE(s.cramer_v && !s.mcnemar && !s.yates && !s.yule_q && !s.kappa && !s.fisher);
  ASSERT_TRUE(compute_table_statistics(3, 3, std::vector<double>{20, 5, 3, 4, 18, 6, 2, 7, 15}, s));
  // df = (3 - 1)(3 - 1) = 4, while mcnemar_df = 3 * 2 / 2 = 3.
  EXPECT_EQ(s.df, 4);
  EXPECT_EQ(s.mcnemar_df, 3);
  EXPECT_TRUE(s.kappa && s.cramer_v && !s.yates);
  // Fisher's test up to N = 50 only.
  ASSERT_TRUE(compute_table_statistics(2, 2, std::vector<double>{20, 0, 0, 20}, s));
  // N = 40 here. A 2 x 2 table has df 1, so cramer_v must be empty even though the 3 x 3 call
  // before it filled it.
  EXPECT_TRUE(s.fisher && s.yates && !s.cramer_v);
  // N = 20 + 0 + 1 + 30 = 51, one above the limit, so the fisher value set by the previous call
  // must be cleared.
  ASSERT_TRUE(compute_table_statistics(2, 2, std::vector<double>{20, 0, 1, 30}, s));
  EXPECT_FALSE(s.fisher);
}

TEST(TableStatistics, DiagonalTwoByTwo) {
  TableStatistics s;
  ASSERT_TRUE(compute_table_statistics(2, 2, std::vector<double>{10, 0, 0, 10}, s));
  // With all margins 10 and N = 20, X^2 = N (ad - bc)^2 / (10 * 10 * 10 * 10) = 20 * 10000 / 10000
  // = 20. Yates uses (|ad - bc| - N/2)^2 = 90^2, giving 20 * 8100 / 10000 = 16.2.
  EXPECT_DOUBLE_EQ(s.pearson, 20.0);
  EXPECT_DOUBLE_EQ(*s.yates, 16.2);
  EXPECT_DOUBLE_EQ(s.phi, 1.0);
  EXPECT_DOUBLE_EQ(s.yule_q->value, 1.0);
  // The two extreme tables of 184756: 2 / 184756.
  EXPECT_NEAR(*s.fisher, 2.0 / 184756.0, 1.0e-9);
  // |ad - bc| = N / 2 gives no correction at all.
  ASSERT_TRUE(compute_table_statistics(2, 2, std::vector<double>{1, 0, 1, 2}, s));
  // Here ad - bc = 2 and N / 2 = 2, so the corrected difference is exactly 0. That is why an exact
  // equality is used rather than a tolerance.
  EXPECT_EQ(*s.yates, 0.0);
}

// A table with the given margins, filled from the top left corner.
std::vector<double> table_with_margins(std::vector<double> rows, std::vector<double> columns) {
  // Each cell takes the smaller of what remains of its row and its column total, and both are
  // reduced through the references. The margins therefore come out exact whenever the row totals
  // and the column totals have the same sum.
  std::vector<double> counts;
  for (double& r : rows) {
    for (double& c : columns) {
      const double n = std::min(r, c);
      counts.push_back(n);
      r -= n;
      c -= n;
    }
  }
  return counts;
}

// With N = 340, the first case has exactly 5 of 25 cells sparse, a fifth, so there is no warning.
// In the second, 6 cells are sparse: the last row gives 10 * 80 / 340 = 2.35, 1.94 and 1.0, and
// the fourth row 30 * 34 / 340 = 3. Since 6 is more than a fifth, the warning is set.
TEST(TableStatistics, SparseWarningNeedsMoreThanAFifth) {
  // Expected counts r c / N with N = 340: the last row's five cells are below 5 (2.0 each);
  // with a column total of 34 the fourth row's cell in it is too (3.0).
  const struct {
    std::vector<double> columns;
    int sparse_cells;
    bool warning;
  } cases[] = {
      {{68, 68, 68, 68, 68}, 5, false},
      {{80, 80, 80, 66, 34}, 6, true},
  };
  for (const auto& c : cases) {
    TableStatistics s;
    ASSERT_TRUE(
        compute_table_statistics(5, 5, table_with_margins({100, 100, 100, 30, 10}, c.columns), s));
    EXPECT_EQ(s.sparse_cells, c.sparse_cells);
    EXPECT_EQ(s.sparse, c.warning);
  }
}

// The first two tables have df 0. The others have df > 0 but a zero total, row total or column
// total.
TEST(TableStatistics, NoDegreesOfFreedom) {
  const struct {
    int rows;
    int columns;
    std::vector<double> counts;
  } cases[] = {
      {1, 3, {1, 2, 3}},           // a single row
      {3, 1, {1, 2, 3}},           // a single column
      {2, 2, {0, 0, 0, 0}},        // no case
      {2, 2, {3, 4, 0, 0}},        // an empty row
      {2, 3, {3, 0, 4, 5, 0, 6}},  // an empty column
  };
  for (const auto& c : cases) {
    TableStatistics s;
    // Only the return value is checked. Nothing is asserted about what s holds after a rejected
    // table.
    EXPECT_FALSE(compute_table_statistics(c.rows, c.columns, c.counts, s));
  }
}

}  // namespace
}  // namespace korvel
