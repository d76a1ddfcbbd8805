// Test support: temporary folders, data files and whole sessions.
#include "testing/session_runner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "app/command_loop.h"
#include "datafile/case_io.h"
#include "session/session.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"

namespace korvel::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("korvel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempFolder::write(std::string_view name, std::string_view content) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << content;
}

std::string TempFolder::read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempFolder::exists(std::string_view name) const {
  return fs::exists(path_ / name);
}

void write_data_file(const fs::path& path, const std::vector<std::string>& names,
                     const std::vector<std::vector<Cell>>& rows, int precision) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(names.size());
  header.file_precision = static_cast<std::int16_t>(precision);
  for (const std::string& name : names) {
    const bool is_string = !name.empty() && name.back() == '$';
    const std::string bare = is_string ? name.substr(0, name.size() - 1) : name;
    std::string field = std::string(8 - bare.size(), ' ') + bare + (is_string ? "$" : " ") + "   ";
    header.names.push_back(field);
    ++(is_string ? header.string_count : header.numeric_count);
  }
  RecordWriter writer;
  if (!writer.create(path)) throw std::runtime_error("cannot create " + path.string());
  write_format_marker(writer);
  write_end_of_comments(writer);
  write_header_and_names(writer, header);
  CaseValues values;
  values.numeric.assign(names.size(), 0.0);
  values.strings.assign(names.size(), std::string(12, ' '));
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size() && k < names.size(); ++k) {
      if (const auto* number = std::get_if<double>(&row[k])) {
        values.numeric[k] = *number;
      } else {
        std::string text = std::get<std::string>(row[k]);
        text.resize(12, ' ');
        values.strings[k] = text;
      }
    }
    write_case(writer, header, values, true);
  }
  if (!writer.close_keep()) throw std::runtime_error("cannot write " + path.string());
}

void load_sentence(Session& session, std::string_view text) {
  session.sentence.line.fill(' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    session.sentence.set(static_cast<int>(i) + 1, text[i]);
  }
  session.sentence.position = 0;
  session.sentence.line_exhausted = text.empty();
}

std::string strip_controls(std::string_view screen) {
  std::string out;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      i += 2;
      while (i < screen.size() && !(screen[i] >= '@' && screen[i] <= '~')) ++i;
      continue;
    }
    out += screen[i];
  }
  return out;
}

Lines lines_of(std::string_view text) {
  Lines lines;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

Lines trimmed_lines_of(std::string_view text) {
  Lines lines = lines_of(text);
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

Lines lines_with(const Lines& lines, std::string_view text) {
  Lines found;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
               [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return found;
}

bool has_lines(const Lines& lines, const Lines& wanted) {
  return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

Lines error_lines(const Lines& lines) {
  Lines found;
  for (const std::string& line : lines) {
    if (line.starts_with(" ERROR:") || line.starts_with(" ***ERROR***")) found.push_back(line);
  }
  return found;
}

Lines report_after(const Lines& lines, const std::string& command) {
  const auto typed = std::find(lines.begin(), lines.end(), " >" + command);
  if (typed == lines.end()) return {};
  const auto next = std::find_if(typed + 1, lines.end(),
                                 [](const std::string& line) { return line.starts_with(" >"); });
  return Lines(typed + 1, next);
}

SessionRunner::SessionRunner() {
  for (const char* name : {"KORVEL.DEF", "KORVEL.MEN", "KORVEL.HLP"}) {
    const fs::path source = fs::path(KORVEL_SOURCE_SHARE) / name;
    if (fs::exists(source)) fs::copy_file(source, folder_.path() / name);
  }
}

namespace {

// A scripted terminal that marks where the screen stood at each keyboard read, and stops a run
// whose screen grows without end.
class BoundedTerminal : public ScriptedTerminal {
 public:
  BoundedTerminal(const std::vector<std::string>& lines, TerminalKind kind, bool utf8,
                  std::vector<std::size_t>& marks,
                  std::vector<std::pair<std::size_t, std::string>>& prompt_rows)
      : ScriptedTerminal(lines, kind, utf8), marks_(marks), prompt_rows_(prompt_rows) {}
  void write(std::string_view bytes) override {
    ScriptedTerminal::write(bytes);
    if (screen().size() > kLimit) {
      throw std::runtime_error("the run wrote to the screen without end");
    }
  }
  std::optional<std::string> read_line() override {
    marks_.push_back(screen().size());
    return ScriptedTerminal::read_line();
  }
  std::optional<std::string> read_command_line(std::string_view row) override {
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
  marks_.clear();
  prompt_rows_.clear();
  BoundedTerminal terminal(lines, kind_, utf8_, marks_, prompt_rows_);
  terminal.set_screen_size(size_);
  Session session(terminal, folder_.path());
  session.utf8_text = utf8_;
  status_ = run_program(session);
  raw_ = terminal.screen();
  return strip_controls(raw_);
}

}  // namespace korvel::testing
