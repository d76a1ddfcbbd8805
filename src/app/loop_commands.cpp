// The commands that the command loop carries out itself.
#include "app/loop_commands.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/command_loop.h"
#include "app/report_output.h"
#include "language/file_naming.h"
#include "language/sentence_reader.h"
#include "session/help_file.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

// Reads the next word, passing over words that are "=".
void read_word_after_equals(Session& session) {
  do {
    read_word(session, NAME_LENGTH);
  } while (session.sentence.word == "=" && !session.sentence.input_ended);
}

// True when the word begins with the two characters (compared by their codes).
bool begins_with(const std::string& word, char first, char second) {
  return word.size() >= 2 && word[0] == first && word[1] == second;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// In a job a submitted file runs as a part of the job: the file that submitted it waits and
// goes on with its next line when the submitted file ends. A file already running in this chain
// is refused, for it would submit itself again without end.
void submit_in_job(Session& session) {
  auto& waiting = session.waiting_command_files;
  waiting.push_back(std::make_unique<TextReader>());
  waiting.back()->swap(session.command_file.reader);
  open_named_file(session, session.run.command_source, Channel::CommandFile, FileMode::Read,
                  FileKind::CommandFile);
  TextReader& opened = session.command_file.reader;
  std::string running;
  if (opened.is_open() && std::any_of(waiting.begin(), waiting.end(), [&](const auto& file) {
        return same_file(file->path(), opened.path());
      })) {
    running = opened.path().filename().string();
    opened.close();
  }
  if (!opened.is_open()) {
    opened.swap(*waiting.back());
    waiting.pop_back();
  }
  session.run.command_source = Channel::CommandFile;
  session.run.submit_mode = true;
  if (!running.empty()) {
    // The name in the program's code page, as typed names are held.
    running = session.characters.to_internal(session.utf8_text ? utf8_to_cp437(running) : running);
    raise_error(session, Error::CommandFileRunning, running);
  }
}

}  // namespace

void submit_command_file(Session& session) {
  if (session.run.job_run && session.command_file.reader.is_open()) {
    submit_in_job(session);
    return;
  }
  open_named_file(session, session.run.command_source, Channel::CommandFile, FileMode::Read,
                  FileKind::CommandFile);
  session.run.submit_mode = true;
  // A demonstration whose file could not be opened is over before it began.
  if (session.run.command_source != Channel::CommandFile) session.run.demo_mode = false;
}

void route_output(Session& session) {
  open_named_file(session, session.run.report_destination, Channel::OutputFile, FileMode::Write,
                  FileKind::TextFile);
}

void note_command(Session& session) {
  print_note(session);
}

void help_command(Session& session) {
  session.run.command_code = 0;
  int topic = 0;
  if (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    topic = find_command(session, session.sentence.word, false);
    // An unknown topic leaves the command in error, as a mistyped command does; the index of the
    // topics is shown.
    if (topic == 0) session.run.error_flag = true;
  }
  show_help(session, topic);
}

void getting_started_command(Session& session) {
  clear_screen(session);
  show_help(session, 40);
}

void quit_command(Session& session) {
  if (session.run.command_source == Channel::Keyboard) clear_screen(session);
}

void menu_switch(Session& session) {
  read_word_after_equals(session);
  const std::string& word = session.sentence.word;
  if (begins_with(word, 'O', 'N')) {
    session.run.menu_mode = true;
  } else if (begins_with(word, 'O', 'F')) {
    session.run.menu_mode = false;
  } else {
    raise_error(session, Error::Undecipherable);
    return;
  }
  if (session.run.menu_mode) {
    show_banner_menu(session);
  } else {
    clear_screen(session);
  }
}

void drawing_set_switch(Session& session) {
  read_word_after_equals(session);
  const std::string& word = session.sentence.word;
  std::size_t from = 0;
  if (begins_with(word, 'G', 'E')) {
    from = 31;
  } else if (begins_with(word, 'G', 'R')) {
    from = 1;
  } else {
    raise_error(session, Error::Undecipherable);
    return;
  }
  DrawingSet& drawing = session.drawing;
  std::copy_n(drawing.sets.begin() + static_cast<std::ptrdiff_t>(from), 30,
              drawing.active.begin() + 1);
}

void decimals_command(Session& session) {
  read_word_after_equals(session);
  const auto value = read_integer(session, true, session.sentence.word);
  if (!value) return;
  session.run.report_decimals = std::clamp<std::int16_t>(*value, 0, 9);
  session.run.table_decimals = session.run.report_decimals;
  session.run.exponent_for_small = !line_exhausted(session);
  session.sentence.position = std::max(session.sentence.position, LINE_COLUMNS);
}

void demo_command(Session& session) {
  SentenceState& s = session.sentence;
  const char demo[] = {'D', 'E', 'M', 'O'};
  for (int column = 1; column <= 4; ++column) s.set(column, demo[column - 1]);
  s.position = 0;
  s.line_exhausted = false;
  session.run.demo_mode = true;
  session.run.demo_new_screen = true;
  clear_for_report(session);
  submit_command_file(session);
}

}  // namespace korvel
