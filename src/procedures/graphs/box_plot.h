// The box plot (command BO): schematic plots on a 60-column scale, one box per variable or per
// group of a grouping variable.
//
// Exports: box_plot.
#pragma once

namespace korvel {

struct Session;

// BO [list] [* groupvar] [/ GR n  MI n  MA n]: draws the boxes of each listed numeric variable
// (every numeric variable when none is listed) on the report destination. Graph message 13
// without an input data file, 6 when the cases fill the work area, 14 when a column lies beyond
// 32000; error 1 for an unknown option, 10 when the data file cannot be read. A bad number
// after GR raises its error and the command starts over with a new sentence.
void box_plot(Session& session);

}  // namespace korvel
