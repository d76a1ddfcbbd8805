// The reader of a session's data channel, and the case reader that procedures call on it.
//
// A ChannelReader is a record reader that knows its session, so that reading a case from it
// can raise the session's errors: every procedure that reads its cases with
//   while (read_case(session.input_data.reader, header, values)) { ... }
// stops on Ctrl-C and on a damaged record as on any other error, and only needs to test
// error_flag after the loop before it reports.
//
// Exports: ChannelReader, read_case and read_selected (for a ChannelReader).
#pragma once

#include "data1x/case_io.h"
#include "io/record_stream.h"

namespace korvel {

struct Session;

class ChannelReader : public RecordReader {
 public:
  explicit ChannelReader(Session& session) : session_(session) {}
  Session& session() const { return session_; }
  // Set when read_case has raised an error: no more cases are read for this command, even
  // after a rewind, so a procedure of several passes cannot go on with a later pass.
  bool stopped() const { return stopped_; }
  void stop() { stopped_ = true; }
  // The command loop lets the next command read again.
  void resume() { stopped_ = false; }

 private:
  Session& session_;
  bool stopped_ = false;
};

// Reads the next case of a session's data file. False at the end of the cases, and false after
// raising an error: the interruption when Ctrl-C was pressed or the run must end (see
// interrupts.h), error 10 naming the case when its record is damaged. After such an error it
// returns false, without a new message, until the command ends.
bool read_case(ChannelReader& file, const DataFileHeader& header, CaseValues& values);
// The same for the values of a selection alone.
bool read_selected(ChannelReader& file, const CaseSelection& selection, CaseValues& values);

}  // namespace korvel
