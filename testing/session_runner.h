// Test support: a temporary folder with the companion files, a data-file builder and a session
// runner that plays keyboard lines into a whole run of the program.
//
// Exports: TempFolder, Cell, write_data_file, load_sentence, SessionRunner, strip_controls, Lines,
// lines_of, trimmed_lines_of, has_lines, lines_with, error_lines, report_after.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "terminal/terminal.h"

namespace korvel {
struct Session;
}

namespace korvel::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view name, std::string_view content) const;
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// One value of a case: a number (MISSING for a missing value) or a string.
using Cell = std::variant<double, std::string>;

// Writes a data file with the program's own writer. Names are plain ("AGE"), a trailing "$"
// makes a string variable ("REGION$"). Precision 1 is single, 2 double.
void write_data_file(const std::filesystem::path& path, const std::vector<std::string>& names,
                     const std::vector<std::vector<Cell>>& rows, int precision = 2);

// Puts text on the session's input line from its first column, the rest blank, with the
// scanning position before it: the next word read is the text's first.
void load_sentence(Session& session, std::string_view text);

// The screen text with the terminal's control sequences (escape, "[", parameters, a letter)
// removed.
std::string strip_controls(std::string_view screen);

using Lines = std::vector<std::string>;

// The lines of a text, exactly as written (trailing blanks kept).
Lines lines_of(std::string_view text);
// The lines of a text without their trailing blanks.
Lines trimmed_lines_of(std::string_view text);
// True when `wanted` stands in `lines` as consecutive lines.
bool has_lines(const Lines& lines, const Lines& wanted);
// The lines that contain `text`.
Lines lines_with(const Lines& lines, std::string_view text);
// The lines that begin a numbered message: " ERROR:" or, for the graph and model messages,
// " ***ERROR***".
Lines error_lines(const Lines& lines);
// The lines after the one where `command` was typed at the prompt (" >command"), up to the next
// prompt; empty when the command was never typed.
Lines report_after(const Lines& lines, const std::string& command);

// Runs whole sessions in a temporary folder that holds the companion files. By default the
// keyboard and the screen are a terminal and the locale is not UTF-8; set_terminal says
// otherwise. A run that writes more than a few megabytes to the screen without end (a command
// that loops) fails with an exception instead of hanging the test.
class SessionRunner {
 public:
  SessionRunner();
  const TempFolder& folder() const { return folder_; }
  void set_terminal(TerminalKind kind, bool utf8 = false) {
    kind_ = kind;
    utf8_ = utf8;
  }
  // The size the terminal tells (24 rows of 80 columns unless told).
  void set_screen_size(ScreenSize size) { size_ = size; }
  // Runs the program with these keyboard lines (the first answers the banner); returns the
  // screen with control sequences removed. exit_status() gives the program's status.
  std::string run(const std::vector<std::string>& lines);
  // The screen of the last run, as written (control sequences included).
  const std::string& raw_screen() const { return raw_; }
  // For each keyboard line read (the first is the banner's), how much of raw_screen() had been
  // written when the program asked for it: what the user saw while typing that line.
  const std::vector<std::size_t>& read_marks() const { return marks_; }
  // The keyboard reads that were command lines a terminal may edit: the number of the read (as
  // in read_marks) and the prompt's row handed to the terminal (Terminal::read_command_line).
  const std::vector<std::pair<std::size_t, std::string>>& prompt_rows() const {
    return prompt_rows_;
  }
  int exit_status() const { return status_; }

 private:
  TempFolder folder_;
  TerminalKind kind_;
  bool utf8_ = false;
  ScreenSize size_;
  std::string raw_;
  std::vector<std::size_t> marks_;
  std::vector<std::pair<std::size_t, std::string>> prompt_rows_;
  int status_ = 0;
};

}  // namespace korvel::testing
