// Test support for the editor's whole-screen tests: a session that enters the editor, plays
// keys, and the 80x24 screen as it stood while the program waited for a given line; and the
// texts of the window's rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "testing/screen_grid.h"
#include "testing/session_runner.h"

namespace korvel::editor_testing {

using testing::Lines;
using testing::SessionRunner;

// The screen while the program waited for keyboard line `index` of the last run (the banner's
// is line 0).
inline Lines screen_at(const SessionRunner& runner, std::size_t index) {
  const auto& marks = runner.read_marks();
  EXPECT_LT(index, marks.size());
  if (index >= marks.size()) return Lines(24);
  return testing::screen_rows(std::string_view(runner.raw_screen()).substr(0, marks[index]));
}

// Runs `edit` (EDIT, or EDIT with a file name) and these keys, and returns the screen while the
// program waits for the line after them (then the editor and the program are left, the work
// dropped).
inline Lines editor_screen(SessionRunner& runner, const std::vector<std::string>& keys,
                           const std::string& edit = "EDIT") {
  std::vector<std::string> lines = {"", edit};
  lines.insert(lines.end(), keys.begin(), keys.end());
  const std::size_t wait = lines.size();
  for (const char* tail : {"Q", "QUIT", "", "QU"}) lines.emplace_back(tail);
  runner.run(lines);
  return screen_at(runner, wait);
}

inline std::string trimmed(std::string text) {
  return text.erase(text.find_last_not_of(' ') + 1);
}
// A window row as drawn: the case number in columns 4-8, the cells from column 11.
inline std::string window_row(const std::string& number, const std::vector<std::string>& cells) {
  std::string row = "   " + std::string(5 - number.size(), ' ') + number + "  ";
  for (const std::string& cell : cells) row += cell + " ";
  return trimmed(row);
}
// The row of names: "Case" and the name fields from column 11.
inline std::string names_row(const std::vector<std::string>& names) {
  std::string row = "   Case   ";
  for (const std::string& name : names) row += name + " ";
  return trimmed(row);
}
inline std::string name_cell(const std::string& name, char mark = ' ') {
  return std::string(8 - name.size(), ' ') + name + mark + "   ";
}
inline std::string number_cell(const std::string& shown) {
  return std::string(12 - shown.size(), ' ') + shown;
}
inline const std::string kMissing = "        .   ";
inline const std::string kBlank(12, ' ');

// True when one of the message area's rows (21-23) begins with the text.
inline bool message_shows(const Lines& rows, std::string_view text) {
  for (std::size_t row = 20; row <= 22 && row < rows.size(); ++row) {
    if (rows[row].starts_with(text)) return true;
  }
  return false;
}

}  // namespace korvel::editor_testing
