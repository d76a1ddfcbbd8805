// The Wilcoxon signed-ranks test (command WI): every pair of the listed variables.
//
// Exports: wilcoxon_test_command.
#pragma once

namespace korvel {

struct Session;

// WI [list]: prints the counts of cases in which the row variable is greater than the column
// variable, and the two-sided probability of each pair from the normal approximation. Raises
// the errors of the test frame (1, 5, 10, 15, 30).
void wilcoxon_test_command(Session& session);

}  // namespace korvel
