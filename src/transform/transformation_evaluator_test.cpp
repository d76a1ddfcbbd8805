// Tests of the transformation evaluator: precedence, MISSING, each function at and beyond its
// domain, power, string comparisons, IF, run-time subscripts, FIND, and URAN and NRAN from the
// start-up seeds against an independent implementation (wichmann_hill_reference.py).
#include "transform/transformation_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "format/number_format.h"
#include "transform/transformation_test_support.h"

namespace korvel {
namespace {

// The small worksheet (1 X, 2 A, 3 B, 4 C, 5 NAME$, 6 Y(1), 7 Y(2), 8 K) with one case.
struct Fixture {
  WorksheetNames worksheet = testing_support::small_worksheet();
  TokenArea area;
  RandomState random;
  std::array<double, WORKSHEET_SLOTS> numbers{};
  std::array<std::string, WORKSHEET_SLOTS> strings;
  EvaluationReport report;

  Fixture() {
    numbers.fill(MISSING);
    strings.fill(std::string(NAME_FIELD, ' '));
    numbers[5] = 10.0;  // Y(1)
    numbers[6] = 20.0;  // Y(2)
  }
  // Compiles and runs the statement on the case (numbered 7); the errors reported, in order.
  std::vector<int> run(const std::string& statement) {
    EXPECT_EQ(compile_statement(statement, worksheet, area).error, 0) << statement;
    CaseContext values{numbers, strings, 7};
    report = EvaluationReport{};
    run_statement(area, worksheet, values, random, report);
    return {report.errors.begin(), report.errors.begin() + report.count};
  }
  double& x() { return numbers[0]; }
  double& a() { return numbers[1]; }
  double& k() { return numbers[7]; }
};

struct ValueCase {
  const char* expression;
  double x;         // the value of X in the case
  double expected;  // MISSING for a missing result
  bool illegal;     // error 12 reported (once)
};

constexpr double kPi = 3.141592653589793;

TEST(EvaluateExpression, ValuesAndDomains) {
  const ValueCase cases[] = {
      // precedence and associativity
      {"-X^2", 3, -9, false},
      {"-2^2", 0, -4, false},
      {"2^3^2", 0, 64, false},
      {"1+2*3", 0, 7, false},
      {"(1+2)*3", 0, 9, false},
      {"2*3^2", 0, 18, false},
      {"10-2-3", 0, 5, false},
      {"8/2/2", 0, 2, false},
      {"2^-X^2", 1, 0.5, false},
      {"1 < 2 = 1", 0, 1, false},
      {"1 OR 0 AND 0", 0, 0, false},
      {"1 OR -1", 0, 0, false},
      {"2 AND 0.5", 0, 1, false},
      {"1E-16 OR 0", 0, 0, false},
      {"X+1 > 2", 2, 1, false},
      // comparisons with the tolerance
      {"X = 1", 1 + 1e-16, 1, false},
      {"X < 1", 1 - 1e-16, 0, false},
      {"X <> 1", 1.5, 1, false},
      {"X >= 2", 2, 1, false},
      {"X <= 2", 2.5, 0, false},
      {"X > 2", 2, 0, false},
      // MISSING: missing in arithmetic and functions, a number (-1.0E36) in comparisons
      {"X + 1", MISSING, MISSING, false},
      {"X * 0", MISSING, MISSING, false},
      {"-X", MISSING, MISSING, false},
      {"SQR(X)", MISSING, MISSING, false},
      {"X ^ 0", MISSING, MISSING, false},
      {"X > 2", MISSING, 0, false},
      {"X < 2", MISSING, 1, false},
      {"X = X", MISSING, 1, false},
      {"X OR 0", MISSING, 1, false},
      // arithmetic beyond 1.0E35, division by zero; the first illegal value ends it all
      {"1/X", 0, MISSING, true},
      {"1E30*1E30", 0, MISSING, true},
      {"1E35+1E35", 0, MISSING, true},
      {"LOG(0) + 1/0", 0, MISSING, true},
      {"1E35 + X", 0, 1e35, false},
      // power: integral exponents by squaring, fractional through logarithms
      {"0^0", 0, 0, false},
      {"0^2", 0, 0, false},
      {"0^(-1)", 0, MISSING, true},
      {"X^0", 5, 1, false},
      {"(-2)^3", 0, -8, false},
      {"(-2)^-1", 0, -0.5, false},
      {"10^40", 0, MISSING, true},
      {"10^35", 0, 1e35, false},
      {"2^40000", 0, MISSING, true},
      {"1^1E9", 0, 1, false},
      {"(-1)^1E9", 0, 1, false},
      {"(-1)^(1E9+1)", 0, -1, false},
      {"0.5^(-60)", 0, 1152921504606846976.0, false},
      {"10^(-40)", 0, 1e-40, false},
      {"10^(-400)", 0, 0, false},
      {"0.1^(-40)", 0, MISSING, true},
      {"1E-200^2", 0, 0, false},
      {"1E-200^(-2)", 0, MISSING, true},
      {"(-8)^(1/3)", 0, MISSING, true},
      {"4^0.5", 0, 2, false},
      {"1E-40^0.5", 0, 0, false},
      {"10^40.5", 0, MISSING, true},
      {"0^0.5", 0, 0, false},
      {"0^(-0.5)", 0, MISSING, true},
      // functions at and beyond their domains
      {"SQR(4)", 0, 2, false},
      {"SQR(-1)", 0, MISSING, true},
      {"SQR(0)", 0, 0, false},
      {"LOG(1)", 0, 0, false},
      {"LOG(0)", 0, MISSING, true},
      {"LOG(-1)", 0, MISSING, true},
      {"EXP(0)", 0, 1, false},
      {"EXP(-50)", 0, 0, false},
      {"EXP(100)", 0, MISSING, true},
      {"EXP(80)", 0, std::exp(80.0), false},
      {"EXP(81)", 0, MISSING, true},
      {"ABS(-3)", 0, 3, false},
      {"SIN(0)", 0, 0, false},
      {"COS(0)", 0, 1, false},
      {"TAN(0)", 0, 0, false},
      {"TAN(1E300)", 0, std::tan(1e300), false},
      {"ASN(1)", 0, kPi / 2, false},
      {"ASN(-1)", 0, -kPi / 2, false},
      {"ASN(0.5)", 0, kPi / 6, false},
      {"ASN(1.5)", 0, MISSING, true},
      {"ACS(-0.5)", 0, -1.0471975511965976, false},
      {"ACS(0.5)", 0, kPi / 3, false},
      {"ACS(0)", 0, kPi / 2, false},
      {"ACS(1)", 0, 0, false},
      {"ACS(-1.0001)", 0, MISSING, true},
      {"ATN(1)", 0, kPi / 4, false},
      {"ATH(0.5)", 0, 0.5493061443340549, false},
      {"ATH(1)", 0, MISSING, true},
      {"ATH(-1)", 0, MISSING, true},
      {"INT(-2.7)", 0, -2, false},
      {"INT(2.9999999999999996)", 0, 3, false},
      {"INT(1E300)", 0, 1e300, false},
      {"CDF(0)", 0, 0.5, false},
      {"CDF(100)", 0, 1, false},
      {"IDF(0.5)", 0, 0, false},
      {"IDF(0)", 0, MISSING, true},
      {"IDF(1)", 0, MISSING, true},
      {"IDF(1E-300)", 0, MISSING, true},
      {"IDF(X)", MISSING, MISSING, false},
      {"SQR(LOG(X))", 0.5, MISSING, true},
      {"CASE * 2", 0, 14, false},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.expression);
    Fixture f;
    f.x() = c.x;
    const std::vector<int> errors = f.run(std::string("LET K = ") + c.expression);
    EXPECT_EQ(errors, c.illegal ? std::vector<int>{12} : std::vector<int>{});
    if (c.expected == MISSING || c.expected == 0.0) {
      EXPECT_EQ(f.k(), c.expected);
    } else {
      EXPECT_NEAR(f.k(), c.expected, std::fabs(c.expected) * 1e-14);
    }
  }
}

TEST(EvaluateExpression, InverseNormalInSinglePrecision) {
  Fixture f;
  f.run("LET K = IDF(0.975)");
  EXPECT_NEAR(f.k(), 1.959964, 1e-5);
  f.run("LET K = CDF(1.96)");
  EXPECT_NEAR(f.k(), 0.9750021, 1e-7);
}

TEST(EvaluateExpression, StringComparisons) {
  struct Row {
    const char* condition;
    const char* name;
    bool holds;
  };
  // "<>" holds when the 12 characters differ; every other comparison when they are equal
  const Row rows[] = {
      {"NAME$ = 'SMITH'", "SMITH       ", true},
      {"NAME$ = 'SMITH'", "SMITHSON    ", false},
      {"NAME$ = 'SMITH'", "smith       ", false},
      {"NAME$ <> 'SMITH'", "SMITHSON    ", true},
      {"NAME$ <> 'SMITH'", "SMITH       ", false},
      {"NAME$ < 'SMITH'", "SMITH       ", true},
      {"NAME$ >= 'SMITH'", "JONES       ", false},
      {"'A' = 'A'", "            ", true},
      {"NAME$ = NAME$ AND 'A' <> 'B'", "X           ", true},
      {"NAME$ = 'ABCDEFGHIJKLMN'", "ABCDEFGHIJKL", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.condition);
    Fixture f;
    f.strings[4] = row.name;
    f.k() = 5;
    EXPECT_TRUE(f.run(std::string("IF ") + row.condition + " THEN LET K = 1").empty());
    EXPECT_EQ(f.k(), row.holds ? 1 : 5);
  }
}

TEST(RunStatement, StringAssignment) {
  Fixture f;
  f.run("LET NEW$ = 'JONES'");
  EXPECT_EQ(f.strings[8], "JONES       ");
  f.run("LET NAME$ = NEW$");
  EXPECT_EQ(f.strings[4], "JONES       ");
}

TEST(RunStatement, ConditionsGuardTheAssignment) {
  Fixture f;
  f.k() = 5;
  f.x() = MISSING;
  EXPECT_TRUE(f.run("IF X > 2 THEN LET K = 1").empty());
  EXPECT_EQ(f.k(), 5);
  // a missing condition is reported; an illegal one twice (the operation, then the IF)
  EXPECT_EQ(f.run("IF X THEN LET K = 1"), std::vector<int>{12});
  EXPECT_EQ(f.run("IF 1/0 THEN LET K = 1"), (std::vector<int>{12, 12}));
  EXPECT_EQ(f.k(), 5);
  f.x() = 3;
  EXPECT_TRUE(f.run("IF X > 2 THEN IF X < 3 THEN LET K = 1").empty());
  EXPECT_EQ(f.k(), 5);
  EXPECT_TRUE(f.run("IF X > 2 THEN IF X < 4 THEN LET K = 1").empty());
  EXPECT_EQ(f.k(), 1);
  // an illegal right side stores MISSING
  EXPECT_EQ(f.run("LET K = 1/0"), std::vector<int>{12});
  EXPECT_EQ(f.k(), MISSING);
}

struct SubscriptCase {
  const char* statement;
  double a;            // the subscript's source A
  double expected_k;   // K after the statement
  double expected_y1;  // Y(1) after it
  std::vector<int> errors;
};

TEST(RunStatement, RunTimeSubscripts) {
  const SubscriptCase cases[] = {
      // in an expression: k = INT(A + 1.0E-15); missing gives MISSING without a message
      {"LET K = Y(A)", 2, 20, 10, {}},
      {"LET K = Y(A)", 1.9999999999999998, 20, 10, {}},
      {"LET K = Y(A)", 3, MISSING, 10, {16}},
      {"LET K = Y(A)", 0.5, MISSING, 10, {16}},
      {"LET K = Y(A)", 1e35, MISSING, 10, {16}},
      {"LET K = Y(A)", -5, MISSING, 10, {16}},
      {"LET K = Y(A)", MISSING, MISSING, 10, {}},
      {"LET K = Y(A) + 1/0", 2, MISSING, 10, {12}},
      // as a target: k = INT(A); missing or outside 1..99 is error 16 and nothing changes
      {"LET Y(A) = 5", 1, 0, 5, {}},
      {"LET Y(A) = 5", 1.9999, 0, 5, {}},
      {"LET Y(A + 1) = 5", 0, 0, 5, {}},
      {"LET Y(A) = 5", MISSING, 0, 10, {16}},
      {"LET Y(A) = 5", 100, 0, 10, {16}},
      {"LET Y(A) = 5", 1e35, 0, 10, {16}},
      {"LET Y(A) = 5", 3, 0, 10, {16}},
      {"LET Y(1/A) = 5", 0, 0, 10, {12, 16}},
  };
  for (const SubscriptCase& c : cases) {
    SCOPED_TRACE(c.statement);
    Fixture f;
    f.k() = 0;
    f.a() = c.a;
    const std::vector<int> errors = f.run(c.statement);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(f.k(), c.expected_k);
    EXPECT_EQ(f.numbers[5], c.expected_y1);
    EXPECT_EQ(f.worksheet.names[5], "       Y(1) ");
  }
}

TEST(CaseFound, ValueOtherThanZero) {
  struct Row {
    const char* expression;
    double x;
    bool found;
  };
  const Row rows[] = {
      {"X > 1", 2, true},          {"X > 1", 0, false}, {"X", MISSING, true},   {"1/X", 0, true},
      {"X - 1E-16", 1e-16, false}, {"NAME$", 0, false}, {"X * 1E-20", 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expression);
    Fixture f;
    f.x() = row.x;
    ASSERT_EQ(compile_find(row.expression, f.worksheet, f.area).error, 0);
    CaseContext values{f.numbers, f.strings, 1};
    EXPECT_EQ(case_found(f.area, f.worksheet, values, f.random, f.report), row.found);
  }
}

// The output of wichmann_hill_reference.py: x, y, z, URAN and the exact normal quantile of it.
struct Draw {
  int x, y, z;
  double uniform, quantile;
};
constexpr Draw kReference[] = {
    {21565, 1850, 22887, 0.5282607078552246, 0.07089844083315663},
    {25066, 15130, 9446, 0.6388452053070068, 0.3553737796375558},
    {18357, 26265, 29024, 0.4302546977996826, -0.1757257613455289},
    {21340, 1837, 21754, 0.48303401470184326, -0.042540245625285404},
    {16860, 12894, 29097, 0.9420204162597656, 1.5719628484411734},
    {7505, 5357, 3841, 0.5513707995414734, 0.12912542912105762},
};

TEST(RandomNumbers, WichmannHillFromTheStartUpSeeds) {
  RandomState state;
  for (const Draw& draw : kReference) {
    EXPECT_EQ(uniform_random(state), draw.uniform);
    EXPECT_EQ(state.x, draw.x);
    EXPECT_EQ(state.y, draw.y);
    EXPECT_EQ(state.z, draw.z);
  }
  RandomState normal;
  for (const Draw& draw : kReference) EXPECT_NEAR(normal_random(normal), draw.quantile, 2e-6);
}

TEST(RandomNumbers, StatementsShareTheRunState) {
  Fixture f;
  f.run("LET K = URAN");
  EXPECT_EQ(f.k(), kReference[0].uniform);
  f.run("LET K = NRAN");
  EXPECT_NEAR(f.k(), kReference[1].quantile, 2e-6);
  f.run("LET K = URAN + 0 * URAN");  // both are drawn
  EXPECT_EQ(f.k(), kReference[2].uniform);
  EXPECT_EQ(f.random.x, kReference[3].x);
  f.run("LET K = 1/0 + URAN");  // the evaluation ends before URAN
  EXPECT_EQ(f.random.x, kReference[3].x);
}

}  // namespace
}  // namespace korvel
