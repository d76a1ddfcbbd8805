// Conversion of reals into fixed character fields (format_number) and right alignment of text
// (right_justify).
//
// format_number works on binary doubles throughout: powers of ten come from repeated squaring,
// and each digit is the truncated quotient of the remainder by the current power of ten, which
// is then divided by ten. Positions are counted from 1 at the left of the field, as the layout
// rules are stated.
//
// That digit loop costs a division chain a digit. Most fixed fields take a shorter way: when
// the rounded magnitude scaled by 10^decimals lies well clear of an integer (more than 1e-12 of
// itself away), the loop's digits, whose drift is far below that, are exactly the decimal digits
// of its integer part, and those come from one conversion to a 64-bit integer. Values nearer a
// digit boundary (exact halves, carries, powers of ten) keep the loop.
#include "format/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {
namespace {

// Widths and decimals are 16-bit quantities in the program; larger requests are cut to this so
// that position arithmetic stays well inside int.
constexpr int kMaxField = 32767;

// Applied to |x| before anything else so that exact powers of ten are not lost to log10.
constexpr double kRoundingNudge = 1.0e-15 + 1.0;

// 10^exponent by repeated squaring; a negative exponent gives the reciprocal of the positive
// power.
constexpr double squared_power_of_ten(int exponent) {
  if (exponent < 0) return 1.0 / squared_power_of_ten(-exponent);
  double result = 1.0;
  double base = 10.0;
  for (int e = exponent; e > 0; e /= 2) {
    if (e % 2 == 1) result *= base;
    base *= base;
  }
  return result;
}

// The powers that fields of ordinary widths need, worked out once by the same squaring.
constexpr int kTabledPowers = 40;
constexpr auto kPowersOfTen = [] {
  std::array<double, 2 * kTabledPowers + 1> powers{};
  for (int e = -kTabledPowers; e <= kTabledPowers; ++e) {
    powers[static_cast<std::size_t>(e + kTabledPowers)] = squared_power_of_ten(e);
  }
  return powers;
}();

double power_of_ten(int exponent) {
  if (exponent < -kTabledPowers || exponent > kTabledPowers) {
    return squared_power_of_ten(exponent);
  }
  return kPowersOfTen[static_cast<std::size_t>(exponent + kTabledPowers)];
}

// The integer part of log10(a), truncated toward zero (a is positive). Held to +-400 so that a
// sum rounded up past the largest double still gives a power of ten ("**" as its exponent).
int truncated_log10(double a) {
  return static_cast<int>(std::trunc(std::clamp(std::log10(a), -400.0, 400.0)));
}

// One field under construction in characters that the caller owns and has blanked: positions
// 1..width, writes outside the field are dropped.
class Field {
 public:
  Field(char* chars, int width) : chars_(chars), width_(width) {}
  int width() const { return width_; }
  void put(int position, char c) {
    if (position >= 1 && position <= width_) chars_[position - 1] = c;
  }
  // One digit step: k = trunc(a / p) written at position when it is a digit, then a -= k * p.
  // A quotient beyond 9 (drift of the binary arithmetic at extreme exponents) is held to 9.
  void digit_step(int position, double& a, double p) {
    const double quotient = std::trunc(a / p);
    if (!(quotient >= 0.0)) return;  // negative or not a number: the position stays blank
    const int k = quotient > 9.0 ? 9 : static_cast<int>(quotient);
    put(position, static_cast<char>('0' + k));
    a -= k * p;
  }
  // Writes "-" on the last blank of the leading run of blanks, if there is one.
  void put_sign() {
    int run = 0;
    while (run < width_ && chars_[run] == ' ') ++run;
    if (run > 0) chars_[run - 1] = '-';
  }
  void fill(char c) { std::fill(chars_, chars_ + width_, c); }
  // Writes the last `count` characters of text so that they end at the field's last position;
  // those that would fall left of position 1 are dropped.
  void put_right(const char* text, int count) {
    const int kept = std::min(count, width_);
    std::copy_n(text + (count - kept), kept, chars_ + (width_ - kept));
  }

 private:
  char* chars_;
  int width_;
};

void write_missing(Field& field, int decimals) {
  field.put(decimals > 0 ? field.width() - decimals : field.width(), '.');
}

void write_zero(Field& field, int decimals) {
  const int w = field.width();
  if (decimals < 0) {
    field.put(w, '0');
    return;
  }
  field.put(w - decimals - 1, '0');
  field.put(w - decimals, '.');
  for (int i = w - decimals + 1; i <= w; ++i) field.put(i, '0');
}

// Fixed form: a = |x| nudged, r half a unit of the last position, integer_digits the room left
// of the point. The point lands at width - decimals; no point is written when decimals < 0.
void write_fixed(Field& field, double a, double r, int integer_digits, int decimals) {
  a += r;
  const int exponent = std::max(truncated_log10(a), 0);
  double p = power_of_ten(exponent);
  bool point_written = decimals < 0;
  for (int i = integer_digits - exponent + 1; i <= field.width(); ++i) {
    if (p < 0.5 && !point_written) {
      field.put(i, '.');
      point_written = true;
      continue;
    }
    field.digit_step(i, a, p);
    p /= 10.0;
  }
}

// Scaled magnitudes at or above this are not converted to an integer (the margin below leaves
// none of them clear of a boundary anyway).
constexpr double kIntegerLimit = 1.0e15;
// How far, relative to itself, a scaled magnitude must lie from the nearest integer for the
// integer conversion: the digit loop drifts by a few units in 10^-16 at most.
constexpr double kBoundaryMargin = 1.0e-12;
// The most decimals the integer conversion writes (the field's characters are made in a buffer).
constexpr int kIntegerDecimals = 20;

// The fixed form of write_fixed by one integer conversion: the digits of floor((a + r) *
// 10^decimals), the point before the last `decimals` of them. False, with nothing written, when
// that value is too near an integer (or too large) for its digits to be sure to match the loop's.
bool write_fixed_integer(Field& field, double a, double r, int decimals) {
  const int d = std::max(decimals, 0);
  if (d > kIntegerDecimals) return false;
  const double v = (a + r) * power_of_ten(d);
  if (!(v < kIntegerLimit)) return false;
  // v is positive: the conversion is the floor; the digits come from an unsigned copy, whose
  // division by ten is the cheaper.
  const auto floor = static_cast<std::int64_t>(v);
  const auto whole = static_cast<double>(floor);
  const double margin = kBoundaryMargin * v;
  if (v - whole <= margin || whole + 1.0 - v <= margin) return false;
  // The characters are made right to left at the end of a buffer that holds the longest (20
  // decimals, the point and a zero), then placed at the right of the field.
  auto n = static_cast<std::uint64_t>(floor);
  std::array<char, 24> text{};
  int start = static_cast<int>(text.size());
  const auto next_digit = [&n] {
    const auto digit = static_cast<char>('0' + n % 10);
    n /= 10;
    return digit;
  };
  if (decimals >= 0) {
    for (int k = 0; k < d; ++k) text[static_cast<std::size_t>(--start)] = next_digit();
    text[static_cast<std::size_t>(--start)] = '.';
  }
  do {
    text[static_cast<std::size_t>(--start)] = next_digit();
  } while (n != 0);
  field.put_right(text.data() + start, static_cast<int>(text.size()) - start);
  return true;
}

// Integer part of log10(a) truncated toward zero, one lower when negative: for a below 0.1 the
// power of the leading digit, for a in [0.1, 1) zero.
int leading_exponent(double a) {
  const int e = truncated_log10(a);
  return e < 0 ? e - 1 : e;
}

// Below 10^-290 the powers of ten of the digit step (and half a unit of the last digit) fall out
// of the normal range of a 64-bit real and the digits go wrong; such a value takes its digits
// from a * 10^50, and its exponent is moved back by 50.
constexpr int kLowestDigitExponent = -290;
constexpr int kLift = 50;
constexpr double kLiftFactor = 1.0e50;

// Exponent form: " .dddddd" (width - 6 digits) then "E", the sign and two exponent digits.
// A printed exponent of 100 or more does not fit its two positions and is shown as "**".
void write_exponent(Field& field, double a) {
  const int w = field.width();
  field.put(2, '.');
  const int lift = leading_exponent(a) < kLowestDigitExponent ? kLift : 0;
  if (lift != 0) a *= kLiftFactor;
  a += 0.5 * power_of_ten(leading_exponent(a) - w + 7);
  const int lifted_exponent = leading_exponent(a);
  double p = power_of_ten(lifted_exponent);
  const int exponent = lifted_exponent - lift;
  for (int i = 3; i <= w - 4; ++i) {
    field.digit_step(i, a, p);
    p /= 10.0;
  }
  field.put(w - 3, 'E');
  field.put(w - 2, exponent >= 0 ? '+' : '-');
  const int shown = exponent >= 0 ? exponent + 1 : -exponent - 1;
  if (shown >= 100) {
    field.put(w - 1, '*');
    field.put(w, '*');
    return;
  }
  field.put(w - 1, static_cast<char>('0' + shown / 10));
  field.put(w, static_cast<char>('0' + shown % 10));
}

// Which ways to the digits of a fixed field write_number may take.
enum class DigitPath {
  Any,          // the integer conversion where it is sure, else the digit loop
  LoopOnly,     // the digit loop alone
  IntegerOnly,  // the integer conversion alone: false where it does not apply
};

// Writes the field of x into field (its width already cut to kMaxField); false only for
// IntegerOnly when the value does not take the integer conversion.
bool write_number(Field& field, double x, int decimals, bool exponent_for_small, DigitPath path) {
  const int w = field.width();
  const int d = std::clamp(decimals, -1, kMaxField);
  const bool integer_only = path == DigitPath::IntegerOnly;
  if (x == MISSING) {
    write_missing(field, d);
    return !integer_only;
  }
  if (x == 0.0) {
    write_zero(field, d);
    return !integer_only;
  }
  const double a = std::fabs(x) * kRoundingNudge;
  if (!std::isfinite(a)) {
    field.fill('*');
    return !integer_only;
  }
  const int integer_digits = d >= 0 ? w - d - 2 : w - 1;
  const double half_unit = d >= 0 ? 0.5 * power_of_ten(-d) : 0.5;
  const bool exponent_form = a + half_unit >= power_of_ten(integer_digits) ||
                             (exponent_for_small && d >= 0 && a < power_of_ten(-d));
  if (!exponent_form) {
    const bool by_integer =
        path != DigitPath::LoopOnly && write_fixed_integer(field, a, half_unit, d);
    if (integer_only && !by_integer) return false;
    if (!by_integer) write_fixed(field, a, half_unit, integer_digits, d);
  } else if (integer_only) {
    return false;
  } else if (w >= 7) {
    write_exponent(field, a);
  } else {
    field.fill('*');
    return true;
  }
  if (x < 0.0) field.put_sign();
  return true;
}

// The field of x in a new string, by the given path; nullopt where IntegerOnly does not apply.
std::optional<std::string> number_field(double x, int width, int decimals, bool exponent_for_small,
                                        DigitPath path) {
  if (width <= 0) return std::string();
  std::string text(static_cast<std::size_t>(std::min(width, kMaxField)), ' ');
  Field field(text.data(), static_cast<int>(text.size()));
  if (!write_number(field, x, decimals, exponent_for_small, path)) return std::nullopt;
  return text;
}

}  // namespace

// x: the value; width: the field width (none or negative gives an empty field); decimals: digits
// after the point, negative for an integer without a point. Never fails: a value that is not a
// finite number, a nudged magnitude beyond the largest double, or an exponent form in fewer
// than 7 columns (one blank, ".", one digit, "E", sign, two digits) gives a field of asterisks.
std::string format_number(double x, int width, int decimals, bool exponent_for_small) {
  return *number_field(x, width, decimals, exponent_for_small, DigitPath::Any);
}

void append_number(std::string& out, double x, int width, int decimals, bool exponent_for_small) {
  if (width <= 0) return;
  const std::size_t start = out.size();
  const int w = std::min(width, kMaxField);
  out.append(static_cast<std::size_t>(w), ' ');
  Field field(out.data() + start, w);
  write_number(field, x, decimals, exponent_for_small, DigitPath::Any);
}

std::string format_number_by_digit_loop(double x, int width, int decimals,
                                        bool exponent_for_small) {
  return *number_field(x, width, decimals, exponent_for_small, DigitPath::LoopOnly);
}

std::optional<std::string> format_number_by_integer(double x, int width, int decimals,
                                                    bool exponent_for_small) {
  return number_field(x, width, decimals, exponent_for_small, DigitPath::IntegerOnly);
}

// text: any characters; width: the field width (none or negative gives an empty field).
// Trailing blanks of text are dropped, inner blanks kept; a longer text keeps its last width
// characters.
std::string right_justify(std::string_view text, int width) {
  if (width <= 0) return {};
  const std::size_t end = text.find_last_not_of(' ');
  const std::string_view kept =
      end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
  const auto w = static_cast<std::size_t>(width);
  if (kept.size() >= w) return std::string(kept.substr(kept.size() - w));
  return std::string(w - kept.size(), ' ') + std::string(kept);
}

}  // namespace korvel
