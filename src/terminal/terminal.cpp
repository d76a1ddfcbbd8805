// The terminal boundary: standard input and output, a scripted terminal for tests, and the
// code page 437 <-> UTF-8 mapping used when the locale is UTF-8.
#include "terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "datafile/text_file.h"
#include "terminal/signal_flags.h"

namespace korvel {
namespace {

// Unicode code points of code page 437 bytes 128-255.
constexpr std::array<char16_t, 128> kCp437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length (0 when it is not valid UTF-8).
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  cp = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return len;
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes) {
  // Most text is plain ASCII: one pass that the compiler can widen finds that out.
  unsigned char any = 0;
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  if (any < 0x80) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  // Runs of ASCII are copied whole; only the bytes above it are converted one by one.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    out.append(bytes.substr(start, i - start));
    append_utf8(out, kCp437Upper[b - 0x80]);
    start = i + 1;
  }
  out.append(bytes.substr(start));
  return out;
}

std::string utf8_to_cp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    const std::size_t len = b < 0x80 ? 0 : decode_utf8(text, i, cp);
    if (len == 0) {
      out += text[i++];
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kCp437Upper.size(); ++k) {
      if (kCp437Upper[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out += mapped;
    i += len;
  }
  return out;
}

std::string cp437_to_ascii(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

namespace {

// The locale's name as the environment gives it: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty ("" when none is: the C locale).
std::string_view locale_name() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

bool locale_is_utf8() {
  const std::string_view v = locale_name();
  return v.find("UTF-8") != std::string_view::npos || v.find("utf8") != std::string_view::npos ||
         v.find("UTF8") != std::string_view::npos || v.find("utf-8") != std::string_view::npos;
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

ScriptedTerminal::ScriptedTerminal(std::vector<std::string> lines, TerminalKind kind, bool utf8)
    : Terminal(kind), lines_(lines.begin(), lines.end()), utf8_(utf8) {}

void ScriptedTerminal::write(std::string_view bytes) {
  screen_ += utf8_ ? cp437_to_utf8(bytes) : std::string(bytes);
}

std::optional<std::string> ScriptedTerminal::read_line() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  // A terminal echoes what the user types on its own screen; a pipe shows nothing.
  if (kind().keyboard_is_terminal && kind().screen_is_terminal) screen_ += line + '\n';
  cut_line(line);
  return utf8_ ? utf8_to_cp437(line) : line;
}

}  // namespace korvel
