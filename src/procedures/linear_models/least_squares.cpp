// Accumulation, factorisation and solution of the least-squares system.
//
// The normal equations of centred sums lose accuracy as the square of the columns' condition.
// The solution is therefore refined against the stored cases: the residuals r = y - x'b and the
// gradient G = sum w x r are formed in double length (so that neither the cancellation in r nor
// that in G limits them), the factor solves M delta = G (centred), and b += delta. Each step
// shrinks the error by about cond(M) * 1.0E-16, down to the rounding of b itself (iterative
// refinement of the semi-normal equations with residuals in extra precision). The last
// correction measures the error left; when it could still show in a printed digit, or the
// corrections stop shrinking, the system counts as singular.
#include "procedures/linear_models/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/number_format.h"

namespace korvel {
namespace {

constexpr double PIVOT_FLOOR = 1.0e-15;     // the absolute bound on a pivot
constexpr double PIVOT_RELATIVE = 1.0e-12;  // a pivot's least share of its diagonal element
constexpr int REFINEMENT_PASSES = 4;
constexpr double CONVERGED = 1.0e-14;  // a correction this small (relative) leaves rounding
constexpr double ACCEPTED = 1.0e-11;   // the largest correction left that cannot show

std::size_t index(int j, int k, int p) {
  return static_cast<std::size_t>(j * p + k);
}

bool record_missing(std::span<const double> record) {
  return std::any_of(record.begin(), record.end() - 1, [](double v) { return is_missing(v); });
}

// A double-length real hi + lo, |lo| <= half an ulp of hi; sums and products are exact to
// about 1.0E-32 relative (error-free transformations: Knuth's two-sum, the fused multiply-add
// product).
struct Double2 {
  double hi = 0.0;
  double lo = 0.0;
  double value() const { return hi + lo; }
};

Double2 two_sum(double a, double b) {
  const double s = a + b;
  const double v = s - a;
  return {s, (a - (s - v)) + (b - v)};
}

// x + a * b
Double2 add_product(Double2 x, double a, double b) {
  const double p = a * b;
  const double e = std::fma(a, b, -p);
  const Double2 s = two_sum(x.hi, p);
  return two_sum(s.hi, s.lo + e + x.lo);
}

// x + y * a
Double2 add_scaled(Double2 x, Double2 y, double a) {
  return add_product(add_product(x, y.hi, a), y.lo, a);
}

// One pass over the records at the coefficients beta (uncentred, the intercept first with a
// constant): the gradient G = sum w x r with r = y - x'beta, both in double length, the
// residual sum of squares and the sum of the squared magnitudes that form each residual.
struct Residuals {
  std::vector<Double2> g;
  double sse = 0.0;
  double magnitude = 0.0;
};

// Adds the residual of one usable record (weight w > 0, no value missing) to out.
[[gnu::always_inline]] inline void add_residual(std::span<const double> record,
                                                std::span<const double> beta, Residuals& out) {
  const double w = record.back();
  const auto x = record.subspan(1, beta.size());
  Double2 r{record[0], 0.0};
  double m = std::fabs(record[0]);
  for (std::size_t j = 0; j < x.size(); ++j) {
    r = add_product(r, -x[j], beta[j]);
    m += std::fabs(x[j] * beta[j]);
  }
  const Double2 wr = add_scaled(Double2{}, r, w);
  for (std::size_t j = 0; j < x.size(); ++j) out.g[j] = add_scaled(out.g[j], wr, x[j]);
  out.sse += w * r.hi * r.hi;
  out.magnitude += w * m * m;
}

// add_residual compiled twice: for any processor, where each fused multiply-add is a call into
// the library, and, on x86, for processors with the FMA instructions, where it is one
// instruction and the pass takes a tenth less time. The two round alike, a fused multiply-add
// being exactly rounded either way; this file is compiled without contraction, so that no
// other product and sum is fused in the second.
using AddResidual = void (*)(std::span<const double>, std::span<const double>, Residuals&);

void add_residual_anywhere(std::span<const double> record, std::span<const double> beta,
                           Residuals& out) {
  add_residual(record, beta, out);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("fma"))) void add_residual_with_fma(std::span<const double> record,
                                                          std::span<const double> beta,
                                                          Residuals& out) {
  add_residual(record, beta, out);
}

AddResidual residual_adder() {
  return __builtin_cpu_supports("fma") ? add_residual_with_fma : add_residual_anywhere;
}
#else
AddResidual residual_adder() {
  return add_residual_anywhere;
}
#endif

Residuals residual_pass(int p, const RecordSource& records, std::span<const double> beta) {
  Residuals out;
  out.g.assign(static_cast<std::size_t>(p), Double2{});
  const AddResidual add = residual_adder();
  records([&](std::span<const double> record) {
    const double w = record.back();
    if (w <= 0.0 || record_missing(record)) return;
    add(record, beta.first(static_cast<std::size_t>(p)), out);
  });
  return out;
}

// The largest entry of v scaled by the square roots of M's diagonal.
double standardised_size(std::span<const double> v, std::span<const double> m_diagonal) {
  double size = 0.0;
  for (std::size_t j = 0; j < v.size(); ++j) {
    size = std::max(size, std::fabs(v[j]) * std::sqrt(m_diagonal[j]));
  }
  return size;
}

// Centred coefficients (the constant's entry the mean fitted value) from uncentred ones, and
// the gradient of the centred system from the uncentred gradient.
std::vector<double> centred(const CrossProducts& sums, std::span<const double> v, bool gradient) {
  std::vector<double> c(v.begin(), v.end());
  if (!sums.constant) return c;
  for (std::size_t j = 1; j < c.size(); ++j) {
    if (gradient) {
      c[j] -= sums.means[j] * v[0];
    } else {
      c[0] += sums.means[j] * v[j];
    }
  }
  return c;
}

// Refines the uncentred coefficients beta; sets SSE. The centred system M delta = g_c gives
// the correction: the slopes as they are, the intercept less sum delta_j x-bar_j. False when
// the corrections stay above what a printed digit allows.
bool refine(const CrossProducts& sums, const RecordSource& records,
            std::span<const double> m_diagonal, Fit& fit) {
  const int p = sums.p;
  double previous = std::numeric_limits<double>::infinity();
  double size = 0.0;
  double reference = 0.0;
  Residuals residuals;
  for (int pass = 0; pass < REFINEMENT_PASSES; ++pass) {
    residuals = residual_pass(p, records, fit.b);
    std::vector<double> g(static_cast<std::size_t>(p));
    for (std::size_t j = 0; j < g.size(); ++j) g[j] = residuals.g[j].value();
    std::vector<double> delta = centred(sums, g, true);
    fit.factor.solve(delta);
    size = standardised_size(delta, m_diagonal);
    reference = standardised_size(centred(sums, fit.b, false), m_diagonal);
    for (std::size_t j = 1; sums.constant && j < delta.size(); ++j) {
      fit.b[0] -= delta[j] * sums.means[j];
    }
    for (std::size_t j = 0; j < delta.size(); ++j) fit.b[j] += delta[j];
    if (size <= CONVERGED * reference || size > 0.5 * previous) break;
    previous = size;
  }
  // A residual sum within the rounding of the values that form the residuals is an exact fit.
  const double rounding = 4.0 * (p + 2) * std::numeric_limits<double>::epsilon();
  fit.sse = residuals.sse <= rounding * rounding * residuals.magnitude ? 0.0 : residuals.sse;
  return size <= ACCEPTED * reference;
}

}  // namespace

CrossProducts::CrossProducts(int columns, bool with_constant)
    : p(columns),
      constant(with_constant),
      means(static_cast<std::size_t>(columns), 0.0),
      s(static_cast<std::size_t>(columns * columns), 0.0),
      sy(static_cast<std::size_t>(columns), 0.0),
      d(static_cast<std::size_t>(columns), 0.0) {}

void CrossProducts::add(std::span<const double> x, double y, double w) {
  weight_sum += w;
  if (!constant) {
    for (int j = 0; j < p; ++j) {
      const double wx = w * x[static_cast<std::size_t>(j)];
      for (int k = 0; k <= j; ++k) s[index(j, k, p)] += wx * x[static_cast<std::size_t>(k)];
      sy[static_cast<std::size_t>(j)] += wx * y;
    }
    syy += w * y * y;
    return;
  }
  const double share = w / weight_sum;
  for (int j = 1; j < p; ++j) {
    const auto i = static_cast<std::size_t>(j);
    d[i] = x[i] - means[i];
    means[i] += d[i] * share;
  }
  const double dy = y - y_mean;
  y_mean += dy * share;
  const double c = w * (1.0 - share);
  for (int j = 1; j < p; ++j) {
    const double cd = c * d[static_cast<std::size_t>(j)];
    for (int k = 1; k <= j; ++k) s[index(j, k, p)] += cd * d[static_cast<std::size_t>(k)];
    sy[static_cast<std::size_t>(j)] += cd * dy;
  }
  syy += c * dy * dy;
}

void centred_row(const CrossProducts& sums, std::span<const double> x, std::span<double> u) {
  for (std::size_t j = 0; j < u.size(); ++j) u[j] = x[j];
  if (!sums.constant) return;
  u[0] = 1.0;
  for (std::size_t j = 1; j < u.size(); ++j) u[j] = x[j] - sums.means[j];
}

bool LdlFactor::factor(std::span<const double> m, int p) {
  p_ = p;
  a_.assign(m.begin(), m.end());
  std::vector<double> wl(static_cast<std::size_t>(p));  // L(i, k) d_k of the row in hand
  for (int i = 0; i < p; ++i) {
    for (int j = 0; j < i; ++j) {
      double s = a_[index(i, j, p)];
      for (int k = 0; k < j; ++k) s -= wl[static_cast<std::size_t>(k)] * a_[index(j, k, p)];
      wl[static_cast<std::size_t>(j)] = s;
      a_[index(i, j, p)] = s * a_[index(j, j, p)];
    }
    double d = a_[index(i, i, p)];
    for (int k = 0; k < i; ++k) d -= wl[static_cast<std::size_t>(k)] * a_[index(i, k, p)];
    if (!(d >= PIVOT_FLOOR) || d <= PIVOT_RELATIVE * m[index(i, i, p)]) return false;
    a_[index(i, i, p)] = 1.0 / d;
  }
  return true;
}

void LdlFactor::solve(std::span<double> z) const {
  const int p = p_;
  for (int i = 0; i < p; ++i) {
    for (int k = 0; k < i; ++k)
      z[static_cast<std::size_t>(i)] -= a_[index(i, k, p)] * z[static_cast<std::size_t>(k)];
  }
  for (int i = 0; i < p; ++i) z[static_cast<std::size_t>(i)] *= a_[index(i, i, p)];
  for (int i = p - 1; i >= 0; --i) {
    for (int k = i + 1; k < p; ++k)
      z[static_cast<std::size_t>(i)] -= a_[index(k, i, p)] * z[static_cast<std::size_t>(k)];
  }
}

bool solve_model(const CrossProducts& sums, double n, const RecordSource& records, Fit& fit) {
  const int p = sums.p;
  // M: the lower triangle of S, mirrored; with a constant M_11 = N.
  std::vector<double> m(static_cast<std::size_t>(p * p));
  fit.diagonal.assign(static_cast<std::size_t>(p), 0.0);
  for (int j = 0; j < p; ++j) {
    for (int k = 0; k <= j; ++k) m[index(j, k, p)] = m[index(k, j, p)] = sums.at(j, k);
    fit.diagonal[static_cast<std::size_t>(j)] = sums.at(j, j);
  }
  if (sums.constant) m[0] = n;
  if (!fit.factor.factor(m, p)) return false;
  fit.b = sums.sy;
  fit.factor.solve(fit.b);
  // The intercept: y-bar - sum b_j x-bar_j (the constant's own solution is 0, as S_1y is).
  for (std::size_t j = 1; sums.constant && j < fit.b.size(); ++j) {
    fit.b[0] -= fit.b[j] * sums.means[j];
  }
  if (sums.constant) fit.b[0] += sums.y_mean;
  std::vector<double> m_diagonal(static_cast<std::size_t>(p));
  for (int j = 0; j < p; ++j) m_diagonal[static_cast<std::size_t>(j)] = m[index(j, j, p)];
  if (!refine(sums, records, m_diagonal, fit)) return false;
  // SSR = sum b_j S_jy; the constant's S_1y is 0.
  fit.ssr = 0.0;
  for (std::size_t j = sums.constant ? 1 : 0; j < fit.b.size(); ++j)
    fit.ssr += fit.b[j] * sums.sy[j];
  return true;
}

}  // namespace korvel
