// Cursor movement in the editor window: the ten cursor commands and the scrolling they cause.
//
//   code  letter  key     move
//    1     E      up      one case up; from case 1 to the row of names
//    2     X      down    one case down, as far as the entry row below the last case
//    3     S      left    one variable left
//    4     D      right   one variable right (on the row of names up to the first unnamed one)
//    5     R      PgUp    fifteen cases up
//    6     C      PgDn    fifteen cases down
//    7     A      Ins     five variables left
//    8     F      Del     five variables right
//    9     W      Home    case 1, variable 1
//   10     Z      End     the entry row below the last case, variable 1
//
// A move changes the window state and redraws what scrolled; showing the cells before and after
// is the caller's.
//
// Exports: CursorMove, move_cursor_cell, window_home.
#pragma once

#include "editor/editor_screen.h"

namespace korvel {

enum class CursorMove {
  Up = 1,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  LeftPage,
  RightPage,
  Home,
  End,
};

// Carries out one cursor command on the window, scrolling (redrawing) as needed.
void move_cursor_cell(Editor& editor, CursorMove move);

// The window at its start, without drawing: case 1 (the row of names when there is no case),
// variable 1.
void window_home(Editor& editor);

}  // namespace korvel
