// Reading the cases of a session's data file: interruptions and damaged records become errors.
//
// Exports: read_case for a ChannelReader (declared in channel_reader.h).
#include "data1x/channel_reader.h"

#include <limits>

#include "data1x/interrupts.h"
#include "data1x/messages.h"

namespace korvel {

bool read_case(ChannelReader& file, const DataFileHeader& header, CaseValues& values) {
  Session& session = file.session();
  if (file.stopped()) return false;
  if (take_interrupt(session)) {
    file.stop();
    return false;
  }
  // A read that was already stopped has been reported when it stopped.
  const bool stopped_before = file.status() != RecordStatus::Ok;
  if (read_case(static_cast<RecordReader&>(file), header, values)) return true;
  if (!stopped_before && file.status() == RecordStatus::Malformed) {
    const std::uint64_t number = file.records_read() - header.records_before_cases + 1;
    raise_error(session, Error::EmptyFile,
                static_cast<int>(std::min<std::uint64_t>(number, std::numeric_limits<int>::max())));
    file.stop();
  }
  return false;
}

}  // namespace korvel
