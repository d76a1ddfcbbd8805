// RANK (command RA).
//
// The cases are read into memory once; each listed variable in turn is ranked there (the
// variables in list order, so a variable named twice gets the ranks of its ranks, which are the
// same), and the cases are written to the SAVE file in input order in one pass.
//
// Ranking: the case numbers are ordered by value with sort_index; missing values come first and
// keep MISSING; the others get ranks 1, 2, ... in that order, and a run of m equal values gets
// the mean of its ranks, its first rank plus (m - 1) / 2. Equality is exact.
#include "procedures/sort_rank/rank_variables.h"

#include <cstdint>
#include <numeric>

#include "format/number_format.h"
#include "procedures/common/input_data.h"
#include "procedures/sort_rank/case_table.h"
#include "procedures/sort_rank/index_sort.h"
#include "procedures/sort_rank/rewrite_file.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// Replaces the values of one numeric variable in every case by their ranks.
void rank_variable(CaseTable& table, std::size_t position) {
  std::vector<double> values(table.size());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = table.numeric(i, position);
  const std::vector<double> ranks = rank_values(values);
  for (std::size_t i = 0; i < ranks.size(); ++i) table.set_numeric(i, position, ranks[i]);
}

// Ranks the input data file into the SAVE file; true when the SAVE file was filled.
bool rank_file(Session& session, const VariableList& list) {
  console_template(session, " (' BEGIN RANK')");
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return false;
  CaseTable table(header);
  const LoadResult loaded = load_cases(session.input_data.reader, header, RANK_CAPACITY - 1, table);
  // A damaged case or an interruption has been raised: the file SAVE named stays as it was.
  if (session.run.error_flag) return false;
  if (loaded == LoadResult::TooMany) {
    raise_error(session, Error::TooManyCasesToRank);
    return false;
  }
  for (std::int16_t v : list.numbers) rank_variable(table, table.position(v - 1));
  std::vector<std::uint32_t> order(table.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  // A failed write sticks in the writer and is reported when the file is closed.
  (void)write_cases(session.save.writer, header, table, order);
  session.save.header_written = true;
  console_template(session, " (' END RANK')");
  return true;
}

}  // namespace

std::vector<double> rank_values(std::span<const double> x) {
  const std::size_t n = x.size();
  std::vector<double> keys(x.begin(), x.end());
  for (double& key : keys) {
    if (is_missing(key)) key = MISSING;
  }
  std::vector<std::int32_t> index(n);
  sort_index(keys, index);
  std::vector<double> ranks(n, MISSING);
  std::size_t i = 0;
  while (i < n && keys[static_cast<std::size_t>(index[i] - 1)] == MISSING) ++i;
  double rank = 1.0;
  while (i < n) {
    const double value = keys[static_cast<std::size_t>(index[i] - 1)];
    std::size_t end = i;
    while (end < n && keys[static_cast<std::size_t>(index[end] - 1)] == value) ++end;
    const double run = static_cast<double>(end - i);
    for (; i < end; ++i) ranks[static_cast<std::size_t>(index[i] - 1)] = rank + 0.5 * (run - 1.0);
    rank += run;
  }
  return ranks;
}

void rank_command(Session& session) {
  VariableList list;
  const bool listed = read_rewrite_list(session, true, list);
  clear_for_report(session);
  const bool filled = listed && !list.numbers.empty() && rank_file(session, list);
  release_save_file(session, filled);
}

}  // namespace korvel
