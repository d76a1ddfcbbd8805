// The design matrix of a stated model: how many columns each term contributes, and how a case's
// values become one row of it through the effect coding of factors.
//
// A factor of K levels (c = K - 1 > 0) gives c columns; a case at level L codes 1 in column L,
// -1 in every column at the last level K, 0 otherwise. A term's columns are the products of its
// factors' coded columns, an odometer over the factors' level indices with the last factor
// varying fastest; a continuous variable is a factor with the single index 1 and its own value.
//
// Exports: Design, count_design_columns, code_case, design_work_reals.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "datafile/case_io.h"

namespace korvel {

struct Session;
struct ModelTables;

struct Design {
  int columns = 0;                // p: design columns, the constant counting as one
  bool anova = false;             // some factor of some term is categorical
  bool interaction = false;       // some term has more than one factor
  std::vector<int> term_first;    // the first design column of each right-hand term
  std::vector<int> term_columns;  // how many design columns each term has
  // Without a categorical factor, each term is one column, the product of its variables: their
  // places among the case's values (-1 for CONSTANT) term after term, and where each term's
  // list ends.
  std::vector<int> continuous_variables;
  std::vector<std::size_t> continuous_term_end;
};

// Counts the design columns of the model. Raises model error 34 when there is no dependent
// variable, no term or no variable, 11 when the model states more than 50 columns.
[[nodiscard]] bool count_design_columns(Session& session, Design& design);

// The 64-bit reals estimation needs: 55 + 2m + 4q + 3q^2 + 2p^2 + 2pq + 2mq, m = max(p, q).
int design_work_reals(int p, int q);

// Builds the dependent value and the design row x (p values) of the case numbered case_number.
// A factor value outside 1 ... K raises model error 7 naming the case and makes the value
// MISSING; returns false then. A missing value makes the product MISSING.
bool code_case(Session& session, const Design& design, const CaseValues& values,
               std::int32_t case_number, double& y, std::span<double> x);

}  // namespace korvel
