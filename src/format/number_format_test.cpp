// Tests of format_number and right_justify: exact fields for the fixed and exponent forms, the
// rounding rule, missing and zero values, and fields that cannot hold their value.
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace {

struct NumberCase {
  double x;
  int width;
  int decimals;
  bool exponent_for_small;
  const char* field;
};

TEST(FormatNumber, Fields) {
  const NumberCase cases[] = {
      // Fixed form, rounding half-up on the magnitude.
      {123.456, 12, 2, false, "      123.46"},
      {-123.456, 12, 2, false, "     -123.46"},
      {0.5, 12, 2, false, "        0.50"},
      {2.5, 12, -1, false, "           3"},
      {-2.5, 12, -1, false, "          -3"},
      {123, 12, 0, false, "        123."},
      {0.125, 12, 2, false, "        0.13"},
      {-0.125, 12, 2, false, "       -0.13"},
      {0.045, 12, 2, false, "        0.05"},
      {1.0, 12, 3, false, "       1.000"},
      {1000.0, 12, -1, false, "        1000"},
      {99.995, 12, 2, false, "      100.00"},
      {7.0, 2, -1, false, " 7"},
      {7.0, 1, -1, false, "*"},
      // Values below one half unit round to zero but keep the sign of x.
      {0.004, 12, 2, false, "        0.00"},
      {-0.004, 12, 2, false, "       -0.00"},
      // The largest integer part that fits, and the first that does not.
      {99999999.0, 12, 2, false, " 99999999.00"},
      {12345678.0, 12, 2, false, " 12345678.00"},
      {-12345678.0, 12, 2, false, "-12345678.00"},
      {123456789, 12, 2, false, " .123457E+09"},
      {-123456789, 12, 2, false, "-.123457E+09"},
      {9999999.9996, 12, 3, false, " .100000E+08"},
      {99999999999.0, 12, -1, false, " 99999999999"},
      {999999999999.0, 12, -1, false, " .100000E+13"},
      // Small values in the exponent form when asked for.
      {0.004, 12, 2, true, " .400000E-02"},
      {-0.004, 12, 2, true, "-.400000E-02"},
      {0.5, 12, 0, true, " .050000E+01"},
      {0.01, 12, 2, true, "        0.01"},
      {0.004, 12, -1, true, "           0"},
      {1.5e-20, 12, 3, true, " .150000E-19"},
      // Missing and zero.
      {MISSING, 12, 3, false, "        .   "},
      {MISSING, 12, 0, false, "           ."},
      {MISSING, 12, -1, false, "           ."},
      {0.0, 12, 3, false, "       0.000"},
      {0.0, 12, 0, false, "          0."},
      {0.0, 12, -1, false, "           0"},
      {-0.0, 12, 2, true, "        0.00"},
      // Exponents that do not fit two positions.
      {1.0e150, 12, 3, false, " .100000E+**"},
      {-1.0e-150, 12, 3, true, "-.100000E-**"},
      {-1.79e308, 13, -1, false, "-.1790000E+**"},
      // Below 1.0E-290 the digits come from the value lifted by 10^50: the powers of ten of
      // the digit step would leave the range of a 64-bit real (subnormal values included).
      {1.234567e-291, 12, 3, true, " .123457E-**"},
      {1.234567e-305, 12, 3, true, " .123457E-**"},
      {-1.234567e-310, 12, 3, true, "-.123457E-**"},
      {2.5e-320, 12, 3, true, " .249997E-**"},  // the subnormal nearest 2.5E-320
      {4.9406564584124654e-324, 12, 3, true, " .494066E-**"},
      // Widths too small for the exponent form.
      {123456.0, 5, 2, false, "*****"},
      {1.0e300, 1, -1, false, "*"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " width " << c.width << " decimals " << c.decimals
                                    << (c.exponent_for_small ? " small in exponent form" : ""));
    EXPECT_EQ(format_number(c.x, c.width, c.decimals, c.exponent_for_small), c.field);
  }
}

// Every request, however odd, gives a field of exactly the width asked for.
TEST(FormatNumber, AnyInputGivesAFieldOfItsWidth) {
  const double values[] = {0.0,
                           1.0,
                           -1.0,
                           0.5,
                           -0.004,
                           9.5,
                           123456789.0,
                           1.0e-300,
                           -1.0e308,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           MISSING};
  for (double x : values) {
    for (int width = 1; width <= 20; ++width) {
      for (int decimals = -1; decimals <= 9; ++decimals) {
        for (bool small : {false, true}) {
          SCOPED_TRACE(testing::Message() << x << " width " << width << " decimals " << decimals);
          EXPECT_EQ(format_number(x, width, decimals, small).size(),
                    static_cast<std::size_t>(width));
        }
      }
    }
  }
  EXPECT_EQ(format_number(1.0, 0, 2), "");
  EXPECT_EQ(format_number(1.0, -5, 2), "");
  EXPECT_EQ(format_number(1.0, 12, 40000), " .100000E+01");
  EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN(), 4, 1), "****");
  EXPECT_EQ(format_number(-std::numeric_limits<double>::infinity(), 12, 3), "************");
}

// The fixed form has one decimal point, at width - decimals, and exactly decimals digits after it.
TEST(FormatNumber, PointStaysInItsColumn) {
  for (double x = -1000.0; x <= 1000.0; x += 0.37) {
    for (int decimals = 0; decimals <= 5; ++decimals) {
      const std::string field = format_number(x, 12, decimals);
      SCOPED_TRACE(field);
      EXPECT_EQ(field.find('.'), static_cast<std::size_t>(12 - decimals - 1));
      EXPECT_EQ(field.find('.'), field.rfind('.'));
      EXPECT_EQ(field.front(), ' ');
    }
  }
}

// Reading a fixed field back gives the value within half a unit of the last decimal.
TEST(FormatNumber, FixedFieldReadsBackWithinHalfAUnit) {
  for (double x = -5000.0; x <= 5000.0; x += 1.2345) {
    const std::string field = format_number(x, 12, 3);
    SCOPED_TRACE(field);
    EXPECT_LE(std::fabs(std::stod(field) - x), 0.0005 + 1e-9);
  }
}

// Values that sit on or next to a digit boundary of some field, or at the ends of the range:
// exact halves and their neighbours, rounding carries, powers of ten one step either side,
// values with few binary digits, and ones too small or too large for a fixed field.
// The factor format_number rounds the magnitude with before anything else.
constexpr double kNudge = 1.0e-15 + 1.0;

std::vector<double> awkward_values() {
  std::vector<double> values = {
      0.5,    1.5,    2.5,    0.125,       0.045,   0.005,    0.0049999, 9.995,   99.995,  999.9995,
      0.1,    0.2,    0.3,    1.0 / 3,     2.0 / 3, 123.456,  12.3456,   1.0e-7,  4.5e-13, 1.0e15,
      4.5e15, 9.0e15, 1.0e16, 123456789.0, -0.0,    1.0e-300, 4.9e-324,  1.0e300, MISSING, 0.0};
  for (int e = -16; e <= 17; ++e) {
    const double p = std::pow(10.0, e);
    for (double m : {1.0, 5.0, 9.5, 9.95, 9.995, 9.9999995}) {
      const double x = m * p;
      values.insert(values.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 1.0e300)});
    }
  }
  // Decimal values as data files hold them: k / 10^d and half a unit either side of them.
  for (int d = 0; d <= 6; ++d) {
    const double unit = std::pow(10.0, -d);
    for (double k : {1.0, 7.0, 49.0, 99.0, 12345.0, 99999.0}) {
      values.insert(values.end(), {k * unit, (k + 0.5) * unit, (k - 0.5) * unit});
    }
  }
  // Halves taken back by the rounding nudge, and their neighbours: the nudge lifts them to
  // within a unit in the last binary place of the half, where the loop's own drift decides
  // the digit (0.0793341 for the first, where the exact value would round up).
  for (double x : {0x1.44f3e2bb4b9abp-4, 0x1.49b4af9f955bcp-1, 0x1.4547a6b2b1c33p-4}) {
    values.push_back(x);
  }
  for (int d = 0; d <= 8; ++d) {
    for (double k : {0.0, 3.0, 79334.0, 643956.0, 7941403.0, 99999.0}) {
      double x = (k + 0.5) * std::pow(10.0, -d) / kNudge;
      for (int step = 0; step < 3; ++step) {
        values.insert(values.end(), {x, std::nextafter(x, 0.0)});
        x = std::nextafter(x, 1.0);
      }
    }
  }
  // Values of every magnitude with arbitrary digits, as computed statistics have them.
  std::mt19937_64 random(20261214);
  std::uniform_real_distribution<double> exponent(-14.0, 16.0);
  for (int i = 0; i < 400; ++i) values.push_back(std::pow(10.0, exponent(random)));
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

// The integer conversion gives the digit loop's field wherever it answers, and format_number
// gives the loop's field everywhere: every width and number of decimals a report uses.
TEST(FormatNumberPaths, IntegerConversionGivesTheDigitLoopsField) {
  std::uint64_t answered = 0;
  for (double x : awkward_values()) {
    for (int width = 1; width <= 26; ++width) {
      for (int decimals = -1; decimals <= 23; ++decimals) {
        for (bool small : {false, true}) {
          const std::string loop = format_number_by_digit_loop(x, width, decimals, small);
          const std::optional<std::string> integer =
              format_number_by_integer(x, width, decimals, small);
          if (integer) ++answered;
          if (format_number(x, width, decimals, small) == loop && (!integer || *integer == loop))
            continue;
          ADD_FAILURE() << std::hexfloat << x << std::defaultfloat << " (" << x << ") width "
                        << width << " decimals " << decimals << (small ? " small" : "")
                        << ": loop [" << loop << "] integer [" << integer.value_or("none")
                        << "] format_number [" << format_number(x, width, decimals, small) << "]";
        }
      }
    }
  }
  // The comparison means something only if the integer conversion takes most fixed fields.
  EXPECT_GT(answered, 300000u);
}

// Ordinary values take the integer conversion; values within a hair of a digit boundary, where
// the loop's own drift decides a digit, are left to the loop. Writing in place gives the same
// field.
TEST(FormatNumberPaths, IntegerConversionAnswersAwayFromBoundaries) {
  struct PathCase {
    double x;
    int width;
    int decimals;
    const char* field;  // nullptr: left to the digit loop
  };
  const PathCase cases[] = {
      {123.456, 12, 2, "      123.46"},
      {-0.04567, 12, 4, "     -0.0457"},
      {2.75, 6, -1, "     3"},
      {1.0, 12, 3, "       1.000"},  // 1000.5 thousandths before the rounding: clear
      {1.0e-7, 12, 3, "       0.000"},
      {0.125, 12, 2, nullptr},  // 13.0000000000000x hundredths
                                // once rounded
      {0.045, 12, 2, nullptr},  // the double below 0.045, lifted by the nudge
      {2.5, 12, -1, nullptr},
      {99.995, 12, 2, nullptr},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " width " << c.width << " decimals " << c.decimals);
    const std::optional<std::string> integer = format_number_by_integer(c.x, c.width, c.decimals);
    if (c.field == nullptr) {
      EXPECT_FALSE(integer.has_value());
    } else {
      EXPECT_EQ(integer.value_or("none"), c.field);
    }
    // Written in place, the field takes its own characters and no others.
    std::string line = "A," + std::string(static_cast<std::size_t>(c.width), '#') + ",B";
    const NumberField field(c.width, c.decimals);
    ASSERT_EQ(field.width(), static_cast<std::size_t>(c.width));
    field.put(line.data() + 2, c.x);
    EXPECT_EQ(line, "A," + format_number(c.x, c.width, c.decimals) + ",B");
  }
}

struct JustifyCase {
  const char* text;
  int width;
  const char* field;
};

TEST(RightJustify, Fields) {
  const JustifyCase cases[] = {
      {"AB C  ", 5, " AB C"},
      {"AB", 5, "   AB"},
      {"  AB", 5, "   AB"},
      {"ABCDEFG", 5, "CDEFG"},
      {"ABCDE   ", 5, "ABCDE"},
      {"      ", 4, "    "},
      {"", 3, "   "},
      {"X", 1, "X"},
      {"X", 0, ""},
      {"X", -2, ""},
  };
  for (const JustifyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '[' << c.text << "] in " << c.width);
    EXPECT_EQ(right_justify(c.text, c.width), c.field);
  }
}

}  // namespace
}  // namespace korvel
