// File naming and opening.
#include "language/file_naming.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "language/sentence_reader.h"
#include "session/companion_files.h"
#include "session/line_supply.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr int kNameLimit = 80;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The file that receives printer output where no printing command is installed.
constexpr std::string_view kPrinterFile = "PRN.DAT";

std::string_view extension(FileKind kind) {
  switch (kind) {
    case FileKind::DataFile:
      return ".PRX";
    case FileKind::TextFile:
      return ".DAT";
    case FileKind::CommandFile:
      return ".CMD";
  }
  return {};
}

bool is_plain_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The assembled name and what the sentence said about it.
struct NameWords {
  std::string name;
  bool quoted_name = false;
  bool drive_seen = false;
  bool name_taken = false;
  bool extension_typed = false;  // the kind's extension was typed after the name
  int words = 0;
};

enum class Assembly { Name, Nothing, Routed, Failed };

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// True when the file is open on any channel of the session.
bool already_open(const Session& s, const fs::path& path) {
  return same_file(path, s.command_file.reader.path()) ||
         same_file(path, s.output_file.writer.path()) ||
         same_file(path, s.text_copy.writer.path()) ||
         (s.input_data.reader.is_open() && same_file(path, s.input_data.path)) ||
         ((s.save.reader.is_open() || s.save.writer.is_open()) && same_file(path, s.save.path));
}

bool find_on_path(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const fs::path dir(std::string(rest.substr(0, colon)));
    std::error_code ec;
    if (!dir.empty() && fs::exists(dir / program, ec)) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

void open_printer(Session& s) {
  if (s.printer.writer.is_open()) return;
  if (find_on_path("lp") && s.printer.writer.open_pipe("lp")) return;
  s.printer.writer.open(s.resolve(std::string(kPrinterFile)), true);
}

// "*" or "@" in the output command: route reports and close the report file.
void route_reports(Session& s, Channel destination) {
  close_output_file(s);
  if (destination != Channel::Printer) close_printer(s);
  s.run.report_destination = destination;
  if (destination == Channel::Printer) open_printer(s);
}

// True when a word begins right after the "." just read: an extension typed with the name.
bool extension_follows(const Session& s) {
  const char c = s.sentence.at(s.sentence.position + 1);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Reads the extension typed after a name and its ".": the kind's own extension belongs to the
// name; any other, a second one, or one after a quoted name raises error 4 (such names must be
// quoted whole). Nothing typed as part of a name is left on the line to run as a command.
bool take_extension(Session& s, FileKind kind, NameWords& n) {
  read_word(s, 600);
  if (n.quoted_name || n.extension_typed || s.sentence.word != extension(kind).substr(1)) {
    raise_error(s, Error::IncorrectFileAssignment);
    return false;
  }
  n.extension_typed = true;
  return true;
}

// Reads the words of the name. Raises errors 1 and 4.
Assembly assemble_name(Session& s, Channel& result, FileKind kind, NameWords& n) {
  const bool output_command = &result == &s.run.report_destination;
  for (;;) {
    if (line_exhausted(s)) break;
    read_word(s, 600);
    const std::string& word = s.sentence.word;
    if (!word.empty() && word[0] == '=') continue;
    if (s.sentence.input_ended && word.empty()) break;
    ++n.words;
    if (n.words == 1 && s.sentence.quoted) n.quoted_name = true;
    if (!s.sentence.quoted) {
      if (word.size() > 8) {
        raise_error(s, Error::IncorrectFileAssignment);
        return Assembly::Failed;
      }
      if (word == ":") {
        if (n.words != 2 || n.name.size() != 1 || n.drive_seen || n.quoted_name) {
          raise_error(s, Error::IncorrectFileAssignment);
          return Assembly::Failed;
        }
        if (!match_keyword(s, true, n.name, {kLetters, 1, 26, 1})) {
          raise_error(s, Error::IncorrectFileAssignment);
          return Assembly::Failed;
        }
        n.name += ':';
        n.drive_seen = true;
        n.name_taken = false;
        continue;
      }
      if (word == "*" || word == "@") {
        if (!output_command || n.name_taken) {
          raise_error(s, Error::IncorrectFileAssignment);
          return Assembly::Failed;
        }
        route_reports(s, word == "*" ? Channel::Console : Channel::Printer);
        return Assembly::Routed;
      }
    }
    if (n.name_taken) {
      if (!s.sentence.quoted && word == "." && extension_follows(s)) {
        if (!take_extension(s, kind, n)) return Assembly::Failed;
        continue;
      }
      s.name_ended_line = false;  // this word is consumed and not examined
      break;
    }
    if (!s.sentence.quoted) {
      for (const char c : word) {
        if (!is_plain_character(c)) {
          raise_error(s, Error::IncorrectFileAssignment);
          return Assembly::Failed;
        }
      }
    }
    n.name += word;
    n.name_taken = true;
  }
  if (n.words == 0) return Assembly::Nothing;
  if (!n.quoted_name) n.name += extension(kind);
  if (!n.name_taken || n.name.size() > static_cast<std::size_t>(kNameLimit) ||
      n.name == std::string(extension(kind)) || (n.quoted_name && n.name.empty())) {
    raise_error(s, Error::IncorrectFileAssignment);
    return Assembly::Failed;
  }
  return Assembly::Name;
}

// The path of an assembled name; a drive letter is dropped. The name is turned back into the
// bytes the user typed, in the encoding of the locale.
fs::path name_path(const Session& s, const NameWords& n) {
  std::string name = n.name;
  if (n.drive_seen) name.erase(0, 2);
  name = s.characters.to_external(name);
  return s.resolve(s.utf8_text ? cp437_to_utf8(name) : name);
}

// A path as the user is shown it: in the program's code page, as typed names are held.
std::string shown_path(const Session& s, const fs::path& path) {
  const std::string text = path.string();
  return s.characters.to_internal(s.utf8_text ? utf8_to_cp437(text) : text);
}

// Only a regular file is read as a data or command file: a device or a pipe could block or
// never end, and a folder is not a file.
bool readable_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The overwrite question at the keyboard; true when the user answers "Y" or "y".
bool may_overwrite(Session& s) {
  const bool menu_screen = s.run.menu_mode && !s.sentence.editor_active;
  if (menu_screen) move_cursor(s, 1, MESSAGE_FIRST_ROW);
  console_template(s,
                   " (' ***WARNING*** THE FILE YOU HAVE NAMED ALREADY EXISTS.'/         "
                   "' DO YOU WANT TO WRITE OVER IT? (Y OR N)'\\)");
  const std::optional<std::string> answer = read_answer(s);
  if (menu_screen) clear_message_rows(s, MessageRows::MessageArea);
  const std::string text = answer ? s.characters.to_internal(*answer) : std::string();
  return !text.empty() && (text[0] == 'Y' || text[0] == 'y');
}

void close_channel(Session& s, Channel channel) {
  switch (channel) {
    case Channel::CommandFile:
      s.command_file.reader.close();
      break;
    case Channel::InputData:
      close_data_channel(s.input_data);
      break;
    case Channel::Save:
      close_data_channel(s.save);
      break;
    case Channel::OutputFile:
      close_output_file(s);
      break;
    case Channel::TextCopy:
      s.text_copy.writer.close();
      break;
    default:
      break;
  }
}

// Opens the file on the channel; false when the system refuses it.
bool open_channel(Session& s, Channel channel, FileMode mode, const fs::path& path) {
  switch (channel) {
    case Channel::CommandFile:
      return s.command_file.reader.open(path);
    case Channel::InputData:
    case Channel::Save: {
      DataChannel& data = channel == Channel::Save ? s.save : s.input_data;
      data.path = path;
      data.header_written = false;
      return mode == FileMode::Read ? data.reader.open(path) : data.writer.create(path);
    }
    case Channel::OutputFile:
      return s.output_file.writer.open(path);
    case Channel::TextCopy:
      return s.text_copy.writer.open_replacing(path);
    default:
      return false;
  }
}

}  // namespace

void open_named_file(Session& s, Channel& result, Channel channel, FileMode mode, FileKind kind) {
  s.name_ended_line = true;
  NameWords n;
  if (assemble_name(s, result, kind, n) != Assembly::Name) return;
  fs::path path = name_path(s, n);
  std::error_code ec;
  // The demonstration finds its command file and the sample data among the companion files
  // when the current folder lacks them, so that it runs in any folder.
  if (mode == FileMode::Read && s.run.demo_mode && !n.quoted_name && !fs::exists(path, ec)) {
    if (auto shipped = find_companion_file(s, path.filename().string())) path = *shipped;
  }
  const bool exists = fs::exists(path, ec);
  if (exists && already_open(s, path)) {
    raise_error(s, Error::WritingFileBeingRead);
    return;
  }
  close_channel(s, channel);
  // A field that named the file just closed names nothing now (reports return to the screen).
  if (result == channel && channel != Channel::CommandFile) {
    result = channel == Channel::OutputFile ? Channel::Console : Channel::None;
    if (channel == Channel::Save) s.run.save_pending = false;
  }
  if (mode == FileMode::Read && !exists) {
    // The message alone would send the user looking inside a file that is not there.
    raise_error_detailed(s, Error::EmptyFile,
                         shown_path(s, path.filename()) + " DOES NOT EXIST IN " +
                             shown_path(s, path.parent_path()) + ".");
    return;
  }
  if (mode == FileMode::Read && !readable_file(path)) {
    raise_error(s, Error::EmptyFile);
    return;
  }
  if (mode == FileMode::Write && exists && s.run.command_source == Channel::Keyboard &&
      !may_overwrite(s)) {
    return;
  }
  if (!open_channel(s, channel, mode, path)) {
    raise_error(s, mode == FileMode::Read ? Error::EmptyFile : Error::IncorrectFileAssignment);
    return;
  }
  if (channel == Channel::OutputFile) close_printer(s);
  result = channel;
}

}  // namespace korvel
