// Cursor movement in the editor window. The cursor's screen place follows from the window
// state (cell_column, cell_row), so a move only changes T, L, C and V and redraws what scrolled.
#include "editor/cursor_moves.h"

#include <algorithm>

namespace korvel {
namespace {

// These compare the cursor with the window's edges; a move outward from an edge is the one that
// scrolls.
bool in_first_column(const EditorWindow& w) {
  return w.current_variable == w.left;
}
bool in_last_column(const EditorWindow& w) {
  return w.current_variable == w.left + WINDOW_COLUMNS - 1;
}
bool on_first_row(const EditorWindow& w) {
  return w.current_case == w.top;
}
bool on_last_row(const EditorWindow& w) {
  return w.current_case == w.top + WINDOW_ROWS - 1;
}

void scroll_vertically(Editor& editor) {
  redraw_window(editor, WindowPart::NumbersAndCells);
}
void scroll_horizontally(Editor& editor) {
  redraw_window(editor, WindowPart::All);
}

// Leaving the first row scrolls, except from case 1 to the row of names: T=5, C=5 gives T=4, C=4
// and a redraw, while T=1, C=1 gives C=0 with T kept.
void up(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.current_case == 0) return;
  const bool first_row = on_first_row(w);
  --w.current_case;
  if (first_row && w.current_case > 0) {
    --w.top;
    scroll_vertically(editor);
  }
}

// Refused on the entry row, with no variables, or past the last named variable; from the row of
// names (C=0) no row counts as last, so that step never scrolls.
void down(Editor& editor) {
  EditorWindow& w = editor.window;
  const int nv = editor.sheet.variable_count();
  if (w.current_case > editor.sheet.case_count || nv == 0 || w.current_variable > nv) return;
  const bool last_row = w.current_case > 0 && on_last_row(w);
  ++w.current_case;
  if (last_row) {
    ++w.top;
    scroll_vertically(editor);
  }
}

// Refused only at variable 1 with L=1; from the first column with L > 1 the whole window, names
// too, shifts one variable left.
void left(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.left == 1 && in_first_column(w)) return;
  const bool first_column = in_first_column(w);
  --w.current_variable;
  if (first_column) {
    --w.left;
    scroll_horizontally(editor);
  }
}

// A case row stops at the last named variable; the row of names may reach the first unnamed one, V
// = nv + 1.
void right(Editor& editor) {
  EditorWindow& w = editor.window;
  const int nv = editor.sheet.variable_count();
  const int v = w.current_variable;
  if ((w.current_case > 0 && v >= nv) || v > nv || v >= EDITOR_VARIABLES) return;
  const bool last_column = in_last_column(w);
  ++w.current_variable;
  if (last_column) {
    ++w.left;
    scroll_horizontally(editor);
  }
}

// With T=3, T becomes 1 and C becomes min(WINDOW_ROWS, N): the cursor takes the window's last row,
// or the last case when there are fewer.
void page_up(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.current_case == 0) return;
  w.top = std::max(w.top - WINDOW_ROWS, 1);
  w.current_case = std::min(w.top + WINDOW_ROWS - 1, editor.sheet.case_count);
  scroll_vertically(editor);
}

// The window moves down fifteen cases but never past the last case; the cursor goes to its first
// row. T <= N <= 32000 keeps every case number of the window within 16 bits, so the window is
// never pulled back below the case under the cursor.
void page_down(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.current_case > editor.sheet.case_count || editor.sheet.variable_count() == 0 ||
      w.current_case == 0) {
    return;
  }
  // With fifteen rows, T=10 and N=20 give T=min(25, 20)=20 and C=20.
  w.top = std::min(w.top + WINDOW_ROWS, editor.sheet.case_count);
  w.current_case = w.top;
  scroll_vertically(editor);
}

// From L=3 the window cannot move a full page, so L and V both become 1 rather than V landing on
// the last column.
void left_page(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.current_variable <= 1) return;
  w.left -= WINDOW_COLUMNS;
  w.current_variable = w.left + WINDOW_COLUMNS - 1;
  if (w.left <= 1) {
    w.left = 1;
    w.current_variable = 1;
  }
  scroll_horizontally(editor);
}

void right_page(Editor& editor) {
  EditorWindow& w = editor.window;
  // Refused unless a variable lies beyond the window's last column.
  if (editor.sheet.variable_count() < w.left + WINDOW_COLUMNS) return;
  w.left = std::min(w.left + WINDOW_COLUMNS, LAST_LEFT_VARIABLE);
  w.current_variable = w.left;
  scroll_horizontally(editor);
}

void home(Editor& editor) {
  EditorWindow& w = editor.window;
  w.current_case = 1;
  w.current_variable = 1;
  // The window is redrawn only when it stood elsewhere.
  if (w.left == 1 && w.top == 1) return;
  w.left = 1;
  w.top = 1;
  redraw_window(editor, WindowPart::All);
}

void end(Editor& editor) {
  EditorWindow& w = editor.window;
  if (editor.sheet.case_count == 0) return;
  // The last case becomes the first row, with the entry row below it under the cursor.
  w.top = editor.sheet.case_count;
  w.current_case = w.top + 1;
  w.left = 1;
  w.current_variable = 1;
  redraw_window(editor, WindowPart::All);
}

}  // namespace

// A value outside the ten enumerators matches no case and does nothing.
void move_cursor_cell(Editor& editor, CursorMove move) {
  switch (move) {
    case CursorMove::Up:
      return up(editor);
    case CursorMove::Down:
      return down(editor);
    case CursorMove::Left:
      return left(editor);
    case CursorMove::Right:
      return right(editor);
    case CursorMove::PageUp:
      return page_up(editor);
    case CursorMove::PageDown:
      return page_down(editor);
    case CursorMove::LeftPage:
      return left_page(editor);
    case CursorMove::RightPage:
      return right_page(editor);
    case CursorMove::Home:
      return home(editor);
    case CursorMove::End:
      return end(editor);
  }
}

void window_home(Editor& editor) {
  EditorWindow& w = editor.window;
  w.top = 1;
  w.left = 1;
  w.current_variable = 1;
  // With no cases the cursor starts on the row of names.
  w.current_case = editor.sheet.case_count > 0 ? 1 : 0;
}

}  // namespace korvel
