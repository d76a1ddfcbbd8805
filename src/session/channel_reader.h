// The reader of a session's data channel, and the case reader that procedures call on it.
//
// A ChannelReader is a record reader that knows its session, so that reading a case from it
// can raise the session's errors: every procedure that reads its cases with
//   while (read_case(session.input_data.reader, header, values)) { ... }
// stops on Ctrl-C and on a damaged record as on any other error, and only needs to test
// error_flag after the loop before it reports. A file that ends without its end mark is read to
// its last whole case and then said to be so, once for each time the file is opened.
//
// Exports: ChannelReader, read_case, read_selected, read_case_record and read_case_view (for a
// ChannelReader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"

namespace korvel {

struct Session;

class ChannelReader : public RecordReader {
 public:
  explicit ChannelReader(Session& session) : session_(session) {}
  // Opens the file as RecordReader::open does, and forgets what was said of the file before.
  bool open(const std::filesystem::path& path) {
    end_mark_reported_ = false;
    return RecordReader::open(path);
  }
  bool open_memory(std::span<const std::uint8_t> bytes) {
    end_mark_reported_ = false;
    return RecordReader::open_memory(bytes);
  }
  Session& session() const { return session_; }
  // Set when read_case has raised an error: no more cases are read for this command, even
  // after a rewind, so a procedure of several passes cannot go on with a later pass.
  bool stopped() const { return stopped_; }
  void stop() { stopped_ = true; }
  // The command loop lets the next command read again.
  void resume() { stopped_ = false; }
  // Whether the missing end mark has been reported since the file was opened.
  bool end_mark_reported() const { return end_mark_reported_; }
  void note_end_mark_reported() { end_mark_reported_ = true; }

 private:
  Session& session_;
  bool stopped_ = false;
  bool end_mark_reported_ = false;
};

// Reads the next case of a session's data file. False at the end of the cases, and false after
// raising an error: the interruption when Ctrl-C was pressed or the run must end (see
// interrupts.h), error 10 naming the case when its record is damaged. After such an error it
// returns false, without a new message, until the command ends. At the end of a file that lacks
// its end mark it says how many cases were read (a warning: no error is raised), the first time
// only after the file was opened.
bool read_case(ChannelReader& file, const DataFileHeader& header, CaseValues& values);
// The same for the values of a selection alone.
bool read_selected(ChannelReader& file, const CaseSelection& selection, CaseValues& values);
// The same for the whole record of a case, copied as the file holds it into record, whose size
// must be the length of a case record of the file (for the commands that rewrite a file).
bool read_case_record(ChannelReader& file, const DataFileHeader& header,
                      std::span<std::uint8_t> record);
// The same, giving a view of the record of record_size bytes (as RecordReader::read_record_view).
bool read_case_view(ChannelReader& file, const DataFileHeader& header, std::size_t record_size,
                    std::span<const std::uint8_t>& view);

}  // namespace korvel
