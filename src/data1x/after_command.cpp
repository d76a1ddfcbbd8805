// The steps the command loop takes after every command.
//
// Exports: after_command, flush_reports, discard_unfinished_save (declared in after_command.h).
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
  take_interrupt(session);
  session.input_data.reader.resume();
  session.save.reader.resume();
  if (session.run.error_flag) discard_unfinished_save(session);
  flush_reports(session);
  if (end_requested()) session.quit = true;
}

}  // namespace korvel
