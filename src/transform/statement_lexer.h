// The items of a transformation line: names and keywords, numbers, quoted literals and signs.
//
// Letters, digits and "_" form a word (small letters are raised); a word in " or ' quotes is a
// literal, taken as typed; blanks and commas separate items; every other character is a sign
// of its own. A number is digits with an optional decimal point and an optional exponent
// (E or D, an optional sign, digits); a lone decimal point is the missing value. A sign before
// a number is never part of it: "-3" is a minus and the number 3.
//
// Exports: Item, ItemKind, StatementLexer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

enum class ItemKind { End, Word, Number, Literal, Sign };

struct Item {
  ItemKind kind = ItemKind::End;
  std::string text;    // the word (raised), the literal as typed, or the sign
  double value = 0.0;  // the number
  bool is(std::string_view sign) const { return kind == ItemKind::Sign && text == sign; }
};

class StatementLexer {
 public:
  explicit StatementLexer(std::string_view line) : line_(line) {}

  // Reads the next item; End at the end of the line.
  Item next();
  // The next item, left unread.
  Item peek();
  // The position, to come back to with rewind().
  std::size_t mark() const { return position_; }
  void rewind(std::size_t position) { position_ = position; }

 private:
  void skip_separators();
  Item read_number();
  Item read_word();
  Item read_literal();

  std::string_view line_;
  std::size_t position_ = 0;
};

}  // namespace korvel
