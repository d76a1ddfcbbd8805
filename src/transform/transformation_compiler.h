// The transformation compiler: LET, IF ... THEN LET and FIND expressions turned into the token
// area (token_area.h), against the worksheet's variable names.
//
//   statement  -> { IF condition THEN } LET assignment
//   assignment -> target "=" right-side
//   target     -> NAME [ "(" NUMBER ")" | "(" expression ")" ] | NAME "$"
//   right-side -> expression | NAME "$" | 'literal'
//   expression -> operand { operator operand }, kept infix
//
// The compiler sees and may change the worksheet's name fields: an assignment to an unknown
// name creates a variable, a quoted literal takes a literal slot. A failed compile undoes both
// and empties the token area, so nothing of it is remembered.
//
// Exports: WorksheetNames, CompileResult, compile_statement, compile_find, NAME_FIELD.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/messages.h"
#include "transform/token_area.h"

namespace korvel {

inline constexpr int NAME_FIELD = 12;
inline constexpr int WORKSHEET_SLOTS = 50;

// The worksheet's names as the compiler sees them. Slot i (from 1) is names[i - 1]: a variable
// for i <= variable_count, a literal slot for i >= literal_floor, blank between. A name field
// is 12 characters: the name right-aligned in positions 1-8, "$" in position 9 for a string
// variable, "(" and the subscript's digits and ")" in 9-12 for a subscripted name.
struct WorksheetNames {
  std::array<std::string, WORKSHEET_SLOTS> names;     // 12 characters each (blank when unused)
  std::array<std::string, WORKSHEET_SLOTS> literals;  // the 12 characters of each literal slot
  int variable_count = 0;                             // NV
  int numeric_count = 0;
  int string_count = 0;
  int literal_floor = WORKSHEET_SLOTS + 1;  // the lowest literal slot; 51 when none is kept
  // Once the editor's work file exists its records have room for a fixed number of numeric
  // and string values; a new variable then needs a free one of its kind (error 34).
  bool work_file_exists = false;
  int numeric_room = 0;
  int string_room = 0;

  WorksheetNames();
};

// The outcome of a compile: error 0 (success) or the error number to raise (1, 13, 14, 15, 34),
// and the variable the statement created (0 when none). The new variable's name field is in
// the worksheet; its value in every case starts missing (or blank for a string) until the
// statement is run on that case.
struct CompileResult {
  int error = 0;
  int created_variable = 0;
  // On failure, the characters of the line read when the error was found (up to the end of the
  // item that could not be taken), so that a message shows the line up to there.
  std::size_t column = 0;
  bool ok() const { return error == 0; }
};

// Compiles one LET or IF ... THEN LET statement from its first word into area (kind
// Statement). On failure the area is empty (kind Empty) and the worksheet as it was.
CompileResult compile_statement(std::string_view line, WorksheetNames& worksheet, TokenArea& area);

// Compiles a FIND expression (the line after the word FIND) into area (kind Find);
// area.string_expression is set when the expression leaves a string operand unpaired, and such
// an expression finds no case. On failure the area is empty (kind Empty: the editor forgets
// its remembered expression) and the worksheet as it was.
CompileResult compile_find(std::string_view line, WorksheetNames& worksheet, TokenArea& area);

}  // namespace korvel
