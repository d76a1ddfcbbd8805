// The token area: one compiled transformation statement (LET, IF ... THEN LET) or one FIND
// expression, as the compiler leaves it for the evaluator.
//
// Each slot holds a 16-bit token code and a 64-bit value. Expressions are kept infix, in the
// order typed; the evaluator applies the operator priorities. Codes:
//
//   1   IF: a condition expression follows                    value unused
//   2   LET: the target, then the right side follows          value unused
//   11  numeric constant                                      the constant
//   12  numeric variable (or the numeric target of LET)       the variable number
//   -12 string variable (or the string target of LET)         the variable number
//   -11 string literal                                        its literal slot (WorksheetNames)
//   13  CASE    14  URAN    15  NRAN                          value unused
//   20  function call or unary minus                          the function number (Function)
//   21  operator of two operands                              the operator number (Operator)
//   22  "("     23  ")"                                       value unused
//   -1  end of an expression, of a target, or of the statement
//
// A statement is laid out as
//   { 1 condition -1 } 2 target [22 subscript 23] -1 right-side -1 -1
// and a FIND expression as  expression -1.  The empty area is the single slot -1.
//
// Exports: Token, TokenArea, Function, Operator, TOKEN_SLOTS, dump_tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

// The capacity of the token area, in slots.
inline constexpr int TOKEN_SLOTS = 800;

// The token codes; a slot's code says what its value holds.
enum class Token : std::int16_t {
  If = 1,
  Let = 2,
  Constant = 11,
  Variable = 12,
  StringVariable = -12,
  Literal = -11,
  Case = 13,
  Uran = 14,
  Nran = 15,
  Call = 20,
  Binary = 21,
  Open = 22,
  Close = 23,
  End = -1,
};

// Function numbers of token 20; ORDER: the name table of the compiler.
enum class Function : std::int16_t {
  Sqr = 1,
  Log,
  Exp,
  Abs,
  Sin,
  Cos,
  Tan,
  Asn,
  Acs,
  Atn,
  Ath,
  Int,
  Cdf,
  Idf,
  Negate,
};

// Operator numbers of token 21; the comparisons are 6-11 (a combined comparison is the sum of
// its two characters' numbers less 4: "<" "=" gives 9).
enum class Operator : std::int16_t {
  Power = 1,
  Times,
  Divide,
  Plus,
  Minus,
  Less,
  Equal,
  Greater,
  LessEqual,
  NotEqual,
  GreaterEqual,
  And,
  Or,
};

// What the area holds: nothing (after a failed compile, or never compiled), a statement, or a
// FIND expression. An editor that remembers its FIND expression asks for kind == Find.
enum class AreaKind { Empty, Statement, Find };

struct TokenSlot {
  Token code = Token::End;
  double value = 0.0;
};

struct TokenArea {
  std::vector<TokenSlot> slots{TokenSlot{}};
  AreaKind kind = AreaKind::Empty;
  // A FIND expression that leaves a string operand outside a comparison: it finds no case.
  bool string_expression = false;

  // Empties the area: the single end token, nothing remembered.
  void reset() {
    slots.assign(1, TokenSlot{});
    kind = AreaKind::Empty;
    string_expression = false;
  }
};

// The area on one line: each slot as its code, followed by ":value" for the codes that carry
// one ("2 12:1 -1 12:2 21:4 11:1 -1 -1").
std::string dump_tokens(const TokenArea& area);

}  // namespace korvel
