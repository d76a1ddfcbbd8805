// Single key presses at a real terminal: the terminal is put into non-canonical mode without
// echo for one press, the bytes of the press are gathered (an escape sequence arrives as one
// burst; a lone Escape is one byte with nothing after it) and translated into the program's
// letters, and the terminal's mode is restored. Ctrl-C answers as Escape does.
//
// In the editor a press that is no named key begins a typed entry, which is read in the same
// mode up to Enter and echoed by the program itself, every byte as it is read: text typed ahead
// or pasted shows whole, and the keyboard never falls back into the terminal's line mode, where
// the named keys would be typed into the entry. Backspace takes back a character, Ctrl-U the
// whole entry, Ctrl-C drops the entry (the screen is drawn again, with the cell as it was);
// named keys and other control characters are ignored while an entry is typed. Ctrl-L, and a
// resize of the window, draw the screen again, with the entry typed so far.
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

// The longest escape sequence gathered as one press.
constexpr std::size_t kLongestSequence = 16;

// The bytes after an Escape that arrive with it, up to the end of its sequence, one at a time:
// what was typed or pasted after the sequence stays for the next read.
void read_rest_of_sequence(int fd, std::string& press) {
  pollfd poller{fd, POLLIN, 0};
  while (press.size() < kLongestSequence && ::poll(&poller, 1, kSequenceWait) > 0) {
    char byte = 0;
    if (::read(fd, &byte, 1) != 1) break;
    press += byte;
    if (press.size() >= 3 && ((byte >= 'A' && byte <= 'Z') || byte == '~')) break;
  }
}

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
  if (press[0] == '\x1b') read_rest_of_sequence(fd, press);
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

// What ended a wait at the keyboard of the editor.
enum class Wait { Byte, Interrupt, Resize, Ended };

// Waits for the next byte typed. The wait polls the keyboard, which any signal interrupts, so
// that Ctrl-C and a resize of the window are answered at once.
Wait wait_for_byte(int fd, char& byte) {
  for (;;) {
    if (end_requested()) return Wait::Ended;
    if (take_keyboard_interrupt()) return Wait::Interrupt;
    if (take_window_resize()) return Wait::Resize;
    pollfd poller{fd, POLLIN, 0};
    if (::poll(&poller, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return Wait::Ended;
    }
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) return Wait::Byte;
    if (got < 0 && errno == EINTR) continue;
    return Wait::Ended;
  }
}

constexpr char kCtrlL = '\x0c';
constexpr char kCtrlU = '\x15';
constexpr char kBackspace = '\b';
constexpr char kDelete = '\x7f';

constexpr char kEndOfInput = '\x04';  // Ctrl-D

// Takes the last character off an entry typed in the terminal's characters (a UTF-8 character is
// one or more bytes); false when the entry was empty.
bool erase_last(std::string& typed, bool utf8) {
  if (typed.empty()) return false;
  std::size_t size = 1;
  while (utf8 && size < typed.size() &&
         (static_cast<unsigned char>(typed[typed.size() - size]) & 0xC0) == 0x80) {
    ++size;
  }
  typed.resize(typed.size() - size);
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
      if (erase_last(line, utf8_)) echo("\b \b");
    } else if (first == kCtrlU) {
      while (erase_last(line, utf8_)) echo("\b \b");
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
  const RawKeyboard raw(fd, kind().keyboard_is_terminal);
  if (!raw.active()) return read_line();
  const auto echo = [&](std::string_view bytes) {
    if (lost_error_ != 0 || bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), out_);
    std::fflush(out_);
  };
  std::string typed;  // the entry so far, as the keyboard sent it
  bool shown = screen_shown();
  const auto draw_again = [&] {
    shown = redraw_screen();
    if (shown) echo(typed);
  };
  for (;;) {
    char byte = 0;
    const Wait wait = wait_for_byte(fd, byte);
    if (wait == Wait::Ended) return std::nullopt;
    if (wait == Wait::Resize || (wait == Wait::Byte && byte == kCtrlL)) {
      draw_again();
      continue;
    }
    // Keys are ignored while the window is too small to show the screen: nothing typed unseen.
    if (!shown) continue;
    if (wait == Wait::Interrupt) {
      // Ctrl-C with nothing typed answers as Escape does.
      if (typed.empty()) return std::string(1, 'Q');
      typed.clear();
      draw_again();
      continue;
    }
    if (byte == '\x1b') {
      std::string press(1, byte);
      read_rest_of_sequence(fd, press);
      const std::optional<char> key = translate_key(press);
      if (key && typed.empty()) return std::string(1, *key);
      continue;
    }
    if (byte == '\r' || byte == '\n') break;
    if (byte == kBackspace || byte == kDelete) {
      if (erase_last(typed, utf8_)) echo("\b \b");
    } else if (byte == kCtrlU) {
      while (erase_last(typed, utf8_)) echo("\b \b");
    } else if (static_cast<unsigned char>(byte) >= ' ' || byte == '\t') {
      // A tab separates items as a blank does.
      const char c = byte == '\t' ? ' ' : byte;
      const std::size_t before = typed.size();
      add_line_byte(typed, c);
      if (typed.size() > before) echo(std::string_view(&c, 1));
    }
  }
  write("\n");
  return utf8_ ? utf8_to_cp437(typed) : typed;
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
