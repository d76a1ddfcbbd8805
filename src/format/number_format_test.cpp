// Tests of format_number and right_justify: exact fields for the fixed and exponent forms, the
// rounding rule, missing and zero values, and fields that cannot hold their value.
#include "format/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
