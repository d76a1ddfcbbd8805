// The signal handlers and their flags.
#include "terminal/signal_flags.h"

#include <unistd.h>

#include <csignal>

#include "datafile/file_replacement.h"

namespace korvel {
namespace {

volatile std::sig_atomic_t interrupt_flag = 0;  // Ctrl-C not yet used up
volatile std::sig_atomic_t end_flag = 0;        // the number of the signal that ends the run
volatile std::sig_atomic_t resize_flag = 0;     // the window resized since last looked at

extern "C" void on_signal(int signal) {
  if (signal == SIGWINCH) {
    resize_flag = 1;
    return;
  }
  if (signal != SIGINT && end_flag != 0) {
    // Asked twice to end: nothing more is waited for.
    remove_temporary_files();
    ::_exit(128 + signal);
  }
  request_stop(signal);
}

}  // namespace

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read at the keyboard returns at once
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  // A resize only leaves a note: reads go on as if nothing happened (a wait that must redraw at
  // once polls the keyboard, which a signal always interrupts).
  struct sigaction resize = action;
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);
  // A closed pipe or a file grown to the size limit makes the write fail (EPIPE, EFBIG), which
  // is reported as any failed write; ending the process there would leave temporary files and
  // the terminal's mode behind.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : {SIGPIPE, SIGXFSZ}) sigaction(signal, &ignore, nullptr);
}

void request_stop(int signal) {
  if (signal == SIGWINCH) {
    resize_flag = 1;
  } else if (signal == SIGINT) {
    interrupt_flag = 1;
  } else {
    end_flag = signal;
  }
}

bool end_requested() {
  return end_flag != 0;
}

int end_signal() {
  return end_flag;
}

bool interrupt_pending() {
  return interrupt_flag != 0;
}

bool stop_pending() {
  return interrupt_flag != 0 || end_flag != 0;
}

bool take_keyboard_interrupt() {
  const bool pending = interrupt_flag != 0;
  interrupt_flag = 0;
  return pending;
}

bool take_window_resize() {
  const bool resized = resize_flag != 0;
  resize_flag = 0;
  return resized;
}

void clear_stop_requests() {
  interrupt_flag = 0;
  end_flag = 0;
  resize_flag = 0;
}

}  // namespace korvel
