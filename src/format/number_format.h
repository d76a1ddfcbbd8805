// Conversion of reals into fixed character fields, and the text helpers beside it.
//
// format_number chooses between a fixed-point form and an exponent form (a fraction mantissa
// .dddddd and E+nn), rounds half-up on |x| * (1 + 1.0E-15), shows MISSING as a lone decimal
// point aligned with the column's decimal points and zero with all its decimals.
//
// Exports: MISSING, is_missing, format_number, NumberField, format_number_by_digit_loop,
// format_number_by_integer, right_justify.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// The missing-value code: a value is missing exactly when it compares equal to it.
inline constexpr double MISSING = -1.0e36;

// True for the missing-value code and for a value that is not a number (a data file written
// elsewhere can hold a NaN; it counts as missing wherever a procedure tests for MISSING).
constexpr bool is_missing(double x) {
  return x == MISSING || x != x;
}

// Returns a field of `width` characters holding x with `decimals` digits after the point
// (decimals < 0: an integer without a point). exponent_for_small switches values below
// 10^-decimals to the exponent form.
std::string format_number(double x, int width, int decimals, bool exponent_for_small = false);

// One layout of format_number's fields (width, decimals and exponent_for_small as it takes them),
// with what the layout alone decides worked out once: for writing many values alike.
class NumberField {
 public:
  // The ways to the digits of a fixed field: the integer conversion where it is sure, else the
  // digit loop; the digit loop alone; the integer conversion alone.
  enum class DigitPath { Any, LoopOnly, IntegerOnly };

  NumberField(int width, int decimals, bool exponent_for_small = false);
  // The characters of the field: none for a width of none or less.
  std::size_t width() const { return static_cast<std::size_t>(width_); }
  // Writes the field format_number gives for x at out, width() characters.
  void put(char* out, double x) const { write(out, x, DigitPath::Any); }
  // As put, by the given path; false only for IntegerOnly where the integer conversion does not
  // answer (out then holds blanks).
  bool write(char* out, double x, DigitPath path) const;

 private:
  int width_;
  int decimals_;                // -1 for an integer without a point
  int integer_digits_ = 0;      // positions left of the point
  double half_unit_ = 0.0;      // half a unit of the last position
  double fixed_limit_ = 0.0;    // magnitudes (with half_unit_) from here take the exponent form
  double small_limit_ = 0.0;    // and those below this one
  bool by_integer_ = false;     // the integer conversion can write the decimals
  double integer_scale_ = 0.0;  // 10^decimals for the integer conversion
};

// The two ways format_number takes to the digits of a fixed field, each alone, so that they can
// be held to each other: the digit loop (a division chain a digit), which gives every field;
// and one conversion of the scaled value to an integer, which answers only for a fixed field
// whose scaled value lies clear of a digit boundary (nullopt otherwise).
std::string format_number_by_digit_loop(double x, int width, int decimals,
                                        bool exponent_for_small = false);
std::optional<std::string> format_number_by_integer(double x, int width, int decimals,
                                                    bool exponent_for_small = false);

// Right-aligns text (trailing blanks dropped, inner blanks kept) in a field of `width`
// characters; a longer text keeps its last `width` characters.
std::string right_justify(std::string_view text, int width);

}  // namespace korvel
