// SORT (command SO).
//
// The input file is held in memory once and the indices of its cases put in key order by one
// stable sort, then the cases are written to the SAVE file in one pass; no work file is written.
// The progress lines " n CASES SORTED" are those of a sort that merges runs of 700 div k cases
// (100 div k with a string key) for k keys: one line per run merged, none when the first run
// holds the file.
#include "procedures/sort_rank/sort_cases.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "procedures/common/input_data.h"
#include "procedures/sort_rank/case_table.h"
#include "procedures/sort_rank/key_order.h"
#include "procedures/sort_rank/rewrite_file.h"
#include "procedures/sort_rank/work_area.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The most cases read from the input data file.
constexpr std::size_t CASE_LIMIT = 32000;

std::vector<SortKey> sort_keys(const DataFileHeader& header, const CaseTable& table,
                               const VariableList& list) {
  std::vector<SortKey> keys;
  for (std::int16_t v : list.numbers)
    keys.push_back({header.is_string(v - 1), table.position(v - 1)});
  return keys;
}

// Sorts the cases of the input data file, held in memory from its header on, into the SAVE
// file; true when the SAVE file was filled.
bool sort_held_file(Session& session, const VariableList& list, const DataFileHeader& header) {
  CaseTable table(header, CaseTable::Keeping::InHeldFile);
  const LoadResult loaded = load_cases(session.input_data.reader, header, CASE_LIMIT, table);
  // A damaged case or an interruption has been raised: the file SAVE named stays as it was.
  if (session.run.error_flag) return false;
  if (loaded == LoadResult::TooMany) {
    // Sorting the first 32000 cases alone would lose the others without a word.
    raise_error(session, Error::OutOfMemory);
    return false;
  }
  const std::vector<SortKey> keys = sort_keys(header, table, list);
  WorkArea area(key_order_room(table.size(), keys));
  const std::span<const std::uint32_t> order = stable_key_order(table, keys, area);
  const bool any_string =
      std::any_of(keys.begin(), keys.end(), [](const SortKey& key) { return key.is_string; });
  const int run = sort_run_size(static_cast<int>(keys.size()), any_string);
  // The progress lines go to the screen together, in one write.
  std::string progress;
  for (int count : sorted_counts(static_cast<int>(table.size()), run)) {
    progress += format_record(" (1X,I6,' CASES SORTED')", TemplateItems().integer(count).items());
  }
  console_write(session, progress);
  console_template(session, " (' SAVING SORTED FILE')");
  // A failed write sticks in the writer and is reported when the file is closed.
  (void)write_cases(session.save.writer, header, table, order);
  session.save.header_written = true;
  console_template(session, " (' END SORT')");
  return true;
}

// Sorts the input data file into the SAVE file; true when the SAVE file was filled.
bool sort_file(Session& session, const VariableList& list) {
  console_template(session, " (' BEGIN SORT')");
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return false;
  // The cases are read and written where the file lies in memory: no copy of them is made.
  ChannelReader& reader = session.input_data.reader;
  reader.hold_file();
  const bool filled = sort_held_file(session, list, header);
  reader.release_file();
  return filled;
}

}  // namespace

void sort_command(Session& session) {
  VariableList list;
  const bool listed = read_rewrite_list(session, false, list);
  clear_for_report(session);
  const bool filled = listed && !list.numbers.empty() && sort_file(session, list);
  release_save_file(session, filled);
}

}  // namespace korvel
