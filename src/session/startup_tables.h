// The built-in vocabulary and start values of the program.
//
// Keyword tables hold fixed-width entries matched by match_keyword; a blank entry can never be
// selected, so an entry's position is its code.
//
// Exports: COMMAND_COUNT, STATISTICS_OPTIONS, startup_tables.
#pragma once

#include <string_view>

namespace korvel {

struct Session;

// The number of command codes.
inline constexpr int COMMAND_COUNT = 43;

// Option words of the statistics command: mean, standard deviation, minimum, maximum, range,
// skewness, kurtosis, standard error, variance, sum, BY groups.
inline constexpr std::string_view STATISTICS_OPTIONS = "MESDMIMARASKKUSEVASUBY    ";
static_assert(STATISTICS_OPTIONS.size() == 2 * 13);

// Puts the session's tables and state at their start values: the standard character table,
// empty drawing sets and terminal sequences, the initial run state and a blank input line whose
// scanning position makes the first word read fetch a new line.
void startup_tables(Session& session);

}  // namespace korvel
