// t-tests (command TT): paired-samples tests on every pair of the listed variables, or
// independent-samples tests of each listed variable between the two groups of a grouping
// variable, in one pass over the input data file.
//
// Exports: t_test_command.
#pragma once

namespace korvel {

struct Session;

// TT list [sign grouping-variable]: prints one test per pair of variables, or per variable
// between the two groups. Raises error 8 for fewer than two variables without a grouping
// variable, 15 for more variables than the tables hold, 10 when the input data file cannot be
// read, 9 when the grouping variable takes a third value; the list's own errors (1, 30).
void t_test_command(Session& session);

}  // namespace korvel
