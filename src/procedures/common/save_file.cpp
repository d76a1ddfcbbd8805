// Putting a written file in place, or discarding it.
#include "procedures/common/save_file.h"

#include "session/interrupts.h"
#include "session/messages.h"
#include "session/session.h"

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

void report_narrowed_values(Session& session, std::int32_t count) {
  if (count <= 0) return;
  console_template(session,
                   " (1X,I6,' VALUES OUT OF RANGE FOR SINGLE PRECISION WERE SAVED AS MISSING.')",
                   TemplateItems().integer(count));
}

}  // namespace korvel
