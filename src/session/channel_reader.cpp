// Reading the cases of a session's data file: interruptions and damaged records become errors,
// and a file without its end mark is said to be so.
#include "session/channel_reader.h"

#include <algorithm>
#include <limits>
#include <string>

#include "session/interrupts.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {

namespace {

// A case number as the messages print it.
int case_number(std::uint64_t number) {
  return static_cast<int>(std::min<std::uint64_t>(number, std::numeric_limits<int>::max()));
}

// Every writer of data files ends them with the end mark: a file without it was cut short (a
// copy interrupted, a full disk) at a record boundary, and its last cases may be missing. The
// cases read are used, and the user is told once for each opening of the file; a job's log of
// errors is told too, since its report may be read by no one.
void report_missing_end_mark(ChannelReader& file, std::uint64_t cases) {
  if (file.end_mark_reported()) return;
  file.note_end_mark_reported();
  Session& session = file.session();
  const std::string text =
      format_record(" (' THE DATA FILE HAS NO END MARK:',I6,' CASES WERE READ.')",
                    TemplateItems().integer(case_number(cases)).items());
  console_write(session, text);
  copy_warning_to_job_log(session, text);
}

// One read of the file's cases with the checks of a session's channel: a pending interruption
// stops the reading, a damaged record raises error 10 naming its case.
template <typename Read>
bool checked_read(ChannelReader& file, std::uint64_t records_before_cases, Read read) {
  Session& session = file.session();
  if (file.stopped()) return false;
  if (take_interrupt(session)) {
    file.stop();
    return false;
  }
  // A read that was already stopped has been reported when it stopped.
  const bool stopped_before = file.status() != RecordStatus::Ok;
  if (read()) return true;
  const std::uint64_t cases = file.records_read() - records_before_cases;
  if (!stopped_before && file.status() == RecordStatus::Malformed) {
    raise_error(session, Error::EmptyFile, case_number(cases + 1));
    file.stop();
  } else if (file.end_mark_missing()) {
    report_missing_end_mark(file, cases);
  }
  return false;
}

}  // namespace

bool read_case(ChannelReader& file, const DataFileHeader& header, CaseValues& values) {
  return checked_read(file, header.records_before_cases,
                      [&] { return read_case(static_cast<RecordReader&>(file), header, values); });
}

bool read_selected(ChannelReader& file, const CaseSelection& selection, CaseValues& values) {
  return checked_read(file, selection.records_before_cases(), [&] {
    return read_selected(static_cast<RecordReader&>(file), selection, values);
  });
}

bool read_case_record(ChannelReader& file, const DataFileHeader& header,
                      std::span<std::uint8_t> record) {
  return checked_read(file, header.records_before_cases,
                      [&] { return file.read_record(record) == RecordStatus::Ok; });
}

bool read_case_view(ChannelReader& file, const DataFileHeader& header, std::size_t record_size,
                    std::span<const std::uint8_t>& view) {
  return checked_read(file, header.records_before_cases,
                      [&] { return file.read_record_view(record_size, view) == RecordStatus::Ok; });
}

}  // namespace korvel
