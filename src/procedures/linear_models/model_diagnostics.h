// The case diagnostics of a fitted model, written to the pending SAVE file: predicted value,
// residual, leverage, Cook's distance, externally studentized residual and the standard error
// of the prediction, then the dependent variable and the design columns; warnings for cases of
// high leverage or large studentized residual; the Durbin-Watson statistic of the residuals.
//
// Exports: save_diagnostics.
#pragma once

#include "procedures/linear_models/design_coding.h"
#include "procedures/linear_models/least_squares.h"
#include "procedures/linear_models/model_report.h"

namespace korvel {

struct Session;

// Writes the header, the names and one case per record to the SAVE file and prints the
// warnings and the Durbin-Watson lines. A pass over the records stopped by an error (error_flag
// set) prints nothing more. The caller closes the SAVE file, and says that it was saved once
// the file is in place.
void save_diagnostics(Session& session, const Design& design, const CrossProducts& sums,
                      const RecordSource& records, const Estimate& estimate);

}  // namespace korvel
