// The demonstration at a terminal: each command it runs shown on the prompt line before its
// report, as if typed, and a pause after each report that says how to stop it. Piped input,
// command files and jobs see the demonstration as any command file (no command shown, the
// ordinary pause).
//
// Exports: demonstrating_at_terminal, show_demonstrated_command, demonstration_pause.
#pragma once

namespace korvel {

struct Session;

// True while the demonstration runs with a terminal as keyboard and screen.
bool demonstrating_at_terminal(const Session& session);

// Before the command of `code` runs: a new screen when the one shown has been paused on, then
// the command line after the prompt (a note is shown by its own text only).
void show_demonstrated_command(Session& session, int code);

// The pause after a report. Enter goes on; Esc (or Ctrl-C) stops the demonstration: its file
// is closed, the menu screen (or a clear screen) comes back with " DEMONSTRATION STOPPED.", and
// the next command is typed at the keyboard.
void demonstration_pause(Session& session);

}  // namespace korvel
