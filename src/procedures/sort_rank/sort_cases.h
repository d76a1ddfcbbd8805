// SORT (command SO): the cases of the input data file written to the SAVE file in the order of
// one or more key variables.
//
// Exports: sort_command.
#pragma once

namespace korvel {

struct Session;

// SO key [key ...] | SO /: reads every case (at most 32000) into memory, orders them by the keys
// with one stable sort and writes them to the SAVE file with the input file's variables, kind
// and precision; the SAVE file is closed and forgotten whatever happens. Raises error 1 for a
// name that is no variable, 15 for more than 50 keys or more than 32000 cases (nothing is
// written then), 10 when the input data file cannot be read, 4 when the file cannot be written.
void sort_command(Session& session);

}  // namespace korvel
