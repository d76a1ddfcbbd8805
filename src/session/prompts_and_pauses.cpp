// Prompts and pauses: the command prompt and the "Press ENTER" pause.
#include "session/prompts_and_pauses.h"

#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {

void show_prompt(Session& session) {
  console_template(session, PROMPT_TEMPLATE);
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
