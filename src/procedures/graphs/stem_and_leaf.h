// The stem-and-leaf display (command STE...): the five-number summary and a display of the
// values cut to a leaf unit, with the values beyond the inner fences listed apart.
//
// Exports: stem_and_leaf.
#pragma once

namespace korvel {

struct Session;

// STEM [list] [/ LI n]: prints the display of each listed numeric variable (every numeric
// variable when none is listed) on the report destination. Graph message 13 without an input
// data file, 6 when the cases fill the work area; error 1 for an option other than LI, 10 when
// the data file cannot be read. A bad number after LI raises its error and the command starts
// over with a new sentence.
void stem_and_leaf(Session& session);

}  // namespace korvel
