// The tutorial pager. The tutorial file is small, so it is read whole into lines; stepping
// back over lines is then a move of the line index, which can never pass the start of the
// file.
#include "app/tutorial_pager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/companion_files.h"
#include "session/definition_file.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr const char* kFileName = "KORVEL.TXT";
constexpr int kLongestPage = LAST_ROW - 1;  // the bottom row holds the prompt
// A tutorial is a few hundred lines; anything far larger is not one.
constexpr std::size_t kMostLines = 20000;

struct PageHeader {
  int back = 0;   // A: lines from the previous header to this one
  int lines = 0;  // B: lines of the page that follows; 0 ends the tutorial
};

// The tutorial file as lines, and the index of the next line to read.
struct Tutorial {
  std::vector<std::string> lines;
  std::size_t next = 0;
};

enum class Ending { Finished, Damaged, Cut };

// Reads the whole tutorial file; false when it is missing or too large to be one.
bool load_tutorial(const Session& session, Tutorial& tutorial) {
  const auto path = find_companion_file(session, kFileName);
  TextReader file;
  if (!path || !file.open(*path)) return false;
  while (std::optional<std::string> line = file.read_line()) {
    if (tutorial.lines.size() == kMostLines) return false;
    tutorial.lines.push_back(with_sample_folder(session, session.characters.to_internal(*line)));
  }
  return true;
}

// The integer in columns [first, first + 3) of a header line: blanks, an optional sign and
// digits, as " (1X,I3,I3)" reads it; nullopt when the field holds anything else.
std::optional<int> header_field(const std::string& line, std::size_t first) {
  std::string field = line.size() > first ? line.substr(first, 3) : std::string();
  field.resize(3, ' ');
  int value = 0;
  int sign = 1;
  bool digits = false;
  for (char c : field) {
    if (c == ' ') continue;
    if ((c == '-' || c == '+') && !digits && sign == 1) {
      sign = c == '-' ? -1 : 1;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  return sign * value;
}

// Reads the header at the current line. The end of the file gives Cut; a header whose fields
// are not numbers, or whose page would not fit the screen, gives Damaged.
std::optional<PageHeader> read_header(Tutorial& tutorial, Ending& fault) {
  if (tutorial.next >= tutorial.lines.size()) {
    fault = Ending::Cut;
    return std::nullopt;
  }
  const std::string& line = tutorial.lines[tutorial.next++];
  const std::optional<int> back = header_field(line, 1);
  const std::optional<int> lines = header_field(line, 4);
  if (!back || !lines || *lines < 0 || *lines > kLongestPage) {
    fault = Ending::Damaged;
    return std::nullopt;
  }
  return PageHeader{*back, *lines};
}

// Moves back `count` lines, stopping at the first line of the file.
void step_back(Tutorial& tutorial, int count) {
  const auto steps = static_cast<std::size_t>(std::max(count, 0));
  tutorial.next = steps > tutorial.next ? 0 : tutorial.next - steps;
}

// Shows the page of `header` centred on a cleared screen, each line as the 79 columns that
// " (A79)" reads, after the blank that begins every record on the screen; false when the file
// ends inside the page.
bool show_page(Session& session, Tutorial& tutorial, const PageHeader& header) {
  move_cursor(session, 1, (25 - header.lines) / 2);
  while (tutorial.next < tutorial.lines.size()) {
    std::string line = tutorial.lines[tutorial.next];
    if (!line.empty() && line[0] == '@') return true;
    line.resize(79, ' ');
    console_template(session, " (1X,A79)", TemplateItems().text(line));
    ++tutorial.next;
  }
  return false;
}

// The highlighted prompt on the bottom row, and the letter of the key pressed (upper case);
// 'Q' when the keyboard has ended.
char ask_for_key(Session& session) {
  move_cursor(session, 1, LAST_ROW);
  set_highlight(session, Highlight::On);
  console_template(session,
                   " (' PgDn  to go on      PgUp  to',                           "
                   "' go back      Esc  to quit'\\)");
  set_highlight(session, Highlight::Off);
  move_cursor(session, 56, LAST_ROW);
  const std::optional<char> key = session.terminal.read_key();
  if (!key) {
    session.sentence.input_ended = true;
    return 'Q';
  }
  return *key >= 'a' && *key <= 'z' ? static_cast<char>(*key - 'a' + 'A') : *key;
}

// Steps from the header after the page on the screen to the header of the page before it.
// The back count of the page on the screen decides the second step; on the first page it is 0
// or less and the first page is reached again.
bool go_back(Tutorial& tutorial, const PageHeader& after, Ending& fault) {
  step_back(tutorial, after.back + 1);
  const std::optional<PageHeader> shown = read_header(tutorial, fault);
  if (!shown) return false;
  step_back(tutorial, std::max(shown->back, 0) + 1);
  return true;
}

// The key that answers the prompt under a page: Q, C, or R when there is a page to go back to.
char answer_prompt(Session& session, const PageHeader& after) {
  char key = ask_for_key(session);
  while (key != 'Q' && key != 'C' && !(key == 'R' && after.back > 0)) {
    key = ask_for_key(session);
  }
  return key;
}

// Pages through the tutorial until Esc, the end mark or a fault of the file.
Ending page_through(Session& session, Tutorial& tutorial) {
  Ending fault = Ending::Finished;
  std::optional<PageHeader> header = read_header(tutorial, fault);
  while (header) {
    clear_screen(session);
    if (header->lines == 0) return Ending::Finished;
    if (!show_page(session, tutorial, *header)) return Ending::Cut;
    const std::optional<PageHeader> next = read_header(tutorial, fault);
    if (!next) return fault;
    const char key = answer_prompt(session, *next);
    if (key == 'Q') return Ending::Finished;
    if (key == 'C') {
      header = next;
    } else if (go_back(tutorial, *next, fault)) {
      header = read_header(tutorial, fault);
    } else {
      header.reset();
    }
  }
  return fault;
}

}  // namespace

void run_tutorial(Session& session) {
  RunState& run = session.run;
  if (run.command_source == Channel::CommandFile) return;
  if (!send_definition_section(session, DefinitionSection::FullScreenStarts)) {
    session.quit = true;
    return;
  }
  Tutorial tutorial;
  if (!load_tutorial(session, tutorial)) {
    console_template(session, " (' KORVEL.TXT FILE IS NOT IN YOUR DIRECTORY')");
    if (!send_definition_section(session, DefinitionSection::FullScreenEnds)) session.quit = true;
    run.input_data_file = Channel::None;
    return;
  }
  const Ending ending = page_through(session, tutorial);
  run.input_data_file = Channel::None;
  if (!send_definition_section(session, DefinitionSection::FullScreenEnds)) session.quit = true;
  clear_screen(session);
  if (ending == Ending::Damaged) {
    console_template(session,
                     " (' KORVEL.TXT IS DAMAGED: A PAGE HEADER IS MISSING OR WRONG',"
                     "' AT LINE',I6)",
                     TemplateItems().integer(static_cast<std::int32_t>(tutorial.next)));
  } else if (ending == Ending::Cut) {
    console_template(session, " (' KORVEL.TXT ENDS BEFORE ITS END MARK; THE TUTORIAL STOPS')");
  }
}

}  // namespace korvel
