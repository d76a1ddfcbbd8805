// Reading the cases of a session's data file: interruptions and damaged records become errors.
//
// Exports: read_case for a ChannelReader (declared in channel_reader.h).
#include "data1x/channel_reader.h"

#include <limits>

#include "data1x/interrupts.h"
#include "data1x/messages.h"

namespace korvel {

namespace {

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
  if (!stopped_before && file.status() == RecordStatus::Malformed) {
    const std::uint64_t number = file.records_read() - records_before_cases + 1;
    raise_error(session, Error::EmptyFile,
                static_cast<int>(std::min<std::uint64_t>(number, std::numeric_limits<int>::max())));
    file.stop();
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

}  // namespace korvel
