// The estimation of a stated model and its report: multiple R and R squared, then for a
// regression the adjusted R squared, the coefficient table and the analysis of variance with
// one regression line, or for a model with factors the analysis of variance by terms.
//
// Exports: Estimate, estimate_and_report.
#pragma once

#include <vector>

#include "procedures/linear_models/design_coding.h"
#include "procedures/linear_models/least_squares.h"

namespace korvel {

struct Session;

// What the diagnostics take from the estimation.
struct Estimate {
  Fit fit;
  double n = 0.0;       // N, the cases counted by their weights
  double df_res = 0.0;  // N - p, one less for a file of type 2 or more
  double mse = 0.0;     // SSE / df_res, 0 when df_res = 0
};

// Solves the model from the sums of the data pass and prints the report. Raises model error 6
// for a singular system (or df_res below 0), 23 when the dependent variable does not vary.
// False, with nothing printed, when a pass over the records was stopped by an error.
[[nodiscard]] bool estimate_and_report(Session& session, const Design& design,
                                       const CrossProducts& sums, const RecordSource& records,
                                       double n, Estimate& estimate);

}  // namespace korvel
