// The session object and the two ways out of it: the screen and the report destination.
#include "data1x/session.h"

#include "data1x/terminal.h"

namespace korvel {

Session::Session(Terminal& term, std::filesystem::path current_folder)
    : terminal(term), folder(std::move(current_folder)) {}

std::filesystem::path Session::resolve(const std::filesystem::path& name) const {
  return name.is_absolute() ? name : folder / name;
}

namespace {

// Text with its control characters (other than the line end) shown as blanks.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 0 && c != '\n' && (c < ' ' || c == '\x7f')) c = ' ';
  }
  return out;
}

}  // namespace

void console_write(Session& session, std::string_view text) {
  session.terminal.write(session.characters.to_external(printable(text)));
}

void console_control(Session& session, std::string_view tmpl, const TemplateItems& items) {
  session.terminal.write(session.characters.to_external(format_record(tmpl, items.items())));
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
  const std::string shown = session.characters.to_external(printable(text));
  writer.write(session.utf8_text ? cp437_to_utf8(shown) : shown);
}

void console_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  console_write(session, format_record(tmpl, items.items()));
}

void report_template(Session& session, std::string_view tmpl, const TemplateItems& items) {
  report_write(session, format_record(tmpl, items.items()));
}

}  // namespace korvel
