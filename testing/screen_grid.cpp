// Test support: a small model of an 80 x 24 terminal screen.
#include "testing/screen_grid.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace korvel::testing {
namespace {

constexpr int kRows = 24;
constexpr int kColumns = 80;

// Cursor row and column are 0-based; the control sequences' 1-based positions are converted in
// control().
class Grid {
 public:
  Grid() { clear(); }
  void clear() {
    for (std::string& row : rows_) row.assign(kColumns, ' ');
  }
  // Out-of-range positions are pulled onto the screen: "30;100H" puts the cursor at row 23, column
  // 79.
  void move(int row, int column) {
    row_ = std::clamp(row, 0, kRows - 1);
    column_ = std::clamp(column, 0, kColumns - 1);
  }
  void line_end() {
    column_ = 0;
    if (++row_ < kRows) return;
    // Scrolls: the top row moves to the bottom and is blanked, and the cursor stays on the last
    // row.
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
    rows_.back().assign(kColumns, ' ');
    row_ = kRows - 1;
  }
  void carriage_return() { column_ = 0; }
  void put(char c) {
    // The column may stand at 80 after the last column is written; the wrap happens only at the
    // next character, so an 80-character line followed by '\n' takes one row, not two.
    if (column_ >= kColumns) line_end();
    rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_++)] = c;
  }
  std::vector<std::string> trimmed() const {
    std::vector<std::string> out(rows_.begin(), rows_.end());
    for (std::string& row : out) row.erase(row.find_last_not_of(' ') + 1);
    return out;
  }
  std::string before_cursor() const {
    // With the column at 80 this is the whole row.
    return rows_[static_cast<std::size_t>(row_)].substr(0, static_cast<std::size_t>(column_));
  }

 private:
  std::array<std::string, kRows> rows_;
  int row_ = 0;
  int column_ = 0;
};

// Carries out the control sequence whose parameters are `params` and whose final byte is `op`.
void control(Grid& grid, const std::string& params, char op) {
  if (op == 'H') {
    const auto semicolon = params.find(';');
    // "H" without ";" goes to the top left even with a row given ("5H").
    if (semicolon == std::string::npos) {
      grid.move(0, 0);
      return;
    }
    // atoi gives 0 for an empty part, which after the -1 is clamped to 0: ";5H" puts the cursor at
    // row 0, column 4.
    grid.move(std::atoi(params.substr(0, semicolon).c_str()) - 1,
              std::atoi(params.substr(semicolon + 1).c_str()) - 1);
  } else if (op == 'J') {
    // Any "J" clears every row whatever its parameters, and the cursor does not move; other final
    // bytes such as "m" do nothing.
    grid.clear();
  }
}

// The screen after the bytes were written to it.
Grid written_grid(std::string_view bytes) {
  Grid grid;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::string params;
      for (i += 2; i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~'); ++i) {
        params += bytes[i];
      }
      // A sequence cut off at the end of the bytes is ignored.
      if (i < bytes.size()) control(grid, params, bytes[i]);
    } else if (c == '\n') {
      grid.line_end();
    } else if (c == '\r') {
      grid.carriage_return();
    } else {
      // Every other byte, tab and backspace included, fills one cell.
      grid.put(c);
    }
  }
  return grid;
}

}  // namespace

// Each call replays all the bytes on a fresh grid.
std::vector<std::string> screen_rows(std::string_view bytes) {
  return written_grid(bytes).trimmed();
}

std::string text_before_cursor(std::string_view bytes) {
  return written_grid(bytes).before_cursor();
}

}  // namespace korvel::testing
