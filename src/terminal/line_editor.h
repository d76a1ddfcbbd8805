// Line editing and history of the command line at a real terminal, through libedit.
//
// The arrows, Home and End, Ctrl-A, Ctrl-E, Ctrl-K, Ctrl-U and Backspace edit the line; Up and
// Down recall earlier lines. The program draws its prompt itself (on the menu screen at a cursor
// position), so the editor is handed what the cursor's row shows up to the cursor and takes that
// as its prompt: it starts from the row's first column and redraws the same characters there.
// Ctrl-L redraws the line in place instead of clearing the screen, which would lose the menu.
//
// Tab completes the word before the cursor from the words a completion source offers for it
// (the program knows its commands, their options, the variables and the files): one word is put
// in whole, followed by a blank; several are completed as far as they agree; when they add
// nothing, a second Tab lists them below the line, which is then drawn again. Without a source
// a Tab is typed into the line, as the terminal's own line mode does (it separates words).
//
// The history is a plain text file, one command per line, oldest first, rewritten after every
// command: $XDG_STATE_HOME/korvel/history, or ~/.local/state/korvel/history. It keeps at most
// HISTORY_ENTRIES lines; blank lines and a repeat of the newest line are not kept. A history file
// that cannot be read or written never stops the program: it runs on without it.
//
// Exports: HISTORY_ENTRIES, history_file_path, CommandHistory, Completions, CompletionSource,
// LineEditor.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.h"

struct history;  // libedit's History

namespace korvel {

inline constexpr int HISTORY_ENTRIES = 500;

// Where the history is kept: "korvel/history" in $XDG_STATE_HOME when that names an absolute
// folder, else in $HOME/.local/state; nullopt when neither gives an absolute folder. The
// arguments are the variables' values (nullptr when unset).
std::optional<std::filesystem::path> history_file_path(const char* xdg_state_home,
                                                       const char* home);

// The lines typed at the prompt, oldest first, in libedit's History for recall; kept in a file
// when one is given.
class CommandHistory {
 public:
  // Loads the file, when there is one to read (its newest `capacity` lines).
  explicit CommandHistory(std::optional<std::filesystem::path> file,
                          int capacity = HISTORY_ENTRIES);
  ~CommandHistory();
  CommandHistory(const CommandHistory&) = delete;
  CommandHistory& operator=(const CommandHistory&) = delete;

  // Keeps the line unless it is blank or repeats the newest one, dropping the oldest beyond the
  // capacity, and rewrites the file (creating its folder); a failure to write is ignored.
  void add(std::string_view line);
  std::vector<std::string> entries() const;
  ::history* handle() const { return history_; }

 private:
  void save() const;

  ::history* history_;
  std::optional<std::filesystem::path> file_;
};

// What may complete the word before the cursor: where that word begins in the text before the
// cursor, and the whole words that may stand there (in the terminal's characters).
struct Completions {
  std::size_t word_start = 0;
  std::vector<std::string> words;
};
// Gives the completions for the text of the line up to the cursor.
using CompletionSource = std::function<Completions(std::string_view before_cursor)>;

class LineEditor final : public CommandLineEditor {
 public:
  // An editor of lines typed at `in` and shown on `out`, both a terminal. `utf8` says that the
  // terminal's characters are UTF-8. nullptr when libedit cannot be set up there, or when the
  // C library has no locale for the terminal's characters.
  static std::unique_ptr<LineEditor> open(std::FILE* in, std::FILE* out, bool utf8,
                                          std::optional<std::filesystem::path> history_file);
  ~LineEditor() override;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  std::optional<std::string> read_line(std::string_view row) override;
  void remember(std::string_view line) override;
  // Tab completes words from the source from now on.
  void set_completion(CompletionSource source);

  struct State;

 private:
  explicit LineEditor(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace korvel
