// The items of a transformation line (see statement_lexer.h).
#include "transform/statement_lexer.h"

#include <cctype>
#include <cstdlib>

#include "format/number_format.h"

namespace korvel {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_word_character(char c) {
  return is_letter(c) || is_digit(c) || c == '_';
}
bool is_quote(char c) {
  return c == '"' || c == '\'';
}

}  // namespace

// Blanks and commas are both skipped, so "A,,B" gives the words A and B with nothing between them;
// a tab is not skipped and becomes a sign of its own.
void StatementLexer::skip_separators() {
  while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == ',')) {
    ++position_;
  }
}

// Looks ahead by reading the item and then restoring position_, the only state a read changes, so
// the following next() returns the same item.
Item StatementLexer::peek() {
  const std::size_t at = position_;
  Item item = next();
  position_ = at;
  return item;
}

Item StatementLexer::next() {
  skip_separators();
  if (position_ >= line_.size()) return Item{};
  const char c = line_[position_];
  // A leading "." goes to read_number, so ".5" is a number and a "." with no digits after it is
  // the missing value.
  if (is_digit(c) || c == '.') return read_number();
  if (is_word_character(c)) return read_word();
  if (is_quote(c)) return read_literal();
  // Any other character, including "$", "(" and a non-ASCII byte, is a one-character sign.
  ++position_;
  return Item{ItemKind::Sign, std::string(1, c), 0.0};
}

// number -> digits ["." digits] [("E"|"D") ["+"|"-"] digits] | "." digits | "."
Item StatementLexer::read_number() {
  const std::size_t start = position_;
  auto digits = [&] {
    std::size_t count = 0;
    while (position_ < line_.size() && is_digit(line_[position_])) ++position_, ++count;
    return count;
  };
  std::size_t count = digits();
  if (position_ < line_.size() && line_[position_] == '.') {
    ++position_;
    count += digits();
  }
  // Only the "." was read here, so no exponent is tried: ".E5" gives the missing value and then
  // the word E5.
  if (count == 0) return Item{ItemKind::Number, ".", MISSING};
  std::string text(line_.substr(start, position_ - start));
  const std::size_t before_exponent = position_;
  if (position_ < line_.size() && (line_[position_] == 'E' || line_[position_] == 'e' ||
                                   line_[position_] == 'D' || line_[position_] == 'd')) {
    ++position_;
    // D and small letters are written as "E" so that strtod can read the text: "1.5d-3" becomes
    // "1.5E-3" with value 0.0015.
    std::string exponent = "E";
    if (position_ < line_.size() && (line_[position_] == '+' || line_[position_] == '-')) {
      exponent += line_[position_++];
    }
    const std::size_t exponent_start = position_;
    if (digits() == 0) {
      // The sign read after the letter is given back too: "2E+X" gives the number 2, the word E,
      // the sign "+" and the word X.
      position_ = before_exponent;  // no digits: the letter begins the next word
    } else {
      text += exponent;
      text += line_.substr(exponent_start, position_ - exponent_start);
    }
  }
  // For text beyond the double range, such as "1E999", strtod returns HUGE_VAL; the compiler
  // rejects such a non-finite value.
  return Item{ItemKind::Number, text, std::strtod(text.c_str(), nullptr)};
}

Item StatementLexer::read_word() {
  std::string word;
  while (position_ < line_.size() && is_word_character(line_[position_])) {
    // The cast to unsigned char keeps toupper defined for every byte value.
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(line_[position_++])));
  }
  return Item{ItemKind::Word, word, 0.0};
}

// A literal runs to the next quote of either kind, or to the end of the line.
Item StatementLexer::read_literal() {
  // Steps over the opening quote; a closing quote of either kind ends the literal, so 'AB" is the
  // literal AB and no literal can hold a quote.
  ++position_;
  std::string text;
  while (position_ < line_.size() && !is_quote(line_[position_])) text += line_[position_++];
  // An unclosed literal takes the rest of the line without an error.
  if (position_ < line_.size()) ++position_;
  return Item{ItemKind::Literal, text, 0.0};
}

}  // namespace korvel
