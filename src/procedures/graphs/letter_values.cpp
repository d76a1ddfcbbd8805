// Letter values (Tukey's median, hinges, eighths and so on outward) of sorted data, with the
// adjacent values inside the inner fences, and the sort and the guarded floor beside them.
#include "procedures/graphs/letter_values.h"

#include <cmath>
#include <utility>

#include "procedures/graphs/graph_machinery.h"

namespace korvel {

// Gaps run n/2, n/4, … 1, and each pass walks back by the gap while the earlier key is strictly
// greater, so equal keys (and NaN comparisons) never swap; companions of any other length are left
// untouched.
void shell_sort(std::span<double> keys, std::span<double> companions) {
  const auto n = static_cast<std::ptrdiff_t>(keys.size());
  const bool paired = companions.size() == keys.size();
  for (std::ptrdiff_t gap = n / 2; gap > 0; gap /= 2) {
    for (std::ptrdiff_t j = 0; j < n - gap; ++j) {
      for (std::ptrdiff_t i = j; i >= 0; i -= gap) {
        const auto a = static_cast<std::size_t>(i);
        const auto b = static_cast<std::size_t>(i + gap);
        if (!(keys[a] > keys[b])) break;
        std::swap(keys[a], keys[b]);
        if (paired) std::swap(companions[a], companions[b]);
      }
    }
  }
}

LetterValues letter_values(std::span<double> x) {
  shell_sort(x);
  LetterValues v;
  const int n = static_cast<int>(x.size());
  const auto at = [&](int position) { return x[static_cast<std::size_t>(position - 1)]; };
  int m = n;
  for (int k = 1; k <= 10; ++k) {
    // For n = 9 the counts m run 9, 5, 3, 2, 1, giving the lower values x5, x3, x2, (x1 + x2) / 2
    // and x1.
    const int a = m / 2 + 1;
    const int b = m - a + 1;
    v.lv[static_cast<std::size_t>(10 - k)] = (at(b) + at(a)) / 2.0;
    // Mirrors the lower value from the top end: for m = 2 (a = 2) it averages x8 and x9 when n =
    // 9.
    v.lv[static_cast<std::size_t>(8 + k)] = (at(n - a + 1) + at(n - m + a)) / 2.0;
    m = (m + 1) / 2;
  }
  v.median = v.lv[9];
  v.lower_hinge = v.lv[8];
  v.upper_hinge = v.lv[10];
  v.h_spread = v.upper_hinge - v.lower_hinge;
  const double f = 1.5 * v.h_spread;
  // The walk stops at n (or 1), so with one value both positions stay on it.
  v.lo = 1;
  while (v.lo < n && at(v.lo) < v.lower_hinge - f) ++v.lo;
  v.hi = n;
  while (v.hi > 1 && at(v.hi) > v.upper_hinge + f) --v.hi;
  v.x_lo = at(v.lo);
  v.x_hi = at(v.hi);
  return v;
}

int guarded_floor(double y, bool& beyond) {
  // NaN fails both comparisons, so it is flagged and gets -32000.
  if (!(y >= -32000.0 && y <= 32000.0)) {
    beyond = true;
    return y > 0.0 ? 32000 : -32000;
  }
  const double whole = std::trunc(y);
  // -2.5 truncates to -2 and, not being whole, drops to -3.
  return static_cast<int>(whole) - (y < 0.0 && whole != y ? 1 : 0);
}

int floor_with_guard(Session& session, double y) {
  bool beyond = false;
  const int result = guarded_floor(y, beyond);
  if (beyond) graph_message(session, GraphMessage::PrecisionExceeded);
  return result;
}

}  // namespace korvel
