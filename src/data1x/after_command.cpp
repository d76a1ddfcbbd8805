// The steps the command loop takes after every command.
//
// Exports: after_command, flush_reports, discard_unfinished_save, put_file_in_place,
// keep_save_file (declared in after_command.h).
#include "data1x/after_command.h"

#include "data1x/interrupts.h"
#include "data1x/messages.h"
#include "data1x/session.h"

namespace korvel {

void discard_unfinished_save(Session& session) {
  DataChannel& save = session.save;
  if (!save.writer.is_open() || !save.header_written) return;
  save.writer.close_delete();
  save.header_written = false;
  session.run.save_pending = false;
  session.run.save_data_file = Channel::None;
  console_template(session, " (' NOTHING HAS BEEN SAVED.')");
}

bool put_file_in_place(Session& session, const std::function<bool(WithdrawTest)>& commit) {
  if (commit(stop_pending)) {
    session.run.file_committed = true;
    return true;
  }
  if (!take_interrupt(session)) raise_error(session, Error::IncorrectFileAssignment);
  return false;
}

bool keep_save_file(Session& session) {
  DataChannel& save = session.save;
  if (session.run.error_flag) {
    discard_unfinished_save(session);
    return false;
  }
  if (!save.header_written) {
    // Nothing was written for a procedure that found nothing to save (a file of comments alone
    // would not even be a data file): the file stays as it was.
    save.header_written = true;
    discard_unfinished_save(session);
    return false;
  }
  const bool kept = put_file_in_place(
      session, [&save](WithdrawTest withdraw) { return save.writer.close_keep(withdraw); });
  save.header_written = false;
  session.run.save_pending = false;
  session.run.save_data_file = Channel::None;
  return kept;
}

void flush_reports(Session& session) {
  for (const Channel channel : {Channel::OutputFile, Channel::Printer}) {
    TextWriter& writer =
        channel == Channel::OutputFile ? session.output_file.writer : session.printer.writer;
    if (!writer.is_open() || writer.flush()) continue;
    writer.close();
    if (session.run.report_destination == channel)
      session.run.report_destination = Channel::Console;
    raise_error(session, Error::IncorrectFileAssignment);
  }
}

void after_command(Session& session) {
  RunState& run = session.run;
  if (run.file_committed) {
    // The command finished with its file in place: nothing of it was stopped.
    take_keyboard_interrupt();
    run.file_committed = false;
  } else {
    take_interrupt(session);
  }
  session.input_data.reader.resume();
  session.save.reader.resume();
  if (run.error_flag) discard_unfinished_save(session);
  flush_reports(session);
  if (end_requested() || session.terminal.output_lost()) session.quit = true;
}

}  // namespace korvel
