// The histogram (command HI): bars of the proportion of cases per standard unit.
//
// Exports: histogram.
#pragma once

namespace korvel {

struct Session;

// HI [list] [/ BA n  SC  MI n  MA n]: draws a histogram of each listed numeric variable (every
// numeric variable when none is listed) on the report destination. Graph message 13 without an
// input data file, 6 when the cases fill the work area; error 1 for an unknown option, 10 when
// the data file cannot be read.
void histogram(Session& session);

}  // namespace korvel
