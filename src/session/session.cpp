// The session object, the two ways out of it (the screen and the report destination), and the
// closing of its channels.
#include "session/session.h"

#include "terminal/terminal.h"

namespace korvel {

Session::Session(Terminal& term, std::filesystem::path current_folder)
    : terminal(term), folder(std::move(current_folder)) {}

std::filesystem::path Session::resolve(const std::filesystem::path& name) const {
  return name.is_absolute() ? name : folder / name;
}

namespace {

// Maps text to the bytes it is shown as, in place: through the character table, control
// characters as blanks.
void map_shown(const Session& session, std::string& text) {
  const auto& shown = session.characters.shown(session.utf8_text);
  for (char& c : text) c = static_cast<char>(shown[static_cast<unsigned char>(c)]);
}

}  // namespace

std::string console_bytes(const Session& session, std::string_view text) {
  std::string out(text);
  map_shown(session, out);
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
  std::string shown(text);
  text_write_in_place(session, writer, shown);
}

void text_write_in_place(const Session& session, TextWriter& writer, std::string& text) {
  // Mapped and checked in one pass: text of plain ASCII is the same in UTF-8 and is written as
  // it stands.
  const auto& shown = session.characters.shown(session.utf8_text);
  unsigned char any = 0;
  for (char& c : text) {
    const unsigned char b = shown[static_cast<unsigned char>(c)];
    c = static_cast<char>(b);
    any |= b;
  }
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
