// Notes and the end-of-job listing, written to the report destination.
//
// Exports: print_note, finish_run.
#pragma once

namespace korvel {

struct Session;

// The note command: an empty line, then a blank and the next word of the sentence (a note of
// several words must be quoted).
void print_note(Session& session);

// The end-of-job message and the listing of the command lines of the run (the echo log), with
// the number of earlier lines the log no longer keeps.
void finish_run(Session& session);

}  // namespace korvel
