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

// The columns of a command shown on the command line after the prompt (columns 3 and 4), the
// last column of the screen left free.
constexpr std::size_t kDemonstratedColumns = 74;

// Q: the cursor moves between the window and the command line.
EditorStep toggle_mode(Editor& editor) {
  set_window_mode(editor, !editor.window.window_mode);
  return EditorStep::Stay;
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
EditorStep leave(Editor& editor) {
  return may_drop_work(editor, WorkAt::Leaving) ? EditorStep::Leave : EditorStep::Stay;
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
  move_cursor(session, 1, LAST_ROW);
  set_highlight(session, Highlight::On);
  console_template(session, " (' Press ENTER <-'' or RETURN'\\)");
  set_highlight(session, Highlight::Off);
  // One key press, not echoed: an echoed line end would scroll the bottom row away.
  if (!session.terminal.read_key()) session.sentence.input_ended = true;
  move_cursor(session, 1, LAST_ROW);
  console_template(session, " (78A1\\)", TemplateItems().chars(std::string(78, ' ')));
  if (editor.window.window_mode) {
    show_current_cell(editor, true);
  } else {
    clear_command_line(editor);
  }
}

// A cursor command: the cell shown plainly, the move, the new cell highlighted.
template <CursorMove move>
EditorStep cursor_command(Editor& editor) {
  show_current_cell(editor, false);
  move_cursor_cell(editor, move);
  show_current_cell(editor, true);
  return EditorStep::Stay;
}

// A command of the command line other than END; while the demonstration runs, its result stays
// on show.
template <void (*command)(Editor&)>
EditorStep on_line(Editor& editor) {
  command(editor);
  pause_in_demonstration(editor);
  return EditorStep::Stay;
}

// The help topic of a command of the command line.
constexpr int topic(int code) {
  return EDITOR_HELP_TOPICS + code;
}

constexpr EditorMode kWindow = EditorMode::Window;
constexpr EditorMode kLine = EditorMode::CommandLine;

// Code, key, where the cursor must be, handler, help topic (0: the editor's own help screen). A
// one-letter key ends in a blank.
constexpr std::array<EditorCommandRow, EDITOR_COMMAND_COUNT> kEditorCommands = {{
    {1, "E ", kWindow, cursor_command<CursorMove::Up>, 0},
    {2, "X ", kWindow, cursor_command<CursorMove::Down>, 0},
    {3, "S ", kWindow, cursor_command<CursorMove::Left>, 0},
    {4, "D ", kWindow, cursor_command<CursorMove::Right>, 0},
    {5, "R ", kWindow, cursor_command<CursorMove::PageUp>, 0},
    {6, "C ", kWindow, cursor_command<CursorMove::PageDown>, 0},
    {7, "A ", kWindow, cursor_command<CursorMove::LeftPage>, 0},
    {8, "F ", kWindow, cursor_command<CursorMove::RightPage>, 0},
    {9, "W ", kWindow, cursor_command<CursorMove::Home>, 0},
    {10, "Z ", kWindow, cursor_command<CursorMove::End>, 0},
    {11, "FI", kLine, on_line<find_command>, topic(11)},
    {12, "IF", kLine, on_line<transform_command>, topic(12)},
    {13, "LE", kLine, on_line<transform_command>, topic(13)},
    {14, "FO", kLine, on_line<format_command>, topic(14)},
    {15, "HE", kLine, on_line<help_command_in_editor>, topic(15)},
    {16, "SA", kLine, on_line<save_command_in_editor>, topic(16)},
    {17, "EN", kLine, leave, topic(17)},
    {18, "Q ", EditorMode::Both, toggle_mode, 0},
    {19, "RE", kLine, on_line<repeat_command>, topic(19)},
    {20, "US", kLine, on_line<use_command_in_editor>, topic(20)},
}};

// The code of END, which QUIT is on the command line.
constexpr int kEndCode = 17;
static_assert(kEditorCommands[kEndCode - 1].key == "EN");

constexpr auto kKeys = two_letter_keys(kEditorCommands);

// A word that is not an entry: a command of the table, run where the cursor is if its row
// allows it there.
EditorStep run_command(Editor& editor, const std::string& word) {
  const bool window_mode = editor.window.window_mode;
  const EditorCommandRow* row = find_editor_command(editor.session, word, window_mode);
  if (row == nullptr) {
    editor_error(editor, Error::Undecipherable);
  } else if (window_mode && row->mode == EditorMode::CommandLine) {
    editor_error(editor, Error::CommandsBelowWindow);
  } else if (!window_mode && row->mode == EditorMode::Window) {
    editor_error(editor, Error::OutsideWindow);
  } else {
    return row->handler(editor);
  }
  return EditorStep::Stay;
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
EditorStep cycle(Editor& editor) {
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
  if (!read_item(editor, entry, is_entry, word)) return EditorStep::Leave;
  // What the keyboard echoed on the window row gives way to the row's cells again.
  if (new_line && editor.window.window_mode && session.terminal.kind().screen_is_terminal) {
    redraw_row(editor, cell_row(editor.window));
  }
  if (editor.previous_error) clear_message_area(editor);
  editor.previous_error = false;
  session.run.error_flag = false;
  EditorStep step = EditorStep::Stay;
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

const std::array<EditorCommandRow, EDITOR_COMMAND_COUNT>& editor_command_table() {
  return kEditorCommands;
}

const EditorCommandRow* find_editor_command(Session& session, std::string_view word,
                                            bool window_mode) {
  if (!window_mode && word.starts_with("QU")) return &kEditorCommands[kEndCode - 1];
  const std::string_view keys(kKeys.data(), kKeys.size());
  const int code =
      match_keyword(session, false, word, {keys, 2, EDITOR_COMMAND_COUNT, 2}).value_or(0);
  return code == 0 ? nullptr : &kEditorCommands[static_cast<std::size_t>(code - 1)];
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
  while (cycle(editor) == EditorStep::Stay) {
  }
  exit_editor(editor, edit_line);
}

}  // namespace korvel
