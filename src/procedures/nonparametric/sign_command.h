// The sign test (command SI): every pair of the listed variables compared case by case.
//
// Exports: sign_test_command.
#pragma once

namespace korvel {

struct Session;

// SI [list]: prints the counts of cases in which the row variable is greater than the column
// variable, and the two-sided probability of each pair. Raises the errors of the test frame
// (1, 5, 10, 15, 30).
void sign_test_command(Session& session);

}  // namespace korvel
