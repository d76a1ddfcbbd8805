// The terminal boundary: the keyboard and the screen as the program sees them.
//
// The program writes and reads bytes of its own character set (128-255 are the characters of
// code page 437). The program's implementation is StdioTerminal (standard input and output, with
// code page 437 shown as UTF-8 when the locale asks for it); tests have a scripted one of their
// own (testing/scripted_terminal.h). A terminal says whether its keyboard and its screen are
// terminals (TerminalKind): pauses wait only at a terminal keyboard, and control sequences go
// only to a terminal screen.
//
// At a terminal the command line can be edited and recalled (CommandLineEditor); the prompt is
// drawn by the program before the line is read, so the editor is told what the cursor's row shows
// and redraws exactly that.
//
// Exports: TerminalKind, ScreenSize, Reply, TextEncoding, detect_terminal_kind, Terminal,
// CommandLineEditor, StdioTerminal, cp437_to_ascii, locale_encoding; and, from
// datafile/code_page.h, cp437_to_utf8, utf8_to_cp437, locale_name, locale_is_utf8.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/code_page.h"

namespace korvel {

// What the keyboard and the screen are: a terminal, or a pipe or a file.
struct TerminalKind {
  bool keyboard_is_terminal = true;
  bool screen_is_terminal = true;
};

// The rows and columns of the screen. Reports are laid out for 24 rows of 80 columns, the size
// assumed wherever the screen is not a terminal or does not tell its size.
struct ScreenSize {
  int rows = 24;
  int columns = 80;
};

// What a reply read at the keyboard answers; the named keys (arrows, PgUp, PgDn, Home, End, Ins,
// Del, Escape, any escape sequence) mean something different at each, and never become text.
enum class Reply {
  Pause,     // "Press ENTER": Enter or a named key ends it; a line typed there is kept as text
  Page,      // a pause inside a report: one key; Escape, Q or q give "Q", any other key ""
  Question,  // an answer ended with Enter: named keys are ignored
};

// How the locale shows the program's bytes 128-255: as they are (code page 437), as UTF-8, or
// not at all (a locale of plain ASCII, such as C or POSIX: each such byte is shown as "?").
enum class TextEncoding { CodePage, Utf8, Ascii };

// Standard input and output as the program finds them at start-up.
TerminalKind detect_terminal_kind();

class Terminal {
 public:
  explicit Terminal(TerminalKind kind) : kind_(kind) {}
  virtual ~Terminal() = default;
  const TerminalKind& kind() const { return kind_; }
  // The size of the screen as it is now (asked again each time: the window may be resized).
  virtual ScreenSize screen_size() const { return {}; }
  // Writes bytes to the screen as they stand ('\n' ends a line).
  virtual void write(std::string_view bytes) = 0;
  // Reads one whole line typed at the keyboard, without its line end and cut by add_line_byte;
  // nullopt when the keyboard input has ended for good.
  virtual std::optional<std::string> read_line() = 0;
  // Reads one key press for the full-screen parts: the first character of the next line ('\n'
  // for an empty one); nullopt when the keyboard input has ended for good.
  virtual std::optional<char> read_key();
  // Reads one entry of the editor window: a named key pressed at a terminal acts at once and
  // arrives as its letter (a line of one character); anything else is typed, echoed, and ends
  // with Enter. Elsewhere the next whole line; nullopt when the keyboard input has ended.
  virtual std::optional<std::string> read_key_or_line() { return read_line(); }
  // A full-screen part that reads with read_key_or_line says how its screen is drawn whole, so
  // that the screen is drawn again after Ctrl-L, after the window was resized, and after Ctrl-C
  // dropped an entry being typed. The function says whether the window could show the screen
  // (false: it is too small, and keys are ignored until it has grown). An empty function when the
  // part ends.
  void set_screen_redraw(std::function<bool()> redraw);
  // Draws the full-screen part's screen whole now; false while the window is too small for it.
  bool redraw_screen();
  // Reads the command line typed after the prompt. `row` is what the screen shows on the
  // cursor's row from its first column up to the cursor (the prompt and what stands before it),
  // as written: a terminal that edits the line redraws the row from there. Elsewhere, and
  // without line editing, the same as read_line.
  virtual std::optional<std::string> read_command_line(std::string_view row);
  // Reads the reply at a pause or to a question (see Reply). At a terminal the keys are taken one
  // by one and echoed by the program; elsewhere the next whole line. nullopt when the keyboard
  // input has ended. Ctrl-C ends the reply with an empty line (Page: "Q") and stays requested.
  virtual std::optional<std::string> read_reply(Reply) { return read_line(); }
  // Keeps a command line that reached the program another way (typed at a pause) with those
  // typed at the prompt, to be recalled like them.
  virtual void remember_command_line(std::string_view line);
  // True once a write to the screen has failed (a closed pipe, a full disk): nothing more is
  // shown, the keyboard counts as ended, and the run ends.
  virtual bool output_lost() const { return false; }

 protected:
  // False while the full-screen part's screen is not on show (the window too small for it).
  bool screen_shown() const { return screen_shown_; }

 private:
  TerminalKind kind_;
  std::function<bool()> redraw_;
  bool screen_shown_ = true;
};

// Line editing and history of the command line at a terminal. Lines and rows are in the
// terminal's own encoding (UTF-8 in a UTF-8 locale). The implementation is line_editor.h.
class CommandLineEditor {
 public:
  virtual ~CommandLineEditor() = default;
  // Reads one line after the prompt that `row` shows (see Terminal::read_command_line) and keeps
  // it in the history. nullopt when the keyboard has ended; an empty line when Ctrl-C discarded
  // the line typed so far (the request stays for the caller).
  virtual std::optional<std::string> read_line(std::string_view row) = 0;
  // Keeps a line in the history.
  virtual void remember(std::string_view line) = 0;
};

// Standard input and output. In UTF-8, bytes 128-255 are written as the matching UTF-8
// characters and UTF-8 input is read back into the program's bytes; in ASCII they are written as
// "?".
class StdioTerminal : public Terminal {
 public:
  StdioTerminal(std::FILE* in, std::FILE* out, TextEncoding encoding, TerminalKind kind);
  void write(std::string_view bytes) override;
  std::optional<std::string> read_line() override;
  // At a terminal the key acts at once, without Enter, and a named key (arrows, PgUp, PgDn,
  // Ins, Del, Home, End, Escape) arrives as its letter; elsewhere as Terminal::read_key.
  std::optional<char> read_key() override;
  std::optional<std::string> read_key_or_line() override;
  std::optional<std::string> read_reply(Reply reply) override;
  // Command lines are read with the editor from now on (when the keyboard and the screen are a
  // terminal).
  void set_line_editor(std::unique_ptr<CommandLineEditor> editor) { editor_ = std::move(editor); }
  std::optional<std::string> read_command_line(std::string_view row) override;
  void remember_command_line(std::string_view line) override;
  bool output_lost() const override { return lost_error_ != 0; }
  // The terminal's own size when the screen is one that tells it; 24x80 otherwise.
  ScreenSize screen_size() const override;
  // The errno of the write that failed (0 while the screen is written).
  int output_error() const { return lost_error_; }

 private:
  std::FILE* in_;
  std::FILE* out_;
  TextEncoding encoding_;
  bool utf8_;
  std::unique_ptr<CommandLineEditor> editor_;
  int lost_error_ = 0;
};

// Code page 437 bytes as plain ASCII: each byte above 127 becomes "?".
std::string cp437_to_ascii(std::string_view bytes);
// The character set the environment's locale names: UTF-8, code page 437 (a name holding "437"),
// or anything else (C, POSIX, none, another code page), which is taken as plain ASCII.
TextEncoding locale_encoding();

}  // namespace korvel
