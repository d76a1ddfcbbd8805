// The way out of program text: the screen, where a report at a terminal is paged, and the report
// destination (the screen, the report file or the printer).
//
// Paging: while it is on, the screen's rows are counted from the last moment the user saw the
// whole screen (the clear before the report, or a pause), and a pause comes before a row of the
// report would push an unread row off the top.
//
// Exports: ReportPaging, console_write, console_template, report_write, report_template,
// PAUSE_LINE, pause_report_page.
#pragma once

#include <string_view>

#include "format/format_template.h"

namespace korvel {

struct Session;

// The paging of a report at a terminal.
struct ReportPaging {
  bool on = false;
  bool skipped = false;  // Esc or Q at a pause: the rest of the report is not shown
  int rows = 0;          // rows the cursor has gone down since the screen was last seen whole
  int column = 0;        // characters written on the cursor's row
};

// Writes program text to the screen (through the character table), paged while paging is on.
// Text never carries control characters: any that came in with data are shown as blanks.
void console_write(Session& session, std::string_view text);
// Writes program text to the report destination.
void report_write(Session& session, std::string_view text);
// Applies an output template and writes the record(s) to the screen or the report destination.
void console_template(Session& session, std::string_view tmpl, const TemplateItems& items = {});
void report_template(Session& session, std::string_view tmpl, const TemplateItems& items = {});

// The "Press ENTER" line: " Press ENTER <-' or RETURN", the cursor after it.
inline constexpr std::string_view PAUSE_LINE = " (' Press ENTER <-'' or RETURN'\\)";

// The pause at a full screen of a paged report: the "Press ENTER" line on the screen's last row,
// then one key. Esc or Q (or a command typed where the keyboard gives whole lines, which is kept
// as the next command line) skips the rest of the report: false, and paging.skipped is set. Any
// other key blanks the pause line and the report goes on from there: true. When the keyboard
// has ended the report goes on without pauses.
bool pause_report_page(Session& session);

}  // namespace korvel
