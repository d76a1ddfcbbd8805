// Tests of the probability functions: exact guard and edge values, reference values per
// regime, identities between the functions, monotonicity, and the boundaries between regimes.
//
// Reference values were computed with mpmath at 30 significant digits: the normal tail as
// erfc(z / sqrt 2) / 2, the quantile as sqrt 2 erfinv(2p - 1), gamma as mpmath.gamma, the
// chi-square tail as the regularized upper incomplete gamma function, and the F tail as the
// regularized incomplete beta function I_x(n/2, m/2), x = n / (n + f m), by its continued
// fraction.
#include "math/probability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

namespace korvel {
namespace {

// The text of a call, for the failure message, and its value.
// clang-format off
#define CALL(call) #call, static_cast<double>(call)
// clang-format on

struct ExactCase {
  const char* text;
  double got;
  double want;
};

TEST(ProbabilityFunctions, GuardsAndEdgesAreExact) {
  const ExactCase cases[] = {
      // Centre and the cut at |z| = 6.
      {CALL(normal_upper_tail(0.0)), 0.5},
      {CALL(normal_upper_tail(6.0)), 0.0},
      {CALL(normal_upper_tail(-6.0)), 1.0},
      {CALL(normal_upper_tail(6.5)), 0.0},
      {CALL(normal_upper_tail(-1.0E300)), 1.0},
      // Centre and the infinite quantiles.
      {CALL(normal_quantile(0.5f)), 0.0},
      {CALL(normal_quantile(0.0f)), static_cast<double>(-1.0E35f)},
      {CALL(normal_quantile(1.0f)), static_cast<double>(1.0E35f)},
      {CALL(normal_quantile(-0.25f)), static_cast<double>(-1.0E35f)},
      {CALL(normal_quantile(1.5f)), static_cast<double>(1.0E35f)},
      // Chi-square guards, in their order of precedence.
      {CALL(chi_square_upper_tail(200.0, 100001.0)), 0.0},
      {CALL(chi_square_upper_tail(-1.0, 100001.0)), 0.0},
      {CALL(chi_square_upper_tail(5.0, 0.5)), 1.0},
      {CALL(chi_square_upper_tail(0.0, 5.0)), 1.0},
      {CALL(chi_square_upper_tail(1.0E-16, 5.0)), 1.0},
      {CALL(chi_square_upper_tail(1000.0, 100.0)), 0.0},  // y^a e^-y below e^-H
      {CALL(chi_square_upper_tail(std::numeric_limits<double>::infinity(), 5.0)), 0.0},
      {CALL(chi_square_upper_tail(1.9, 31.0)), 1.0},
      {CALL(chi_square_upper_tail(1.0, 150.0)), 1.0},
      {CALL(chi_square_upper_tail(1.99, 101.0)), 1.0},
      {CALL(chi_square_upper_tail(1000.0, 101.0)), 0.0},  // z > 4
      {CALL(chi_square_upper_tail(20.0, 500.0)), 1.0},    // z < -4
      // F guards, in their order of precedence.
      {CALL(f_upper_tail(1.0, 0, 5)), 1.0},
      {CALL(f_upper_tail(1.0, 5, 0)), 1.0},
      {CALL(f_upper_tail(1.0, -3, 5)), 1.0},
      {CALL(f_upper_tail(0.0, 3, 5)), 1.0},
      {CALL(f_upper_tail(-2.0, 3, 5)), 1.0},
      {CALL(f_upper_tail(0.0, 1, 25000)), 1.0},
      {CALL(f_upper_tail(700000.0, 1, 10)), 1.0E-15},
      {CALL(f_upper_tail(650000.5, 2, 2)), 1.0E-15},
      {CALL(f_upper_tail(1.0E-20, 2, 5)), 1.0},  // f m vanishes beside n: Y = 0
      // Exact values inside the regimes.
      {CALL(f_upper_tail(1.0, 2, 2)), 0.5},
      {CALL(f_upper_tail(600000.0, 2, 100)), 0.0},  // X^(n/2) below e^-H
      // A sum of (a) or (b) past 1.0E35 gives a guard result only for a tail beyond printed
      // precision (exact tails 1.5e-17 and 1 - 5.7e-19).
      {CALL(f_upper_tail(30.0, 9998, 30)), 1.0E-15},
      {CALL(f_upper_tail(0.2, 101, 1000)), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.got, c.want);
  }
}

struct ApproximateCase {
  const char* text;
  double got;
  double want;
  double tolerance;
};

void expect_near_all(const ApproximateCase* begin, const ApproximateCase* end) {
  for (const ApproximateCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    EXPECT_NEAR(c->got, c->want, c->tolerance);
  }
}

template <std::size_t N>
void expect_near_all(const ApproximateCase (&cases)[N]) {
  expect_near_all(cases, cases + N);
}

// The two polynomials are good to about 1e-9 absolute, and much better far out in the tail.
TEST(NormalUpperTail, MatchesReferenceValues) {
  const ApproximateCase cases[] = {
      // |z| < 2: the polynomial in z^2.
      {CALL(normal_upper_tail(0.5)), 0.30853753872598690, 1.5e-9},
      {CALL(normal_upper_tail(1.0)), 0.15865525393145705, 1.5e-9},
      {CALL(normal_upper_tail(1.96)), 0.024997895148220436, 1.5e-9},
      {CALL(normal_upper_tail(-1.5)), 0.93319279873114193, 1.5e-9},
      // 2 <= |z| < 6: the polynomial in |z| / 2 - 2.
      {CALL(normal_upper_tail(2.5)), 0.0062096653257761352, 1.5e-9},
      {CALL(normal_upper_tail(4.0)), 3.1671241833119921e-5, 5e-11},
      {CALL(normal_upper_tail(5.9)), 1.8175078630994285e-9, 5e-11},
      {CALL(normal_upper_tail(-5.9)), 0.99999999818249214, 5e-11},
  };
  expect_near_all(cases);
}

// AS 70 is good to about 1.5e-8 by itself; in 32-bit arithmetic the result carries a few
// units of the last place (1.2e-7 relative), hence a tolerance of 5e-7 relative.
TEST(NormalQuantile, MatchesReferenceValues) {
  struct Case {
    float p;  // a binary fraction, so that the 32-bit p is the reference's p
    double want;
  };
  const Case cases[] = {
      {0.75f, 0.67448975019608174},
      {0.25f, -0.67448975019608174},
      {0.96875f, 1.8627318674216515},
      {0.03125f, -1.8627318674216515},
      {0x1p-10f, -3.0972690781987845},
      {1.0f - 0x1p-20f, 4.763001034267814},
      {0x1p-20f, -4.763001034267814},
      // 1 / q^2 beyond the 32-bit range.
      {0x1p-70f, -9.5222884948384016},
      {0x1p-140f, -13.674855035788477},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "p = " << c.p);
    EXPECT_NEAR(static_cast<double>(normal_quantile(c.p)), c.want,
                5e-7 * std::max(1.0, std::fabs(c.want)));
  }
  EXPECT_NEAR(static_cast<double>(normal_quantile(0.975f)), 1.96, 1e-3);
  EXPECT_NEAR(static_cast<double>(normal_quantile(0.025f)), -1.96, 1e-3);
}

TEST(GammaFunction, MatchesReferenceValues) {
  struct Case {
    double x;
    double want;
    double relative_tolerance;
  };
  const Case cases[] = {
      // Shifted up into [2, 3].
      {0.1, 9.5135076986687318, 1e-15},
      {0.5, 1.7724538509055160, 1e-15},
      {1.5, 0.88622692545275801, 1e-15},
      // The polynomial on [2, 3] itself.
      {2.0, 1.0, 1e-15},
      {2.5, 1.3293403881791370, 1e-15},
      {3.0, 2.0, 1e-15},
      // Shifted down into (2, 3].
      {3.7, 4.1706517837966040, 1e-15},
      {4.0, 6.0, 1e-15},
      {7.5, 1871.2543057977883, 1e-15},
      {10.0, 362880.0, 1e-15},
      // The Stirling series; exp() of a large argument multiplies its rounding.
      {10.5, 1133278.3889487856, 1e-14},
      {11.0, 3628800.0, 1e-14},
      {25.5, 3.0867705405286968e+24, 5e-14},
      {50.0, 6.0828186403426756e+62, 5e-14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    EXPECT_NEAR(gamma_function(c.x) / c.want, 1.0, c.relative_tolerance);
  }
}

TEST(ChiSquareUpperTail, MatchesReferenceValues) {
  const ApproximateCase cases[] = {
      // Series for the lower tail (x / 2 < max(df / 4, 13)).
      {CALL(chi_square_upper_tail(3.841, 1.0)), 0.050013683763956699, 1e-13},
      {CALL(chi_square_upper_tail(5.0, 3.0)), 0.17179714429673314, 1e-13},
      {CALL(chi_square_upper_tail(20.0, 10.0)), 0.029252688076961073, 1e-13},
      {CALL(chi_square_upper_tail(25.0, 40.0)), 0.96940587107300342, 1e-13},
      {CALL(chi_square_upper_tail(25.9, 4.0)), 3.3148254685178802e-5, 1e-13},
      {CALL(chi_square_upper_tail(1.9, 30.0)), 0.99999999999985437, 1e-13},
      // Asymptotic series: exact when df is even, cut short when it is odd.
      {CALL(chi_square_upper_tail(26.1, 4.0)), 3.020879036583401e-5, 1e-13},
      {CALL(chi_square_upper_tail(30.0, 4.0)), 4.8944371280292126e-6, 1e-13},
      {CALL(chi_square_upper_tail(60.0, 80.0)), 0.95374696235415796, 1e-13},
      {CALL(chi_square_upper_tail(99.0, 100.0)), 0.50947219879837413, 1e-13},
      {CALL(chi_square_upper_tail(27.4, 31.0)), 0.6519407715073506, 1e-8},
      // Asymptotic series beyond x = 100 with df <= 100.
      {CALL(chi_square_upper_tail(101.0, 100.0)), 0.45319222327636854, 1e-13},
      {CALL(chi_square_upper_tail(106.0, 100.0)), 0.32168363930240889, 1e-13},
      {CALL(chi_square_upper_tail(150.0, 100.0)), 0.00090393204235400909, 1e-13},
      {CALL(chi_square_upper_tail(110.0, 71.0)), 0.0020696333831488777, 1e-13},
      {CALL(chi_square_upper_tail(105.0, 51.0)), 1.3031620821171834e-5, 1e-13},
      // Wilson-Hilferty, good to about 1e-4 at df = 101 and better above.
      {CALL(chi_square_upper_tail(101.0, 101.0)), 0.48128504536921944, 1e-4},
      {CALL(chi_square_upper_tail(120.0, 101.0)), 0.095540630070253421, 1e-4},
      {CALL(chi_square_upper_tail(150.0, 150.0)), 0.48464360096035701, 1e-4},
      {CALL(chi_square_upper_tail(520.0, 500.0)), 0.25938948260764727, 1e-4},
  };
  expect_near_all(cases);
}

// The exact sums (a) to (c) work on f m rounded to a 32-bit real, so these references take
// x = n / (n + FA) with that FA; the sums then agree with them to rounding error.
TEST(FUpperTail, MatchesReferenceValues) {
  const ApproximateCase cases[] = {
      // (a) m even.
      {CALL(f_upper_tail(2.5, 4, 7)), 0.13703336975247691, 1e-12},
      {CALL(f_upper_tail(0.7, 6, 9)), 0.65751539911382462, 1e-12},
      // (b) n even, among them a two-tailed t on 20 degrees of freedom.
      {CALL(f_upper_tail(3.2, 3, 10)), 0.070824212942173504, 1e-12},
      {CALL(f_upper_tail(1.5, 1, 20)), 0.23490149942135403, 1e-12},
      // (c) both odd, among them two-tailed t on 1 and 29 degrees of freedom.
      {CALL(f_upper_tail(4.0, 1, 1)), 0.29516723530086655, 1e-12},
      {CALL(f_upper_tail(2.2, 3, 5)), 0.20628995966045011, 1e-12},
      {CALL(f_upper_tail(1.8, 7, 15)), 0.16056584906651897, 1e-12},
      {CALL(f_upper_tail(4.0, 1, 29)), 0.054943637182967189, 1e-12},
  };
  expect_near_all(cases);
}

// With many degrees of freedom the sums run far past 1.0E35 while the power that multiplies
// them falls far below e^-H; neither may decide the result alone. The sums of 5000 terms carry
// a relative rounding of about 1e-13.
TEST(FUpperTail, LargeSumsMeetSmallPowers) {
  const ApproximateCase cases[] = {
      // (a) m even, the sum rescaled.
      {CALL(f_upper_tail(0.88, 9998, 30)), 0.72237601247825089, 1e-11},
      {CALL(f_upper_tail(1.0, 9998, 30)), 0.53419286978737442, 1e-11},
      {CALL(f_upper_tail(3.0, 9998, 30)), 0.00022838349889956714, 1e-11},
      {CALL(f_upper_tail(1.02, 9998, 9999)), 0.16108105648709617, 1e-11},
      // (a) with X^(n/2) just below e^-H and the sum just below 1.0E35.
      {CALL(f_upper_tail(1.75, 100, 1000)), 1.9760141011322208e-5, 1e-13},
      {CALL(f_upper_tail(2.0, 100, 1000)), 1.1465421435217594e-7, 1e-13},
      // (b) n even, the sum rescaled.
      {CALL(f_upper_tail(0.88, 101, 1000)), 0.79100832865561762, 1e-11},
      {CALL(f_upper_tail(1.0, 101, 1000)), 0.48396163841917034, 1e-11},
      {CALL(f_upper_tail(1.0, 9999, 9998)), 0.5000001330126818, 1e-11},
      // (b) with Y^(m/2) just below e^-H.
      {CALL(f_upper_tail(1.3, 51, 1500)), 0.07793480831119984, 1e-11},
      // (c) both odd, SB beyond the range of a 64-bit real before its final factor.
      {CALL(f_upper_tail(1.05, 2001, 2001)), 0.13762235233962876, 1e-11},
      {CALL(f_upper_tail(1.03, 4999, 4001)), 0.16265614799852163, 1e-11},
      {CALL(f_upper_tail(0.97, 4999, 4999)), 0.85919615550793511, 1e-11},
  };
  expect_near_all(cases);
}

// More than 9999 degrees of freedom in all with no even side up to 9999 take the incomplete
// beta function; the sum over the smaller even degrees stays where there is one. Reference:
// f_upper_tail_reference.py's tail(f, m, n) (mpmath, 60 digits).
TEST(FUpperTail, ManyDegreesOfFreedom) {
  const ApproximateCase cases[] = {
      // Two-tailed t on 31998 and 25000 degrees of freedom (t = 0.049, 0.032, 2, 31.6).
      {CALL(f_upper_tail(0.049 * 0.049, 1, 31998)), 0.96091960176527467084, 1e-14},
      {CALL(f_upper_tail(0.001, 1, 25000)), 0.97477313180801152227, 1e-14},
      {CALL(f_upper_tail(4.0, 1, 25000)), 0.045511062294796960028, 1e-14},
      {CALL(f_upper_tail(1000.0, 1, 25000)), 3.1137086548566873343e-215, 1e-226},
      {CALL(f_upper_tail(1.1, 9, 20001)), 0.35870029642533026278, 1e-13},
      // (a) m even: exact whatever n.
      {CALL(f_upper_tail(2.0, 2, 30000)), 0.13535332754005080975, 1e-12},
  };
  expect_near_all(cases);
}

// Two values of f whose products f m round to the same 32-bit real give the same result.
TEST(FUpperTail, RoundsFTimesMTo32Bits) {
  const struct {
    std::int16_t m;
    std::int16_t n;
  } cases[] = {{6, 9}, {3, 10}, {7, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "m = " << c.m << ", n = " << c.n);
    const double f = 0.7;
    EXPECT_EQ(f_upper_tail(f, c.m, c.n), f_upper_tail(std::nextafter(f, 1.0), c.m, c.n));
  }
}

TEST(ProbabilityFunctions, RegimeBoundaries) {
  const ApproximateCase cases[] = {
      // m = 9998 is summed exactly; m = 10002, though even, takes the incomplete beta function
      // (reference as in ManyDegreesOfFreedom).
      {CALL(f_upper_tail(1.5, 9998, 5)), 0.35124914716782615, 1e-12},
      {CALL(f_upper_tail(1.5, 10002, 5)), 0.35124915056499635795, 1e-13},
      // Both odd: m + n = 9998 is summed exactly, m + n = 10002 takes the incomplete beta.
      {CALL(f_upper_tail(2.0, 9, 9989)), 0.035288555079429421, 1e-12},
      {CALL(f_upper_tail(2.0, 9, 9993)), 0.035288509028336216707, 1e-14},
      {CALL(f_upper_tail(1.03, 10001, 9999)), 0.06972063791965214257, 1e-13},
      // df = 100 sums the asymptotic series at x = 120; df = 101 goes to Wilson-Hilferty.
      {CALL(chi_square_upper_tail(120.0, 100.0)), 0.08440668109369183, 1e-13},
      {CALL(chi_square_upper_tail(120.0, 101.0)), 0.095540630070253421, 1e-4},
      // The series switch at x / 2 = 13: with df = 1 the asymptotic series has two terms, so
      // x = 26.1 is 2.3e-10 above its exact tail 3.2418401653929983e-7 (reference: those two
      // terms evaluated in mpmath).
      {CALL(chi_square_upper_tail(25.9, 1.0)), 3.5956914562417492e-7, 1e-13},
      {CALL(chi_square_upper_tail(26.1, 1.0)), 3.2441004579990214e-7, 1e-15},
      // df = 30 sums the series at x < 2; df = 31 gives 1 there.
      {CALL(chi_square_upper_tail(1.9, 30.0)), 0.99999999999985437, 1e-13},
      {CALL(chi_square_upper_tail(1.9, 31.0)), 1.0, 0.0},
  };
  expect_near_all(cases);
}

TEST(NormalUpperTail, IsSymmetric) {
  for (double z = 0.0; z <= 7.0; z += 0.01) {
    SCOPED_TRACE(testing::Message() << "z = " << z);
    EXPECT_NEAR(normal_upper_tail(-z), 1.0 - normal_upper_tail(z), 1e-15);
  }
}

// F(1, 1) is the square of a Cauchy variate. These t have squares exact in 32 bits.
TEST(FUpperTail, OneAndOneDegreeIsCauchy) {
  for (const double t : {0.125, 0.5, 1.0, 1.5, -3.0, 10.0, 100.0}) {
    SCOPED_TRACE(testing::Message() << "t = " << t);
    EXPECT_NEAR(f_upper_tail(t * t, 1, 1), 1.0 - 2.0 * std::atan(std::fabs(t)) / std::numbers::pi,
                1e-15);
  }
}

// P(F(m, n) >= f) = 1 - P(F(n, m) >= 1 / f); each side rounds its own f m to 32 bits.
TEST(FUpperTail, SwappingDegreesComplementsTheReciprocal) {
  const struct {
    double f;
    std::int16_t m;
    std::int16_t n;
  } cases[] = {{2.5, 4, 7},      {0.7, 6, 9},       {3.0, 2, 2},     {1.8, 7, 15},
               {0.2, 3, 5},      {12.0, 1, 30},     {2.0, 9998, 30}, {0.5, 1400, 57},
               {1.0, 101, 1000}, {1.0, 4999, 4001}, {1.3, 51, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "f = " << c.f << ", m = " << c.m << ", n = " << c.n);
    EXPECT_NEAR(f_upper_tail(c.f, c.m, c.n), 1.0 - f_upper_tail(1.0 / c.f, c.n, c.m), 2e-7);
  }
}

TEST(ChiSquareUpperTail, AgreesWithClosedForms) {
  // Two degrees of freedom: exp(-x / 2), on both sides of the switch between the series.
  for (const double x : {0.5, 3.0, 10.0, 25.9, 26.1, 60.0, 99.0}) {
    SCOPED_TRACE(testing::Message() << "x = " << x);
    EXPECT_NEAR(chi_square_upper_tail(x, 2.0), std::exp(-x / 2.0), 2e-15);
  }
  // One degree of freedom: the two tails of the normal distribution.
  for (const double z : {0.5, 1.0, 1.96, 3.0, 5.0}) {
    SCOPED_TRACE(testing::Message() << "z = " << z);
    EXPECT_NEAR(chi_square_upper_tail(z * z, 1.0), 2.0 * normal_upper_tail(z), 3e-9);
  }
}

// Gamma(x + 1) = x Gamma(x), across the shifts at 2 and 3 and the switch to Stirling at 10.
TEST(GammaFunction, SatisfiesTheRecurrence) {
  for (const double x : {0.25, 0.5, 1.0, 1.5, 2.0, 2.75, 3.5, 9.5, 9.99, 10.0, 10.5, 20.5}) {
    SCOPED_TRACE(testing::Message() << "x = " << x);
    EXPECT_NEAR(gamma_function(x + 1.0) / (x * gamma_function(x)), 1.0, 1e-14);
  }
}

TEST(ProbabilityFunctions, AreMonotoneAndBounded) {
  double previous = 1.0;
  for (double z = -7.0; z <= 7.0; z += 0.001) {
    const double tail = normal_upper_tail(z);
    ASSERT_LE(tail, previous) << "normal_upper_tail(" << z << ")";
    previous = tail;
  }

  float previous_quantile = -1.0E35f;
  for (int i = 0; i <= 65536; ++i) {
    const float p = static_cast<float>(i) / 65536.0f;
    const float quantile = normal_quantile(p);
    ASSERT_GE(quantile, previous_quantile) << "normal_quantile(" << p << ")";
    previous_quantile = quantile;
  }

  for (const double df : {1.0, 2.0, 5.0, 30.0, 31.0, 80.0, 100.0, 101.0, 500.0}) {
    previous = 1.0;
    for (double x = 0.0; x <= 600.0; x += 0.05) {
      const double tail = chi_square_upper_tail(x, df);
      ASSERT_LE(tail, previous) << "chi_square_upper_tail(" << x << ", " << df << ")";
      previous = tail;
    }
  }

  // The sums that form 1 - (...) may rise by a few units of 1e-16 near zero, or fall below it
  // before the clamp into [0, 1]; sums of thousands of terms rise by a few units of 1e-13.
  const struct {
    std::int32_t m;
    std::int32_t n;
    double rise;
  } pairs[] = {{1, 1, 1e-13},         {1, 7, 1e-13},      {1, 30, 1e-13},      {2, 2, 1e-13},
               {3, 5, 1e-13},         {4, 7, 1e-13},      {7, 4, 1e-13},       {15, 30, 1e-13},
               {1, 1000, 1e-13},      {5, 101, 1e-13},    {9998, 30, 1e-12},   {100, 1000, 1e-13},
               {51, 1500, 1e-13},     {101, 1000, 1e-13}, {1501, 1501, 1e-12}, {2001, 2001, 1e-12},
               {4999, 4001, 1e-12},   {1, 31999, 1e-13},  {3, 1000000, 1e-13}, {10001, 9999, 1e-13},
               {31999, 100001, 1e-13}};
  for (const auto& d : pairs) {
    previous = 1.0;
    for (double f = 1e-3; f <= 650000.0; f *= 1.01) {
      const double tail = f_upper_tail(f, d.m, d.n);
      SCOPED_TRACE(testing::Message() << "f_upper_tail(" << f << ", " << d.m << ", " << d.n << ")");
      ASSERT_GE(tail, 0.0);
      ASSERT_LE(tail, previous + d.rise);
      previous = tail;
    }
  }
}

}  // namespace
}  // namespace korvel
