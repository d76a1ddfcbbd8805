// The scatter plot (command PL): Y variables against an X variable on a 61-column grid.
//
// Exports: scatter_plot.
#pragma once

namespace korvel {

struct Session;

// PL ylist * xvar [/ SY symbols  XMIN n  XMAX n  YMIN n  YMAX n  LI n]: draws the plot on the
// report destination. Graph message 13 without an input data file, 6 when the cases fill the
// work area (the plot is drawn from them); error 1 for a list not ended by "*", an unknown
// option or a symbol variable without its "$", 10 when the data file cannot be read.
void scatter_plot(Session& session);

}  // namespace korvel
