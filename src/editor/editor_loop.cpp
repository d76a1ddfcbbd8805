// The editor's input cycle: reading entries and commands, the two modes, entering and leaving.
#include "editor/editor_loop.h"

#include <algorithm>

#include "editor/cursor_moves.h"
#include "editor/data_entry.h"
#include "editor/editor_commands.h"
#include "editor/transformation_commands.h"
#include "editor/unsaved_work.h"
#include "editor/worksheet_files.h"
#include "language/number_reader.h"
#include "language/sentence_reader.h"
#include "session/definition_file.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"
#include "terminal/signal_flags.h"

namespace korvel {
namespace {

// The editor's vocabulary, two characters an entry, code = place (from 1):
//   1-10 the cursor commands E X S D R C A F W Z, 11 FIND, 12 IF, 13 LET, 14 FORMAT, 15 HELP,
//   16 SAVE, 17 END, 18 Q (toggle the mode), 19 REPEAT, 20 USE.
constexpr std::string_view kVocabulary = "E X S D R C A F W Z FIIFLEFOHESAENQ REUS";
constexpr int kVocabularyCount = 20;
constexpr int kEndCode = 17;
constexpr int kToggleCode = 18;
// The columns of a command shown on the command line after the prompt (columns 3 and 4), the
// last column of the screen left free.
constexpr std::size_t kDemonstratedColumns = 74;

enum class Step { Stay, Leave };

// Code 18: the cursor moves between the window and the command line.
void toggle_mode(Editor& editor) {
  set_window_mode(editor, !editor.window.window_mode);
}

// Clears the screen, restores the terminal and hands the keyboard back to the command loop,
// with the EDIT line back in the input line: the loop logs that line, not the editor's last.
void exit_editor(Editor& editor, const SentenceState::Line& edit_line) {
  Session& session = editor.session;
  session.terminal.set_screen_redraw({});
  clear_screen(session);
  console_template(session, " (1X,'Exiting editor...')");
  if (!send_definition_section(session, DefinitionSection::FullScreenEnds)) session.quit = true;
  editor.sheet.work_file.close();
  SentenceState& s = session.sentence;
  s.editor_active = false;
  s.window_mode = false;
  s.line = edit_line;
  s.position = LINE_COLUMNS;
  s.line_exhausted = true;
}

// END or QUIT: unsaved cases are dropped only after the question.
Step leave(Editor& editor) {
  return may_drop_work(editor, WorkAt::Leaving) ? Step::Leave : Step::Stay;
}

// The commands of codes 11-20 other than END and the toggle.
void run_command_line_command(Editor& editor, int code) {
  switch (code) {
    case 11:
      find_command(editor);
      break;
    case 12:
    case 13:
      transform_command(editor);
      break;
    case 14:
      format_command(editor);
      break;
    case 15:
      help_command_in_editor(editor);
      break;
    case 16:
      save_command_in_editor(editor);
      break;
    case 19:
      repeat_command(editor);
      break;
    case 20:
      use_command_in_editor(editor);
      break;
    default:
      break;
  }
}

// While the demonstration feeds the editor at a terminal, each command's result stays on show
// until a key is pressed, as the demonstration's reports do; the prompt uses the bottom row.
void pause_in_demonstration(Editor& editor) {
  Session& session = editor.session;
  const RunState& run = session.run;
  if (!run.demo_mode || run.command_source != Channel::CommandFile ||
      !session.terminal.kind().keyboard_is_terminal || run.error_flag) {
    return;
  }
  // The command stands on the command line, where it would have been typed, while the
  // demonstration waits.
  const std::string_view line(session.sentence.line.data() + 1, kDemonstratedColumns);
  clear_command_line(editor);
  console_write(session, " >" + std::string(line.substr(0, line.find_last_not_of(' ') + 1)));
  move_cursor(session, 1, 24);
  set_highlight(session, Highlight::On);
  console_template(session, " (' Press ENTER <-'' or RETURN'\\)");
  set_highlight(session, Highlight::Off);
  // One key press, not echoed: an echoed line end would scroll the bottom row away.
  if (!session.terminal.read_key()) session.sentence.input_ended = true;
  move_cursor(session, 1, 24);
  console_template(session, " (78A1\\)", TemplateItems().chars(std::string(78, ' ')));
  if (editor.window.window_mode) {
    show_current_cell(editor, true);
  } else {
    clear_command_line(editor);
  }
}

// Codes 11-20 other than 18: the commands of the command line.
Step command_line_command(Editor& editor, int code) {
  if (code == kEndCode) return leave(editor);
  run_command_line_command(editor, code);
  pause_in_demonstration(editor);
  return Step::Stay;
}

// A word that is not an entry: a cursor command, the toggle, or a command of the command line.
Step run_command(Editor& editor, const std::string& word) {
  const bool window_mode = editor.window.window_mode;
  if (!window_mode && word.starts_with("QU")) return leave(editor);
  const int code = editor_command_code(editor.session, word);
  if (code == 0) {
    editor_error(editor, Error::Undecipherable);
  } else if (code == kToggleCode) {
    toggle_mode(editor);
  } else if (window_mode && code > 10) {
    editor_error(editor, Error::CommandsBelowWindow);
  } else if (!window_mode && code <= 10) {
    editor_error(editor, Error::OutsideWindow);
  } else if (code <= 10) {
    show_current_cell(editor, false);
    move_cursor_cell(editor, static_cast<CursorMove>(code));
    show_current_cell(editor, true);
  } else {
    return command_line_command(editor, code);
  }
  return Step::Stay;
}

bool is_quote(char c) {
  return c == '"' || c == '\'';
}

// After a quoted entry that filled a cell: false when more than blanks of it stand on the line
// (it is longer than a cell). Otherwise those blanks and the closing quote are used up with it.
bool take_rest_of_string(SentenceState& s) {
  if (!s.quoted || s.word.size() < static_cast<std::size_t>(CELL_WIDTH) ||
      is_quote(s.at(s.position))) {
    return true;
  }
  int column = s.position + 1;
  while (column <= s.scan_end() && s.at(column) == ' ') ++column;
  if (column <= s.scan_end() && !is_quote(s.at(column))) return false;
  s.position = std::min(column, s.scan_end());
  s.line_exhausted = true;
  for (int rest = s.position + 1; rest <= s.scan_end(); ++rest) {
    if (s.at(rest) != ' ') s.line_exhausted = false;
  }
  return true;
}

// Reads the next item: a number (window mode only), a quoted string, or a word (returned in
// `word`). The whole typed entry is read, however many columns it takes. False when the
// keyboard input has ended.
bool read_item(Editor& editor, Entry& entry, bool& is_entry, std::string& word) {
  Session& session = editor.session;
  is_entry = false;
  if (editor.window.window_mode) {
    int status = 0;
    const double x = read_number(session, ROW_COLUMNS, status);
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
  // A line is read afresh once its items are used up.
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
    editor_error(editor, Error::OutsideWindow);
  } else if (is_entry && entry.is_string && !take_rest_of_string(s)) {
    // A string is stored whole or not at all.
    editor_error(editor, Error::Undecipherable);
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
  return match_keyword(session, false, word, {kVocabulary, 2, kVocabularyCount, 2}).value_or(0);
}

void run_editor(Session& session) {
  Editor editor(session);
  // A file named with EDIT is read before the editor takes the screen: a file refused leaves
  // its message where the command loop goes on.
  if (session.run.save_data_file == Channel::Save) {
    if (!load_data_file(editor, editor.sheet, editor.precision)) return;
  }
  if (!send_definition_section(session, DefinitionSection::FullScreenStarts)) {
    session.quit = true;
    return;
  }
  SentenceState& s = session.sentence;
  // Lines read by the editor are not logged; the EDIT line is, when the loop reads on.
  const SentenceState::Line edit_line = s.line;
  s.editor_active = true;
  s.position = LINE_COLUMNS;
  s.line_exhausted = true;
  editor.window.window_mode = true;
  s.window_mode = true;
  editor.window.current_case = editor.sheet.case_count > 0 ? 1 : 0;
  // The screen is drawn afresh here: a resize before it needs no second drawing.
  take_window_resize();
  session.terminal.set_screen_redraw([&editor] { return draw_screen_in_window(editor); });
  session.terminal.redraw_screen();
  while (cycle(editor) == Step::Stay) {
  }
  exit_editor(editor, edit_line);
}

}  // namespace korvel
