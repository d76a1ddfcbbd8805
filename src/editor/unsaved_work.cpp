// The unsaved-work question of the editor.
#include "editor/unsaved_work.h"

#include "language/sentence_reader.h"
#include "session/line_supply.h"
#include "session/session.h"

namespace korvel {

bool may_drop_work(Editor& editor, WorkAt why) {
  Session& session = editor.session;
  if (editor.sheet.case_count == 0 || editor.sheet.saved) return true;
  session.run.error_flag = true;
  clear_message_area(editor);
  move_to_message_area(editor);
  console_template(session,
                   why == WorkAt::Leaving
                       ? " (' YOU HAVE NOT SAVED YOUR WORK.  TYPE SAVE <filename> ',"
                         "' e.g. SAVE MYFILE'/' OR PRESS RETURN (ENTER) AGAIN TO QUIT WITHOUT "
                         "SAVING.'\\)"
                       : " (' YOU HAVE NOT SAVED YOUR WORK.  TYPE SAVE <filename> ',"
                         "' e.g. SAVE MYFILE'/' OR PRESS RETURN (ENTER) AGAIN TO USE THE FILE "
                         "WITHOUT SAVING.'\\)");
  clear_command_line(editor);
  editor.previous_error = true;
  if (!fetch_new_line(session, false)) return true;
  SentenceState& s = session.sentence;
  for (int column = 1; column <= ROW_COLUMNS; ++column) {
    if (s.at(column) != ' ') {
      s.position = 0;
      s.line_exhausted = false;
      return false;
    }
  }
  // The blank answer is used up: the next item comes from a new line, and the question is no
  // error left over for the command loop.
  s.position = LINE_COLUMNS;
  s.line_exhausted = true;
  session.run.error_flag = false;
  return true;
}

}  // namespace korvel
