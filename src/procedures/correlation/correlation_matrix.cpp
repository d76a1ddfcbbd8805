// The Pearson correlation matrix (command PE).
//
// One pass over the input data file with one-pass updating formulas; every replication of a
// weighted case is one observation. With n the new count, F = 1 - 1/n:
//
//   listwise (a case with any missing selected value is dropped): for each variable k
//     d_k = x_k - MEAN_k,  MEAN_k += d_k / n,  and for each pair l <= k  C(k,l) += d_k d_l F;
//     r(k,l) = C(k,l) / (sqrt C(k,k) sqrt C(l,l))
//   pairwise (each pair (k,l) uses the cases where both values are present), per pair
//     a = x_k - MA,  b = x_l - MB,  MA += a/n,  SA += a F a,  MB += b/n,  SB += b F b,
//     C += F a b;   r(k,l) = C / (sqrt SA sqrt SB)
//
// r is missing with at most one observation or without spread; a listwise diagonal is 1
// whenever there are two observations. The observations are accumulated in the order of the
// cases, so the matrix does not depend on how many cases the work area could hold at once; the
// capacity of that block still decides whether the problem fits. Counts are 64-bit (the pairwise
// ones 64-bit reals, whole numbers exact up to 2^53): weights of up to 32000 never make them wrap.
#include "procedures/correlation/correlation_matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/common/input_data.h"
#include "procedures/correlation/lower_triangle.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// 64-bit reals in the shared work area.
constexpr int WORK_REALS = 750;

struct Request {
  VariableList variables;
  bool pairwise = false;
};

// The running sums of one pair (k, l) under pairwise deletion.
struct PairSums {
  double n = 0.0;   // observations with both values present (a whole number)
  double ma = 0.0;  // running mean of variable k over them
  double sa = 0.0;  // its sum of squared deviations
  double mb = 0.0;  // the same for variable l
  double sb = 0.0;
  double c = 0.0;  // the co-moment
};

// The running sums of every pair (k, l), l <= k, in the order of the packed matrix. Two pairs
// share a lane, each quantity side by side, so that one case updates both with the same
// operations; every pair is updated, and a pair that lacks a value of the case then gets back
// the sums it had.
class PairwiseSums {
 public:
  explicit PairwiseSums(std::size_t nv) : pairs_of_(nv) {
    std::size_t p = 0;
    for (std::size_t k = 0; k < nv; ++k) {
      for (std::size_t l = 0; l <= k; ++l, ++p) {
        if (p % 2 == 0) lanes_.emplace_back();
        lanes_.back().first[p % 2] = k;
        lanes_.back().second[p % 2] = l;
        pairs_of_[k].push_back(p);
        if (l != k) pairs_of_[l].push_back(p);
      }
    }
    // An odd count leaves a spare place in the last lane: it follows pair (0, 0), unread.
    count_ = p;
  }

  std::size_t count() const { return count_; }

  PairSums pair(std::size_t p) const {
    const Lane& lane = lanes_[p / 2];
    const std::size_t s = p % 2;
    return {lane.n[s], lane.ma[s], lane.sa[s], lane.mb[s], lane.sb[s], lane.c[s]};
  }

  void add(const std::vector<double>& row) {
    // A pair that lacks both values is kept twice, the same sums each time.
    kept_.clear();
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (!is_missing(row[k])) continue;
      for (const std::size_t p : pairs_of_[k]) kept_.emplace_back(p, pair(p));
    }
    for (Lane& lane : lanes_) update(lane, row.data());
    for (const auto& [p, sums] : kept_) restore(p, sums);
  }

 private:
  struct Lane {
    std::array<std::size_t, 2> first{};   // k of each pair
    std::array<std::size_t, 2> second{};  // l of each pair
    std::array<double, 2> n{};
    std::array<double, 2> ma{};
    std::array<double, 2> sa{};
    std::array<double, 2> mb{};
    std::array<double, 2> sb{};
    std::array<double, 2> c{};
  };

  // Out of line, so that the compiler runs the lane's two pairs side by side rather than
  // shuffling several lanes together.
  [[gnu::noinline]] static void update(Lane& lane, const double* row) {
    const std::array<double, 2> xa = {row[lane.first[0]], row[lane.first[1]]};
    const std::array<double, 2> xb = {row[lane.second[0]], row[lane.second[1]]};
    for (std::size_t s = 0; s < 2; ++s) {
      const double n = lane.n[s] + 1.0;
      const double f = 1.0 - 1.0 / n;
      const double a = xa[s] - lane.ma[s];
      const double b = xb[s] - lane.mb[s];
      lane.n[s] = n;
      lane.ma[s] += a / n;
      lane.sa[s] += a * f * a;
      lane.mb[s] += b / n;
      lane.sb[s] += b * f * b;
      lane.c[s] += f * a * b;
    }
  }

  void restore(std::size_t p, const PairSums& sums) {
    Lane& lane = lanes_[p / 2];
    const std::size_t s = p % 2;
    lane.n[s] = sums.n;
    lane.ma[s] = sums.ma;
    lane.sa[s] = sums.sa;
    lane.mb[s] = sums.mb;
    lane.sb[s] = sums.sb;
    lane.c[s] = sums.c;
  }

  std::size_t count_ = 0;                               // pairs
  std::vector<Lane> lanes_;                             // pairs 2i and 2i + 1 in lane i
  std::vector<std::vector<std::size_t>> pairs_of_;      // by variable: the pairs that hold it
  std::vector<std::pair<std::size_t, PairSums>> kept_;  // the sums of the pairs the case lacks
};

// The sums of the whole pass.
struct Sums {
  explicit Sums(std::size_t nv) : means(nv, 0.0), comoments(nv), pairs(nv) {}
  std::int64_t n = 0;         // listwise observations
  std::vector<double> means;  // listwise running means
  PackedMatrix comoments;     // listwise co-moments C(k, l)
  PairwiseSums pairs;
};

// sentence -> [list] { word }   ("PA..." pairwise, "LI..." listwise, others ignored)
bool read_sentence(Session& session, Request& request) {
  const DataFileHeader& file = session.file_header;
  parse_variable_list(session, file.names, request.variables, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  if (request.variables.numbers.empty()) select_numeric_variables(file, request.variables);
  // The word that ended the list may itself be an option.
  std::string word = session.sentence.word;
  for (;;) {
    if (word.starts_with("PA")) request.pairwise = true;
    if (word.starts_with("LI")) request.pairwise = false;
    if (line_exhausted(session)) return true;
    read_word(session, NAME_LENGTH);
    word = session.sentence.word;
  }
}

// The selected values of the case in list order.
void select_values(const Request& request, const CaseValues& values, std::vector<double>& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    row[i] = values.numeric[static_cast<std::size_t>(request.variables.numbers[i] - 1)];
  }
}

void add_listwise(Sums& sums, const std::vector<double>& row, std::vector<double>& d) {
  sums.n += 1;
  const double n = static_cast<double>(sums.n);
  const double f = 1.0 - 1.0 / n;
  for (std::size_t k = 0; k < row.size(); ++k) {
    d[k] = row[k] - sums.means[k];
    sums.means[k] += d[k] / n;
  }
  for (std::size_t k = 0; k < row.size(); ++k) {
    for (std::size_t l = 0; l <= k; ++l) sums.comoments.at(k, l) += d[k] * d[l] * f;
  }
}

// One pass over the cases; every replication of a case is one observation.
void accumulate(Session& session, const DataFileHeader& header, const Request& request,
                Sums& sums) {
  const auto nv = static_cast<std::size_t>(request.variables.count());
  std::vector<double> row(nv);
  std::vector<double> d(nv);
  CaseSelection selection = case_selection(session, header);
  selection.add(request.variables.numbers);
  CaseValues values;
  while (read_selected(session.input_data.reader, selection, values)) {
    const int count = replication_count(session, values);
    if (count == 0) continue;
    select_values(request, values, row);
    if (request.pairwise) {
      for (int r = 0; r < count; ++r) sums.pairs.add(row);
    } else if (std::none_of(row.begin(), row.end(), is_missing)) {
      for (int r = 0; r < count; ++r) add_listwise(sums, row, d);
    }
  }
}

double listwise_r(const Sums& sums, std::size_t k, std::size_t l) {
  const double ckk = sums.comoments.at(k, k);
  const double cll = sums.comoments.at(l, l);
  if (sums.n <= 1) return MISSING;
  if (k == l) return 1.0;
  if (ckk <= 0.0 || cll <= 0.0) return MISSING;
  return sums.comoments.at(k, l) / (std::sqrt(ckk) * std::sqrt(cll));
}

double pairwise_r(const PairSums& p) {
  if (p.n <= 1.0 || p.sa <= 0.0 || p.sb <= 0.0) return MISSING;
  return p.c / (std::sqrt(p.sa) * std::sqrt(p.sb));
}

void print_observations(Session& session, std::int64_t n) {
  report_template(session, " (/' NUMBER OF OBSERVATIONS:',I5)",
                  TemplateItems().real(static_cast<double>(n)));
}

// The matrix of r, then the number of observations or the table of pair counts.
void print_report(Session& session, const Request& request, const Sums& sums,
                  const std::vector<std::string>& names) {
  const std::size_t nv = names.size();
  PackedMatrix r(nv);
  for (std::size_t k = 0; k < nv; ++k) {
    for (std::size_t l = 0; l <= k; ++l) {
      r.at(k, l) = request.pairwise ? pairwise_r(sums.pairs.pair(PackedMatrix::index(k, l)))
                                    : listwise_r(sums, k, l);
    }
  }
  report_template(session, " (/' PEARSON CORRELATION MATRIX')");
  print_lower_triangle(session, r, names, session.run.report_decimals);
  if (!request.pairwise) {
    print_observations(session, sums.n);
    return;
  }
  PackedMatrix counts(nv);
  for (std::size_t p = 0; p < sums.pairs.count(); ++p) counts.values[p] = sums.pairs.pair(p).n;
  const auto same_count = [&](double n) { return n == counts.values.front(); };
  if (std::all_of(counts.values.begin(), counts.values.end(), same_count)) {
    print_observations(session, static_cast<std::int64_t>(counts.values.front()));
    return;
  }
  report_template(session, " (/' FREQUENCY TABLE')");
  print_lower_triangle(session, counts, names, -1);
}

bool no_data(const Request& request, const Sums& sums) {
  if (!request.pairwise) return sums.n == 0;
  for (std::size_t p = 0; p < sums.pairs.count(); ++p) {
    if (sums.pairs.pair(p).n != 0.0) return false;
  }
  return true;
}

}  // namespace

int correlation_block_capacity(int nf, int nv) {
  const int a = WORK_REALS - 2 * nf;
  const int t = nv * (nv + 1) / 2;
  if (nv < 1 || a < t) return 0;
  return (a - t) / nv - 4;
}

void correlation_matrix(Session& session) {
  Request request;
  if (!read_sentence(session, request)) return;
  const int nv = request.variables.count();
  if (nv == 0 || correlation_block_capacity(session.file_header.variable_count, nv) < 2) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return;
  Sums sums(static_cast<std::size_t>(nv));
  accumulate(session, header, request, sums);
  // A read that ended in an error reports nothing of the cases before it.
  if (session.run.error_flag) return;
  if (no_data(request, sums)) {
    raise_error(session, Error::NoDataLeft);
    return;
  }
  std::vector<std::string> names;
  for (std::int16_t v : request.variables.numbers) {
    names.push_back(header.names[static_cast<std::size_t>(v - 1)]);
  }
  print_report(session, request, sums, names);
}

}  // namespace korvel
