// The Pearson correlation matrix (command PE) of the selected numeric variables, with listwise
// or pairwise deletion of missing values.
//
// Exports: correlation_matrix, correlation_block_capacity.
#pragma once

namespace korvel {

struct Session;

// PE [list] [words]: a word beginning "PA" selects pairwise deletion, "LI" listwise (the
// default); the last wins and other words are ignored. Prints the lower triangle of the
// correlations and the number of observations (pairwise: a frequency table when the pair counts
// differ). Raises error 1 for the list's errors, 15 when nothing numeric is selected or the
// matrix does not fit the work area, 10 when the input data file cannot be read, 43 when no
// case is left after the deletion of missing values.
void correlation_matrix(Session& session);

// The cases held at once for nv selected variables out of nf in the file:
// MAXC = (A - T) div nv - 4 with A = 750 - 2 nf and T = nv (nv + 1) / 2; below 2 (or A < T)
// the problem does not fit.
int correlation_block_capacity(int nf, int nv);

}  // namespace korvel
