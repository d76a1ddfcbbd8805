// What the command loop does after every command, whatever the command was: an interruption
// not yet seen is raised, a SAVE file that a failed command began is discarded, and the
// reports reach the disk. Also the last step of a command that writes a file: putting it in
// place, or not.
//
// Exports: after_command, flush_reports, discard_unfinished_save, put_file_in_place,
// keep_save_file.
#pragma once

#include <functional>

#include "io/file_replacement.h"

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

// A SAVE file that a procedure began to fill but did not finish: it is removed, the file it
// would have replaced stays as it was, the SAVE is released, and the user is told that nothing
// was saved. Nothing happens when no SAVE file has been begun.
void discard_unfinished_save(Session& session);

// The last step of a command that has written a whole file: commit(withdraw) puts it in place,
// and is given the test of a pending interruption to make just before its rename. True when
// the file is in place: the command has finished. Otherwise the file it would have replaced
// stays as it was, and the interruption (error 44), or else the failed write (error 4), is
// raised.
bool put_file_in_place(Session& session, const std::function<bool(WithdrawTest)>& commit);

// Completes the pending SAVE file that a procedure has filled, through put_file_in_place, and
// releases the SAVE. After an error it is discarded as discard_unfinished_save does; when the
// procedure wrote nothing into it, it is discarded and released the same way. True when the
// file is in place: only then may the procedure say that it saved anything.
bool keep_save_file(Session& session);

}  // namespace korvel
