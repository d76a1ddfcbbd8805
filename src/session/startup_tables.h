// The built-in vocabulary and start values of the program.
//
// Keyword tables hold fixed-width entries matched by match_keyword; a blank entry can never be
// selected, so an entry's position is its code.
//
// Exports: COMMAND_KEYS, COMMAND_COUNT, STATISTICS_OPTIONS, startup_tables.
#pragma once

#include <string_view>

namespace korvel {

struct Session;

// The 43 two-letter command keys; entry k (from 1) is command code k.
inline constexpr std::string_view COMMAND_KEYS =
    "PL"
    "HI"
    "BO"
    "ST"
    "  "
    "US"
    "SA"
    "  "
    "PU"
    "TT"  //  1-10
    "ST"
    "TA"
    "SO"
    "RA"
    "WE"
    "PE"
    "SU"
    "OU"
    "NO"
    "  "  // 11-20
    "FO"
    "HE"
    "  "
    "SI"
    "WI"
    "FR"
    "KS"
    "ME"
    "  "
    "  "  // 21-30
    "ED"
    "CA"
    "MO"
    "ES"
    "QU"
    "  "
    "  "
    "TP"
    "IN"
    "PR"  // 31-40
    "DE"
    "CH"
    "NA";  // 41-43
inline constexpr int COMMAND_COUNT = 43;
static_assert(COMMAND_KEYS.size() == 2 * COMMAND_COUNT);

// Option words of the statistics command: mean, standard deviation, minimum, maximum, range,
// skewness, kurtosis, standard error, variance, sum, BY groups.
inline constexpr std::string_view STATISTICS_OPTIONS = "MESDMIMARASKKUSEVASUBY    ";
static_assert(STATISTICS_OPTIONS.size() == 2 * 13);

// Puts the session's tables and state at their start values: the standard character table,
// empty drawing sets and terminal sequences, the initial run state and a blank input line whose
// scanning position makes the first word read fetch a new line.
void startup_tables(Session& session);

}  // namespace korvel
