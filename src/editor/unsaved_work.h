// The question asked before unsaved cases are dropped by END, QUIT or USE.
//
//   YOU HAVE NOT SAVED YOUR WORK.  TYPE SAVE <filename>  e.g. SAVE MYFILE
//   OR PRESS RETURN (ENTER) AGAIN TO QUIT WITHOUT SAVING.
//
// An empty line drops the work; any other line is read on as ordinary editor input (a SAVE
// typed there saves, and a QUIT after it leaves without asking again).
//
// Exports: WorkAt, may_drop_work.
#pragma once

#include "editor/editor_screen.h"

namespace korvel {

// What the unsaved work would be dropped for.
enum class WorkAt { Leaving, UsingAnotherFile };

// True when nothing unsaved would be lost, or when the user answered the question with an
// empty line (or the keyboard has ended). False when the user typed something else: that line
// is then the next input of the editor.
bool may_drop_work(Editor& editor, WorkAt why);

}  // namespace korvel
