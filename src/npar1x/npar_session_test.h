// Test support of the nonparametric tests' sessions: a session whose input data file X holds
// the cases given, and the report of its last command.
//
// Exports: NparSession, lines_with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/session_runner.h"

namespace korvel {

class NparSession : public ::testing::Test {
 protected:
  void data(const std::vector<std::string>& names,
            const std::vector<std::vector<testing::Cell>>& rows, int precision = 2) {
    testing::write_data_file(runner_.folder().path() / "X.PRX", names, rows, precision);
  }

  // The lines written after the last command was typed (after USE X and the commands before
  // it, with the menu screen off), up to the next prompt, without trailing blanks.
  testing::Lines report(std::vector<std::string> commands) {
    const std::string command = commands.back();
    commands.insert(commands.begin(), {"", "ME OFF", "USE X"});
    commands.push_back("QU");
    const testing::Lines lines = testing::trimmed_lines_of(runner_.run(commands));
    return testing::report_after(lines, command);
  }

  testing::SessionRunner runner_;
};

// The lines that contain text.
inline testing::Lines lines_with(const testing::Lines& lines, const std::string& text) {
  testing::Lines found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace korvel
