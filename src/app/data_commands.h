// The commands of the command loop that work on data files: USE and the listing of variables,
// SAVE, the text copy, the weight variable, the preparation of the editor, and the preparation
// of the data for the model and series commands.
//
// Exports: the procedures below, called from the command table.
#pragma once

namespace korvel {

struct Session;

void use_command(Session& session);        // USE name: assign the input data file
void list_variables(Session& session);     // NA: list the variables of the input data file
void save_command(Session& session);       // SAVE name [/ 'comment' ... SINGLE|DOUBLE]
void text_copy_command(Session& session);  // PU name: the cases as comma-separated text
void weight_command(Session& session);     // WE [name]: the variable that weights the cases
void editor_command(Session& session);     // ED [name]: release the data files, open one to edit

// Reads the header of the input data file for the model commands, or for the series command
// when for_series is set, and empties the series work area. Raises error 6 without an input
// data file, 10 or 15 for a file that cannot be used.
void prepare_data(Session& session, bool for_series);

}  // namespace korvel
