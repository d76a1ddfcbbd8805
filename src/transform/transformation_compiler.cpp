// The transformation compiler (see transformation_compiler.h): statements and expressions
// turned into the token area, item by item, with an expectation (operand or operator) and a
// parenthesis depth.
#include "transform/transformation_compiler.h"

#include <cmath>
#include <optional>

#include "transform/statement_lexer.h"

namespace korvel {

WorksheetNames::WorksheetNames() {
  // Every field is NAME_FIELD characters, padded with blanks, so find_variable and literal compare
  // strings of a fixed width.
  names.fill(std::string(NAME_FIELD, ' '));
  literals.fill(std::string(NAME_FIELD, ' '));
}

namespace {

// A name takes up to 8 characters, right-aligned in field positions 1-8, with its mark in position
// 9.
constexpr int kMaxNameLength = 8;

// Function names by number; ORDER: Function.
constexpr std::string_view kFunctionNames[] = {"SQR", "LOG", "EXP", "ABS", "SIN", "COS", "TAN",
                                               "ASN", "ACS", "ATN", "ATH", "INT", "CDF", "IDF"};

// The operator of a sign: "^" 1, "*" 2, "/" 3, "+" 4, "-" 5, "<" 6, "=" 7, ">" 8; 0 for others.
int sign_operator(const Item& item) {
  if (item.kind != ItemKind::Sign) return 0;
  const std::string_view signs = "^*/+-<=>";
  // The lexer gives every sign as one character; its place in the string plus one is the Operator
  // number, so "-" is 5.
  const std::size_t at = signs.find(item.text[0]);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool is_comparison(int op) {
  return op >= 6 && op <= 11;
}
bool ends_expression(const Item& item) {
  return item.kind == ItemKind::Word &&
         (item.text == "THEN" || item.text == "TO" || item.text == "STEP");
}

// The name field's positions 1-9 for a typed name and its mark (" ", "$" or "("); empty for
// a name longer than a name field holds.
std::string field_prefix(const std::string& name, char mark) {
  if (name.size() > static_cast<std::size_t>(kMaxNameLength)) return {};
  // "AGE" with mark " " gives five blanks, AGE and a blank, 9 characters; a name that is too long
  // gives the empty prefix, which find_variable never matches.
  return std::string(static_cast<std::size_t>(kMaxNameLength) - name.size(), ' ') + name + mark;
}

// How an expression ended.
enum class Ending { Line, Keyword, Subscript };

// Compiles one line into area_, taking items from lexer_ and adding names and literals to
// worksheet_; fail() keeps only the first error and its column, and every method returns false
// once an error is set.
class Compiler {
 public:
  Compiler(std::string_view line, WorksheetNames& worksheet, TokenArea& area)
      : lexer_(line), worksheet_(worksheet), area_(area) {}

  bool statement();
  bool find();
  int error() const { return error_; }
  std::size_t error_column() const { return error_column_; }
  int created() const { return created_; }

 private:
  // Records the lexer position at the first error, which lies after the item just read, and
  // returns false so that callers can write return fail(n).
  bool fail(int number) {
    if (error_ == 0) {
      error_ = number;
      error_column_ = lexer_.mark();
    }
    return false;
  }
  bool emit(Token code, double value = 0.0);
  bool expression(bool subscript, Ending& ending);
  bool operand_word(const Item& word, bool& expect_operand);
  bool sign(const Item& item, bool& expect_operand, int& depth);
  bool assignment();
  bool numeric_target(const std::string& name);
  bool string_target(const std::string& name);
  bool string_right_side();
  bool numeric_right_side();
  int find_variable(const std::string& prefix, int length) const;
  int subscripted_variable(const std::string& name, double subscript) const;
  bool create_variable(const std::string& name, bool string, int& number);
  bool literal(const std::string& text);
  bool unpaired_string(std::size_t from) const;

  StatementLexer lexer_;
  WorksheetNames& worksheet_;
  TokenArea& area_;
  int error_ = 0;
  std::size_t error_column_ = 0;
  // The number of the last variable created, or 0 if none was.
  int created_ = 0;
};

bool Compiler::emit(Token code, double value) {
  // Error 14 when the area already holds TOKEN_SLOTS slots, so the area never passes 800 slots.
  if (area_.slots.size() >= static_cast<std::size_t>(TOKEN_SLOTS)) return fail(14);
  area_.slots.push_back(TokenSlot{code, value});
  return true;
}

// The number of the variable (1..NV) whose field begins with prefix over length positions.
int Compiler::find_variable(const std::string& prefix, int length) const {
  // Guards against the empty prefix of an overlong name.
  if (prefix.size() < static_cast<std::size_t>(length)) return 0;
  // Scans the first variable_count names and returns the first match; only length characters are
  // compared, so with 9 the prefix "       X(" matches whichever X(k) comes first.
  for (int i = 1; i <= worksheet_.variable_count; ++i) {
    if (worksheet_.names[static_cast<std::size_t>(i - 1)].compare(
            0, static_cast<std::size_t>(length), prefix, 0, static_cast<std::size_t>(length)) ==
        0) {
      return i;
    }
  }
  return 0;
}

// The variable NAME(k) for a constant subscript k (1..99), or 0.
int Compiler::subscripted_variable(const std::string& name, double subscript) const {
  if (name.size() > static_cast<std::size_t>(kMaxNameLength)) return 0;
  // The subscript must be an integer from 1 to 99: X(2.5) and X(100) give 0.
  if (!(subscript >= 1.0 && subscript <= 99.0) || subscript != std::trunc(subscript)) return 0;
  // For X and 3 the field is "       X(3)" padded to NAME_FIELD, and the whole field must match.
  std::string field = field_prefix(name, '(') + std::to_string(static_cast<int>(subscript)) + ")";
  field.resize(NAME_FIELD, ' ');
  return find_variable(field, NAME_FIELD);
}

// A new variable NV + 1: error 15 when it would meet a literal slot, error 34 when the work
// file has no free value of its kind.
bool Compiler::create_variable(const std::string& name, bool string, int& number) {
  if (name.size() > static_cast<std::size_t>(kMaxNameLength)) return fail(1);
  number = worksheet_.variable_count + 1;
  // Variables grow up from slot 1 and literals down from literal_floor; error 15 when the two
  // would meet.
  if (number >= worksheet_.literal_floor) return fail(15);
  // A reference, so the ++count below changes the worksheet's own counter.
  int& count = string ? worksheet_.string_count : worksheet_.numeric_count;
  const int room = string ? worksheet_.string_room : worksheet_.numeric_room;
  // The room limit applies only when a work file exists.
  if (worksheet_.work_file_exists && count >= room) return fail(34);
  std::string field = field_prefix(name, string ? '$' : ' ');
  field.resize(NAME_FIELD, ' ');
  worksheet_.names[static_cast<std::size_t>(number - 1)] = field;
  worksheet_.variable_count = number;
  ++count;
  // Reported in CompileResult; if the line then fails, compile restores the worksheet and the new
  // variable is gone.
  created_ = number;
  return true;
}

// A quoted literal: a kept equal literal's slot, or a new slot below the others (error 15 when
// it would meet a variable).
bool Compiler::literal(const std::string& text) {
  std::string value = text;
  // Padded or cut to NAME_FIELD, so "AB" and "AB " share a slot, as do two literals that agree in
  // their first NAME_FIELD characters.
  value.resize(NAME_FIELD, ' ');
  // Reuses a kept literal equal to this one; only slots from literal_floor upward hold literals.
  for (int slot = worksheet_.literal_floor; slot <= WORKSHEET_SLOTS; ++slot) {
    if (worksheet_.literals[static_cast<std::size_t>(slot - 1)] == value) {
      return emit(Token::Literal, slot);
    }
  }
  const int slot = worksheet_.literal_floor - 1;
  // The new slot is just below the floor; error 15 when it reaches a variable.
  if (slot <= worksheet_.variable_count) return fail(15);
  std::string field(NAME_FIELD, ' ');
  // A literal slot's name field is blank but for "$" in position 9.
  field[kMaxNameLength] = '$';
  worksheet_.names[static_cast<std::size_t>(slot - 1)] = field;
  worksheet_.literals[static_cast<std::size_t>(slot - 1)] = value;
  worksheet_.literal_floor = slot;
  return emit(Token::Literal, slot);
}

// True when a string operand from slot `from` on stands outside a triple
// (string operand, comparison, string operand).
bool Compiler::unpaired_string(std::size_t from) const {
  // Strings may be used only in comparisons of two strings: "A$ = 'X'" passes, "A$ + 1" does not;
  // each matched triple is skipped whole.
  const auto& s = area_.slots;
  auto is_string = [&](std::size_t i) {
    return i < s.size() && (s[i].code == Token::StringVariable || s[i].code == Token::Literal);
  };
  for (std::size_t i = from; i < s.size(); ++i) {
    if (!is_string(i)) continue;
    const bool triple = i + 2 < s.size() && s[i + 1].code == Token::Binary &&
                        is_comparison(static_cast<int>(s[i + 1].value)) && is_string(i + 2);
    if (!triple) return true;
    i += 2;
  }
  return false;
}

// operand -> NAME "$" | NAME "(" NUMBER ")" | NAME | CASE | URAN | NRAN | FUNCTION "("
bool Compiler::operand_word(const Item& word, bool& expect_operand) {
  // The mark lets the look-ahead item be given back.
  const std::size_t after_word = lexer_.mark();
  const Item next = lexer_.next();
  if (next.is("$")) {
    const int number = find_variable(field_prefix(word.text, '$'), kMaxNameLength + 1);
    if (number == 0) return fail(1);
    expect_operand = false;
    return emit(Token::StringVariable, number);
  }
  // With a following "(" a field "NAME(" (any subscript) is tried first, then the plain field
  // "NAME ".
  int number = next.is("(") ? find_variable(field_prefix(word.text, '('), kMaxNameLength + 1) : 0;
  if (number == 0) number = find_variable(field_prefix(word.text, ' '), kMaxNameLength + 1);
  if (number != 0 && next.is("(")) {
    const Item subscript = lexer_.next();
    if (subscript.kind == ItemKind::Number && lexer_.next().is(")")) {
      // A constant subscript resolves to the element's own variable at compile time; if X(3) has
      // no field, error 1 follows even when X(1) exists.
      number = subscripted_variable(word.text, subscript.value);
      if (number == 0) return fail(1);
      expect_operand = false;
      return emit(Token::Variable, number);
    }
  }
  // Otherwise the "(" is left for expression, so X(I+1) gives the variable token followed by an
  // open parenthesis, and the subscript is evaluated at run time.
  lexer_.rewind(after_word);
  if (number != 0) {
    expect_operand = next.is("(");  // the "(" that follows opens the run-time subscript
    return emit(Token::Variable, number);
  }
  // These keywords apply only when no variable of that name exists, since variables are looked up
  // first.
  if (word.text == "CASE" || word.text == "URAN" || word.text == "NRAN") {
    expect_operand = false;
    return emit(word.text == "CASE"   ? Token::Case
                : word.text == "URAN" ? Token::Uran
                                      : Token::Nran);
  }
  // A function name needs a following "("; the Call token leaves expect_operand true so that the
  // "(" is accepted. The table index plus one is the Function number: LOG gives 2.
  for (std::size_t f = 0; f < std::size(kFunctionNames); ++f) {
    if (word.text == kFunctionNames[f] && next.is("(")) {
      return emit(Token::Call, static_cast<double>(f + 1));
    }
  }
  return fail(1);
}

// Signs: "(" ")" and the operators; a unary "+" is dropped, a unary "-" is function 15, and a
// comparison sign right after a comparison of another sign combines with it.
bool Compiler::sign(const Item& item, bool& expect_operand, int& depth) {
  if (item.is("(")) {
    if (!expect_operand) return fail(1);
    ++depth;
    return emit(Token::Open);
  }
  if (item.is(")")) {
    if (expect_operand) return fail(1);
    // A ")" with no open parenthesis gives error 13.
    if (--depth < 0) return fail(13);
    return emit(Token::Close);
  }
  const int op = sign_operator(item);
  if (op == 0) return fail(1);
  if (!expect_operand) {
    expect_operand = true;
    return emit(Token::Binary, op);
  }
  // A unary "+" adds no token: "+3" compiles as 3.
  if (op == 4) return true;
  // A unary "-" is a Call of Negate; expect_operand stays true for its operand.
  if (op == 5) return emit(Token::Call, static_cast<double>(Function::Negate));
  if (area_.slots.empty()) return fail(1);
  TokenSlot& last = area_.slots.back();
  if (op >= 6 && last.code == Token::Binary && last.value >= 6.0 && last.value <= 8.0 &&
      static_cast<int>(last.value) != op) {
    // Combines two comparison signs: "<" then "=" gives 6 + 7 - 4 = 9, "<>" gives 10, ">=" gives
    // 11; the lexer skips blanks, so "< =" combines too, but "==" is refused.
    last.value = last.value + op - 4;
    return true;
  }
  return fail(1);
}

// expression -> operand { operator operand }, ended by THEN, TO or STEP (consumed), by the end
// of the line, or in subscript mode by the ")" that brings the depth back to 0.
bool Compiler::expression(bool subscript, Ending& ending) {
  bool expect_operand = true;
  // In subscript mode the caller has already emitted the "(", so the depth starts at 1.
  int depth = subscript ? 1 : 0;
  ending = Ending::Line;
  for (Item item = lexer_.next(); item.kind != ItemKind::End; item = lexer_.next()) {
    bool ok = true;
    if (item.kind == ItemKind::Number) {
      // A non-finite constant, such as one from "1E999", gives error 1.
      if (!expect_operand || !std::isfinite(item.value)) return fail(1);
      expect_operand = false;
      ok = emit(Token::Constant, item.value);
    } else if (item.kind == ItemKind::Literal) {
      if (!expect_operand) return fail(1);
      expect_operand = false;
      ok = literal(item.text);
    } else if (item.kind == ItemKind::Sign) {
      ok = sign(item, expect_operand, depth);
      // The closing ")" is already in the area when a subscript ends.
      if (ok && subscript && depth == 0) {
        ending = Ending::Subscript;
        break;
      }
    } else if (expect_operand &&
               (find_variable(field_prefix(item.text, ' '), 9) != 0 || !ends_expression(item))) {
      ok = operand_word(item, expect_operand);
    } else if (!expect_operand && (item.text == "AND" || item.text == "OR")) {
      expect_operand = true;
      // 12 and 13 are the Operator numbers of AND and OR.
      ok = emit(Token::Binary, item.text == "AND" ? 12 : 13);
    } else if (ends_expression(item)) {
      // The keyword has been read, so it is consumed.
      ending = Ending::Keyword;
      break;
    } else {
      return fail(1);
    }
    if (!ok) return false;
  }
  // Unbalanced parentheses give error 13, and so does a subscript with no closing ")" before the
  // line ends.
  if (depth != 0) return fail(13);
  // An empty expression, or one ending in an operator, gives error 1.
  if (expect_operand) return fail(1);
  return emit(Token::End);
}

// target -> NAME [ "(" NUMBER ")" | "(" expression ")" ]
bool Compiler::numeric_target(const std::string& name) {
  const std::size_t after_name = lexer_.mark();
  // A target followed by "(" must already exist; only a plain target may create a variable.
  if (lexer_.next().is("(")) {
    const std::size_t after_open = lexer_.mark();
    const Item subscript = lexer_.next();
    if (subscript.kind == ItemKind::Number && lexer_.next().is(")")) {
      const int number = subscripted_variable(name, subscript.value);
      if (number == 0) return fail(1);
      return emit(Token::Variable, number) && emit(Token::End);
    }
    // The subscript is not a single constant, so it is compiled as a run-time expression:
    // Variable, Open, expression, Close, End.
    lexer_.rewind(after_open);
    int number = find_variable(field_prefix(name, '('), kMaxNameLength + 1);
    if (number == 0) number = find_variable(field_prefix(name, ' '), kMaxNameLength + 1);
    if (number == 0) return fail(1);
    const std::size_t start = area_.slots.size();
    Ending ending;
    if (!emit(Token::Variable, number) || !emit(Token::Open) || !expression(true, ending)) {
      return false;
    }
    return unpaired_string(start) ? fail(1) : true;
  }
  lexer_.rewind(after_name);
  int number = find_variable(field_prefix(name, ' '), kMaxNameLength + 1);
  // An unknown plain target becomes a new numeric variable.
  if (number == 0 && !create_variable(name, false, number)) return false;
  return emit(Token::Variable, number) && emit(Token::End);
}

// target -> NAME "$"
bool Compiler::string_target(const std::string& name) {
  int number = find_variable(field_prefix(name, '$'), kMaxNameLength + 1);
  // An unknown string target becomes a new string variable.
  if (number == 0 && !create_variable(name, true, number)) return false;
  return emit(Token::StringVariable, number) && emit(Token::End);
}

// right-side -> NAME "$" | 'literal', and nothing after it
bool Compiler::string_right_side() {
  const Item item = lexer_.next();
  bool ok = false;
  if (item.kind == ItemKind::Literal) {
    ok = literal(item.text);
  } else if (item.kind == ItemKind::Word && lexer_.next().is("$")) {
    const int number = find_variable(field_prefix(item.text, '$'), kMaxNameLength + 1);
    ok = number != 0 ? emit(Token::StringVariable, number) : fail(1);
  } else {
    return fail(1);
  }
  if (!ok) return false;
  // Nothing may follow a string right side.
  if (lexer_.next().kind != ItemKind::End) return fail(1);
  return emit(Token::End);
}

// right-side -> expression, numeric, ending at the end of the line
bool Compiler::numeric_right_side() {
  const std::size_t start = area_.slots.size();
  Ending ending;
  if (!expression(false, ending)) return false;
  // A THEN, TO or STEP in the right side gives error 1.
  if (ending != Ending::Line || unpaired_string(start)) return fail(1);
  return true;
}

// assignment -> target "=" right-side
bool Compiler::assignment() {
  const Item name = lexer_.next();
  if (name.kind != ItemKind::Word) return fail(1);
  // The LET token comes before the target, as the area layout requires.
  if (!emit(Token::Let)) return false;
  const std::size_t after_name = lexer_.mark();
  const bool string = lexer_.next().is("$");
  if (!string) lexer_.rewind(after_name);
  if (!(string ? string_target(name.text) : numeric_target(name.text))) return false;
  if (!lexer_.next().is("=")) return fail(1);
  return string ? string_right_side() : numeric_right_side();
}

// statement -> { IF condition THEN } LET assignment
bool Compiler::statement() {
  for (;;) {
    const Item word = lexer_.next();
    // Only the first two letters are compared, so LET, LE and LETX all start the assignment, and
    // any word starting IF is a condition.
    if (word.kind != ItemKind::Word || word.text.size() < 2) return fail(1);
    const std::string_view key = std::string_view(word.text).substr(0, 2);
    if (key == "LE") break;
    if (key != "IF") return fail(1);
    const std::size_t start = area_.slots.size();
    Ending ending;
    // The loop allows several conditions: IF A THEN IF B THEN LET ...
    if (!emit(Token::If) || !expression(false, ending)) return false;
    if (ending != Ending::Keyword || unpaired_string(start)) return fail(1);
  }
  // The right side's own End and this one give the closing "-1 -1".
  return assignment() && emit(Token::End);
}

// find -> expression, to the end of the line
bool Compiler::find() {
  Ending ending;
  if (!expression(false, ending)) return false;
  if (ending != Ending::Line) return fail(1);
  // A string operand outside a comparison is not an error in FIND; the area only records it.
  area_.string_expression = unpaired_string(0);
  return true;
}

template <typename Step>
CompileResult compile(std::string_view line, WorksheetNames& worksheet, TokenArea& area,
                      AreaKind kind, Step step) {
  // A copy taken so that names, literals and counters added by a failed line can be restored.
  const WorksheetNames before = worksheet;
  // Cleared without the usual End slot, which the compile emits itself; on failure reset()
  // restores the single End.
  area.slots.clear();
  area.string_expression = false;
  Compiler compiler(line, worksheet, area);
  if (!step(compiler)) {
    worksheet = before;
    area.reset();
    return CompileResult{compiler.error(), 0, compiler.error_column()};
  }
  area.kind = kind;
  // On success the error is 0 and the newest variable's number is returned, or 0 if none was
  // created.
  return CompileResult{0, compiler.created()};
}

}  // namespace

CompileResult compile_statement(std::string_view line, WorksheetNames& worksheet, TokenArea& area) {
  return compile(line, worksheet, area, AreaKind::Statement,
                 [](Compiler& compiler) { return compiler.statement(); });
}

CompileResult compile_find(std::string_view line, WorksheetNames& worksheet, TokenArea& area) {
  return compile(line, worksheet, area, AreaKind::Find,
                 [](Compiler& compiler) { return compiler.find(); });
}

}  // namespace korvel
