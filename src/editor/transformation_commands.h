// The editor's commands of the transformation language: FIND, and LET and IF ... THEN LET over
// every case of the worksheet.
//
//   FIND [expression]   the next case after the cursor's for which the expression is true (not
//                       exactly 0; a missing value counts as true); FIND alone searches again
//                       with the expression remembered from the last FIND
//   LET target = ...    runs the statement on cases 1..N; an unknown target becomes a new
//   IF ... THEN LET ... variable at the end of the worksheet
//
// Errors: those of compiling (1, 13, 14, 15, 34), 1 for a bare FIND with nothing remembered,
// and on a case 12 (an illegal value, a missing IF condition) and 16 (a subscript naming no
// variable), which do not stop the pass.
//
// Exports: find_command, transform_command.
#pragma once

#include <string_view>

#include "editor/editor_screen.h"

namespace korvel {

// FIND: the rest of the command line is the expression. Moves the cursor to the case found
// (and to the variable the expression names first) and returns to window mode; when no case
// qualifies the window and the cursor stay where they were.
void find_command(Editor& editor);

// LET or IF: the whole command line, from its first word (the word just read), is the
// statement. Leaves the editor in command mode with the window redrawn.
void transform_command(Editor& editor);

}  // namespace korvel
