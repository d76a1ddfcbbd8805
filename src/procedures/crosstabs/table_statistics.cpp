// The statistics of a two-way table (see table_statistics.h).
//
// Notation: n(i, j) the counts, r(i) and c(j) the row and column totals, N the total,
// E(i, j) = c(j) / N * r(i) the expected counts, m = min(R, C). For every cell,
//   Cc(i, j) = the count of the cells above-left and below-right of it (concordant),
//   Dc(i, j) = the count of the cells above-right and below-left of it (discordant),
// and P = sum n Cc, Q = sum n Dc count each concordant or discordant pair twice.
// wr = N^2 - sum r^2, wc = N^2 - sum c^2, w = sqrt(wr wc).
//
// The ASE formulas are the large-sample (non-null) standard errors of the coefficients:
//   gamma   4 sqrt(sum n (Q Cc - P Dc)^2) / (P + Q)^2
//   tau-b   sqrt(sum n (2w (Cc - Dc) + tau_b v)^2 - N^3 tau_b^2 (wr + wc)^2) / w^2,
//           v = r(i) wc + c(j) wr
//   tau-c   2m sqrt(sum n (Cc - Dc)^2 - (P - Q)^2 / N) / ((m - 1) N^2)
//   Somers' d (columns dependent)
//           2 sqrt(sum n (wr (Cc - Dc) - (P - Q)(N - r(i)))^2) / wr^2
// Spearman's rho is the correlation of the mid-rank scores of rows and columns. Lambda and the
// uncertainty coefficient predict the column from the row. Kappa's ASE is this program's own
// formula (see kappa below). Fisher's exact test sums hypergeometric terms formed as products
// of binomial coefficients in 32-bit reals; the common factor cancels in the ratio.
#include "procedures/crosstabs/table_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {
namespace {

// The counts and margins of the table.
struct Grid {
  int rows = 0;
  int columns = 0;
  std::span<const double> counts;
  std::vector<double> r;  // row totals
  std::vector<double> c;  // column totals
  double total = 0.0;

  double n(int i, int j) const { return counts[static_cast<std::size_t>(i * columns + j)]; }
  double row(int i) const { return r[static_cast<std::size_t>(i)]; }
  double column(int j) const { return c[static_cast<std::size_t>(j)]; }
  int m() const { return std::min(rows, columns); }
};

Grid make_grid(int rows, int columns, std::span<const double> counts) {
  Grid g;
  g.rows = rows;
  g.columns = columns;
  g.counts = counts;
  g.r.assign(static_cast<std::size_t>(rows), 0.0);
  g.c.assign(static_cast<std::size_t>(columns), 0.0);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      g.r[static_cast<std::size_t>(i)] += g.n(i, j);
      g.c[static_cast<std::size_t>(j)] += g.n(i, j);
      g.total += g.n(i, j);
    }
  }
  return g;
}

// Every margin holds a case.
bool margins_filled(const Grid& g) {
  const auto positive = [](double x) { return x > 0.0; };
  return g.total > 0.0 && std::all_of(g.r.begin(), g.r.end(), positive) &&
         std::all_of(g.c.begin(), g.c.end(), positive);
}

double expected(const Grid& g, int i, int j) {
  return g.column(j) / g.total * g.row(i);
}

// -Sum p ln p over the parts of a total that are not 0.
double entropy(std::span<const double> parts, double total) {
  double h = 0.0;
  for (double x : parts) {
    if (x > 0.0) h -= x / total * std::log(x / total);
  }
  return h;
}

// Pearson's and the likelihood-ratio chi-square, the sparse cells and the symmetry statistic.
void chi_square_tests(const Grid& g, TableStatistics& s) {
  double x2 = 0.0;
  double g2 = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) {
      const double n = g.n(i, j);
      const double e = expected(g, i, j);
      x2 += (n - e) * (n - e) / e;
      if (n > 0.0) g2 += n * std::log(n / e);
      if (e < 5.0) ++s.sparse_cells;
    }
  }
  s.pearson = x2;
  s.likelihood = 2.0 * g2;
  s.sparse = (g.rows * g.columns) / 5 < s.sparse_cells;
  if (g.rows != g.columns) return;
  double symmetry = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = i + 1; j < g.columns; ++j) {
      const double sum = g.n(i, j) + g.n(j, i);
      const double difference = g.n(i, j) - g.n(j, i);
      if (sum != 0.0) symmetry += difference * difference / sum;
    }
  }
  s.mcnemar = symmetry;
  s.mcnemar_df = g.m() * (g.m() - 1) / 2;
}

// Yates' corrected chi-square, Fisher's test and Yule's Q and Y of a 2 x 2 table.
void two_by_two_tests(const Grid& g, TableStatistics& s) {
  const double a = g.n(0, 0);
  const double b = g.n(0, 1);
  const double c = g.n(1, 0);
  const double d = g.n(1, 1);
  const double n = g.total;
  const double cross = std::fabs(a * d - b * c);
  const double margins = (a + b) * (c + d) * (a + c) * (b + d);
  s.yates = cross > n / 2.0 ? n * (cross - n / 2.0) * (cross - n / 2.0) / margins : 0.0;
  if (n <= 50.0) {
    s.fisher = fisher_exact_two_tail(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b),
                                     static_cast<std::int64_t>(c), static_cast<std::int64_t>(d));
  }
  double f = 0.0;
  for (double x : {a, b, c, d}) {
    if (x != 0.0) f += 1.0 / x;
  }
  const double q = (a * d - b * c) / (a * d + b * c);
  s.yule_q = Coefficient{q, (1.0 - q * q) * std::sqrt(f) / 2.0};
  const double ad = std::sqrt(a * d);
  const double bc = std::sqrt(b * c);
  const double y = (ad - bc) / (ad + bc);
  s.yule_y = Coefficient{y, (1.0 - y * y) * std::sqrt(f) / 4.0};
}

// Phi (signed for 2 x 2 tables), Cramer's V and the contingency coefficient.
void chi_square_measures(const Grid& g, TableStatistics& s) {
  if (g.rows == 2 && g.columns == 2) {
    const double a = g.n(0, 0);
    const double b = g.n(0, 1);
    const double c = g.n(1, 0);
    const double d = g.n(1, 1);
    s.phi = (a * d - b * c) / std::sqrt(std::fabs((a + b) * (c + d) * (a + c) * (b + d)));
  } else {
    s.phi = std::sqrt(std::fabs(s.pearson / g.total));
  }
  if (s.df > 1) s.cramer_v = std::sqrt(s.pearson / ((g.m() - 1) * g.total));
  s.contingency = std::sqrt(s.phi * s.phi / (1.0 + s.phi * s.phi));
}

// The concordant and discordant counts of every cell.
struct Concordance {
  std::vector<double> cc;
  std::vector<double> dc;
  double p = 0.0;
  double q = 0.0;
  double cc_at(const Grid& g, int i, int j) const {
    return cc[static_cast<std::size_t>(i * g.columns + j)];
  }
  double dc_at(const Grid& g, int i, int j) const {
    return dc[static_cast<std::size_t>(i * g.columns + j)];
  }
};

Concordance concordance(const Grid& g) {
  Concordance k;
  k.cc.assign(g.counts.size(), 0.0);
  k.dc.assign(g.counts.size(), 0.0);
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) {
      const auto at = static_cast<std::size_t>(i * g.columns + j);
      for (int h = 0; h < g.rows; ++h) {
        for (int l = 0; l < g.columns; ++l) {
          if ((h < i && l < j) || (h > i && l > j)) k.cc[at] += g.n(h, l);
          if ((h < i && l > j) || (h > i && l < j)) k.dc[at] += g.n(h, l);
        }
      }
      k.p += g.n(i, j) * k.cc[at];
      k.q += g.n(i, j) * k.dc[at];
    }
  }
  return k;
}

// Sum n * term(i, j) over all cells.
template <typename Term>
double weighted_sum(const Grid& g, Term term) {
  double sum = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) sum += g.n(i, j) * term(i, j);
  }
  return sum;
}

double sum_of_squares(std::span<const double> values) {
  double sum = 0.0;
  for (double x : values) sum += x * x;
  return sum;
}

// Goodman and Kruskal's gamma, Kendall's tau-b, Stuart's tau-c and Somers' d.
void ordinal_measures(const Grid& g, TableStatistics& s) {
  const Concordance k = concordance(g);
  const double n = g.total;
  const double p = k.p;
  const double q = k.q;
  const auto d = [&](int i, int j) { return k.cc_at(g, i, j) - k.dc_at(g, i, j); };

  const double gamma_sum = weighted_sum(g, [&](int i, int j) {
    const double t = q * k.cc_at(g, i, j) - p * k.dc_at(g, i, j);
    return t * t;
  });
  s.gamma = {(p - q) / (p + q), 4.0 * std::sqrt(std::fabs(gamma_sum)) / ((p + q) * (p + q))};

  const double wr = n * n - sum_of_squares(g.r);
  const double wc = n * n - sum_of_squares(g.c);
  const double w = std::sqrt(std::fabs(wr * wc));
  const double tau_b = (p - q) / w;
  const double tau_sum = weighted_sum(g, [&](int i, int j) {
    const double v = g.row(i) * wc + g.column(j) * wr;
    const double t = 2.0 * w * d(i, j) + tau_b * v;
    return t * t;
  });
  const double spread = tau_b * (wr + wc);
  s.tau_b = {tau_b, std::sqrt(std::fabs(tau_sum - n * n * n * spread * spread)) / (w * w)};

  const double m = g.m();
  const double d_squares = weighted_sum(g, [&](int i, int j) { return d(i, j) * d(i, j); });
  s.tau_c = {
      (p - q) / ((m - 1.0) * n * n / m),
      2.0 * m * std::sqrt(std::fabs(d_squares - (p - q) * (p - q) / n)) / ((m - 1.0) * n * n)};

  const double somers_sum = weighted_sum(g, [&](int i, int j) {
    const double t = wr * d(i, j) - (p - q) * (n - g.row(i));
    return t * t;
  });
  s.somers_d = {(p - q) / wr, 2.0 * std::sqrt(somers_sum) / (wr * wr)};
}

// Cohen's kappa of a square table, with
//   A = sum_i (n(i,i)/N) (1 - (r(i)/N + c(i)/N)(1 - Po) - Pe)^2,
//   B = sum_{i != j, n > 0} (n(i,j)/N) (r(j)/N + c(i)/N)^2,
//   ASE = sqrt(|(1 - Po)^2 B - (Po Pe - 2 Pe + Po)^2 + A|) / (sqrt(N) (1 - Pe)^2).
void kappa(const Grid& g, TableStatistics& s) {
  const double n = g.total;
  double po = 0.0;
  double pe = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    po += g.n(i, i) / n;
    pe += g.row(i) * g.column(i) / (n * n);
  }
  double a = 0.0;
  double b = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) {
      const double p = g.n(i, j) / n;
      if (i == j) {
        const double t = 1.0 - (g.row(i) / n + g.column(i) / n) * (1.0 - po) - pe;
        a += p * t * t;
      } else if (p > 0.0) {
        const double t = g.row(j) / n + g.column(i) / n;
        b += p * t * t;
      }
    }
  }
  const double cross = po * pe - 2.0 * pe + po;
  const double ase = std::sqrt(std::fabs((1.0 - po) * (1.0 - po) * b - cross * cross + a)) /
                     (std::sqrt(n) * (1.0 - pe) * (1.0 - pe));
  s.kappa = Coefficient{(po - pe) / (1.0 - pe), ase};
}

// Mid-rank scores of the categories from their totals.
std::vector<double> mid_ranks(std::span<const double> totals) {
  std::vector<double> scores;
  double below = 0.0;
  for (double t : totals) {
    scores.push_back(below + (1.0 + t) / 2.0);
    below += t;
  }
  return scores;
}

// Spearman's rho on the mid-rank scores of rows and columns.
void spearman(const Grid& g, TableStatistics& s) {
  const std::vector<double> u = mid_ranks(g.r);
  const std::vector<double> v = mid_ranks(g.c);
  const auto du_raw = [&](int i) { return u[static_cast<std::size_t>(i)]; };
  const auto dv_raw = [&](int j) { return v[static_cast<std::size_t>(j)]; };
  const double u_mean = weighted_sum(g, [&](int i, int) { return du_raw(i); }) / g.total;
  const double v_mean = weighted_sum(g, [&](int, int j) { return dv_raw(j); }) / g.total;
  const auto du = [&](int i) { return du_raw(i) - u_mean; };
  const auto dv = [&](int j) { return dv_raw(j) - v_mean; };
  const double su = weighted_sum(g, [&](int i, int) { return du(i) * du(i); });
  const double sv = weighted_sum(g, [&](int, int j) { return dv(j) * dv(j); });
  const double suv = weighted_sum(g, [&](int i, int j) { return du(i) * dv(j); });
  const double root = std::sqrt(su * sv);
  const double ase_sum = weighted_sum(g, [&](int i, int j) {
    const double b = du(i) * du(i) * sv + dv(j) * dv(j) * su;
    const double t = root * du(i) * dv(j) - b * suv / (2.0 * root);
    return t * t;
  });
  s.spearman = {suv / root, std::sqrt(std::fabs(ase_sum)) / (root * root)};
}

// Lambda with the columns dependent. Each row's maximum is placed in a column k(i): the first
// column where the count equals both the row's maximum and the column's largest count; failing
// that the column of the largest column total (l, the first such) when it holds the row's
// maximum; failing that the first column that holds it. The maxima placed in column l enter
// the ASE.
void lambda(const Grid& g, TableStatistics& s) {
  const auto l = static_cast<int>(std::max_element(g.c.begin(), g.c.end()) - g.c.begin());
  const double cmax = g.column(l);
  std::vector<double> column_max(static_cast<std::size_t>(g.columns), 0.0);
  for (int j = 0; j < g.columns; ++j) {
    for (int i = 0; i < g.rows; ++i) {
      column_max[static_cast<std::size_t>(j)] =
          std::max(column_max[static_cast<std::size_t>(j)], g.n(i, j));
    }
  }
  double sum_max = 0.0;
  double in_l = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    double rmax = 0.0;
    for (int j = 0; j < g.columns; ++j) rmax = std::max(rmax, g.n(i, j));
    int k = -1;
    for (int j = 0; j < g.columns && k < 0; ++j) {
      if (g.n(i, j) == rmax && g.n(i, j) == column_max[static_cast<std::size_t>(j)]) k = j;
    }
    if (k < 0 && g.n(i, l) == rmax) k = l;
    for (int j = 0; j < g.columns && k < 0; ++j) {
      if (g.n(i, j) == rmax) k = j;
    }
    sum_max += rmax;
    if (k == l) in_l += rmax;
  }
  const double rest = g.total - cmax;
  s.lambda = {
      (sum_max - cmax) / rest,
      std::sqrt((g.total - sum_max) * (sum_max + cmax - 2.0 * in_l) / (rest * rest * rest))};
}

// The uncertainty coefficient with the columns dependent, from the entropies of the rows, the
// columns and the cells.
void uncertainty(const Grid& g, TableStatistics& s) {
  const double hr = entropy(g.r, g.total);
  const double hc = entropy(g.c, g.total);
  const double hrc = entropy(g.counts, g.total);
  double sum = 0.0;
  for (int i = 0; i < g.rows; ++i) {
    for (int j = 0; j < g.columns; ++j) {
      const double n = g.n(i, j);
      if (n <= 0.0) continue;
      const double t = hc * std::log(n / g.row(i)) + (hr - hrc) * std::log(g.column(j) / g.total);
      sum += n * t * t;
    }
  }
  s.uncertainty = {(hc + hr - hrc) / hc, std::sqrt(sum) / (hc * hc * g.total)};
}

// B(n, k) as a running product, multiplying by each numerator before dividing by its
// denominator, in 32-bit reals.
float binomial(std::int64_t n, std::int64_t k) {
  float product = 1.0F;
  for (std::int64_t t = 1; t <= k; ++t) {
    product *= static_cast<float>(n - t + 1);
    product /= static_cast<float>(k - t + 1);
  }
  return product;
}

}  // namespace

float fisher_exact_two_tail(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t r1 = a + b;
  const std::int64_t r2 = c + d;
  const std::int64_t c1 = a + c;
  const std::int64_t c2 = b + d;
  const float observed = binomial(c2, b) * binomial(c1, a);
  // Tables as likely as the observed one differ from it only by the rounding of the products.
  const float bound = observed * (1.0F + 1.0E-6F);
  float total = 0.0F;
  float tail = 0.0F;
  for (std::int64_t a1 = 0; a1 <= c1; ++a1) {
    const std::int64_t b1 = r1 - a1;
    const std::int64_t d1 = r2 - (c1 - a1);
    if (b1 < 0 || d1 < 0) continue;
    const float p = binomial(c2, b1) * binomial(c1, a1);
    total += p;
    if (p <= bound) tail += p;
  }
  return tail / total;
}

bool compute_table_statistics(int rows, int columns, std::span<const double> counts,
                              TableStatistics& result) {
  const int df = (rows - 1) * (columns - 1);
  if (df <= 0) return false;
  const Grid g = make_grid(rows, columns, counts);
  if (!margins_filled(g)) return false;
  TableStatistics s;
  s.rows = rows;
  s.columns = columns;
  s.df = df;
  s.n = g.total;
  chi_square_tests(g, s);
  if (rows == 2 && columns == 2) two_by_two_tests(g, s);
  chi_square_measures(g, s);
  ordinal_measures(g, s);
  if (rows == columns) kappa(g, s);
  spearman(g, s);
  lambda(g, s);
  uncertainty(g, s);
  result = s;
  return true;
}

}  // namespace korvel
