// Loading data files into the worksheet and saving it: EDIT with a file name, the editor's SAVE
// and USE.
//
//   SAVE name ['comment' ...] [SINGLE | DOUBLE]   the worksheet written as a data file
//   USE name                                      the worksheet replaced by a data file's cases
//
// A file is read whole into a new work file before anything of the worksheet changes, so a
// file that is missing, of another kind or damaged leaves the worksheet as it was. SAVE writes
// beside the target and renames over it only once every case is written: a SAVE that fails or
// is interrupted leaves the old file whole and the work unsaved.
//
// Errors: 1 (nothing after SAVE or USE), those of naming and opening files (4, 10, 42), 5 (a
// file of another kind), 10 (a file that is no data file, or damaged at a case), 15 (more than
// 50 variables), 44 (interrupted), 4 (a file that could not be written whole).
//
// Exports: load_data_file, save_command_in_editor, use_command_in_editor.
#pragma once

#include "editor/editor_screen.h"

namespace korvel {

// Reads the data file open on the session's SAVE channel into `into` (a fresh worksheet): its
// names, and its cases, up to 32000, in a new work file; `precision` takes the file's. The file
// is closed and the SAVE channel released whatever happens. False (the error raised) when the
// file is refused.
bool load_data_file(Editor& editor, Worksheet& into, Precision& precision);

// SAVE: writes the worksheet to a data file; sets the saved flag when it is whole on disk.
void save_command_in_editor(Editor& editor);

// USE: replaces the worksheet by the cases of a data file, after the unsaved-work question.
void use_command_in_editor(Editor& editor);

}  // namespace korvel
