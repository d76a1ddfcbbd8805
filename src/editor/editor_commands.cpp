// FORMAT, HELP and REPEAT in the editor.
#include "editor/editor_commands.h"

#include <algorithm>
#include <string>

#include "editor/cursor_moves.h"
#include "editor/editor_loop.h"
#include "language/sentence_reader.h"
#include "session/help_file.h"
#include "session/prompts_and_pauses.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The editor's help screen: its keys and commands.
constexpr std::string_view kHelpText =
    " (6X,'EDIT creates and edits KORVEL files.'/"
    "/6X,'Cursor commands are:'"
    "/9X,'S (left arrow)                D (right arrow)'"
    "/9X,'X (down arrow)                E (up arrow)'"
    "/9X,'A (left page or Ins)          F (right page or Del)'"
    "/9X,'C (PgDn key)                  R (PgUp key),'"
    "/9X,'W (Home key)                  Z (End key)'/"
    "/6X,'EDIT commands are:'"
    "/9X,'Q (Escape key)         toggles between window and command line'"
    "/9X,'FIND   <expression>    moves cursor to selected case'"
    "/9X,'FORMAT <#>             sets number of decimals displayed'"
    "/9X,'SAVE   <filename>      saves worksheet'"
    "/9X,'LET    <statement>     transforms variables'"
    "/9X,'IF     <expression>    THEN  LET  <statement>'"
    "/9X,'REPEAT <#>             fill worksheet to <#> of cases'"
    "/9X,'HELP   [command]       explains a command, e.g. HELP FIND'"
    "/9X,'QUIT')";

// The rest of the line is not read: the next item comes from a new line.
void discard_line(Session& session) {
  session.sentence.position = LINE_COLUMNS;
  session.sentence.line_exhausted = true;
}

// Reads the next word that is not "=". False, with error 1 raised, when the line has no more.
bool read_count_word(Editor& editor) {
  Session& session = editor.session;
  do {
    if (line_exhausted(session)) {
      editor_error(editor, Error::Undecipherable);
      return false;
    }
    read_word(session, CELL_WIDTH);
  } while (session.sentence.word == "=");
  return true;
}

// The integer of the word just read, or of the word after a "-" (then negative). False, with
// error 1 raised, for anything else.
bool read_signed_count(Editor& editor, int& value) {
  Session& session = editor.session;
  int sign = 1;
  if (session.sentence.word == "-" && !line_exhausted(session)) {
    read_word(session, CELL_WIDTH);
    sign = -1;
  }
  move_to_message_area(editor);
  const auto count = read_integer(session, true, session.sentence.word);
  if (!count) return false;
  value = sign * *count;
  return true;
}

// True when the digits of the word stand for a number above limit.
bool beyond(std::string_view digits, int limit) {
  double value = 0.0;
  for (const char c : digits) value = 10.0 * value + (c - '0');
  return value > limit;
}

}  // namespace

void format_command(Editor& editor) {
  Session& session = editor.session;
  int decimals = 0;
  if (!read_count_word(editor) || !read_signed_count(editor, decimals)) return;
  editor.decimals = std::clamp(decimals, 0, 9);
  session.run.exponent_for_small = !line_exhausted(session);
  discard_line(session);
  if (editor.sheet.case_count > 0) redraw_window(editor, WindowPart::All);
  clear_command_line(editor);
}

void help_command_in_editor(Editor& editor) {
  Session& session = editor.session;
  int topic = 0;
  if (!line_exhausted(session)) {
    read_word(session, CELL_WIDTH);
    const std::string& word = session.sentence.word;
    // HELP is typed on the command line, where QUIT is END.
    const EditorCommandRow* row = find_editor_command(session, word, false);
    if (row == nullptr) {
      editor_error(editor, Error::Undecipherable);
      return;
    }
    topic = row->help_topic;
  }
  discard_line(session);
  clear_screen(session);
  // A topic the help file does not hold (or a help file that is missing) leaves the editor's own
  // table on show instead of an empty screen.
  if (topic == 0 || !show_help(session, topic)) console_template(session, kHelpText);
  console_template(session, " (/' Press RETURN to go back to EDIT')");
  wait_for_enter(session);
  draw_whole_screen(editor);
}

void repeat_command(Editor& editor) {
  Session& session = editor.session;
  Worksheet& sheet = editor.sheet;
  if (line_exhausted(session)) return editor_error(editor, Error::Undecipherable);
  if (sheet.variable_count() == 0) return editor_error(editor, Error::DefineVariablesFirst);
  int count = 0;
  if (!read_count_word(editor) || !read_signed_count(editor, count)) return;
  discard_line(session);
  // The integer reader gives 32000 for any larger count: the word tells them apart.
  if (count >= EDITOR_CASE_CAPACITY && beyond(session.sentence.word, EDITOR_CASE_CAPACITY)) {
    return editor_error(editor, Error::OutOfMemory);
  }
  if (sheet.case_count >= count) return;
  if (!sheet.ensure_work_file()) return editor_error(editor, Error::IncorrectFileAssignment);
  sheet.clear_case();
  for (int k = sheet.case_count + 1; k <= count; ++k) {
    if (!sheet.write_case(k)) return editor_error(editor, Error::IncorrectFileAssignment);
    // Written so far: the cases are there even when a later record fails.
    sheet.case_count = k;
  }
  window_home(editor);
  redraw_window(editor, WindowPart::All);
  clear_command_line(editor);
}

}  // namespace korvel
