// Notes and the end-of-job listing, written to the report destination.
//
// Exports: print_note, finish_run, mark_report_output.
#pragma once

namespace korvel {

struct Session;

// The note command: an empty line, then a blank and the next word of the sentence (a note of
// several words must be quoted).
void print_note(Session& session);

// The end-of-job message and the listing of every command line of the run (the echo log).
void finish_run(Session& session);

// Marks the report destination as written to, unless it is the screen.
void mark_report_output(Session& session);

}  // namespace korvel
