// The transformation evaluator: the token area (token_area.h) applied to one case.
//
// Expressions are evaluated from their infix tokens by precedence: "^" binds tightest, then
// "*" "/", then "+" "-", then the comparisons, then AND and OR; every operator of two operands
// is left-associative, and a unary minus applies to the operand that follows it after any "^"
// that follows that operand (-X^2 is -(X^2)). A missing operand makes arithmetic and functions
// missing; comparisons, AND and OR take MISSING (-1.0E36) as the number it is. The first
// illegal value (a division by zero, a value beyond 1.0E35, an argument outside a function's
// domain) ends the evaluation: the result is MISSING and error 12 is reported once.
//
// Exports: CaseContext, EvaluationReport, evaluate_expression, run_statement, case_found.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "math/random_numbers.h"
#include "transform/token_area.h"
#include "transform/transformation_compiler.h"

namespace korvel {

// One case as the evaluator sees it. Both spans hold WORKSHEET_SLOTS entries indexed by
// variable number - 1: numbers the numeric values (MISSING when empty), strings the 12
// characters of each string variable. Literal slots are read from the worksheet.
struct CaseContext {
  std::span<double> numbers;
  std::span<std::string> strings;
  std::int32_t case_number = 0;
};

// The errors met on one case, in the order they are to be reported (each with the case
// number): 12 for an illegal value and for an IF whose condition is missing, 16 for a
// subscript that names no variable.
struct EvaluationReport {
  std::array<int, 4> errors{};
  int count = 0;
  void add(int number) {
    if (count < static_cast<int>(errors.size())) errors[static_cast<std::size_t>(count++)] = number;
  }
};

// The value of the expression whose first token is at position (ended by its -1 token).
double evaluate_expression(const TokenArea& area, std::size_t position,
                           const WorksheetNames& worksheet, CaseContext& values,
                           RandomState& random, EvaluationReport& report);

// Runs a compiled statement on one case: its IF conditions, then the assignment, changing the
// case's values in place. A missing IF condition reports error 12 and leaves the case as it
// was; a run-time target subscript that is missing, outside 1..99 or names no variable
// reports error 16 and leaves the case as it was.
void run_statement(const TokenArea& area, const WorksheetNames& worksheet, CaseContext& values,
                   RandomState& random, EvaluationReport& report);

// FIND on one case: true when the remembered expression's value is not exactly 0.0 (a missing
// value counts as found). An empty area or a string expression finds no case.
bool case_found(const TokenArea& area, const WorksheetNames& worksheet, CaseContext& values,
                RandomState& random, EvaluationReport& report);

}  // namespace korvel
