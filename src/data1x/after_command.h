// What the command loop does after every command, whatever the command was: an interruption
// not yet seen is raised, a SAVE file that a failed command began is discarded, and the
// reports reach the disk.
//
// Exports: after_command, flush_reports, discard_unfinished_save.
#pragma once

namespace korvel {

struct Session;

// Raises a pending interruption (error 44), lets the data channels be read again, discards an
// unfinished SAVE file after an error, flushes the reports, and ends the loop when SIGTERM or
// SIGHUP has arrived.
void after_command(Session& session);

// Sends the report file's and the printer's buffered text on. The first write that fails
// raises error 4; the failed destination is closed and reports return to the screen.
void flush_reports(Session& session);

// A SAVE file that a procedure began to fill but did not finish: it is removed, the file it
// would have replaced stays as it was, the SAVE is released, and the user is told that nothing
// was saved. Nothing happens when no SAVE file has been begun.
void discard_unfinished_save(Session& session);

}  // namespace korvel
