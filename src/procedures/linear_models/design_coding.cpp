// Column counts and the effect coding of factors.
#include "procedures/linear_models/design_coding.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "format/number_format.h"
#include "procedures/linear_models/model_errors.h"
#include "procedures/linear_models/model_tables.h"
#include "session/session.h"

namespace korvel {
namespace {

// The columns of one factor: its levels less one for a categorical variable, else 1.
int factor_columns(const ModelTables& model, std::int16_t v) {
  if (v == CONSTANT_SLOT) return 1;
  return std::max<int>(model.levels_less_one(v), 1);
}

bool categorical(const ModelTables& model, std::int16_t v) {
  return v != CONSTANT_SLOT && model.levels_less_one(v) > 0;
}

// The value of factor v of a case, coded for level index j (from 1). CONSTANT is 1.
// Returns MISSING, and sets bad, for a categorical value outside its levels.
double coded_value(const ModelTables& model, std::int16_t v, const CaseValues& values, int j,
                   bool& bad) {
  if (v == CONSTANT_SLOT) return 1.0;
  const double x = values.numeric[static_cast<std::size_t>(v - 1)];
  const int c = model.levels_less_one(v);
  if (is_missing(x) || c <= 0) return x;
  // The level is tested as a real, so that no value outside the levels can wrap into them.
  const double level = std::trunc(x);
  if (!(level >= 1.0 && level <= static_cast<double>(c) + 1.0)) {
    bad = true;
    return MISSING;
  }
  const int l = static_cast<int>(level);
  if (l == j) return 1.0;
  return l == c + 1 ? -1.0 : 0.0;
}

// The product of two coded values, MISSING when either is.
double coded_product(double product, double value) {
  return is_missing(value) || is_missing(product) ? MISSING : product * value;
}

// The design row of a model without a categorical factor: each term is one column, the product
// of its variables' values (CONSTANT is 1), with no level to look up and no odometer to turn.
void code_continuous_case(const Design& design, const CaseValues& values, std::span<double> x) {
  const auto value = [&values](int v) {
    return v < 0 ? 1.0 : values.numeric[static_cast<std::size_t>(v)];
  };
  if (design.continuous_variables.size() == x.size()) {
    // One variable a term: the product is the value itself.
    for (std::size_t t = 0; t < x.size(); ++t) {
      const double v = value(design.continuous_variables[t]);
      x[t] = is_missing(v) ? MISSING : v;
    }
    return;
  }
  std::size_t f = 0;
  for (std::size_t t = 0; t < x.size(); ++t) {
    double product = 1.0;
    for (; f < design.continuous_term_end[t]; ++f) {
      product = coded_product(product, value(design.continuous_variables[f]));
    }
    x[t] = product;
  }
}

// The variables of each term of a model without a categorical factor, as the coding reads them;
// a term without a variable counts as CONSTANT.
void list_continuous_variables(const ModelTables& model, Design& design) {
  for (int t = 0; t < model.term_count; ++t) {
    const int factors = model.factor_count(t);
    if (factors == 0) design.continuous_variables.push_back(-1);
    for (int f = 0; f < factors; ++f) {
      const std::int16_t v = model.factor(t, f);
      design.continuous_variables.push_back(v == CONSTANT_SLOT ? -1 : v - 1);
    }
    design.continuous_term_end.push_back(design.continuous_variables.size());
  }
}

}  // namespace

bool count_design_columns(Session& session, Design& design) {
  const ModelTables& model = model_tables(session);
  design = Design();
  if (model.dependent_count == 0 || model.term_count == 0 ||
      session.file_header.variable_count == 0) {
    raise_model_error(session, ModelError::NoModel);
    return false;
  }
  // Every variable of the tables must be one of the file in use.
  for (int t = -model.dependent_count; t < model.term_count; ++t) {
    for (int f = 0; f < model.factor_count(t); ++f) {
      const std::int16_t v = model.factor(t, f);
      if (v != CONSTANT_SLOT && v > session.file_header.variable_count) {
        raise_model_error(session, ModelError::NoModel);
        return false;
      }
    }
  }
  // Counts stay far below any overflow: a term's product stops growing past the limit.
  for (int t = 0; t < model.term_count; ++t) {
    std::int64_t columns = 1;
    const int factors = model.factor_count(t);
    for (int f = 0; f < factors; ++f) {
      const std::int16_t v = model.factor(t, f);
      columns = std::min<std::int64_t>(columns * factor_columns(model, v), MAX_DESIGN_COLUMNS + 1);
      design.anova = design.anova || categorical(model, v);
    }
    design.interaction = design.interaction || factors > 1;
    design.term_first.push_back(design.columns);
    design.term_columns.push_back(static_cast<int>(columns));
    design.columns =
        static_cast<int>(std::min<std::int64_t>(design.columns + columns, MAX_DESIGN_COLUMNS + 1));
  }
  if (design.columns > MAX_DESIGN_COLUMNS) {
    raise_model_error(session, ModelError::TooManyColumns);
    return false;
  }
  if (!design.anova) list_continuous_variables(model, design);
  return true;
}

int design_work_reals(int p, int q) {
  const int m = std::max(p, q);
  return 55 + 2 * m + 4 * q + 3 * q * q + 2 * p * p + 2 * p * q + 2 * m * q;
}

bool code_case(Session& session, const Design& design, const CaseValues& values,
               std::int32_t case_number, double& y, std::span<double> x) {
  const ModelTables& model = model_tables(session);
  y = values.numeric[static_cast<std::size_t>(model.dependent() - 1)];
  if (!design.anova) {
    code_continuous_case(design, values, x);
    return true;
  }
  bool bad = false;
  std::array<int, MAX_FACTORS> index{};
  for (int t = 0; t < model.term_count; ++t) {
    const int factors = model.factor_count(t);
    // The odometer over the factors' level indices, the last factor fastest.
    std::fill(index.begin(), index.begin() + factors, 1);
    for (int k = 0; k < design.term_columns[static_cast<std::size_t>(t)]; ++k) {
      double product = 1.0;
      for (int f = 0; f < factors; ++f) {
        const double value =
            coded_value(model, model.factor(t, f), values, index[static_cast<std::size_t>(f)], bad);
        product = coded_product(product, value);
      }
      x[static_cast<std::size_t>(design.term_first[static_cast<std::size_t>(t)] + k)] = product;
      for (int f = factors - 1; f >= 0; --f) {
        auto& i = index[static_cast<std::size_t>(f)];
        if (++i <= factor_columns(model, model.factor(t, f))) break;
        i = 1;
      }
    }
  }
  if (bad) raise_model_error(session, ModelError::IllegalLevel, case_number);
  return !bad;
}

}  // namespace korvel
