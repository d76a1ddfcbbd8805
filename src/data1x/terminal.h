// The terminal boundary: the keyboard and the screen as the program sees them.
//
// The program writes and reads bytes of its own character set (128-255 are the characters of
// code page 437). Two implementations: StdioTerminal (standard input and output, with
// code page 437 shown as UTF-8 when the locale asks for it) and ScriptedTerminal (keyboard lines
// given in advance, screen bytes collected) for tests. Either says whether its keyboard and its
// screen are terminals (TerminalKind): pauses wait only at a terminal keyboard, and control
// sequences go only to a terminal screen.
//
// Exports: TerminalKind, detect_terminal_kind, Terminal, StdioTerminal, ScriptedTerminal,
// cp437_to_utf8, utf8_to_cp437, locale_is_utf8.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// What the keyboard and the screen are: a terminal, or a pipe or a file.
struct TerminalKind {
  bool keyboard_is_terminal = true;
  bool screen_is_terminal = true;
};

// Standard input and output as the program finds them at start-up.
TerminalKind detect_terminal_kind();

class Terminal {
 public:
  explicit Terminal(TerminalKind kind) : kind_(kind) {}
  virtual ~Terminal() = default;
  const TerminalKind& kind() const { return kind_; }
  // Writes bytes to the screen as they stand ('\n' ends a line).
  virtual void write(std::string_view bytes) = 0;
  // Reads one whole line typed at the keyboard, without its line end and cut to MAX_LINE_BYTES;
  // nullopt when the keyboard input has ended for good.
  virtual std::optional<std::string> read_line() = 0;
  // Reads one key press for the full-screen parts: the first character of the next line ('\n'
  // for an empty one); nullopt when the keyboard input has ended for good.
  virtual std::optional<char> read_key();
  // Reads one entry of the editor window: a named key pressed at a terminal acts at once and
  // arrives as its letter (a line of one character); anything else is typed, echoed, and ends
  // with Enter. Elsewhere the next whole line; nullopt when the keyboard input has ended.
  virtual std::optional<std::string> read_key_or_line() { return read_line(); }

 private:
  TerminalKind kind_;
};

// Standard input and output. With utf8 set, bytes 128-255 are written as the matching UTF-8
// characters and UTF-8 input is read back into the program's bytes.
class StdioTerminal : public Terminal {
 public:
  StdioTerminal(std::FILE* in, std::FILE* out, bool utf8, TerminalKind kind);
  void write(std::string_view bytes) override;
  std::optional<std::string> read_line() override;
  // At a terminal the key acts at once, without Enter, and a named key (arrows, PgUp, PgDn,
  // Ins, Del, Home, End, Escape) arrives as its letter; elsewhere as Terminal::read_key.
  std::optional<char> read_key() override;
  std::optional<std::string> read_key_or_line() override;

 private:
  std::FILE* in_;
  std::FILE* out_;
  bool utf8_;
};

// Keyboard lines fixed in advance; what is written is kept in screen(). A terminal echoes the
// lines as they are typed on its screen; a pipe does not. With utf8 set the screen
// receives UTF-8 and the lines are read back as StdioTerminal reads them.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::vector<std::string> lines = {}, TerminalKind kind = {},
                            bool utf8 = false);
  void write(std::string_view bytes) override;
  std::optional<std::string> read_line() override;
  void add_line(std::string line) { lines_.push_back(std::move(line)); }
  const std::string& screen() const { return screen_; }
  void clear_screen_text() { screen_.clear(); }

 private:
  std::deque<std::string> lines_;
  std::string screen_;
  bool utf8_;
};

// Code page 437 bytes to UTF-8 (bytes below 128 unchanged).
std::string cp437_to_utf8(std::string_view bytes);
// UTF-8 text to code page 437 bytes; characters the code page lacks become '?'. Bytes that do
// not form valid UTF-8 are kept as they are.
std::string utf8_to_cp437(std::string_view text);
// True when the environment's locale (LC_ALL, LC_CTYPE, LANG) names UTF-8.
bool locale_is_utf8();

}  // namespace korvel
