// Test support: whole sessions.
#include "testing/session_runner.h"

#include <filesystem>
#include <stdexcept>

#include "app/command_loop.h"
#include "session/session.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"

namespace korvel::testing {
namespace fs = std::filesystem;

SessionRunner::SessionRunner() {
  for (const char* name : {"KORVEL.DEF", "KORVEL.MEN", "KORVEL.HLP"}) {
    const fs::path source = fs::path(KORVEL_SOURCE_SHARE) / name;
    // Files absent from the source share are skipped, so a session still runs without them.
    if (fs::exists(source)) fs::copy_file(source, folder_.path() / name);
  }
}

namespace {

// A scripted terminal that marks where the screen stood at each keyboard read, and stops a run
// whose screen grows without end.
class BoundedTerminal : public ScriptedTerminal {
 public:
  // The terminal writes into the runner's vectors by reference; it lives only inside run(), while
  // they outlive it.
  BoundedTerminal(const std::vector<std::string>& lines, TerminalKind kind, bool utf8,
                  std::vector<std::size_t>& marks,
                  std::vector<std::pair<std::size_t, std::string>>& prompt_rows)
      : ScriptedTerminal(lines, kind, utf8), marks_(marks), prompt_rows_(prompt_rows) {}
  void write(std::string_view bytes) override {
    ScriptedTerminal::write(bytes);
    // Checked after each write: past kLimit (16 << 20, 16,777,216 bytes) the write throws.
    if (screen().size() > kLimit) {
      throw std::runtime_error("the run wrote to the screen without end");
    }
  }
  std::optional<std::string> read_line() override {
    // The mark is taken before the read, so the echo of the typed line lies after it; a read that
    // finds no line left is marked too.
    marks_.push_back(screen().size());
    return ScriptedTerminal::read_line();
  }
  std::optional<std::string> read_command_line(std::string_view row) override {
    // Stored with the count of marks before this read, which pairs the prompt with read_marks by
    // position.
    prompt_rows_.emplace_back(marks_.size(), std::string(row));
    return ScriptedTerminal::read_command_line(row);
  }

 private:
  static constexpr std::size_t kLimit = 16 << 20;
  std::vector<std::size_t>& marks_;
  std::vector<std::pair<std::size_t, std::string>>& prompt_rows_;
};

}  // namespace

std::string SessionRunner::run(const std::vector<std::string>& lines) {
  // Cleared so read_marks and prompt_rows describe only this run.
  marks_.clear();
  prompt_rows_.clear();
  BoundedTerminal terminal(lines, kind_, utf8_, marks_, prompt_rows_);
  terminal.set_screen_size(size_);
  Session session(terminal, folder_.path());
  session.utf8_text = utf8_;
  status_ = run_program(session);
  // The raw screen is kept before the controls are stripped, for raw_screen().
  raw_ = terminal.screen();
  return strip_controls(raw_);
}

}  // namespace korvel::testing
