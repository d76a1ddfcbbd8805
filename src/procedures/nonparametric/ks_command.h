// The Kolmogorov-Smirnov tests (command KS): each listed variable against a fixed distribution,
// or every pair of listed variables against each other.
//
// Exports: ks_test_command.
#pragma once

namespace korvel {

struct Session;

// KS [list] [/ NORMAL | UNIFORM | CHISQUARE [=] df]: with an option, one line per variable with
// its count, maximum difference and two-sided probability; without one, the matrices of
// maximum differences and probabilities of the pairs. Raises the errors of the test frame (1,
// 5, 10, 15, 30) and error 1 for a chi-square df that is not a whole number from 1 up.
void ks_test_command(Session& session);

}  // namespace korvel
