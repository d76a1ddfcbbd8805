// Reading the menu file.
#include "session/menu_file.h"

#include "session/companion_files.h"
#include "session/session.h"

namespace korvel {

// Blanks every menu entry, then fills one entry for each line holding '@': the up to ten
// characters after its first '@' are converted to the internal character set and blank-padded to
// ten. The count is capped at the menu's size, so extra lines overwrite the last entry.
bool read_menu_file(Session& session) {
  session.menu.fill(std::string(10, ' '));
  TextReader file;
  const auto path = find_companion_file(session, "KORVEL.MEN");
  if (!path || !file.open(*path)) {
    console_template(session, " (' KORVEL.MEN FILE IS MISSING')");
    if (!path) say_where_companion_was_sought(session, "KORVEL.MEN");
    return false;
  }
  std::size_t count = 0;
  while (const auto line = file.read_line()) {
    const std::size_t at = line->find('@');
    if (at == std::string::npos) continue;
    count = std::min(count + 1, session.menu.size());
    std::string entry = session.characters.to_internal(line->substr(at + 1, 10));
    entry.resize(10, ' ');
    session.menu[count - 1] = entry;
  }
  return true;
}

}  // namespace korvel
