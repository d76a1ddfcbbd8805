// The steps the command loop takes after every command.
#include "app/after_command.h"

#include "procedures/common/save_file.h"
#include "session/interrupts.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {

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
  session.paging = ReportPaging();
  session.input_data.reader.resume();
  session.save.reader.resume();
  if (run.error_flag) discard_unfinished_save(session);
  flush_reports(session);
  if (end_requested() || session.terminal.output_lost()) session.quit = true;
}

}  // namespace korvel
