// The session object, the screen written as it stands (text and control sequences), text files,
// and the closing of its channels.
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

void show_on_screen(Session& session, std::string_view text) {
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

void set_highlight(Session& session, Highlight highlight) {
  const TerminalDefinition& def = session.terminal_definition;
  const std::string seq = highlight == Highlight::On
                              ? def.sequence_text(24, def.emphasis_on_length)
                              : def.sequence_text(36, def.emphasis_off_length);
  console_control(session, " (4A1,\\)", TemplateItems().chars(seq));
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
