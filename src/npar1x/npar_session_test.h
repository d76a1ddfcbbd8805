// Test support of the nonparametric tests' sessions: a session whose input data file X holds
// the cases given, and the report of its last command.
//
// Exports: kNames, kRows, NparSession, lines_with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data1x/number_format.h"
#include "testing/session_runner.h"

namespace korvel {

// Ties (A = B in the 2nd case), missing values (A in the 8th, C in the 4th) and a weight
// variable; W = 0.5 drops the last case when W weights, W = 2 and 3 repeat two cases.
inline const std::vector<std::string> kNames = {"A", "B", "C", "W"};
inline const std::vector<std::vector<testing::Cell>> kRows = {
    {5.0, 3.0, 4.0, 1.0}, {3.0, 3.0, 6.0, 2.0}, {4.0, 6.0, 4.0, 1.0}, {6.0, 4.0, MISSING, 1.0},
    {2.0, 5.0, 1.0, 1.0}, {7.0, 4.0, 8.0, 3.0}, {4.0, 2.0, 3.0, 1.0}, {MISSING, 5.0, 6.0, 1.0},
    {8.0, 6.0, 9.0, 1.0}, {5.0, 7.0, 5.0, 0.5},
};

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
