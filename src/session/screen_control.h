// Screen control on the terminal's own sequences: cursor addressing, clearing, emphasis, the
// block-letter banner and the menu screen.
//
// Menu screen: title bar on row 1, menu entries from row 3 (six a row, 12 columns each), the
// command row 12 (prompt at column 4), the message area on rows 14-17 and a hint for new users on
// row 23. The "Press ENTER" pause after a report goes below what the report printed, on the
// screen's last row at the lowest; a report longer than the screen pauses at each screenful.
//
// A screen that is not a terminal receives no control sequences: clearing and moving the
// cursor begin a new line instead, and rows are not blanked.
//
// Exports: move_cursor, clear_screen, clear_message_rows, clear_output_rows, show_banner_menu,
// show_banner, clear_for_report, show_pause_line.
#pragma once

namespace korvel {

struct Session;

// Moves the cursor to column 1-80, row 1-24 (a blank is written first, where the cursor stood).
void move_cursor(Session& session, int column, int row);
// Clears the screen and sets screen_cleared.
void clear_screen(Session& session);
// Mode 2 blanks the command row; any other mode blanks the message area and leaves the cursor
// at column 1 of the command row.
void clear_message_rows(Session& session, int mode);
// Blanks rows 13-17 below the command row, where a command typed at the menu screen writes its
// lines and messages, and leaves the cursor at column 1 of row 13.
void clear_output_rows(Session& session);
// Draws the menu screen and clears screen_cleared.
void show_banner_menu(Session& session);
// The start-up banner: the product name in block letters and the "Press ENTER" pause.
void show_banner(Session& session);

// Clears the screen for a report typed at the menu screen or during the demonstration; at a
// terminal keyboard and screen the report is then paged (see ReportPaging).
void clear_for_report(Session& session);

// Writes the "Press ENTER" line below what the screen shows (on its last row when the report
// has filled the screen) and ends the paging of the report.
void show_pause_line(Session& session);

}  // namespace korvel
