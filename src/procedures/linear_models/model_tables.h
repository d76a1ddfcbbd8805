// The model tables that the categorical-variables and model commands leave for estimation: the
// category table (levels less one per variable) and the model table (the dependent variable
// and the factors of each right-hand term). They are the model commands' prepared data: they
// last while the data stay prepared for those commands, and start empty whenever the command
// loop reads the header of the input data file for them or lists its variables.
//
// Exports: MAX_FACTORS, MAX_TERM_COLUMNS, CONSTANT_SLOT, MAX_DESIGN_COLUMNS, ModelTables,
// model_tables.
#pragma once

#include <array>
#include <cstdint>

#include "datafile/case_io.h"
#include "session/prepared_data.h"
#include "session/session.h"

namespace korvel {

inline constexpr int MAX_FACTORS = 17;         // variables in one term
inline constexpr int MAX_TERM_COLUMNS = 50;    // columns of the model table (q + T)
inline constexpr int CONSTANT_SLOT = 50;       // name slot of the word CONSTANT
inline constexpr int MAX_DESIGN_COLUMNS = 50;  // design columns a model may state

struct ModelTables : PreparedData {
  // c(v) = K - 1 for a factor with K levels, 0 for a continuous variable; index v - 1.
  std::array<std::int16_t, MAX_VARIABLES> categories{};
  // terms[t][f]: variable number of factor f of table column t (column 0 the dependent
  // variable), 0 after the last factor.
  std::array<std::array<std::int16_t, MAX_FACTORS>, MAX_TERM_COLUMNS> terms{};
  int dependent_count = 0;  // q: 0 or 1
  int term_count = 0;       // T: right-hand terms
  bool constant = false;    // CONSTANT is the first right-hand term

  // The factors of right-hand term t (from 0), in order.
  int factor_count(int t) const;
  std::int16_t factor(int t, int f) const {
    return terms[static_cast<std::size_t>(dependent_count + t)][static_cast<std::size_t>(f)];
  }
  std::int16_t dependent() const { return terms[0][0]; }
  std::int16_t levels_less_one(std::int16_t variable) const {
    return categories[static_cast<std::size_t>(variable - 1)];
  }
};

// The model tables of the session, empty ones when the data were prepared for something else.
inline ModelTables& model_tables(Session& session) {
  return prepared_data<ModelTables>(session.prepared);
}

inline int ModelTables::factor_count(int t) const {
  int f = 0;
  while (f < MAX_FACTORS && factor(t, f) != 0) ++f;
  return f;
}

}  // namespace korvel
