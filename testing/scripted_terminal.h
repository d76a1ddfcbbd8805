// Test support: a terminal whose keyboard lines are given in advance and whose screen bytes are
// collected, for tests that drive a session without a real keyboard or screen.
//
// Exports: ScriptedTerminal.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/terminal.h"

namespace korvel {

// Keyboard lines fixed in advance; what is written is kept in screen(). A terminal echoes the
// lines as they are typed on its screen; a pipe does not. With utf8 set the screen
// receives UTF-8 and the lines are read back as StdioTerminal reads them.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::vector<std::string> lines = {}, TerminalKind kind = {},
                            bool utf8 = false);
  void write(std::string_view bytes) override;
  std::optional<std::string> read_line() override;
  void add_line(std::string line) { lines_.push_back(std::move(line)); }
  const std::string& screen() const { return screen_; }
  void clear_screen_text() { screen_.clear(); }
  ScreenSize screen_size() const override { return size_; }
  void set_screen_size(ScreenSize size) { size_ = size; }

 private:
  std::deque<std::string> lines_;
  std::string screen_;
  bool utf8_;
  ScreenSize size_;
};

}  // namespace korvel
