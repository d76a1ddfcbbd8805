// Descriptive statistics (command ST): counts, extremes and moments of the selected numeric
// variables in one pass over the input data file, by BY groups when asked, with one statistic
// per group written to the SAVE file. Also the two steps that every procedure reading the input
// data file shares: rewinding it to its first case, and the replication count of a case.
//
// Exports: descriptive_statistics, rewind_input_data, replication_count.
#pragma once

#include "data1x/case_io.h"

namespace korvel {

struct Session;

// ST [list] [/ option ...]: prints, per group, the count and the statistics switched on for each
// selected variable, and fills a pending SAVE file. Raises error 1 for an unknown option word or
// an empty BY list, 15 when nothing numeric is selected or the work area is too small, 10 when
// the input data file cannot be read, 11 when a BY variable is out of order.
void descriptive_statistics(Session& session);

// Rewinds the input data file and reads its header into header. Raises error 10 and returns
// false when the header cannot be read.
[[nodiscard]] bool rewind_input_data(Session& session, DataFileHeader& header);

// How many observations the case counts for under the weight variable: 1 without one,
// INT(w) for a weight w from 1 to 32000, otherwise 0 (the case is skipped; MISSING is below 1).
int replication_count(const Session& session, const CaseValues& values);

}  // namespace korvel
