// The reader of a session's data channel, and the case reader that procedures call on it.
//
// A ChannelReader is a record reader that knows its session, so that reading a case from it
// can raise the session's errors: every procedure that reads its cases with
//   while (read_case(session.input_data.reader, header, values)) { ... }
// stops on Ctrl-C and on a damaged record as on any other error, and only needs to test
// error_flag after the loop before it reports.
//
// Exports: ChannelReader, read_case (for a ChannelReader).
#pragma once

#include "data1x/case_io.h"
#include "io/record_stream.h"

namespace korvel {

struct Session;

class ChannelReader : public RecordReader {
 public:
  explicit ChannelReader(Session& session) : session_(session) {}
  Session& session() const { return session_; }

 private:
  Session& session_;
};

// Reads the next case of a session's data file. False at the end of the cases, and false after
// raising an error: the interruption when Ctrl-C was pressed or the run must end (see
// interrupts.h), error 10 naming the case when its record is damaged.
bool read_case(ChannelReader& file, const DataFileHeader& header, CaseValues& values);

}  // namespace korvel
