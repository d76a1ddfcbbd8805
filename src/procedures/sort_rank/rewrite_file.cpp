// The variable list of SORT and RANK, and the release of their SAVE file.
#include "procedures/sort_rank/rewrite_file.h"

#include <algorithm>

#include "language/sentence_reader.h"
#include "procedures/common/save_file.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// Names read before the length of the list is judged: more than any sentence can expand to.
constexpr int UNBOUNDED = 1 << 20;

bool left_out(const std::string& name) {
  return name.size() >= NAME_LENGTH && name[NAME_LENGTH - 1] == '?';
}

// Every variable of the file, or every numeric one.
void all_variables(const DataFileHeader& header, bool numeric_only, VariableList& list) {
  for (int k = 0; k < header.variable_count; ++k) {
    if (!numeric_only || !header.is_string(k)) {
      list.numbers.push_back(static_cast<std::int16_t>(k + 1));
    }
  }
}

// The names of the sentence; an "=" that ended a part of the list is passed over.
bool read_names(Session& session, VariableList& list) {
  const DataFileHeader& header = session.file_header;
  VariableList part;
  for (;;) {
    parse_variable_list(session, header.names, part, UNBOUNDED, true);
    list.numbers.insert(list.numbers.end(), part.numbers.begin(), part.numbers.end());
    if (session.run.error_flag) return false;
    if (session.sentence.word != "=" || line_exhausted(session)) return true;
  }
}

}  // namespace

bool read_rewrite_list(Session& session, bool numeric_only, VariableList& list) {
  const DataFileHeader& header = session.file_header;
  list.numbers.clear();
  if (!read_names(session, list)) return false;
  if (list.count() > MAX_LISTED) {
    raise_error(session, Error::OutOfMemory);
    return false;
  }
  if (numeric_only && std::any_of(list.numbers.begin(), list.numbers.end(),
                                  [&](std::int16_t v) { return header.is_string(v - 1); })) {
    raise_error(session, Error::ByGroupNotSorted);
    return false;
  }
  if (list.numbers.empty()) all_variables(header, numeric_only, list);
  std::erase_if(list.numbers, [&](std::int16_t v) {
    return left_out(header.names[static_cast<std::size_t>(v - 1)]);
  });
  return true;
}

void release_save_file(Session& session, bool filled) {
  // A filled file is put in place unless an error or Ctrl-C came first (keep_save_file).
  if (filled && keep_save_file(session)) return;
  DataChannel& save = session.save;
  save.writer.close_delete();
  save.header_written = false;
  session.run.save_pending = false;
  session.run.save_data_file = Channel::None;
}

}  // namespace korvel
