// Accumulation, factorisation and solution of the least-squares system.
//
// The normal equations of centred sums lose accuracy as the square of the columns' condition.
// The solution is therefore refined: the residuals r = y - x'b of the stored cases give the
// gradient g = sum w u r, the factor solves M delta = g, and b += delta. Each step shrinks the
// error by about cond(M) * 1.0E-16 until the rounding of the residuals is reached (iterative
// refinement of the semi-normal equations). The last correction measures what is left; when it
// could still show in a printed digit the system counts as singular.
#include "mglh1x/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data1x/number_format.h"

namespace korvel {
namespace {

constexpr double PIVOT_FLOOR = 1.0e-15;     // the absolute bound on a pivot
constexpr double PIVOT_RELATIVE = 1.0e-12;  // a pivot's least share of its diagonal element
constexpr int REFINEMENT_PASSES = 4;
constexpr double CONVERGED = 1.0e-15;  // a correction this small (relative) is rounding
constexpr double ACCEPTED = 1.0e-11;   // the largest correction left that cannot show

std::size_t index(int j, int k, int p) {
  return static_cast<std::size_t>(j * p + k);
}

bool record_missing(std::span<const double> record) {
  return std::any_of(record.begin(), record.end() - 1, [](double v) { return is_missing(v); });
}

// One pass over the records: the gradient g at b, the residual sum of squares and the sum of
// the squared magnitudes of the values that form each residual.
struct Residuals {
  std::vector<double> g;
  double sse = 0.0;
  double magnitude = 0.0;
};

Residuals residual_pass(const CrossProducts& sums, const ScratchRecords& records,
                        std::span<const double> b) {
  const int p = sums.p;
  Residuals out;
  out.g.assign(static_cast<std::size_t>(p), 0.0);
  std::vector<double> u(static_cast<std::size_t>(p));
  for (std::size_t n = 0; n < records.count(); ++n) {
    const auto record = records.record(n);
    const double w = record.back();
    if (w <= 0.0 || record_missing(record)) continue;
    centred_row(sums, record.subspan(1, static_cast<std::size_t>(p)), u);
    const double y = record[0];
    double r = sums.constant ? y - sums.y_mean : y;
    double m = std::fabs(y) + (sums.constant ? std::fabs(sums.y_mean) : 0.0);
    for (std::size_t j = 0; j < u.size(); ++j) {
      r -= u[j] * b[j];
      m += std::fabs(u[j] * b[j]);
    }
    for (std::size_t j = 0; j < u.size(); ++j) out.g[j] += w * u[j] * r;
    out.sse += w * r * r;
    out.magnitude += w * m * m;
  }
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

// Refines b (centred: b_1 the constant's offset from y-bar); sets SSE. False when the
// corrections stay above what a printed digit allows.
bool refine(const CrossProducts& sums, const ScratchRecords& records,
            std::span<const double> m_diagonal, Fit& fit) {
  const int p = sums.p;
  double previous = std::numeric_limits<double>::infinity();
  double size = 0.0;
  double reference = 0.0;
  Residuals residuals;
  for (int pass = 0; pass < REFINEMENT_PASSES; ++pass) {
    residuals = residual_pass(sums, records, fit.b);
    std::vector<double> delta = residuals.g;
    fit.factor.solve(delta);
    size = standardised_size(delta, m_diagonal);
    reference = standardised_size(fit.b, m_diagonal);
    for (std::size_t j = 0; j < static_cast<std::size_t>(p); ++j) fit.b[j] += delta[j];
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

bool solve_model(const CrossProducts& sums, double n, const ScratchRecords& records, Fit& fit) {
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
  std::vector<double> m_diagonal(static_cast<std::size_t>(p));
  for (int j = 0; j < p; ++j) m_diagonal[static_cast<std::size_t>(j)] = m[index(j, j, p)];
  if (!refine(sums, records, m_diagonal, fit)) return false;
  fit.ssr = 0.0;
  for (int j = 0; j < p; ++j)
    fit.ssr += fit.b[static_cast<std::size_t>(j)] * sums.sy[static_cast<std::size_t>(j)];
  if (sums.constant) {
    double intercept = sums.y_mean + fit.b[0];
    for (int j = 1; j < p; ++j) {
      intercept -= fit.b[static_cast<std::size_t>(j)] * sums.means[static_cast<std::size_t>(j)];
    }
    fit.b[0] = intercept;
  }
  return true;
}

}  // namespace korvel
