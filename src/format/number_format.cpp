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
#include <cstring>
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

// How far, relative to itself, a magnitude must lie from every power of ten for the tabled powers
// to give its exponent: log10 errs by some 10^-16, far less than log10(1 + this).
constexpr double kPowerMargin = 1.0e-12;
// Magnitudes from 1 to 10^this have their exponent counted against the tabled powers.
constexpr int kCountedPowers = 15;

// The integer part of log10(a), truncated toward zero (a is positive). Held to +-400 so that a
// sum rounded up past the largest double still gives a power of ten ("**" as its exponent).
int truncated_log10(double a) {
  // Clear of the powers of ten, that is the count of the powers above 1 at or below a, which
  // needs no logarithm.
  if (a >= 1.0 && a < power_of_ten(kCountedPowers)) {
    int e = 0;
    while (a >= power_of_ten(e + 1)) ++e;
    if (a >= power_of_ten(e) * (1.0 + kPowerMargin) &&
        a <= power_of_ten(e + 1) * (1.0 - kPowerMargin)) {
      return e;
    }
  }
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
// The most decimals the integer conversion writes.
constexpr int kIntegerDecimals = 20;

// The characters "00" to "99", two to a number: the digits of an integer are written a pair at
// a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the two digits of n % 100 just before `end`; returns the first character written.
char* put_pair(char* end, std::uint64_t n) {
  end -= 2;
  std::copy_n(&kDigitPairs[2 * (n % 100)], 2, end);
  return end;
}

// Writes n as a fixed field's characters ending just before `end`: the point before its last
// `decimals` digits and at least one digit before the point (no point when decimals < 0).
// Returns the first character written.
char* put_fixed_digits(char* end, std::uint64_t n, int decimals) {
  if (decimals >= 0) {
    int left = decimals;
    for (; left >= 2; left -= 2, n /= 100) end = put_pair(end, n);
    if (left == 1) {
      *--end = static_cast<char>('0' + n % 10);
      n /= 10;
    }
    *--end = '.';
  }
  for (; n >= 100; n /= 100) end = put_pair(end, n);
  if (n >= 10) return put_pair(end, n);
  *--end = static_cast<char>('0' + n);
  return end;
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

// The fixed form by one integer conversion: the digits of floor(v), v the magnitude with half a
// unit scaled by 10^decimals, the point before the last `decimals` of them, written at the right
// of the field of `width` characters at out. Returns the first character written; nullptr, with
// nothing written, when v is too near an integer (or too large) for its digits to be sure to
// match the digit loop's.
char* put_by_integer(char* out, int width, int decimals, double v) {
  if (!(v < kIntegerLimit)) return nullptr;
  // v is positive: the conversion is the floor; the digits come from an unsigned copy, whose
  // division by a hundred is the cheaper.
  const auto floor = static_cast<std::int64_t>(v);
  const auto whole = static_cast<double>(floor);
  const double margin = kBoundaryMargin * v;
  if (v - whole <= margin || whole + 1.0 - v <= margin) return nullptr;
  // The fixed form leaves a field its integer digits and the point, so the characters fit
  // whenever the decimals do; fields narrower than their decimals keep the characters' right end.
  char* const end = out + width;
  const bool fits = decimals < width - 1;
  std::array<char, kIntegerDecimals + 2> text;
  char* const text_end = fits ? end : text.data() + text.size();
  char* const first = put_fixed_digits(text_end, static_cast<std::uint64_t>(floor), decimals);
  if (fits) return first;
  const int kept = std::min(static_cast<int>(text_end - first), width);
  std::copy(text_end - kept, text_end, end - kept);
  return end - kept;
}

// Blanks `count` characters at out; those of the usual widths, 8 to 16, by two stores of eight
// blanks that overlap.
void blank(char* out, int count) {
  constexpr std::array<char, 8> kBlanks = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (count >= 8 && count <= 16) {
    std::memcpy(out, kBlanks.data(), kBlanks.size());
    std::memcpy(out + count - 8, kBlanks.data(), kBlanks.size());
    return;
  }
  std::fill_n(out, count, ' ');
}

// The field of x in a new string, by the given path; nullopt where IntegerOnly does not apply.
std::optional<std::string> number_text(double x, int width, int decimals, bool exponent_for_small,
                                       NumberField::DigitPath path) {
  const NumberField field(width, decimals, exponent_for_small);
  std::string text(field.width(), ' ');
  if (!field.write(text.data(), x, path)) return std::nullopt;
  return text;
}

}  // namespace

NumberField::NumberField(int width, int decimals, bool exponent_for_small)
    : width_(std::clamp(width, 0, kMaxField)), decimals_(std::clamp(decimals, -1, kMaxField)) {
  const int d = decimals_;
  integer_digits_ = d >= 0 ? width_ - d - 2 : width_ - 1;
  half_unit_ = d >= 0 ? 0.5 * power_of_ten(-d) : 0.5;
  fixed_limit_ = power_of_ten(integer_digits_);
  // A magnitude is never below zero: without the switch no value takes this way.
  small_limit_ = exponent_for_small && d >= 0 ? power_of_ten(-d) : 0.0;
  by_integer_ = d <= kIntegerDecimals;
  integer_scale_ = power_of_ten(std::clamp(d, 0, kIntegerDecimals));
}

bool NumberField::write(char* out, double x, DigitPath path) const {
  if (width_ == 0) return true;
  blank(out, width_);
  const double a = std::fabs(x) * kRoundingNudge;
  const bool exponent_form = a + half_unit_ >= fixed_limit_ || a < small_limit_;
  // The usual field first: a fixed one that the integer conversion takes, blanks to its left
  // and the sign on the last of them.
  if (path != DigitPath::LoopOnly && by_integer_ && x != MISSING && x != 0.0 && std::isfinite(a) &&
      !exponent_form) {
    const double v = (a + half_unit_) * integer_scale_;
    if (char* const first = put_by_integer(out, width_, decimals_, v)) {
      if (x < 0.0 && first != out) first[-1] = '-';
      return true;
    }
  }
  if (path == DigitPath::IntegerOnly) return false;
  Field field(out, width_);
  if (x == MISSING) {
    write_missing(field, decimals_);
    return true;
  }
  if (x == 0.0) {
    write_zero(field, decimals_);
    return true;
  }
  if (!std::isfinite(a)) {
    field.fill('*');
    return true;
  }
  if (!exponent_form) {
    write_fixed(field, a, half_unit_, integer_digits_, decimals_);
  } else if (width_ >= 7) {
    write_exponent(field, a);
  } else {
    field.fill('*');
    return true;
  }
  if (x < 0.0) field.put_sign();
  return true;
}

// x: the value; width: the field width (none or negative gives an empty field); decimals: digits
// after the point, negative for an integer without a point. Never fails: a value that is not a
// finite number, a nudged magnitude beyond the largest double, or an exponent form in fewer
// than 7 columns (one blank, ".", one digit, "E", sign, two digits) gives a field of asterisks.
std::string format_number(double x, int width, int decimals, bool exponent_for_small) {
  return *number_text(x, width, decimals, exponent_for_small, NumberField::DigitPath::Any);
}

std::string format_number_by_digit_loop(double x, int width, int decimals,
                                        bool exponent_for_small) {
  return *number_text(x, width, decimals, exponent_for_small, NumberField::DigitPath::LoopOnly);
}

std::optional<std::string> format_number_by_integer(double x, int width, int decimals,
                                                    bool exponent_for_small) {
  return number_text(x, width, decimals, exponent_for_small, NumberField::DigitPath::IntegerOnly);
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
