// The session object, the two ways out of it (the screen and the report destination), and the
// closing of its channels.
#include "session/session.h"

#include "session/screen_control.h"
#include "terminal/terminal.h"

namespace korvel {

Session::Session(Terminal& term, std::filesystem::path current_folder)
    : terminal(term), folder(std::move(current_folder)) {}

std::filesystem::path Session::resolve(const std::filesystem::path& name) const {
  return name.is_absolute() ? name : folder / name;
}

namespace {

// Maps text to the bytes it is shown as, in place: through the character table, control
// characters as blanks. A locale of plain ASCII shows each byte above 127 as "?" at the boundary:
// the letters of 128-159 are kept for it instead of being blanked as control characters.
void map_shown(const Session& session, std::string& text) {
  const auto& shown = session.characters.shown(session.utf8_text || session.ascii_text);
  for (char& c : text) c = static_cast<char>(shown[static_cast<unsigned char>(c)]);
}

}  // namespace

std::string console_bytes(const Session& session, std::string_view text) {
  std::string out(text);
  map_shown(session, out);
  return out;
}

namespace {

void show_on_screen(Session& session, std::string_view text) {
  if (text.empty()) return;
  session.console_at_line_start = text.back() == '\n';
  session.terminal.write(console_bytes(session, text));
}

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

void console_control(Session& session, std::string_view tmpl, const TemplateItems& items) {
  // A screen that is not a terminal (a pipe, a file) receives no control sequences.
  if (!session.terminal.kind().screen_is_terminal) return;
  const std::string record = format_record(tmpl, items.items());
  if (!record.empty()) session.console_at_line_start = record.back() == '\n';
  session.terminal.write(session.characters.to_external(record));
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

void text_write(const Session& session, TextWriter& writer, std::string_view text) {
  std::string shown(text);
  text_write_in_place(session, writer, shown);
}

void text_write_in_place(const Session& session, TextWriter& writer, std::string& text) {
  // Mapped and checked in one pass: text of plain ASCII is the same in UTF-8 and is written as
  // it stands.
  const unsigned char any =
      session.characters.show_in_place(text, session.utf8_text || session.ascii_text);
  if (session.utf8_text && any >= 0x80) {
    writer.write(cp437_to_utf8(text));
  } else {
    writer.write(text);
  }
}

void console_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  console_write(session, format_record(tmpl, items.items()));
}

void report_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  report_write(session, format_record(tmpl, items.items()));
}

void close_data_channel(DataChannel& channel) {
  channel.reader.close();
  channel.writer.close_delete();
  channel.header_written = false;
}

void close_output_file(Session& session) {
  session.output_file.writer.close();
}

void close_printer(Session& session) {
  session.printer.writer.close();
}

}  // namespace korvel
