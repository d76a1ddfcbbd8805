// Prompts and pauses: the command prompt and the "Press ENTER" pause.
#include "session/prompts_and_pauses.h"

#include "format/format_template.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The command prompt: a blank and ">", the cursor staying after them.
constexpr std::string_view kPrompt = " (2H >\\)";

}  // namespace

void show_prompt(Session& session) {
  console_template(session, kPrompt);
}

std::optional<std::string> show_command_prompt(Session& session) {
  const SentenceState& s = session.sentence;
  const bool terminal_screen = session.terminal.kind().screen_is_terminal;
  std::optional<std::string> row;
  if (session.run.menu_mode && !s.editor_active) {
    clear_message_rows(session, MessageRows::CommandRow);
    move_cursor(session, PROMPT_COLUMN, COMMAND_ROW);
    if (terminal_screen) row = std::string(3, ' ');
  } else if (s.editor_active && !s.window_mode) {
    // Each line is typed on the editor's command line, also after an empty one.
    move_cursor(session, EDITOR_COMMAND_COLUMN, EDITOR_COMMAND_ROW);
  } else if (!s.editor_active && terminal_screen && session.console_at_line_start) {
    row = std::string();
  }
  if (!s.window_mode) show_prompt(session);
  if (row) *row += format_record(kPrompt);
  return row;
}

void wait_for_enter(Session& session) {
  SentenceState& s = session.sentence;
  if (!session.terminal.kind().keyboard_is_terminal || s.input_ended) return;
  auto typed = session.terminal.read_reply(Reply::Pause);
  if (!typed) {
    s.input_ended = true;
  } else if (typed->find_first_not_of(" \t") != std::string::npos) {
    s.held_lines.push_back(std::move(*typed));
  }
}

void press_enter(Session& session) {
  RunState& run = session.run;
  // Esc or Q at a pause inside the report has ended it, and this pause with it; the
  // demonstration keeps its pause.
  const bool skipped = session.paging.skipped && !run.demo_mode;
  if (!(run.demo_mode && run.command_source == Channel::Keyboard) && !skipped) {
    if (session.terminal.kind().keyboard_is_terminal) {
      show_pause_line(session);
      wait_for_enter(session);
    }
    if (run.demo_mode) return;
  }
  if (run.menu_mode) {
    show_banner_menu(session);
  } else {
    clear_screen(session);
  }
}

}  // namespace korvel
