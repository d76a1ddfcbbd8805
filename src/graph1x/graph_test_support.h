// Test support for the graph commands: a session whose input data file X.PRX holds the cases
// given to data(), and the report of a command as UTF-8 lines (the drawing characters of code
// page 437 shown as the line characters they are) without trailing blanks.
//
// Exports: GraphSession.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data1x/terminal.h"
#include "testing/session_runner.h"

namespace korvel::testing {

class GraphSession : public ::testing::Test {
 protected:
  void data(const std::vector<std::string>& names, const std::vector<std::vector<Cell>>& rows,
            int precision = 2) {
    write_data_file(runner_.folder().path() / "X.PRX", names, rows, precision);
  }

  // The whole screen of a session that switches the menu off, uses X and types the commands.
  Lines session(std::vector<std::string> commands) {
    commands.insert(commands.begin(), {"", "ME OFF", "USE X"});
    commands.push_back("QU");
    return trimmed_lines_of(cp437_to_utf8(runner_.run(commands)));
  }

  // The lines written after the last command was typed, up to the next prompt.
  Lines report(const std::vector<std::string>& commands) {
    const Lines lines = session(commands);
    EXPECT_NE(std::find(lines.begin(), lines.end(), " >" + commands.back()), lines.end())
        << commands.back();
    return report_after(lines, commands.back());
  }

  // A report file written by the commands (OUTPUT name ... OUTPUT *), as UTF-8 lines.
  Lines report_file(const std::string& name) {
    return trimmed_lines_of(cp437_to_utf8(runner_.folder().read(name)));
  }

  SessionRunner runner_;
};

// The lines of a report that contain text.
inline Lines lines_with(const Lines& lines, const std::string& text) {
  Lines found;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
               [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return found;
}

}  // namespace korvel::testing
