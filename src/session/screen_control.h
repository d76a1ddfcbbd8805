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
// Exports: the screen rows (COMMAND_ROW, ...), MessageRows, move_cursor, clear_screen,
// clear_message_rows, clear_output_rows, show_banner_menu, show_banner, clear_for_report,
// show_pause_line.
#pragma once

namespace korvel {

struct Session;

// The rows the program draws on by position, on a screen of 24 rows.
inline constexpr int MENU_FIRST_ROW = 3;      // the first row of menu entries
inline constexpr int COMMAND_ROW = 12;        // the menu screen's command row
inline constexpr int PROMPT_COLUMN = 4;       // where the prompt stands on the command row
inline constexpr int OUTPUT_FIRST_ROW = 13;   // where a command typed at the menu writes
inline constexpr int MESSAGE_FIRST_ROW = 14;  // the message area of the menu screen
inline constexpr int MESSAGE_LAST_ROW = 17;
inline constexpr int EDITOR_COMMAND_ROW = 20;    // the editor's command line
inline constexpr int EDITOR_COMMAND_COLUMN = 3;  // where a command is typed there, after " >"
inline constexpr int EDITOR_MESSAGE_ROW = 21;    // the first row of the editor's message area
inline constexpr int HINT_ROW = 23;              // the hint for new users on the menu screen
inline constexpr int LAST_ROW = 24;  // the last row of the screen: pauses, the tutorial's prompt

// What clear_message_rows blanks.
enum class MessageRows {
  CommandRow,   // the command row
  MessageArea,  // the message area, the cursor left at column 1 of the command row
};

// Moves the cursor to column 1-80, row 1-24 (a blank is written first, where the cursor stood).
void move_cursor(Session& session, int column, int row);
// Clears the screen and sets screen_cleared.
void clear_screen(Session& session);
// Blanks the command row, or the message area (see MessageRows).
void clear_message_rows(Session& session, MessageRows rows);
// Blanks the rows below the command row (OUTPUT_FIRST_ROW to MESSAGE_LAST_ROW), where a command
// typed at the menu screen writes its lines and messages, and leaves the cursor at column 1 of
// row 13.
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
