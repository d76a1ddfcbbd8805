// The menu file "KORVEL.MEN": the command words shown on the menu screen, one a line, each
// line "@" followed by the entry's ten characters. Lines without "@" are comments.
//
// Exports: read_menu_file.
#pragma once

namespace korvel {

struct Session;

// Fills the 60 menu entries (a 61st and later entries overwrite the 60th). False when the file
// is missing (the message has been written; the program must stop).
[[nodiscard]] bool read_menu_file(Session& session);

}  // namespace korvel
