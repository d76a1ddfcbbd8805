// The model commands as the command table calls them: CA, MO and ES.
//
// Exports: categorical_command, model_command (model_sentences.h), estimate_command.
#pragma once

#include "procedures/linear_models/model_sentences.h"

namespace korvel {

struct Session;

// ES: fits the stated model by weighted least squares in one pass over the input data file,
// prints its report and, when a SAVE is pending, writes the residuals and case diagnostics to
// the SAVE file. Raises model errors 6, 7, 11, 23 and 34 and error 15.
void estimate_command(Session& session);

}  // namespace korvel
