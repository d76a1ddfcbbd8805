// The start values of the session's tables.
//
// Exports: startup_tables.
#pragma once

namespace korvel {

struct Session;

// Puts the session's tables and state at their start values: the standard character table,
// empty drawing sets and terminal sequences, the initial run state and a blank input line whose
// scanning position makes the first word read fetch a new line.
void startup_tables(Session& session);

}  // namespace korvel
