// Reading the input data file as every procedure does.
#include "procedures/common/input_data.h"

#include <filesystem>
#include <system_error>

#include "session/messages.h"
#include "session/session.h"

namespace korvel {

bool read_data_file_header(Session& session, RecordReader& file, DataFileHeader& header) {
  switch (read_file_header(file, header)) {
    case HeaderStatus::Ok:
      return true;
    case HeaderStatus::Unreadable:
      raise_error(session, Error::EmptyFile);
      return false;
    case HeaderStatus::TooManyVariables:
      raise_error(session, Error::OutOfMemory);
      return false;
  }
  return false;
}

bool rewind_input_data(Session& session, DataFileHeader& header) {
  // A file that no longer matches the names listed by USE cannot be read with them.
  if (read_file_header(session.input_data.reader, header) != HeaderStatus::Ok ||
      header.variable_count != session.file_header.variable_count) {
    raise_error(session, Error::EmptyFile);
    return false;
  }
  return true;
}

int replication_count(const Session& session, const CaseValues& values) {
  const int w = session.run.weight_variable;
  if (w < 1 || static_cast<std::size_t>(w) > values.numeric.size()) return 1;
  const double weight = values.numeric[static_cast<std::size_t>(w - 1)];
  // Written so that a weight that is not a number (from a foreign file) skips the case too.
  if (!(weight >= 1.0 && weight <= 32000.0)) return 0;
  return static_cast<int>(weight);
}

std::size_t case_count_bound(const Session& session, const DataFileHeader& header) {
  const std::size_t record = CaseSelection(header).record_size();
  std::error_code failed;
  const std::uintmax_t bytes = std::filesystem::file_size(session.input_data.path, failed);
  if (failed || record == 0) return 0;
  return static_cast<std::size_t>(bytes / record);
}

CaseSelection case_selection(const Session& session, const DataFileHeader& header) {
  CaseSelection selection(header);
  selection.add(session.run.weight_variable);
  return selection;
}

void select_numeric_variables(const DataFileHeader& header, VariableList& list) {
  for (int k = 0; k < header.variable_count; ++k) {
    if (!header.is_string(k)) list.numbers.push_back(static_cast<std::int16_t>(k + 1));
  }
}

}  // namespace korvel
