// The supply of input lines: the keyboard, command files and the chain of a job's submitted
// files, the echo log of used-up lines and the refusal of a line too long for the input line.
#include "session/line_supply.h"

#include <algorithm>

#include "session/interrupts.h"
#include "session/messages.h"
#include "session/prompts_and_pauses.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

bool is_control(char c) {
  return c >= 0 && (c < ' ' || c == '\x7f');
}

// Loads a line of text into the input line, through the character table, blank-padded.
// Control characters become blanks even inside quotes, so that no text typed or read from a
// file can send terminal commands when a note or a message shows it again. Returns false when
// the line holds text beyond the input line's last column (999, 80 in the editor): then only
// its first columns are loaded.
bool load_line(Session& session, std::string_view text) {
  SentenceState& s = session.sentence;
  const int columns = s.editor_active ? ROW_COLUMNS : LINE_COLUMNS;
  const std::string internal = session.characters.to_internal(text);
  s.line.fill(' ');
  const int n = std::min(static_cast<int>(internal.size()), columns);
  for (int i = 0; i < n; ++i) {
    const char c = internal[static_cast<std::size_t>(i)];
    s.set(i + 1, is_control(c) ? ' ' : c);
  }
  const auto beyond = std::string_view(internal).substr(static_cast<std::size_t>(n));
  return std::all_of(beyond.begin(), beyond.end(),
                     [](char c) { return c == ' ' || is_control(c); });
}

// A line longer than the input line is refused whole, never run cut short: error 1 shows its
// first columns and says why.
void refuse_long_line(Session& session) {
  SentenceState& s = session.sentence;
  const int columns = s.editor_active ? ROW_COLUMNS : LINE_COLUMNS;
  if (s.editor_active) move_cursor(session, 1, EDITOR_MESSAGE_ROW);
  s.position = ROW_COLUMNS - 1;
  raise_error(session, Error::Undecipherable, columns);
}

// Shows a line after the prompt, as a terminal shows what is typed there.
void show_typed(Session& session, const std::string& line) {
  console_write(session, session.characters.to_internal(line) + '\n');
}

// What follows a read at the keyboard: the end of the keyboard noted, a line read from a pipe
// shown as a terminal shows a line typed at it.
std::optional<std::string> keyboard_line_read(Session& session, std::optional<std::string> line) {
  SentenceState& s = session.sentence;
  const Terminal& terminal = session.terminal;
  if (!line) {
    s.input_ended = true;
  } else if (!terminal.kind().keyboard_is_terminal) {
    show_typed(session, *line);
  } else if (terminal.kind().screen_is_terminal && !s.window_mode) {
    session.console_at_line_start = true;  // the terminal's echo of Enter ended the line
  }
  return line;
}

// The next command line typed at the keyboard: a line kept from a pause (shown after the
// prompt, where it would have been typed, and kept with the lines typed at the prompt), or a line
// read now.
std::optional<std::string> keyboard_line(Session& session, const std::optional<std::string>& row) {
  SentenceState& s = session.sentence;
  if (!s.held_lines.empty()) {
    std::string held = std::move(s.held_lines.front());
    s.held_lines.pop_front();
    session.terminal.remember_command_line(held);
    show_typed(session, held);
    return held;
  }
  return read_keyboard(session, row);
}

// The file that submitted the command file just ended takes its place again, at its next line.
void resume_waiting_command_file(Session& session) {
  auto& waiting = session.waiting_command_files;
  session.command_file.reader.swap(*waiting.back());
  waiting.pop_back();
}

// One line from the command source into the input line; `fits` is false for a line longer than
// the input line holds.
InputResult read_one_line(Session& session, bool& fits) {
  SentenceState& s = session.sentence;
  RunState& run = session.run;
  fits = true;
  // Ctrl-C abandons a running command file as an error does; input returns to the keyboard.
  if (run.command_source == Channel::CommandFile) take_interrupt(session);
  if (run.command_source == Channel::Keyboard) {
    const auto typed = keyboard_line(session, show_command_prompt(session));
    take_keyboard_interrupt();  // Ctrl-C at the prompt has discarded the line typed
    if (!typed) {
      s.input_ended = true;
      s.line.fill(' ');
      return InputResult::KeyboardEnded;
    }
    fits = load_line(session, *typed);
    return InputResult::Line;
  }
  if (const auto text = session.command_file.reader.read_line()) {
    // A command file is read in the encoding of the locale, as the keyboard is.
    fits = load_line(session, session.utf8_text ? utf8_to_cp437(*text) : *text);
    return InputResult::Line;
  }
  session.command_file.reader.close();
  // In a job a submitted file returns, at its end, to the file that submitted it, which goes
  // on with its next line.
  if (run.job_run && !session.waiting_command_files.empty()) {
    resume_waiting_command_file(session);
    return InputResult::CommandFileEnded;
  }
  run.command_source = Channel::Keyboard;
  s.position = LINE_COLUMNS;
  if (run.job_run) {
    // A job has no keyboard: its commands end with its file.
    s.input_ended = true;
    s.line.fill(' ');
    return InputResult::KeyboardEnded;
  }
  press_enter(session);
  run.demo_mode = false;
  return InputResult::CommandFileEnded;
}

}  // namespace

InputResult read_input_line(Session& session) {
  // A line refused is followed by the next one (from the keyboard, when the error has abandoned
  // a command file).
  for (;;) {
    bool fits = true;
    const InputResult result = read_one_line(session, fits);
    if (result != InputResult::Line || fits) return result;
    refuse_long_line(session);
  }
}

bool fetch_new_line(Session& session, bool log) {
  SentenceState& s = session.sentence;
  if (log && !s.editor_active) {
    // The log keeps the latest records only: a long run (or command files that submit each
    // other without end) does not fill the memory with it.
    session.echo_log.emplace_back(s.line.data() + 1, static_cast<std::size_t>(ROW_COLUMNS));
    if (session.echo_log.size() > ECHO_LOG_RECORDS) {
      session.echo_log.pop_front();
      ++session.echo_log_left_out;
    }
  }
  InputResult result = InputResult::CommandFileEnded;
  while (result == InputResult::CommandFileEnded) result = read_input_line(session);
  s.position = 1;
  if (result == InputResult::KeyboardEnded) {
    s.position = LINE_COLUMNS;
    return false;
  }
  return true;
}

std::optional<std::string> read_keyboard(Session& session,
                                         const std::optional<std::string>& prompt_row) {
  SentenceState& s = session.sentence;
  Terminal& terminal = session.terminal;
  if (s.input_ended) return std::nullopt;
  // In the editor a named key acts at once (Escape also on the command line, to go back to the
  // window); typed entries and commands still end with Enter.
  auto line = s.editor_active ? terminal.read_key_or_line()
              : prompt_row    ? terminal.read_command_line(console_bytes(session, *prompt_row))
                              : terminal.read_line();
  return keyboard_line_read(session, std::move(line));
}

std::optional<std::string> read_answer(Session& session) {
  if (session.sentence.input_ended) return std::nullopt;
  return keyboard_line_read(session, session.terminal.read_reply(Reply::Question));
}

}  // namespace korvel
