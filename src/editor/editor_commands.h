// The editor's small commands of the command line: FORMAT, HELP and REPEAT.
//
//   FORMAT [=] n [E]   numeric cells shown with n decimals (0-9); a word after n turns the
//                      exponent form for small values on, none turns it off
//   HELP [command]     the editor's help screen, or the help topic of one editor command
//   REPEAT [=] n       empty cases added up to case n
//
// Errors: 1 (nothing after FORMAT or REPEAT, a count that is not a number, HELP of a word that
// is no editor command), 38 (REPEAT before any variable is named).
//
// Exports: format_command, help_command_in_editor, repeat_command, EDITOR_HELP_TOPICS.
#pragma once

#include "editor/editor_screen.h"

namespace korvel {

// Help topics of the editor's commands are numbered from here on by command code: FIND, the
// editor's code 11, is topic 111.
inline constexpr int EDITOR_HELP_TOPICS = 100;

void format_command(Editor& editor);
void help_command_in_editor(Editor& editor);
void repeat_command(Editor& editor);

}  // namespace korvel
