// What the command loop does after every command, whatever the command was: an interruption
// not yet seen is raised, a SAVE file that a failed command began is discarded, and the
// reports reach the disk.
//
// Exports: after_command, flush_reports.
#pragma once

namespace korvel {

struct Session;

// Raises a pending interruption (error 44) unless the command has put its file in place (it
// has finished then, and a Ctrl-C that came later is dropped), lets the data channels be read
// again, discards an unfinished SAVE file after an error, flushes the reports, and ends the
// loop when the run must end or the screen can no longer be written.
void after_command(Session& session);

// Sends the report file's and the printer's buffered text on. The first write that fails
// raises error 4; the failed destination is closed and reports return to the screen.
void flush_reports(Session& session);
}  // namespace korvel
