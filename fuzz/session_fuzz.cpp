// Fuzz target of a whole session: the input, cut into lines, is typed at the keyboard of a
// complete run of the program (banner, command loop, end-of-job listing) in a folder that holds
// the companion files, a small data file and a command file. Nothing may crash or hang.
//
// Files named in quotes are used as written, so a slash inside quotes is replaced before the
// line is typed: the run cannot reach outside its folder. An input that begins with "|" is piped
// in instead of typed: the keyboard and the screen are then not a terminal, pauses neither wait
// nor read, and no control sequence is written.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_loop.h"
#include "format/number_format.h"
#include "session/session.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/session_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_LINES = 200;

// The folder of every run, made once: companion files, DATA.PRX and JOB.CMD; removed with
// everything the runs wrote when the fuzzer exits.
struct SessionFolder {
  fs::path path = fs::temp_directory_path() / ("korvel-session-fuzz-" + std::to_string(getpid()));
  SessionFolder() {
    fs::create_directories(path);
    for (const char* name : {"KORVEL.DEF", "KORVEL.MEN", "KORVEL.HLP", "DEMO.CMD"}) {
      fs::copy_file(fs::path(KORVEL_SOURCE_SHARE) / name, path / name,
                    fs::copy_options::overwrite_existing);
    }
    korvel::testing::write_data_file(path / "DATA.PRX", {"A", "B", "G", "S$", "W"},
                                     {{1.0, 2.0, 1.0, std::string("ONE"), 1.0},
                                      {2.0, korvel::MISSING, 1.0, std::string("TWO"), 2.7},
                                      {4.0, 5.0, 2.0, std::string("ONE"), 0.5},
                                      {8.0, 3.0, 2.0, std::string("THREE"), korvel::MISSING}});
    std::ofstream(path / "JOB.CMD") << "USE DATA\nST A B / BY G\nTT A B\nTT A / S$\n";
  }
  ~SessionFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& session_folder() {
  static const SessionFolder folder;
  return folder.path;
}

// The keyboard lines: the input cut at line ends, with slashes inside quotes replaced.
std::vector<std::string> keyboard_lines(std::string_view text, bool piped) {
  std::vector<std::string> lines;
  if (!piped) lines.emplace_back();  // the banner's Enter
  std::string line;
  bool quoted = false;
  for (const char c : text) {
    if (lines.size() >= MAX_LINES) break;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      quoted = false;
      continue;
    }
    if (c == '\'' || c == '"') quoted = !quoted;
    line += quoted && (c == '/' || c == '\\') ? '_' : c;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool piped = text.starts_with('|');
  if (piped) text.remove_prefix(1);
  korvel::ScriptedTerminal terminal(keyboard_lines(text, piped), {!piped, !piped});
  korvel::Session session(terminal, session_folder());
  korvel::run_program(session);
  return 0;
}
