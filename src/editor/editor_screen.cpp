// The editor's screen: bars, header, case numbers, cells, the highlighted cell, the command
// line and the message area.
#include "editor/editor_screen.h"

#include <string>

#include "session/interrupts.h"
#include "session/messages.h"
#include "session/prompts_and_pauses.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int kFirstCellColumn = 11;
constexpr int kCellStep = 13;
constexpr int kLeftBarColumn = 9;    // the bar between the case numbers and the cells
constexpr int kRightBarColumn = 78;  // the bar right of the cells, where the lower bar ends
// Where the definition file's sequence holds the emphasis-on and emphasis-off codes.
constexpr int kEmphasisOnAt = 24;
constexpr int kEmphasisOffAt = 36;

// The terminal's emphasis-on (on set) or emphasis-off sequence.
std::string emphasis_sequence(const Session& session, bool on) {
  const TerminalDefinition& def = session.terminal_definition;
  const int from = on ? kEmphasisOnAt : kEmphasisOffAt;
  const int length = on ? def.emphasis_on_length : def.emphasis_off_length;
  std::string text;
  for (int i = 0; i < length && from + i < static_cast<int>(def.sequence.size()); ++i) {
    text += static_cast<char>(def.sequence[static_cast<std::size_t>(from + i)]);
  }
  return text;
}

void send_emphasis(Session& session, bool on) {
  const std::string seq = emphasis_sequence(session, on);
  if (seq.empty()) return;
  console_control(session, " (" + std::to_string(seq.size()) + "A1,\\)",
                  TemplateItems().chars(seq));
}

// A highlighted bar of blanks: from column `column` of row `first` to row `last`, `width` wide.
void draw_bar(Session& session, int column, int first, int last, int width) {
  for (int row = first; row <= last; ++row) {
    move_cursor(session, column, row);
    console_template(session, " (999A1)", TemplateItems().chars(std::string(width, ' ')));
  }
}

bool screen_is_terminal(const Session& session) {
  return session.terminal.kind().screen_is_terminal;
}

// The bars are highlighted blanks: a screen that is not a terminal shows only the title.
void draw_bars(Session& session) {
  if (!screen_is_terminal(session)) {
    move_cursor(session, 1, EDITOR_TITLE_ROW);
    console_template(session, " ('KORVEL Editor')");
    return;
  }
  send_emphasis(session, true);
  move_cursor(session, 1, EDITOR_TITLE_ROW);
  console_template(session, " ('KORVEL Editor',999A1)",
                   TemplateItems().chars(std::string(65, ' ')));
  draw_bar(session, kLeftBarColumn, EDITOR_NAMES_ROW, EDITOR_LAST_CASE_ROW, 1);
  draw_bar(session, kRightBarColumn, EDITOR_NAMES_ROW, EDITOR_LAST_CASE_ROW, 1);
  draw_bar(session, 1, EDITOR_LOWER_BAR_ROW, EDITOR_LOWER_BAR_ROW, kRightBarColumn);
  send_emphasis(session, false);
}

void draw_names(Editor& editor) {
  Session& session = editor.session;
  move_cursor(session, 1, EDITOR_NAMES_ROW);
  console_template(session, " (3X,5HCase )");
  move_cursor(session, kFirstCellColumn, EDITOR_NAMES_ROW);
  TemplateItems items;
  for (int v = editor.window.left; v < editor.window.left + WINDOW_COLUMNS; ++v) {
    items.chars(editor.sheet.names[static_cast<std::size_t>(v - 1)]);
  }
  console_template(session, " (20(12A1,1X))", items);
}

void draw_case_numbers(Editor& editor) {
  Session& session = editor.session;
  // The numbers go on the lines after the row of names, one a line.
  move_cursor(session, 1, EDITOR_NAMES_ROW);
  console_template(session, " (1X)");
  for (int i = 0; i < WINDOW_ROWS; ++i) {
    console_template(session, " (3X,I5)", TemplateItems().integer(editor.window.top + i));
  }
}

// The five cells of window row `row` (4-18), blank for a case beyond N.
std::string row_cells(Editor& editor, int row) {
  const int k = editor.window.top + row - EDITOR_FIRST_CASE_ROW;
  std::string cells;
  const bool exists = k <= editor.sheet.case_count && editor.sheet.read_case(k);
  for (int v = editor.window.left; v < editor.window.left + WINDOW_COLUMNS; ++v) {
    cells += exists
                 ? editor.sheet.cell_text(v, editor.decimals, editor.session.run.exponent_for_small)
                 : std::string(CELL_WIDTH, ' ');
  }
  return cells;
}

void draw_cells(Editor& editor) {
  for (int row = EDITOR_FIRST_CASE_ROW; row <= EDITOR_LAST_CASE_ROW; ++row) redraw_row(editor, row);
}

// The 12 characters of the current cell.
std::string current_cell_text(Editor& editor) {
  const EditorWindow& w = editor.window;
  Worksheet& sheet = editor.sheet;
  if (w.current_case == 0) return sheet.names[static_cast<std::size_t>(w.current_variable - 1)];
  if (w.current_case > sheet.case_count || !sheet.read_case(w.current_case)) {
    return std::string(CELL_WIDTH, ' ');
  }
  return sheet.cell_text(w.current_variable, editor.decimals,
                         editor.session.run.exponent_for_small);
}

}  // namespace

int cell_column(const EditorWindow& window) {
  return kFirstCellColumn + kCellStep * (window.current_variable - window.left);
}

int cell_row(const EditorWindow& window) {
  return window.current_case == 0 ? EDITOR_NAMES_ROW
                                  : EDITOR_FIRST_CASE_ROW + window.current_case - window.top;
}

void draw_whole_screen(Editor& editor) {
  clear_screen(editor.session);
  draw_bars(editor.session);
  redraw_window(editor, WindowPart::All);
  if (editor.window.window_mode) {
    show_current_cell(editor, true);
  } else {
    clear_command_line(editor);
  }
}

bool draw_screen_in_window(Editor& editor) {
  Session& session = editor.session;
  const ScreenSize size = session.terminal.screen_size();
  if (size.columns >= ROW_COLUMNS && size.rows >= LAST_ROW) {
    draw_whole_screen(editor);
    // The keyboard is being read: on the command line, after its prompt.
    if (!editor.window.window_mode) show_prompt(session);
    return true;
  }
  clear_screen(session);
  console_template(session,
                   " (1X,'THE EDITOR NEEDS A WINDOW OF AT LEAST 80 COLUMNS AND 24 ROWS.')");
  return false;
}

void redraw_window(Editor& editor, WindowPart part) {
  if (part != WindowPart::NumbersAndCells) draw_names(editor);
  if (part == WindowPart::Names) return;
  draw_case_numbers(editor);
  draw_cells(editor);
}

void redraw_row(Editor& editor, int row) {
  if (row == EDITOR_NAMES_ROW) {
    draw_names(editor);
    return;
  }
  // Each cell is written after a blank, from the column before the first cell.
  move_cursor(editor.session, kFirstCellColumn - 1, row);
  console_template(editor.session, " (20(1X,12A1))", TemplateItems().chars(row_cells(editor, row)));
}

void show_current_cell(Editor& editor, bool highlighted) {
  Session& session = editor.session;
  const int x = cell_column(editor.window);
  const int y = cell_row(editor.window);
  const std::string text = current_cell_text(editor);
  move_cursor(session, x, y);
  if (!highlighted) {
    console_template(session, " (12A1\\)", TemplateItems().chars(text));
    return;
  }
  const std::string on = emphasis_sequence(session, true);
  const std::string off = emphasis_sequence(session, false);
  const std::size_t total = on.size() + off.size();
  // Pairs of another total length cannot be shown: the cell stays as it is.
  if (total != 4 && total != 6 && total != 8) return;
  send_emphasis(session, true);
  console_template(session, " (12A1,\\)", TemplateItems().chars(text));
  send_emphasis(session, false);
  // The cursor waits on the cell, where a typed entry is echoed.
  move_cursor(session, x, y);
}

void clear_command_line(Editor& editor) {
  move_cursor(editor.session, EDITOR_COMMAND_COLUMN, EDITOR_COMMAND_ROW);
  if (!screen_is_terminal(editor.session)) return;  // there is no row to blank
  console_template(editor.session, " (1X,72A1)", TemplateItems().chars(std::string(72, ' ')));
  move_cursor(editor.session, EDITOR_COMMAND_COLUMN, EDITOR_COMMAND_ROW);
}

void clear_message_area(Editor& editor) {
  move_to_message_area(editor);
  if (!screen_is_terminal(editor.session)) return;
  const std::string blanks(72, ' ');
  console_template(editor.session, " (1X,72A1/1X,72A1/1X,72A1)",
                   TemplateItems().chars(blanks).chars(blanks).chars(blanks));
}

void move_to_message_area(Editor& editor) {
  move_cursor(editor.session, 1, EDITOR_MESSAGE_ROW);
}

void editor_error(Editor& editor, Error number, int argument) {
  move_to_message_area(editor);
  raise_error(editor.session, number, argument);
}

bool stop_requested(Editor& editor) {
  if (!interrupt_pending() && !end_requested()) return false;
  move_to_message_area(editor);
  return take_interrupt(editor.session);
}

void show_progress(Editor& editor, std::string_view tmpl, int k) {
  if (!screen_is_terminal(editor.session)) return;
  move_to_message_area(editor);
  console_template(editor.session, tmpl, TemplateItems().integer(k));
}

void set_window_mode(Editor& editor, bool on) {
  editor.window.window_mode = on;
  editor.session.sentence.window_mode = on;
  if (on) {
    clear_command_line(editor);
    show_current_cell(editor, true);
  } else {
    show_current_cell(editor, false);
    move_cursor(editor.session, EDITOR_COMMAND_COLUMN, EDITOR_COMMAND_ROW);
  }
}

}  // namespace korvel
