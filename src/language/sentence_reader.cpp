// The sentence reader: words, keywords and integers.
#include "language/sentence_reader.h"

#include "session/line_supply.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// Both the double and the single quote open and close quoted text, and either one closes text
// opened by the other.
bool is_quote(char c) {
  return c == '"' || c == '\'';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_capital(char c) {
  return c >= 'A' && c <= 'Z';
}
bool is_small(char c) {
  return c >= 'a' && c <= 'z';
}

// line_exhausted after a word that ended at the scanning position.
bool rest_is_blank(const SentenceState& s) {
  // Only the columns after the scanning position up to scan_end are checked; when the position is
  // already at or past scan_end the loop does not run and the rest counts as blank.
  for (int column = s.position + 1; column <= s.scan_end(); ++column) {
    if (s.at(column) != ' ') return false;
  }
  return true;
}

}  // namespace

// Each pass moves the scanning position one column. A word ends at n characters, at the line's
// last column, at a closing quote, or at the first character that is not a capital, digit or "_";
// when such a character comes first, it makes a one-character word by itself.
void read_word(Session& session, int n) {
  SentenceState& s = session.sentence;
  bool in_quotes = false;
  bool continues = true;
// Reached again after a comma came before any word character, so the comma is dropped and the scan
// goes on from the next column.
restart:
  s.word.clear();
  s.quoted = false;
  in_quotes = false;
  continues = true;
  for (;;) {
    if (++s.position > LINE_COLUMNS) {
      // With no new line the word stays empty and line_exhausted is set, which stops callers that
      // read until the line is used up.
      if (!fetch_new_line(session)) {
        s.line_exhausted = true;
        return;
      }
    }
    char c = s.at(s.position);
    if (is_quote(c)) {
      s.quoted = true;
      in_quotes = !in_quotes;
      if (!in_quotes) break;  // the closing quote ends the word
      // The opening quote is not stored; reading goes on unless the buffer is already full or the
      // line's last column is reached.
      if (static_cast<int>(s.word.size()) < n && s.position < LINE_COLUMNS) continue;
      break;
    }
    if (!in_quotes) {
      // Blanked and raised characters are written back into the line, so a reader that goes over
      // these columns again sees the same characters.
      if (c < ' ' || c > '~') {
        c = ' ';
        s.set(s.position, c);
      }
      if (c == ' ' && s.word.empty()) continue;
      if (is_small(c)) {
        c = static_cast<char>(c - 32);
        s.set(s.position, c);
      }
      if (!is_digit(c) && !is_capital(c) && c != '_') {
        continues = false;
        if (!s.word.empty()) {
          // A blank also ends a word this way and is then passed over by the next call.
          --s.position;  // the sign ends this word and is read again by the next call
          break;
        }
      }
      // A comma before any character of a word is a separator, not a word.
      if (c == ',' && s.word.empty()) goto restart;
    }
    s.word += c;
    if (static_cast<int>(s.word.size()) < n && (in_quotes || continues) &&
        s.position < LINE_COLUMNS) {
      continue;
    }
    break;
  }
  s.line_exhausted = true;
  if (s.position >= LINE_COLUMNS) return;
  // A word that filled its buffer inside quotes: consume the closing quote that follows.
  if (in_quotes && is_quote(s.at(s.position + 1))) {
    ++s.position;
    s.quoted = true;
  }
  s.line_exhausted = rest_is_blank(s);
}

bool line_exhausted(const Session& session) {
  return session.sentence.line_exhausted;
}

std::optional<int> match_keyword(Session& session, bool report, std::string_view word,
                                 const KeywordTable& table) {
  const int L = table.length;
  const int w = table.width;
  const auto word_char = [&](int q) {
    return q >= 1 && q <= static_cast<int>(word.size()) ? word[static_cast<std::size_t>(q - 1)]
                                                        : ' ';
  };
  const int word_end = static_cast<int>(word.size()) + 1;
  // An entry matches when its characters after its leading blanks agree with the word's characters
  // after the word's leading blanks; positions past the word's end compare as blanks.
  for (int k = 1; k <= table.count; ++k) {
    const std::string_view entry =
        table.entries.substr(static_cast<std::size_t>((k - 1) * w), static_cast<std::size_t>(w));
    int q = 0;
    bool first = true;
    bool skip_blanks = true;
    bool failed = false;
    for (int j = 1; j <= L && !failed; ++j) {
      const char t = entry[static_cast<std::size_t>(j - 1)];
      if (t == ' ' && first) continue;  // leading blanks of the entry are ignored
      ++q;
      while (skip_blanks && q < word_end && word_char(q) == ' ') ++q;
      skip_blanks = false;
      if (word_char(q) != t) {
        failed = true;
      } else {
        first = false;
      }
    }
    // An entry of blanks only leaves first set and never matches, not even an empty word.
    if (failed || first) continue;
    // Example: with L 2, "PLOT" against "PL" leaves q at 2, equal to L, and matches. Against the
    // field "      AB    " q stops at 6, so "AB" matches because its seventh character is blank;
    // "ABC" already failed on the blank after B.
    if (q == L || word_char(q + 1) == ' ') return k;
  }
  if (report) raise_error(session, Error::Undecipherable);
  return std::nullopt;
}

// An empty word has no digit to refuse and gives 0.
std::optional<std::int16_t> read_integer(Session& session, bool report, std::string_view word) {
  double x = 0.0;
  for (const char c : word) {
    if (!is_digit(c)) {
      if (report) raise_error(session, Error::Undecipherable);
      return std::nullopt;
    }
    x = 10.0 * x + (c - '0');
    // Returning here stops the sum growing over long strings of digits; "40000" gives 32000 after
    // its fifth digit.
    if (x > 32000.0) return 32000;
  }
  return static_cast<std::int16_t>(x * (1.0 + 1.0e-15));
}

}  // namespace korvel
