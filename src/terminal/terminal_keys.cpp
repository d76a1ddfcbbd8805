// Single key presses at a real terminal: the terminal is put into non-canonical mode without
// echo for one press, the bytes of the press are gathered (an escape sequence arrives as one
// burst; a lone Escape is one byte with nothing after it) and translated into the program's
// letters, and the terminal's mode is restored. In the editor window a press that is no named
// key begins a typed line: it is echoed and the rest of the line is read with the terminal's own
// line editing and echo. Ctrl-C answers as Escape does.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "datafile/text_file.h"
#include "terminal/key_translation.h"
#include "terminal/signal_flags.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

// How long the bytes after an Escape may take to arrive, in milliseconds: a sequence comes as
// one burst, a person pressing Escape and then another key is far slower.
constexpr int kSequenceWait = 50;

// The bytes of one key press; empty when the keyboard has ended or failed, or when Ctrl-C was
// pressed and is left requested (escape_for_interrupt clear).
std::string read_press(int fd, bool escape_for_interrupt = true) {
  std::array<char, 16> buffer{};
  ssize_t got = 0;
  do {
    got = ::read(fd, buffer.data(), 1);
  } while (got < 0 && errno == EINTR && !interrupt_pending() && !end_requested());
  // Ctrl-C answers as Escape does; SIGTERM or SIGHUP ends the keyboard.
  if (got < 0 && escape_for_interrupt && !end_requested() && take_keyboard_interrupt()) {
    return std::string(1, '\x1b');
  }
  if (got <= 0) return {};
  std::string press(buffer.data(), 1);
  if (press[0] != '\x1b') return press;
  pollfd poller{fd, POLLIN, 0};
  while (press.size() < buffer.size() && ::poll(&poller, 1, kSequenceWait) > 0) {
    got = ::read(fd, buffer.data(), buffer.size() - press.size());
    if (got <= 0) break;
    press.append(buffer.data(), static_cast<std::size_t>(got));
    const char last = press.back();
    if (press.size() >= 3 && ((last >= 'A' && last <= 'Z') || last == '~')) break;
  }
  return press;
}

// One key press at a time: the terminal keyboard in non-canonical mode without echo while the
// guard lives, its own mode given back when it goes. Inactive (nothing changed) when the keyboard
// is no terminal.
class RawKeyboard {
 public:
  RawKeyboard(int fd, bool is_terminal) : fd_(fd) {
    if (!is_terminal || ::tcgetattr(fd_, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd_, TCSANOW, &raw) == 0;
  }
  ~RawKeyboard() {
    if (active_) ::tcsetattr(fd_, TCSANOW, &saved_);
  }
  RawKeyboard(const RawKeyboard&) = delete;
  RawKeyboard& operator=(const RawKeyboard&) = delete;
  bool active() const { return active_; }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// The rest of a line typed in the terminal's own line mode, read byte by byte from the
// descriptor so that nothing typed after it waits in a buffer that the key reader cannot see.
std::string read_rest_of_line(int fd) {
  std::string line;
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    add_line_byte(line, c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

constexpr char kBackspace = '\x08';
constexpr char kDelete = '\x7f';
constexpr char kKillLine = '\x15';    // Ctrl-U
constexpr char kEndOfInput = '\x04';  // Ctrl-D

// Takes the last character (a whole UTF-8 sequence) off a line; false when it was empty.
bool erase_last(std::string& line) {
  if (line.empty()) return false;
  while (line.size() > 1 && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) {
    line.pop_back();
  }
  line.pop_back();
  return true;
}

}  // namespace

std::optional<std::string> StdioTerminal::read_reply(Reply reply) {
  if (end_requested() || lost_error_ != 0) return std::nullopt;
  const int fd = ::fileno(in_);
  RawKeyboard raw(fd, kind().keyboard_is_terminal);
  if (!raw.active()) return read_line();
  const auto echo = [&](std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), out_);
    std::fflush(out_);
  };
  std::string line;
  for (;;) {
    const std::string press = read_press(fd, false);
    if (press.empty()) {
      if (end_requested() || !interrupt_pending()) return std::nullopt;
      // Ctrl-C ends the reply (the request stays for the caller), as it ends a line read.
      if (reply == Reply::Page) return std::string("Q");
      echo("\n");
      return std::string();
    }
    const char first = press[0];
    if (reply == Reply::Page) {
      return std::string(translate_key(press) == 'Q' || first == 'q' ? "Q" : "");
    }
    if (first == '\x1b') {
      // A named key ends a pause where nothing has been typed; anywhere else it does nothing.
      if (reply == Reply::Pause && line.empty()) {
        echo("\n");
        return std::string();
      }
    } else if (first == '\r' || first == '\n') {
      echo("\n");
      return utf8_ ? utf8_to_cp437(line) : line;
    } else if (first == kBackspace || first == kDelete) {
      if (erase_last(line)) echo("\b \b");
    } else if (first == kKillLine) {
      while (erase_last(line)) echo("\b \b");
    } else if (first == kEndOfInput) {
      if (line.empty()) return std::nullopt;
    } else if (static_cast<unsigned char>(first) >= ' ') {
      for (const char c : press) add_line_byte(line, c);
      echo(press);
    }
  }
}

std::optional<std::string> StdioTerminal::read_key_or_line() {
  if (lost_error_ != 0) return std::nullopt;
  const int fd = ::fileno(in_);
  std::string press;
  std::optional<char> key;
  {
    RawKeyboard raw(fd, kind().keyboard_is_terminal);
    if (!raw.active()) return read_line();
    for (;;) {
      press = read_press(fd);
      // A press that is not an escape sequence is the first character typed.
      if (press.empty() || press[0] != '\x1b') break;
      if ((key = translate_key(press))) break;
    }
  }
  if (key) return std::string(1, *key);
  if (press.empty()) return std::nullopt;
  if (press[0] == '\n' || press[0] == '\r') {
    write("\n");
    return std::string();
  }
  // The echo of the first character, as the keyboard sent it.
  std::fwrite(press.data(), 1, press.size(), out_);
  std::fflush(out_);
  std::string line = press + read_rest_of_line(fd);
  return utf8_ ? utf8_to_cp437(line) : line;
}

std::optional<char> StdioTerminal::read_key() {
  if (lost_error_ != 0) return std::nullopt;
  const int fd = ::fileno(in_);
  RawKeyboard raw(fd, kind().keyboard_is_terminal);
  if (!raw.active()) return Terminal::read_key();
  for (;;) {
    const std::string press = read_press(fd);
    if (press.empty()) return std::nullopt;
    if (const std::optional<char> key = translate_key(press)) return key;
  }
}

}  // namespace korvel
