// The interruption raised as an error.
#include "session/interrupts.h"

#include "session/messages.h"

namespace korvel {

bool take_interrupt(Session& session) {
  if (!stop_pending()) return false;
  take_keyboard_interrupt();  // the Ctrl-C request, if there was one, is used up
  raise_error(session, Error::Interrupted);
  return true;
}

}  // namespace korvel
