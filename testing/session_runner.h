// Test support: a session runner that plays keyboard lines into a whole run of the program, in a
// temporary folder with the companion files. It brings the file and report support with it, so a
// whole-session test needs this header alone.
//
// Exports: SessionRunner; and, from the headers it includes, TempFolder, Cell, write_data_file,
// strip_controls, Lines, lines_of, trimmed_lines_of, has_lines, lines_with, error_lines,
// report_after.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "terminal/terminal.h"
#include "testing/data_file_builder.h"
#include "testing/report_lines.h"
#include "testing/temp_folder.h"

namespace korvel::testing {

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
