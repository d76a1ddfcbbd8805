// Notes and the end-of-job listing.
#include "app/report_output.h"

#include <string>

#include "language/sentence_reader.h"
#include "session/session.h"

namespace korvel {

void print_note(Session& session) {
  // The loop skips "=" words so that "NO = text" prints text, but a quoted "=" ends it and is
  // printed as the note.
  do {
    read_word(session, 600);
  } while (session.sentence.word == "=" && !session.sentence.quoted);
  report_template(session, " (/(1X,999A1))", TemplateItems().chars(session.sentence.word));
}

void finish_run(Session& session) {
  report_template(session, " (//27H KORVEL PROCESSING FINISHED)");
  report_template(session, " (/' INPUT STATEMENTS FOR THIS JOB:'//)");
  // The count line is written only when the log has dropped earlier lines.
  if (session.echo_log_left_out > 0) {
    report_template(
        session,
        " (' THE FIRST ',A,' INPUT STATEMENTS ARE NOT LISTED: ONLY THE LAST ',A,' ARE KEPT.'/)",
        TemplateItems()
            .text(std::to_string(session.echo_log_left_out))
            .text(std::to_string(ECHO_LOG_RECORDS)));
  }
  for (const std::string& record : session.echo_log) {
    // A record is listed whole when its 80th column is used, otherwise without it.
    const std::size_t shown = record.size() == 80 && record[79] != ' ' ? 80 : 79;
    // A record of exactly 80 characters whose last is not a blank shows whole; any other record is
    // cut to 79 columns, and substr keeps shorter ones as they are.
    report_template(session, " (1X,80A1)",
                    TemplateItems().chars(std::string_view(record).substr(0, shown)));
  }
}

}  // namespace korvel
