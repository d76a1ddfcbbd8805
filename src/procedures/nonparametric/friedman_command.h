// The Friedman two-way analysis of variance by ranks (command FR).
//
// Exports: friedman_test_command.
#pragma once

namespace korvel {

struct Session;

// FR [list]: ranks the listed variables within each complete case and prints their rank sums,
// the Friedman statistic, Kendall's coefficient of concordance and the chi-square probability.
// Raises the errors of the test frame (1, 5, 10, 15, 30); error 5 also for fewer than 2
// variables.
void friedman_test_command(Session& session);

}  // namespace korvel
