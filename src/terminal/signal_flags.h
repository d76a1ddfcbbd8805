// The signal flags of the run: Ctrl-C (SIGINT) stops the work under way as an error does and
// returns to the prompt; SIGTERM, SIGHUP and SIGQUIT end the run cleanly. SIGPIPE and SIGXFSZ are
// ignored, so that a write to a closed pipe or beyond the largest file allowed fails as any
// other failed write does, and is reported.
//
// The signal handlers only set flags. The program tests them where it works through input: the
// case reader of a data channel, the command-file reader, the keyboard (Ctrl-C there discards
// the line being typed), the commit of a file just before its rename, and the end of every
// command; a command that has put its file in place has finished, and is not reported as
// stopped. A second request to end the run while the first is still being honoured removes the
// temporary files and ends the process at once.
//
// The interruption these requests raise as an error is the session's (session/interrupts.h).
//
// Exports: install_signal_handlers, request_stop, end_requested, end_signal, interrupt_pending,
// stop_pending, take_keyboard_interrupt, take_window_resize, clear_stop_requests.
#pragma once

namespace korvel {

// Installs the handlers of SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGWINCH, and ignores SIGPIPE and
// SIGXFSZ. System calls the handlers interrupt are not restarted, so a wait at the keyboard
// ends at once; those SIGWINCH interrupts are, apart from a poll.
void install_signal_handlers();

// What the handlers do: note the signal (SIGINT, SIGWINCH, or one that ends the run).
void request_stop(int signal);

// True once SIGTERM, SIGHUP or SIGQUIT has arrived; end_signal gives its number (0 before).
bool end_requested();
int end_signal();

// True while a Ctrl-C request has not been used up.
bool interrupt_pending();

// True while the work under way has been asked to stop: Ctrl-C not used up, or the run must
// end. The test a file's commit makes just before its rename (see FileReplacement).
bool stop_pending();

// Uses up a Ctrl-C request without raising anything: Ctrl-C typed at the prompt has discarded
// the line, and Ctrl-C at the pause after a command typed at the keyboard only ends the pause.
// True when there was one.
bool take_keyboard_interrupt();

// Uses up the note that the terminal's window has been resized (SIGWINCH) since the last call:
// true when it has, and whoever draws a whole screen draws it again.
bool take_window_resize();

// Forgets every request (for tests that raise signals in-process).
void clear_stop_requests();

}  // namespace korvel
