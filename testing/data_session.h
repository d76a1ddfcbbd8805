// Test support for the procedures: a session whose input data file X.PRX holds the cases given to
// data(), run with the menu screen off, and the report a command wrote.
//
// Exports: DataSession.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "terminal/terminal.h"
#include "testing/session_runner.h"

namespace korvel::testing {

class DataSession : public ::testing::Test {
 protected:
  // Writes the input data file X.PRX.
  void data(const std::vector<std::string>& names, const std::vector<std::vector<Cell>>& rows,
            Precision precision = Precision::Double) {
    write_data_file(path("X.PRX"), names, rows, precision);
  }

  // A file in the session's folder.
  std::filesystem::path path(const std::string& file) const {
    return runner_.folder().path() / file;
  }

  // The whole screen of a session that switches the menu off, runs the opening commands (USE X
  // unless a test says otherwise) and types the commands, as lines.
  Lines run(std::vector<std::string> commands) {
    std::vector<std::string> lines = {"", "ME OFF"};
    lines.insert(lines.end(), opening_.begin(), opening_.end());
    lines.insert(lines.end(), commands.begin(), commands.end());
    lines.push_back("QU");
    return shown(runner_.run(lines));
  }

  // The lines written after `command` was typed, up to the next prompt.
  Lines report(const std::vector<std::string>& commands, const std::string& command) {
    const Lines lines = run(commands);
    EXPECT_NE(std::find(lines.begin(), lines.end(), " >" + command), lines.end()) << command;
    return report_after(lines, command);
  }
  // The lines written by the last of the commands.
  Lines report(const std::vector<std::string>& commands) {
    return report(commands, commands.back());
  }

  // A text file written by the commands (OUTPUT name ... OUTPUT *), as lines.
  Lines report_file(const std::string& name) { return shown(runner_.folder().read(name)); }

  // What the session types after ME OFF, before the test's commands.
  std::vector<std::string> opening_ = {"USE X"};
  // Lines keep their trailing blanks.
  bool keep_trailing_blanks_ = false;
  // The drawing characters of code page 437 are shown as the UTF-8 line characters they are.
  bool drawing_as_utf8_ = false;
  SessionRunner runner_;

 private:
  Lines shown(const std::string& text) const {
    const std::string converted = drawing_as_utf8_ ? cp437_to_utf8(text) : text;
    return keep_trailing_blanks_ ? lines_of(converted) : trimmed_lines_of(converted);
  }
};

}  // namespace korvel::testing
