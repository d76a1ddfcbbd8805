// The terminal boundary: standard input and output.
#include "terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafile/text_file.h"
#include "terminal/signal_flags.h"

namespace korvel {

std::string cp437_to_ascii(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

TextEncoding locale_encoding() {
  if (locale_is_utf8()) return TextEncoding::Utf8;
  return locale_name().find("437") != std::string_view::npos ? TextEncoding::CodePage
                                                             : TextEncoding::Ascii;
}

std::optional<char> Terminal::read_key() {
  const std::optional<std::string> line = read_line();
  if (!line) return std::nullopt;
  return line->empty() ? '\n' : (*line)[0];
}

std::optional<std::string> Terminal::read_command_line(std::string_view) {
  return read_line();
}

void Terminal::remember_command_line(std::string_view) {}

void Terminal::set_screen_redraw(std::function<bool()> redraw) {
  redraw_ = std::move(redraw);
  screen_shown_ = true;
}

bool Terminal::redraw_screen() {
  screen_shown_ = !redraw_ || redraw_();
  return screen_shown_;
}

TerminalKind detect_terminal_kind() {
  return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1};
}

StdioTerminal::StdioTerminal(std::FILE* in, std::FILE* out, TextEncoding encoding,
                             TerminalKind kind)
    : Terminal(kind),
      in_(in),
      out_(out),
      encoding_(encoding),
      utf8_(encoding == TextEncoding::Utf8) {}

void StdioTerminal::write(std::string_view bytes) {
  if (lost_error_ != 0) return;
  const std::string text = utf8_                              ? cp437_to_utf8(bytes)
                           : encoding_ == TextEncoding::Ascii ? cp437_to_ascii(bytes)
                                                              : std::string(bytes);
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    // Nobody reads the screen any more (a closed pipe) or it cannot hold more (a full disk).
    lost_error_ = errno != 0 ? errno : EIO;
  }
}

std::optional<std::string> StdioTerminal::read_line() {
  // Once the run must end, or the screen is lost, nothing more is read: the run is ending.
  if (end_requested() || lost_error_ != 0) return std::nullopt;
  std::string line;
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(in_)) != '\n') {
    if (c != EOF) {
      any = true;
      add_line_byte(line, static_cast<char>(c));
      continue;
    }
    if (!std::ferror(in_) || errno != EINTR) break;
    // A signal ended the wait. SIGTERM or SIGHUP: the keyboard has ended. Ctrl-C: the line
    // typed so far is discarded and an empty line given; the request stays for the reader of
    // the line to use (a new prompt, or a command file abandoned after a pause).
    std::clearerr(in_);
    if (end_requested()) return std::nullopt;
    if (interrupt_pending()) {
      write("\n");
      return std::string();
    }
  }
  if (c == EOF && !any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return utf8_ ? utf8_to_cp437(line) : line;
}

std::optional<std::string> StdioTerminal::read_command_line(std::string_view row) {
  if (!editor_) return read_line();
  if (end_requested() || lost_error_ != 0) return std::nullopt;
  std::optional<std::string> line = editor_->read_line(utf8_ ? cp437_to_utf8(row) : row);
  if (!line) return std::nullopt;
  cut_line(*line);
  return utf8_ ? utf8_to_cp437(*line) : *line;
}

void StdioTerminal::remember_command_line(std::string_view line) {
  if (editor_) editor_->remember(utf8_ ? cp437_to_utf8(line) : std::string(line));
}

ScreenSize StdioTerminal::screen_size() const {
  if (!kind().screen_is_terminal) return {};
  winsize window{};
  if (::ioctl(::fileno(out_), TIOCGWINSZ, &window) != 0 || window.ws_row == 0 ||
      window.ws_col == 0) {
    return {};
  }
  return {window.ws_row, window.ws_col};
}

}  // namespace korvel
