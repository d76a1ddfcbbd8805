// Letter values of a batch of numbers (median, hinges, eighths, ... and the adjacent values
// inside the inner fences), the Shell sort they rest on, and the floor with guard that turns a
// real into a whole number of columns or leaf units. The box plot and the stem-and-leaf display
// share them.
//
// Exports: LETTER_VALUE_COUNT, LetterValues, shell_sort, letter_values, guarded_floor,
// floor_with_guard.
#pragma once

#include <array>
#include <span>

namespace korvel {

struct Session;

inline constexpr int LETTER_VALUE_COUNT = 19;

// The letter values of n sorted values x_1 <= ... <= x_n.
struct LetterValues {
  // lv[9] is the median, lv[8] and lv[10] the hinges, lv[7] and lv[11] the eighths, ...
  std::array<double, LETTER_VALUE_COUNT> lv{};
  double median = 0.0;
  double lower_hinge = 0.0;
  double upper_hinge = 0.0;
  double h_spread = 0.0;  // upper hinge less lower hinge
  int lo = 1;             // position (from 1) of the lower adjacent value
  int hi = 1;             // position of the upper adjacent value
  double x_lo = 0.0;      // the smallest value not below the lower inner fence
  double x_hi = 0.0;      // the largest value not above the upper inner fence
};

// Sorts keys ascending by Shell's method with halving gaps, exchanging a pair only while the
// first is strictly greater; companions (empty, or as long as keys) move with their keys.
void shell_sort(std::span<double> keys, std::span<double> companions = {});

// Sorts x (at least one value) and returns its letter values. Depth k halves the count m of
// the level before: a = m div 2 + 1, b = m - a + 1, the lower value (x_b + x_a) / 2 and the
// upper one (x_(n-a+1) + x_(n-m+a)) / 2; the inner fences lie 1.5 H-spreads beyond the hinges.
LetterValues letter_values(std::span<double> x);

// The integer part of y, less 1 when y is negative and not whole. Beyond +-32000 (or not a
// number) it sets beyond and gives 32000 or -32000.
int guarded_floor(double y, bool& beyond);

// guarded_floor that raises graph message 14 when y is beyond +-32000.
int floor_with_guard(Session& session, double y);

}  // namespace korvel
