// Descriptive statistics (command ST): counts, extremes and moments of the selected numeric
// variables in one pass over the input data file, by BY groups when asked, with one statistic
// per group written to the SAVE file.
//
// Exports: descriptive_statistics.
#pragma once

#include "datafile/case_io.h"

namespace korvel {

struct Session;

// ST [list] [/ option ...]: prints, per group, the count and the statistics switched on for each
// selected variable, and fills a pending SAVE file. Raises error 1 for an unknown option word or
// an empty BY list, 15 when nothing numeric is selected or the work area is too small, 10 when
// the input data file cannot be read, 11 when a BY variable is out of order.
void descriptive_statistics(Session& session);

}  // namespace korvel
