// The editor's input cycle: reading entries and commands, the two modes, entering and leaving.
#include "editor/editor_loop.h"

#include "data1x/command_loop.h"
#include "data1x/messages.h"
#include "data1x/sentence_reader.h"
#include "data1x/session.h"
#include "data2x/definition_file.h"
#include "data3x/number_reader.h"
#include "data3x/screen_control.h"
#include "editor/cursor_moves.h"
#include "editor/data_entry.h"

namespace korvel {
namespace {

// The editor's vocabulary, two characters an entry, code = place (from 1):
//   1-10 the cursor commands E X S D R C A F W Z, 11 FIND, 12 IF, 13 LET, 14 FORMAT, 15 HELP,
//   16 SAVE, 17 END, 18 Q (toggle the mode), 19 REPEAT, 20 USE.
constexpr std::string_view kVocabulary = "E X S D R C A F W Z FIIFLEFOHESAENQ REUS";
constexpr int kVocabularyCount = 20;
constexpr int kEndCode = 17;
constexpr int kToggleCode = 18;
constexpr int kCommandRow = 20;

enum class Step { Stay, Leave };

void fail(Editor& editor, Error number) {
  move_to_message_area(editor);
  raise_error(editor.session, number);
}

void set_window_mode(Editor& editor, bool on) {
  editor.window.window_mode = on;
  editor.session.sentence.window_mode = on;
}

// Code 18: the cursor moves between the window and the command line.
void toggle_mode(Editor& editor) {
  if (editor.window.window_mode) {
    show_current_cell(editor, false);
    set_window_mode(editor, false);
    move_cursor(editor.session, 3, kCommandRow);
  } else {
    set_window_mode(editor, true);
    clear_command_line(editor);
    show_current_cell(editor, true);
  }
}

// Clears the screen, restores the terminal and hands the keyboard back to the command loop.
void exit_editor(Editor& editor) {
  Session& session = editor.session;
  clear_screen(session);
  console_template(session, " (1X,'Exiting editor...')");
  if (!send_definition_section(session, false)) session.quit = true;
  editor.sheet.work_file.close();
  SentenceState& s = session.sentence;
  s.editor_active = false;
  s.window_mode = false;
  s.position = LINE_COLUMNS;
  s.line_exhausted = true;
}

// END or QUIT: with unsaved cases the user is asked first; a line that is not blank is read on
// as ordinary input (a SAVE typed there), a blank one leaves.
Step leave_or_ask(Editor& editor) {
  Session& session = editor.session;
  if (editor.sheet.case_count == 0 || editor.sheet.saved) return Step::Leave;
  session.run.error_flag = true;
  move_to_message_area(editor);
  console_template(
      session,
      " (' YOU HAVE NOT SAVED YOUR WORK.  TYPE SAVE <filename> ',"
      "' e.g. SAVE MYFILE'/' OR PRESS RETURN (ENTER) AGAIN TO QUIT WITHOUT SAVING.'\\)");
  clear_command_line(editor);
  editor.previous_error = true;
  if (!fetch_new_line(session, false)) return Step::Leave;
  SentenceState& s = session.sentence;
  for (int column = 1; column <= ROW_COLUMNS; ++column) {
    if (s.at(column) != ' ') {
      s.position = 0;
      s.line_exhausted = false;
      return Step::Stay;
    }
  }
  return Step::Leave;
}

// A word that is not an entry: a cursor command, the toggle, or a command of the command line.
Step run_command(Editor& editor, const std::string& word) {
  const bool window_mode = editor.window.window_mode;
  if (!window_mode && word.starts_with("QU")) return leave_or_ask(editor);
  const int code = editor_command_code(editor.session, word);
  if (code == 0) {
    fail(editor, Error::Undecipherable);
  } else if (code == kToggleCode) {
    toggle_mode(editor);
  } else if (window_mode && code > 10) {
    fail(editor, Error::CommandsBelowWindow);
  } else if (!window_mode && code <= 10) {
    fail(editor, Error::OutsideWindow);
  } else if (code <= 10) {
    show_current_cell(editor, false);
    move_cursor_cell(editor, static_cast<CursorMove>(code));
    show_current_cell(editor, true);
  } else if (code == kEndCode) {
    return leave_or_ask(editor);
  } else {
    move_to_message_area(editor);
    command_not_available(editor.session);
    editor.previous_error = true;
  }
  return Step::Stay;
}

// Reads the next item: a number (window mode only), a quoted string, or a word (returned in
// `word`). False when the keyboard input has ended.
bool read_item(Editor& editor, Entry& entry, bool& is_entry, std::string& word) {
  Session& session = editor.session;
  is_entry = false;
  if (editor.window.window_mode) {
    int status = 0;
    const double x = read_number(session, 15, status);
    if (status == 0) {
      is_entry = true;
      entry = Entry{false, x, {}};
      return true;
    }
  }
  read_word(session, CELL_WIDTH);
  if (session.sentence.input_ended) return false;
  word = session.sentence.word;
  if (session.sentence.quoted) {
    is_entry = true;
    entry = Entry{true, 0.0, word};
  }
  return true;
}

// One turn of the cycle; Leave when the editor is to end.
Step cycle(Editor& editor) {
  Session& session = editor.session;
  SentenceState& s = session.sentence;
  if (editor.window.window_mode && editor.previous_error) show_current_cell(editor, true);
  if (!editor.window.window_mode) clear_command_line(editor);
  // A line is read afresh once its items are used up; in the window only its first 15 columns.
  const bool new_line = s.line_exhausted || s.position >= s.scan_end();
  if (new_line) s.position = LINE_COLUMNS;
  Entry entry;
  bool is_entry = false;
  std::string word;
  if (!read_item(editor, entry, is_entry, word)) return Step::Leave;
  // What the keyboard echoed on the window row gives way to the row's cells again.
  if (new_line && editor.window.window_mode && session.terminal.kind().screen_is_terminal) {
    redraw_row(editor, cell_row(editor.window));
  }
  if (editor.previous_error) clear_message_area(editor);
  editor.previous_error = false;
  session.run.error_flag = false;
  Step step = Step::Stay;
  if (is_entry && !editor.window.window_mode) {
    fail(editor, Error::OutsideWindow);
  } else if (is_entry) {
    store_entry(editor, entry);
    if (!session.run.error_flag && s.line_exhausted) advance_after_store(editor);
  } else {
    step = run_command(editor, word);
  }
  editor.previous_error = editor.previous_error || session.run.error_flag;
  return step;
}

}  // namespace

int editor_command_code(Session& session, std::string_view word) {
  return match_keyword(session, false, word, kVocabulary, 2, kVocabularyCount, 2);
}

void run_editor(Session& session) {
  if (!send_definition_section(session, true)) {
    session.quit = true;
    return;
  }
  SentenceState& s = session.sentence;
  s.editor_active = true;
  s.position = LINE_COLUMNS;
  s.line_exhausted = true;
  Editor editor(session);
  set_window_mode(editor, true);
  draw_whole_screen(editor);
  while (cycle(editor) == Step::Stay) {
  }
  exit_editor(editor);
}

}  // namespace korvel
