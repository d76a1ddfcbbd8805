// The interruption of the work under way, raised as an error when a signal has asked for it
// (the flags are terminal/signal_flags.h, which this header brings along).
//
// Exports: take_interrupt.
#pragma once

#include "terminal/signal_flags.h"

namespace korvel {

struct Session;

// When Ctrl-C was pressed, or the run must end, raises the interruption as an error (the
// command file is abandoned, the caller returns as after any error) and returns true. The
// Ctrl-C request is used up; the end request stays until the run ends.
bool take_interrupt(Session& session);

}  // namespace korvel
