// The categorical-variables and model sentences.
//
// Names are matched over all 12 characters of the name slots; the word CONSTANT is matched as
// the name in slot 50. A name may carry a subscript in parentheses, written into the word as
// "(n)" before it is matched: a range n-m in the categorical sentence and in the dependent
// part names NAME(n) ... NAME(m); a right-hand factor takes a single subscript only.
#include "procedures/linear_models/model_sentences.h"

#include <algorithm>
#include <string>
#include <vector>

#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/linear_models/model_errors.h"
#include "procedures/linear_models/model_tables.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int WORD_LENGTH = 12;
constexpr int TERM_LIMIT = MAX_TERM_COLUMNS;  // the model table's columns

// The variables one typed name stands for: the name itself or a range of subscripted names.
struct NamedVariables {
  std::vector<std::int16_t> numbers;
};

// The name slots as one table of 50 fields of 12 characters, blank where no name is given.
std::string slot_table(const std::vector<std::string>& names, bool with_constant) {
  std::string table(static_cast<std::size_t>(MAX_VARIABLES * WORD_LENGTH), ' ');
  const std::size_t count = std::min<std::size_t>(names.size(), MAX_VARIABLES);
  for (std::size_t k = 0; k < count; ++k) {
    std::string field = names[k];
    field.resize(WORD_LENGTH, ' ');
    table.replace(k * WORD_LENGTH, WORD_LENGTH, field);
  }
  if (with_constant) {
    table.replace(static_cast<std::size_t>((CONSTANT_SLOT - 1) * WORD_LENGTH), WORD_LENGTH,
                  "CONSTANT    ");
  }
  return table;
}

// A subscript range of a model name; a subscript below 1 is error 30.
bool read_range(Session& session, int& lo, int& hi) {
  if (!read_subscript_range(session, lo, hi)) return false;
  if (lo < 1) {
    raise_error(session, Error::BadSubscriptRange);
    return false;
  }
  return true;
}

// Matches the name (with "(s)" written after it when subscripted) against the slots; raises
// error 1 when no slot holds it.
std::int16_t match_name(Session& session, const std::string& table, std::string word) {
  const auto number =
      match_keyword(session, false, word, {table, WORD_LENGTH, MAX_VARIABLES, WORD_LENGTH});
  if (!number) raise_unknown_variable(session, word);
  return static_cast<std::int16_t>(number.value_or(0));
}

// name -> NAME ["$"] ["(" range]. The word after the name is looked at: "$" raises model
// error 32, "(" reads a range (model error 24 for two different subscripts when a single one is
// allowed), anything else is kept in `ahead`. Raises error 1 for a name no slot holds.
bool read_name(Session& session, const std::string& table, const std::string& name,
               NamedVariables& named, std::string& ahead, bool single = false) {
  SentenceState& s = session.sentence;
  ahead.clear();
  int lo = 0;
  int hi = 0;
  bool subscripted = false;
  if (!s.line_exhausted) {
    read_word(session, WORD_LENGTH);
    if (s.word.starts_with("$")) {
      raise_model_error(session, ModelError::CharacterData);
      return false;
    }
    if (s.word == "(") {
      if (!read_range(session, lo, hi)) return false;
      subscripted = true;
    } else {
      ahead = s.word;
    }
  }
  named.numbers.clear();
  if (single && subscripted && hi != lo) {
    raise_model_error(session, ModelError::SubscriptRange);
    return false;
  }
  if (!subscripted) {
    const std::int16_t v = match_name(session, table, name);
    if (v == 0) return false;
    named.numbers.push_back(v);
    return true;
  }
  for (int k = lo; k <= hi; ++k) {
    const std::int16_t v = match_name(session, table, name + "(" + std::to_string(k) + ")");
    if (v == 0) return false;
    named.numbers.push_back(v);
  }
  return true;
}

// The next word: the one held back by read_name, else a new one; false at the end of the line.
bool next_word(Session& session, std::string& ahead, std::string& word) {
  if (!ahead.empty()) {
    word = std::move(ahead);
    ahead.clear();
    return true;
  }
  if (line_exhausted(session)) return false;
  read_word(session, WORD_LENGTH);
  word = session.sentence.word;
  return true;
}

bool input_file_in_use(Session& session) {
  if (session.run.input_data_file != Channel::None) return true;
  raise_model_error(session, ModelError::NoInputFile);
  return false;
}

// group -> NAME ["(" range] {"="} K
bool read_category_group(Session& session, const std::string& table, const std::string& name,
                         std::string& ahead) {
  NamedVariables named;
  if (!read_name(session, table, name, named, ahead)) return false;
  std::string word;
  do {
    if (!next_word(session, ahead, word)) {
      raise_error(session, Error::Undecipherable);
      return false;
    }
  } while (word == "=");
  const auto categories = read_integer(session, true, word);
  if (!categories) return false;
  const std::int16_t k = *categories;
  for (std::int16_t v : named.numbers) {
    model_tables(session).categories[static_cast<std::size_t>(v - 1)] =
        static_cast<std::int16_t>(k - 1);
  }
  return true;
}

// dependent -> name {name} "="   Returns false after an error.
bool read_dependent_part(Session& session, const std::string& table, std::string& ahead) {
  ModelTables& model = model_tables(session);
  std::string word;
  while (next_word(session, ahead, word) && !word.starts_with("=")) {
    NamedVariables named;
    if (!read_name(session, table, word, named, ahead)) return false;
    for (std::int16_t v : named.numbers) {
      if (v == CONSTANT_SLOT) {
        // The word CONSTANT names no variable of the file.
        raise_model_error(session, ModelError::ConstantNotFirst);
        return false;
      }
      if (++model.dependent_count == 2) {
        raise_model_error(session, ModelError::Multivariate);
        return false;
      }
      model.terms[0][0] = v;
    }
  }
  return true;
}

// Stores factor v of the term in table column `column`; checks CONSTANT's place.
bool store_factor(Session& session, int column, int& factors, std::int16_t v) {
  ModelTables& model = model_tables(session);
  if (factors == MAX_FACTORS) {
    raise_model_error(session, ModelError::TooManyFactors, MAX_FACTORS);
    return false;
  }
  if (v == CONSTANT_SLOT) {
    // CONSTANT is a term of its own, the first of the right-hand side.
    if (column != model.dependent_count || factors > 0) {
      raise_model_error(session, ModelError::ConstantNotFirst);
      return false;
    }
    if (session.file_header.file_type > FileType::Cases) {
      raise_error(session, Error::Undecipherable);
      return false;
    }
    model.constant = true;
  } else if (model.constant && column == model.dependent_count) {
    raise_model_error(session, ModelError::ConstantNotFirst);
    return false;
  }
  model.terms[static_cast<std::size_t>(column)][static_cast<std::size_t>(factors++)] = v;
  return true;
}

// rhs -> term {"+" term};  term -> factor {["*"] factor};  factor -> NAME ["(" n ")"]
bool read_right_hand_side(Session& session, const std::string& table, std::string& ahead) {
  ModelTables& model = model_tables(session);
  int column = model.dependent_count;  // table column of the current term
  int factors = 0;
  std::string word;
  while (next_word(session, ahead, word)) {
    if (word.starts_with("*")) continue;
    if (word.starts_with("+")) {
      if (factors == 0) continue;
      if (column + 1 == TERM_LIMIT) {
        // The table is full: the rest of the line is not read.
        session.sentence.position = std::max(session.sentence.position, LINE_COLUMNS);
        break;
      }
      ++column;
      factors = 0;
      continue;
    }
    NamedVariables named;
    if (!read_name(session, table, word, named, ahead, true)) return false;
    if (!store_factor(session, column, factors, named.numbers[0])) return false;
    model.term_count = column - model.dependent_count + 1;
  }
  return true;
}

}  // namespace

void categorical_command(Session& session) {
  if (!input_file_in_use(session)) return;
  const std::string table = slot_table(session.file_header.names, false);
  std::string ahead;
  std::string word;
  while (next_word(session, ahead, word)) {
    if (!read_category_group(session, table, word, ahead)) {
      model_tables(session).categories.fill(0);
      return;
    }
  }
}

void model_command(Session& session) {
  if (!input_file_in_use(session)) return;
  ModelTables& model = model_tables(session);
  const auto categories = model.categories;
  model = ModelTables();
  model.categories = categories;
  const std::string table = slot_table(session.file_header.names, true);
  std::string ahead;
  if (read_dependent_part(session, table, ahead) && read_right_hand_side(session, table, ahead)) {
    return;
  }
  model = ModelTables();
  model.categories = categories;
}

}  // namespace korvel
