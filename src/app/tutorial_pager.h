// The tutorial pager: the text file KORVEL.TXT shown page by page on a cleared screen, with a
// highlighted prompt that offers the next page (PgDn), the previous page (PgUp) or the end
// (Esc).
//
// The file is a sequence of pages, each after a header line " (1X,I3,I3)":
//   column 1      any character for the first header, "@" for every later one
//   columns 2-4   A, the back count: the lines from the previous header to this one (0 or less
//                 on the first page)
//   columns 5-7   B, the line count of the page that follows; B = 0 ends the tutorial
// A page of B lines is centred: it starts on row (25 - B) / 2. A page ends at the next line
// that begins with "@", which is the header of the next page.
//
// Exports: run_tutorial.
#pragma once

namespace korvel {

struct Session;

// The tutorial command. Runs only when commands come from the keyboard; afterwards no input
// data file is assigned. A missing, damaged or cut tutorial file ends the tutorial with a
// message; a missing definition file stops the program.
void run_tutorial(Session& session);

}  // namespace korvel
