// The way out of program text: the screen, paged while a report at a terminal asks for it, and
// the report destination.
#include "session/report_paging.h"

#include <algorithm>
#include <optional>
#include <string>

#include "session/session.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

constexpr std::size_t kPauseWidth = 26;

// Writes text while a report is paged: before a character would go on the screen's last row (or
// a line end would go past it) the report pauses there, and the count starts again. A line
// wider than the screen takes as many rows as the terminal wraps it into.
void show_paged(Session& session, std::string_view text) {
  ReportPaging& paging = session.paging;
  const ScreenSize size = session.terminal.screen_size();
  const int last = std::max(size.rows - 1, 1);
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      paging.column = 0;
      continue;
    }
    const bool wraps = c != '\n' && paging.column >= size.columns;
    const int row = paging.rows + (wraps || c == '\n' ? 1 : 0);
    if (row > last || (c != '\n' && row >= last)) {
      show_on_screen(session, text.substr(from, i - from));
      from = i;
      if (!pause_report_page(session)) return;
      if (!paging.on) break;  // the keyboard has ended: the rest goes on without pauses
    }
    if (c == '\n') {
      ++paging.rows;
      paging.column = 0;
    } else if (paging.column >= size.columns) {
      ++paging.rows;
      paging.column = 1;
    } else {
      ++paging.column;
    }
  }
  show_on_screen(session, text.substr(from));
}

}  // namespace

void console_write(Session& session, std::string_view text) {
  if (session.paging.on) {
    show_paged(session, text);
  } else {
    show_on_screen(session, text);
  }
}

void report_write(Session& session, std::string_view text) {
  TextWriter* writer = nullptr;
  switch (session.run.report_destination) {
    case Channel::Printer:
      writer = &session.printer.writer;
      break;
    case Channel::OutputFile:
      writer = &session.output_file.writer;
      break;
    default:
      break;
  }
  if (writer == nullptr || !writer->is_open()) {
    // The rest of a report the user chose to skip at a pause is not shown.
    if (!session.paging.skipped) console_write(session, text);
    return;
  }
  if (session.ascii_text) {
    writer->write(cp437_to_ascii(console_bytes(session, text)));
    return;
  }
  text_write(session, *writer, text);
}

void console_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  console_write(session, format_record(tmpl, items.items()));
}

void report_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  report_write(session, format_record(tmpl, items.items()));
}

bool pause_report_page(Session& session) {
  ReportPaging& paging = session.paging;
  paging.on = false;  // the pause line itself is not counted
  // A row filled to its last column leaves the cursor there until the next character: the pause
  // goes on the row below.
  if (paging.column > 0) session.terminal.write("\r\n");
  set_highlight(session, Highlight::On);
  console_template(session, PAUSE_LINE);
  set_highlight(session, Highlight::Off);
  std::optional<std::string> reply = session.terminal.read_reply(Reply::Page);
  session.terminal.write("\r" + std::string(kPauseWidth, ' ') + "\r");
  session.console_at_line_start = true;
  if (!reply) {
    session.sentence.input_ended = true;
    return true;
  }
  const std::size_t text = reply->find_first_not_of(' ');
  if (text == std::string::npos) {
    paging = ReportPaging{.on = true};
    return true;
  }
  if (*reply != "Q" && *reply != "q") session.sentence.held_lines.push_back(std::move(*reply));
  paging.skipped = true;
  return false;
}

}  // namespace korvel
