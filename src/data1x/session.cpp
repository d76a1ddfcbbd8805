// The session object and the two ways out of it: the screen and the report destination.
#include "data1x/session.h"

#include "data1x/terminal.h"

namespace korvel {

Session::Session(Terminal& term, std::filesystem::path current_folder)
    : terminal(term), folder(std::move(current_folder)) {}

std::filesystem::path Session::resolve(const std::filesystem::path& name) const {
  return name.is_absolute() ? name : folder / name;
}

// Text as it is shown: its control characters (other than the line end) become blanks. Outside
// a UTF-8 locale the bytes 0x80-0x9F are control characters as well (0x9B introduces a control
// sequence on many terminals) and become blanks too.
std::string console_bytes(const Session& session, std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 0 && c != '\n' && (c < ' ' || c == '\x7f')) c = ' ';
  }
  out = session.characters.to_external(out);
  if (!session.utf8_text) {
    for (char& c : out) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x80 && byte <= 0x9F) c = ' ';
    }
  }
  return out;
}

void console_write(Session& session, std::string_view text) {
  if (text.empty()) return;
  session.console_at_line_start = text.back() == '\n';
  session.terminal.write(console_bytes(session, text));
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
    console_write(session, text);
    return;
  }
  text_write(session, *writer, text);
}

void text_write(const Session& session, TextWriter& writer, std::string_view text) {
  const std::string shown = console_bytes(session, text);
  writer.write(session.utf8_text ? cp437_to_utf8(shown) : shown);
}

void console_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  console_write(session, format_record(tmpl, items.items()));
}

void report_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  report_write(session, format_record(tmpl, items.items()));
}

}  // namespace korvel
