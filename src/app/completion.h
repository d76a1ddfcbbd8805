// Tab completion of the command line: the words that may stand where the word before the cursor
// is being typed.
//
//   first word                  the command words (the help file's topic headings name them;
//                               the two-letter keys where it has none)
//   after USE, EDIT, SAVE       the data files (.PRX) of the folder, by their plain names;
//   after SUBMIT, PUT           the command files (.CMD) and the text files (.DAT)
//   after HELP                  the command words
//   after a "/"                 the command's option words (the capital words of its help
//                               topic's syntax after the "/" and of its list of options) and the
//                               variables of the file in use
//   elsewhere                   the variables of the file in use, and the words the syntax of
//                               the command shows before any "/" (MENU ON | OFF)
//
// Words match what is typed in small or capital letters and are offered in capitals, sorted.
// Nothing is offered inside a quoted text.
//
// Exports: completion_candidates.
#pragma once

#include <string_view>

#include "terminal/line_editor.h"

namespace korvel {

struct Session;

// The completions of the word that ends the text (the command line up to the cursor).
Completions completion_candidates(Session& session, std::string_view before_cursor);

}  // namespace korvel
