// The demonstration at a terminal.
#include "app/demonstration.h"

#include <optional>
#include <string>
#include <string_view>

#include "session/screen_control.h"
#include "session/session.h"
#include "terminal/signal_flags.h"

namespace korvel {
namespace {

constexpr int kNoteCode = 19;   // NOTE: its text says itself what the demonstration does
constexpr char kStopKey = 'Q';  // Esc arrives as this letter, and Ctrl-C at a key as Esc

// Back to the keyboard: the demonstration's file is closed, the menu screen is shown again and
// the message area says why.
void stop_demonstration(Session& session) {
  RunState& run = session.run;
  session.command_file.reader.close();
  run.command_source = Channel::Keyboard;
  run.submit_mode = false;
  run.demo_mode = false;
  if (run.menu_mode) {
    show_banner_menu(session);
    clear_output_rows(session);
  } else {
    clear_screen(session);
  }
  console_template(session, " (' DEMONSTRATION STOPPED.')");
}

}  // namespace

bool demonstrating_at_terminal(const Session& session) {
  const RunState& run = session.run;
  const TerminalKind& kind = session.terminal.kind();
  return run.demo_mode && run.command_source == Channel::CommandFile && kind.keyboard_is_terminal &&
         kind.screen_is_terminal;
}

void show_demonstrated_command(Session& session, int code) {
  RunState& run = session.run;
  if (run.demo_new_screen) {
    // The command stands on the first row, where the prompt of a cleared screen is.
    clear_screen(session);
    move_cursor(session, 1, 1);
    run.demo_new_screen = false;
    // A report longer than the screen pauses at each screenful, as one typed at the menu does.
    if (!session.sentence.input_ended) session.paging = ReportPaging{.on = true};
  }
  if (code == kNoteCode) return;
  const std::string_view line(session.sentence.line.data() + 1,
                              static_cast<std::size_t>(ROW_COLUMNS));
  const std::size_t last = line.find_last_not_of(' ');
  const std::string_view typed =
      last == std::string_view::npos ? line.substr(0, 0) : line.substr(0, last + 1);
  console_template(session, " (' >',A)", TemplateItems().text(typed));
}

void demonstration_pause(Session& session) {
  // The pause stands below the report, never over it.
  if (!session.console_at_line_start) console_write(session, "\n");
  set_highlight(session, Highlight::On);
  console_template(session,
                   " (' Press ENTER <-'' or RETURN to go on, Esc to stop the demonstration'\\)");
  set_highlight(session, Highlight::Off);
  const std::optional<char> key = session.terminal.read_key();
  session.run.demo_new_screen = true;
  if (!key) {
    session.sentence.input_ended = true;
    return;
  }
  if (*key == kStopKey || take_keyboard_interrupt()) stop_demonstration(session);
}

}  // namespace korvel
