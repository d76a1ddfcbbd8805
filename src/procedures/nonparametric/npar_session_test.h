// Test support of the nonparametric tests' sessions: a session whose input data file X holds
// the cases given, and the report of its last command.
//
// Exports: kNames, kRows, NparSession, lines_with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/number_format.h"
#include "testing/data_session.h"

namespace korvel {

// Ties (A = B in the 2nd case), missing values (A in the 8th, C in the 4th) and a weight
// variable; W = 0.5 drops the last case when W weights, W = 2 and 3 repeat two cases.
inline const std::vector<std::string> kNames = {"A", "B", "C", "W"};
inline const std::vector<std::vector<testing::Cell>> kRows = {
    {5.0, 3.0, 4.0, 1.0}, {3.0, 3.0, 6.0, 2.0}, {4.0, 6.0, 4.0, 1.0}, {6.0, 4.0, MISSING, 1.0},
    {2.0, 5.0, 1.0, 1.0}, {7.0, 4.0, 8.0, 3.0}, {4.0, 2.0, 3.0, 1.0}, {MISSING, 5.0, 6.0, 1.0},
    {8.0, 6.0, 9.0, 1.0}, {5.0, 7.0, 5.0, 0.5},
};

using NparSession = testing::DataSession;
using testing::lines_with;

}  // namespace korvel
