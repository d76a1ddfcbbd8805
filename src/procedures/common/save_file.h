// The last steps of a command that writes a file: putting it in place or discarding it, and
// saying what single precision could not hold.
//
// Exports: discard_unfinished_save, put_file_in_place, keep_save_file, report_narrowed_values.
#pragma once

#include <cstdint>
#include <functional>

#include "datafile/file_replacement.h"

namespace korvel {

struct Session;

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

// Says how many values a single-precision data file received as missing because that precision
// cannot hold them (write_case counts them); nothing when there were none.
void report_narrowed_values(Session& session, std::int32_t count);

}  // namespace korvel
