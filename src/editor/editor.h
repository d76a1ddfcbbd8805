// A running editor: its worksheet, its window and what its command line keeps between
// statements.
//
// Exports: EditorWindow, Editor.
#pragma once

#include "datafile/case_io.h"
#include "editor/worksheet.h"
#include "transform/token_area.h"

namespace korvel {

struct Session;

// Where the window stands and where the cursor is in it.
struct EditorWindow {
  int top = 1;               // T: the case on the first window row
  int left = 1;              // L: the variable in the first window column (1-46)
  int current_case = 0;      // C: 0 the row of names, 1..N a case, N + 1 the entry row
  int current_variable = 1;  // V: 1-50
  bool window_mode = true;   // the cursor is in the window; otherwise on the command line
};

// A running editor: the session it draws on, its worksheet and its window.
struct Editor {
  explicit Editor(Session& s) : session(s) {}
  Session& session;
  Worksheet sheet;
  EditorWindow window;
  int decimals = 3;                         // editor_decimals: numeric cells are shown with these
  bool previous_error = false;              // the last cycle ended in an error
  Precision precision = Precision::Double;  // of the reals SAVE writes; a loaded file's own
  // The compiled statement or FIND expression (kind Find: the expression FIND remembers), and
  // the variable the remembered expression names first (0 when none).
  TokenArea compiled;
  int find_variable = 0;
};

}  // namespace korvel
