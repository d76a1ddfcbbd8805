// The editor's screen: the window state and the drawing of the editor's screen.
//
//   row 2        title bar "KORVEL Editor" (highlighted, columns 1-78)
//   row 3        "   Case " and the names of variables L..L+4 at columns 11, 24, 37, 50, 63
//   rows 4-18    case numbers T..T+14 in columns 4-8, the cells of the cases at the name columns
//   bars         columns 9 and 78 on rows 3-18, row 19 on columns 1-78 (highlighted blanks)
//   row 20       the command line (the cursor at column 3)
//   rows 21-23   the message area
//
// The current cell is shown highlighted. Cells are read from the work file when they are drawn;
// only the case under the cursor is kept between draws.
//
// Exports: cell_column, cell_row, draw_whole_screen, draw_screen_in_window, redraw_window,
// redraw_row, show_current_cell, clear_command_line, clear_message_area, move_to_message_area,
// editor_error, stop_requested, show_progress, set_window_mode, EDITOR_TITLE_ROW,
// EDITOR_NAMES_ROW, EDITOR_FIRST_CASE_ROW, EDITOR_LAST_CASE_ROW, EDITOR_LOWER_BAR_ROW.
#pragma once

#include <string_view>

#include "editor/editor.h"
#include "session/messages.h"
#include "session/screen_control.h"

namespace korvel {

// The rows of the editor's screen.
inline constexpr int EDITOR_TITLE_ROW = 2;       // the title bar "KORVEL Editor"
inline constexpr int EDITOR_NAMES_ROW = 3;       // "Case" and the names of the variables on show
inline constexpr int EDITOR_FIRST_CASE_ROW = 4;  // the case T and its cells
inline constexpr int EDITOR_LAST_CASE_ROW = EDITOR_FIRST_CASE_ROW + WINDOW_ROWS - 1;  // case T+14
inline constexpr int EDITOR_LOWER_BAR_ROW = 19;  // the highlighted bar below the window
// The command line (EDITOR_COMMAND_ROW, EDITOR_COMMAND_COLUMN), the first of the message area's
// three rows (EDITOR_MESSAGE_ROW) and the last row, where the demonstration pauses (LAST_ROW),
// are named in session/screen_control.h, beside the rows of the menu screen.

// Screen column of the current cell (11, 24, 37, 50 or 63) and its row (3 on the row of names,
// 4-18 on a case row).
int cell_column(const EditorWindow& window);
int cell_row(const EditorWindow& window);

// Clears the screen and draws it whole: bars, header, case numbers, cells; then the current cell
// highlighted in window mode, or the cursor on the command line in command mode.
void draw_whole_screen(Editor& editor);
// The screen drawn again while the keyboard is read (Ctrl-L, a resize of the window, an entry
// dropped with Ctrl-C): whole, at the top left of a window of at least 80 columns and 24 rows,
// with the prompt on the command line in command mode; a smaller window shows only what it
// lacks, and false is returned (keys are then ignored until the window has grown).
bool draw_screen_in_window(Editor& editor);

// What of the window to draw again.
enum class WindowPart { Names, NumbersAndCells, All };
void redraw_window(Editor& editor, WindowPart part);
// Draws one window row again (3 the names, 4-18 cells), plainly.
void redraw_row(Editor& editor, int row);
// Shows the current cell highlighted or plainly; a highlighted cell leaves the cursor on it.
void show_current_cell(Editor& editor, bool highlighted);
// Blanks the command line and leaves the cursor at its column 3.
void clear_command_line(Editor& editor);
// Blanks the three rows of the message area.
void clear_message_area(Editor& editor);
// Puts the cursor at column 1 of the first row of the message area.
void move_to_message_area(Editor& editor);
// Raises a numbered error with its message in the message area.
void editor_error(Editor& editor, Error number, int argument = 0);
// True, with the interruption raised in the message area, when Ctrl-C was pressed or the run
// must end: a pass over the cases stops there.
bool stop_requested(Editor& editor);
// Writes a line of progress (" READING CASE  12") at the start of the message area, over the
// one before. Only a terminal shows them: elsewhere each would be a line of its own.
void show_progress(Editor& editor, std::string_view tmpl, int k);
// Switches between window mode (the current cell highlighted, the command line blank) and
// command mode (the current cell plain, the cursor at the start of the command line).
void set_window_mode(Editor& editor, bool on);

}  // namespace korvel
