// The series command (TP): the sentence, the copy of a variable's values into the active work
// area, and the call of the sequence plot.
//
// Exports: series_command, SeriesOptions, read_series_options, copy_series, SeriesCopy.
#pragma once

#include "language/variable_list.h"

namespace korvel {

struct Session;

// TP [name] [ST | LA n | MI x | MA x ...]: copies the variable (the first numeric one when none
// is named) unless a copy is kept, then prints its statistics and sequence plot. Raises error 1
// for the list's errors, 5 (then 15) when the file has no numeric variable, 15 (twice) when the
// series does not fit the work area and 15 when the plot's reserve does not fit.
void series_command(Session& session);

// The settings of the series plot read from its sentence.
struct SeriesOptions {
  int lags = 0;
  bool standardise = false;
  float lower_limit = 1.0e35F;   // not given
  float upper_limit = -1.0e36F;  // not given
};

// Reads the options of the series command (TP [name] [/ ST LA n MI x MA x]) after its variable
// list. LA keeps the integer part of its number within -32000 ... 32000; a limit keeps its
// number rounded to 32 bits within the 32-bit range.
SeriesOptions read_series_options(Session& session);

// Where a series stands in the work area.
struct SeriesCopy {
  int variable = 0;  // from 1
  int place = 0;     // first real of the copy
  int n = 0;         // values in the copy
};

// Copies the non-missing values of the list's variable, in file order and rounded to 32 bits,
// behind the copies already kept, and writes the copy message on the console; a kept copy is
// reused without reading the file. An empty list gets the first numeric variable written into
// it. Returns false after error 5 (no numeric variable) or 15 (the series does not fit; nothing
// is recorded then).
[[nodiscard]] bool copy_series(Session& session, VariableList& list, SeriesCopy& copy);

}  // namespace korvel
