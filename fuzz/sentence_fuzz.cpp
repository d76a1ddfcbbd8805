// Fuzz target of the sentence and number readers: the input, cut into lines, is typed at the
// keyboard (and, when the first byte asks for it, partly read from a command file first); the
// readers are called in an order drawn from the first byte until the keyboard has no more
// lines. Nothing may crash or hang, and each reader must keep its promises: positions inside
// the line, read_number never setting error_flag, list entries naming existing fields.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "language/number_reader.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"

namespace {

constexpr std::size_t MAX_LINES = 300;
constexpr long MAX_STEPS = 5'000'000;  // far beyond what the lines can feed: a hang

void check(bool condition) {
  if (!condition) std::abort();
}

// A name block of strings, subscripts and plain names.
std::vector<std::string> names() {
  return {"       A    ", "       B    ", "    NAME$   ", "       X(1) ", "       X(2) ",
          "       X(3) ", "       Z(10)", "LONGNAME    ", "      AB$   ", "       Y   ?"};
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < MAX_LINES) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The first lines as a command file in an anonymous in-memory file.
int open_command_file(korvel::Session& session, const std::vector<std::string>& lines) {
  const int fd = ::memfd_create("sentence_fuzz", 0);
  if (fd < 0) return -1;
  for (const std::string& line : lines) {
    const std::string record = line + '\n';
    if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) break;
  }
  if (session.command_file.reader.open("/proc/self/fd/" + std::to_string(fd))) {
    session.run.command_source = korvel::Channel::CommandFile;
  }
  return fd;
}

void check_position(const korvel::Session& session) {
  check(session.sentence.position >= 0 && session.sentence.position <= korvel::LINE_COLUMNS + 1);
}

void fuzz_read_number(korvel::Session& session, const korvel::ScriptedTerminal& terminal,
                      unsigned pick) {
  static constexpr int widths[] = {1, 2, 12, 81, 400, 999};
  const int start = session.sentence.position;
  const bool exhausted = session.sentence.line_exhausted;
  const std::size_t shown = terminal.screen().size();
  int status = -1;
  const double value = korvel::read_number(session, widths[pick % 6], status);
  check(status == 0 || status == 1);
  if (session.run.error_flag) {
    // The one error of a number read: a line it fetched was too long to be read, and refused.
    check(terminal.screen().find("THE LINE IS LONGER THAN", shown) != std::string::npos);
    session.run.error_flag = false;
    check_position(session);
    return;
  }
  check(value == korvel::MISSING || std::isfinite(value));
  if (status == 1) {
    check(value == korvel::MISSING);
    check(session.sentence.line_exhausted == exhausted);
    // Back where it was, or before column 1 of a line read while seeking the number.
    check(session.sentence.position == start || session.sentence.position == 0);
  }
  check_position(session);
}

void fuzz_variable_list(korvel::Session& session, const std::vector<std::string>& block,
                        unsigned pick) {
  static constexpr int capacities[] = {1, 2, 50};
  const int capacity = capacities[pick % 3];
  korvel::VariableList list;
  korvel::parse_variable_list(session, block, list, capacity, (pick & 4) != 0);
  check(list.count() <= capacity);
  for (const std::int16_t number : list.numbers) {
    check(number >= 1 && number <= static_cast<int>(block.size()));
    if ((pick & 4) == 0) check(block[static_cast<std::size_t>(number - 1)][8] != '$');
  }
  check_position(session);
}

void fuzz_keyword(korvel::Session& session, const std::string& table, unsigned pick) {
  const std::string word = session.sentence.word;
  const bool report = (pick & 2) != 0;
  const bool had_error = session.run.error_flag;
  const auto result =
      (pick & 1) != 0
          ? korvel::match_keyword(session, report, word, {table, 12, korvel::NAMES_COUNT, 12})
          : korvel::match_keyword(session, report, word, {"PLHIBOST  USSA  PUTT", 2, 10, 2});
  check(!result || (*result >= 1 && *result <= korvel::NAMES_COUNT));
  // A lookup sets the flag only by reporting its failure, and never clears it.
  check(session.run.error_flag == (had_error || (!result && report)));
}

void fuzz_integer(korvel::Session& session, unsigned pick) {
  const auto value = korvel::read_integer(session, (pick & 1) != 0, session.sentence.word);
  check(!value || (*value >= 0 && *value <= 32000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::vector<std::string> lines =
      split_lines({reinterpret_cast<const char*>(data) + 1, size - 1});
  // Bit 0-1: where the line is typed; bit 2: the first half of the lines is a command file.
  const bool from_file = (mode & 4) != 0;
  const std::size_t typed_from = from_file ? lines.size() / 2 : 0;
  korvel::ScriptedTerminal terminal(std::vector<std::string>(
      lines.begin() + static_cast<std::ptrdiff_t>(typed_from), lines.end()));
  korvel::Session session(terminal, std::filesystem::temp_directory_path());
  korvel::startup_tables(session);
  session.run.menu_mode = (mode & 8) != 0;
  session.sentence.editor_active = (mode & 3) != 0;
  session.sentence.window_mode = (mode & 3) == 2;
  int fd = -1;
  if (from_file) {
    fd = open_command_file(
        session, std::vector<std::string>(lines.begin(),
                                          lines.begin() + static_cast<std::ptrdiff_t>(typed_from)));
  }
  const std::vector<std::string> block = names();
  std::string table;
  for (const std::string& name : block) table += name;
  table.resize(static_cast<std::size_t>(korvel::NAMES_COUNT) * 12, ' ');

  // The order of the readers: a small generator seeded by the first byte; every fourth call
  // reads a word, so the input always moves on.
  std::uint32_t state = 0x9E3779B9u ^ (static_cast<std::uint32_t>(mode) * 0x01000193u);
  for (long step = 0; !session.sentence.input_ended; ++step) {
    check(step < MAX_STEPS);
    state = state * 1664525u + 1013904223u;
    const unsigned pick = state >> 16;
    const unsigned op = step % 4 == 3 ? 0 : pick % 5;
    switch (op) {
      case 0: {
        static constexpr int lengths[] = {1, 2, 12, 80, 600};
        const int n = lengths[(pick >> 3) % 5];
        korvel::read_word(session, n);
        check(static_cast<int>(session.sentence.word.size()) <= n);
        check_position(session);
        break;
      }
      case 1:
        fuzz_read_number(session, terminal, pick >> 3);
        break;
      case 2:
        fuzz_variable_list(session, block, pick >> 3);
        break;
      case 3:
        fuzz_keyword(session, table, pick >> 3);
        break;
      default:
        fuzz_integer(session, pick >> 3);
        break;
    }
  }
  session.command_file.reader.close();
  if (fd >= 0) ::close(fd);
  return 0;
}
