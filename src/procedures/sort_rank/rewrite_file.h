// What SORT and RANK share: the variable list of their sentence, and the release of the SAVE
// file that they fill.
//
// Exports: read_rewrite_list, release_save_file, MAX_LISTED.
#pragma once

#include "language/variable_list.h"

namespace korvel {

struct Session;

// The most variables a SORT or RANK list may name.
inline constexpr int MAX_LISTED = 50;

// list -> { "=" | item }   ended by "/" or the end of the line (items as parse_variable_list)
//
// Reads the variables of the input data file named by the sentence, "=" words passed over, and
// leaves out those whose name field has "?" in position 12. A list without names stands for
// every variable of the file (every numeric one with numeric_only). Raises error 1 for a name
// that is no variable, 15 for more than MAX_LISTED names, 11 for a string variable named with
// numeric_only. Returns false after an error.
[[nodiscard]] bool read_rewrite_list(Session& session, bool numeric_only, VariableList& list);

// Closes the SAVE file and forgets it. A file the command filled completely is put in place
// (error 4 when the system could not write it, error 44 when Ctrl-C came before the rename);
// otherwise, or after an error, the file SAVE named is left as it was.
void release_save_file(Session& session, bool filled);

}  // namespace korvel
