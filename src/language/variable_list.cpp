// Variable lists: typed names turned into variable numbers.
//
// A typed name is matched against the name block with match_keyword over 12 characters with
// entries 12 wide: the field's leading blanks are skipped and the word must end where the
// field's name ends, so a word matches only the field holding the same name. A string mark or
// a subscript is written into the word after the name before it is matched; a subscript range
// matches each subscripted name in turn.
#include "language/variable_list.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "language/sentence_reader.h"
#include "session/messages.h"
#include "session/session.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

constexpr int WORD_LENGTH = 12;  // the word buffer of a name; a field is as wide

// The name block as one table of NAMES_COUNT fields, blank where no name is given.
std::string name_table(const std::vector<std::string>& names) {
  std::string table(static_cast<std::size_t>(NAMES_COUNT * WORD_LENGTH), ' ');
  const std::size_t count = std::min(names.size(), static_cast<std::size_t>(NAMES_COUNT));
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t length = std::min(names[k].size(), static_cast<std::size_t>(WORD_LENGTH));
    table.replace(k * WORD_LENGTH, length, names[k], 0, length);
  }
  return table;
}

// Puts c at position (from 1) of the word buffer; positions past the buffer are not kept.
void put(std::string& word, int position, char c) {
  if (position < 1 || position > WORD_LENGTH) return;
  const auto at = static_cast<std::size_t>(position - 1);
  if (word.size() <= at) word.resize(at + 1, ' ');
  word[at] = c;
}

bool is_list_end(std::string_view word) {
  return word == "*" || word == "+" || word == "/" || word == "=";
}

// Writes "(s)" into the word right after the name; e is the position after the name plus 3.
// A subscript below 1 raises error 30.
bool write_subscripted_name(Session& session, std::string& word, int e, int s) {
  if (s < 1) {
    raise_error(session, Error::BadSubscriptRange);
    return false;
  }
  const int digits = static_cast<int>(std::log10(static_cast<double>(s)) + 1.0);
  int position = e - 3;
  put(word, position, '(');
  int scale = 1;
  for (int d = 1; d < digits; ++d) scale *= 10;
  for (; scale > 0; scale /= 10) put(word, ++position, static_cast<char>('0' + s / scale % 10));
  put(word, ++position, ')');
  if (position + 1 < e) put(word, e, ' ');
  return true;
}

// The word and its blanks around it dropped.
std::string_view trimmed(std::string_view word) {
  const std::size_t first = word.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return word.substr(first, word.find_last_not_of(' ') - first + 1);
}

// Error 1 for a string name (NAME with "$" written after it) where only numbers will do; the
// line under it says which of the two the user met: a string variable, or no variable at all.
void refuse_string_variable(Session& session, const std::string& table, const std::string& word) {
  if (!match_keyword(session, false, word, {table, WORD_LENGTH, NAMES_COUNT, WORD_LENGTH})) {
    raise_unknown_variable(session, word);
    return;
  }
  raise_error_detailed(session, Error::Undecipherable,
                       std::string(trimmed(word)) + " IS A STRING VARIABLE.");
}

// The words of the list, read into `word` (the caller's word buffer).
void parse_into(Session& session, const std::string& table, VariableList& list, int capacity,
                bool allow_strings, std::string& word) {
  SentenceState& s = session.sentence;
  bool need_word = true;
  int lo = 1;
  int hi = 1;
  for (;;) {
    if (s.line_exhausted && need_word) return;
    if (need_word) {
      read_word(session, WORD_LENGTH);
      word = s.word;
    }
    int e = static_cast<int>(word.size()) + 1;  // the position after the name
    need_word = true;
    if (word == "=" && list.count() == 0) continue;  // a leading "=" is passed over
    if (is_list_end(word)) return;
    lo = hi;
    // A look-ahead word decides between a plain name, a string name and a subscripted name.
    std::string ahead;
    if (!s.line_exhausted) {
      read_word(session, WORD_LENGTH);
      if (s.word == "$") {
        put(word, e, '$');
        if (!allow_strings) {
          refuse_string_variable(session, table, word);
          return;
        }
      } else if (s.word == "(") {
        if (!read_subscript_range(session, lo, hi)) return;
        e += 3;
        if (!write_subscripted_name(session, word, e, lo)) return;
      } else {
        ahead = s.word;
        need_word = false;
      }
    }
    for (;;) {
      const auto number =
          match_keyword(session, false, word, {table, WORD_LENGTH, NAMES_COUNT, WORD_LENGTH});
      if (!number) {
        raise_unknown_variable(session, word);
        return;
      }
      if (list.count() >= capacity) {
        raise_error(session, Error::Undecipherable);
        return;
      }
      list.numbers.push_back(static_cast<std::int16_t>(*number));
      if (++lo > hi) break;
      if (!write_subscripted_name(session, word, e, lo)) return;
    }
    if (!need_word) word = std::move(ahead);
  }
}

}  // namespace

void raise_unknown_variable(Session& session, std::string_view name) {
  std::string detail = "NO VARIABLE NAMED " + std::string(trimmed(name));
  // The file is named when one is in use: its name as the system gives it, in the program's
  // code page.
  if (session.run.input_data_file != Channel::None) {
    const std::string file = session.input_data.path.filename().string();
    detail +=
        " IN " + session.characters.to_internal(session.utf8_text ? utf8_to_cp437(file) : file);
  }
  raise_error_detailed(session, Error::Undecipherable, detail + ".");
}

bool read_subscript_range(Session& session, int& lo, int& hi) {
  SentenceState& s = session.sentence;
  session.run.error_flag = false;
  read_word(session, 2);
  const auto first = read_integer(session, true, s.word);
  if (!first) return false;
  lo = *first;
  hi = lo;
  read_word(session, 1);
  if (s.word == ")") return true;
  if (s.word == "-") {
    read_word(session, 2);
    const auto last = read_integer(session, true, s.word);
    if (!last) return false;
    hi = *last;
    if (hi < lo) {
      raise_error(session, Error::BadSubscriptRange);
      return false;
    }
    read_word(session, 1);
    if (s.word == ")") return true;
  }
  raise_error(session, Error::Undecipherable);
  return false;
}

void parse_variable_list(Session& session, const std::vector<std::string>& names,
                         VariableList& list, int capacity, bool allow_strings) {
  list.numbers.clear();
  std::string word = session.sentence.word;
  parse_into(session, name_table(names), list, capacity, allow_strings, word);
  session.sentence.word = std::move(word);
}

}  // namespace korvel
