// RANK (command RA): the input data file written to the SAVE file with the values of the listed
// numeric variables replaced by their ranks.
//
// Exports: rank_command, rank_values, RANK_CAPACITY.
#pragma once

#include <span>
#include <vector>

namespace korvel {

struct Session;

// The size of the table of values; a file must hold fewer cases than this to be ranked.
inline constexpr int RANK_CAPACITY = 700;

// RA [var ...]: every case (at most 699) in input order, each listed variable replaced by its
// ranks; the SAVE file is closed and forgotten whatever happens. Raises error 1 for a name that
// is no variable, 11 for a string variable, 15 for more than 50 variables, 31 for a file of 700
// cases or more, 10 when the input data file cannot be read, 4 when the file cannot be written.
void rank_command(Session& session);

// The ranks of x: 1, 2, ... in ascending order, equal values sharing the mean of their ranks;
// a missing value (or a value that is not a number) gets MISSING.
std::vector<double> rank_values(std::span<const double> x);

}  // namespace korvel
