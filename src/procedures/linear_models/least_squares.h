// Weighted least squares from one pass of centred sums: the accumulation, the square-root-free
// Cholesky factorisation M = L D L' and the solution, refined against the cases themselves.
//
// Exports: CrossProducts, LdlFactor, RecordVisitor, RecordSource, Fit, solve_model,
// centred_row.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace korvel {

// The sums of the data pass. With a constant (column 0), the weighted running means and the
// centred sums of squares and products, updated per case by
//   d = value - mean;  mean += d w / W;  S += w (1 - w / W) d d'
// which avoids the cancellation of raw sums; the constant's row and column stay 0. Without a
// constant, the raw weighted sums of x x', x y and y^2.
struct CrossProducts {
  int p = 0;
  bool constant = false;
  double weight_sum = 0.0;    // W
  std::vector<double> means;  // x-bar_j (column 0 unused)
  double y_mean = 0.0;
  std::vector<double> s;   // p x p, row-major
  std::vector<double> sy;  // p
  double syy = 0.0;
  std::vector<double> d;  // deviations of the case being added

  CrossProducts(int columns, bool with_constant);
  double at(int j, int k) const { return s[static_cast<std::size_t>(j * p + k)]; }
  // Adds a case with design row x, dependent value y and weight w > 0.
  void add(std::span<const double> x, double y, double w);
};

// M = L D L' of a symmetric p x p matrix, in place: L below the diagonal (its unit diagonal
// not stored), 1/d_i on the diagonal.
class LdlFactor {
 public:
  // Factors m (row-major p x p). A pivot below 1.0E-15, or below 1.0E-12 of its diagonal
  // element (a column that is a weighted sum of the earlier ones, up to rounding), makes the
  // matrix singular: returns false.
  bool factor(std::span<const double> m, int p);
  // Solves M z = rhs in place.
  void solve(std::span<double> rhs) const;
  int size() const { return p_; }

 private:
  int p_ = 0;
  std::vector<double> a_;
};

// A pass over the cases: the source calls the visitor once per case of the input data file, in
// file order, with its record (y, the p design values and the case's weight; MISSING where
// missing).
using RecordVisitor = std::function<void(std::span<const double>)>;
using RecordSource = std::function<void(const RecordVisitor&)>;

// The fitted model.
struct Fit {
  std::vector<double> b;         // coefficients; b_1 the intercept with a constant
  std::vector<double> diagonal;  // S_jj before factoring
  double ssr = 0.0;
  double sse = 0.0;
  LdlFactor factor;  // of M (with a constant M_11 = N)
};

// Factors M, solves for b and refines b with the residuals of the records until the
// corrections reach the rounding of the data; SSE comes from those residuals. Returns false
// when M is singular or the refinement cannot reach the printed precision.
[[nodiscard]] bool solve_model(const CrossProducts& sums, double n, const RecordSource& records,
                               Fit& fit);

// The design row centred as the leverage and the refinement use it: with a constant u_1 = 1
// and u_j = x_j - x-bar_j, else u = x.
void centred_row(const CrossProducts& sums, std::span<const double> x, std::span<double> u);

}  // namespace korvel
