// Tests of the transformation compiler: statements and their token areas through the one-line
// dump, every compile error, new variables and literal slots, and the undoing of a failed
// compile.
#include "transform/transformation_compiler.h"

#include <gtest/gtest.h>

#include "transform/transformation_test_support.h"

namespace korvel {
namespace {

using testing_support::name_field;
using testing_support::small_worksheet;

struct StatementCase {
  const char* line;
  const char* tokens;
};

TEST(CompileStatement, TokenForms) {
  // Variables: 1 X, 2 A, 3 B, 4 C, 5 NAME$, 6 Y(1), 7 Y(2), 8 K; literals from slot 50 down.
  const StatementCase cases[] = {
      // precedence is the evaluator's: the tokens stay in the order typed
      {"LET K = -X^2", "2 12:8 -1 20:15 12:1 21:1 11:2 -1 -1"},
      {"LET K = 2^3^2", "2 12:8 -1 11:2 21:1 11:3 21:1 11:2 -1 -1"},
      {"LET K = +X", "2 12:8 -1 12:1 -1 -1"},
      {"LET K = - -X", "2 12:8 -1 20:15 20:15 12:1 -1 -1"},
      {"let k = x*(a+1)", "2 12:8 -1 12:1 21:2 22 12:2 21:4 11:1 23 -1 -1"},
      {"LEX K = 1.5E3", "2 12:8 -1 11:1500 -1 -1"},
      {"LET K = .", "2 12:8 -1 11:-1e+36 -1 -1"},
      {"LET K = 2.5D-1", "2 12:8 -1 11:0.25 -1 -1"},
      {"LET K = CASE + URAN * NRAN", "2 12:8 -1 13 21:4 14 21:2 15 -1 -1"},
      {"LET K = LOG(X) + IDF(A)", "2 12:8 -1 20:2 22 12:1 23 21:4 20:14 22 12:2 23 -1 -1"},
      // conditions: THEN, TO or STEP end them; several may precede the LET
      {"IF A > 1 OR B > 1 AND C > 1 THEN LET K = 1",
       "1 12:2 21:8 11:1 21:13 12:3 21:8 11:1 21:12 12:4 21:8 11:1 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF X =< 3 THEN LET K = 1", "1 12:1 21:9 11:3 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF X <= 3 TO LET K = 1", "1 12:1 21:9 11:3 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF X >< 3 STEP LET K = 1", "1 12:1 21:10 11:3 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF X => 3 THEN LET K = 1", "1 12:1 21:11 11:3 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF X THEN IF A THEN LET K = 1", "1 12:1 -1 1 12:2 -1 2 12:8 -1 11:1 -1 -1"},
      // strings: a literal takes slot 50, a repeated literal the same slot
      {"IF NAME$ = 'SMITH' THEN LET K = 1", "1 -12:5 21:7 -11:50 -1 2 12:8 -1 11:1 -1 -1"},
      {"IF NAME$ = 'A' OR 'B' <> NAME$ OR NAME$ = \"A\" THEN LET K = 1",
       "1 -12:5 21:7 -11:50 21:13 -11:49 21:10 -12:5 21:13 -12:5 21:7 -11:50 -1 "
       "2 12:8 -1 11:1 -1 -1"},
      {"LET NAME$ = 'JONES'", "2 -12:5 -1 -11:50 -1 -1"},
      {"LET NAME$ = NAME$", "2 -12:5 -1 -12:5 -1 -1"},
      // subscripts: a constant one names the variable, any other is taken at run time
      {"LET K = Y(2)", "2 12:8 -1 12:7 -1 -1"},
      {"LET K = Y(A + 1)", "2 12:8 -1 12:6 22 12:2 21:4 11:1 23 -1 -1"},
      {"LET Y(1) = 5", "2 12:6 -1 11:5 -1 -1"},
      {"LET Y(A) = 5", "2 12:6 22 12:2 23 -1 11:5 -1 -1"},
      {"LET Y((A)) = Y(B)", "2 12:6 22 22 12:2 23 23 -1 12:6 22 12:3 23 -1 -1"},
  };
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.line);
    WorksheetNames worksheet = small_worksheet();
    TokenArea area;
    const CompileResult result = compile_statement(c.line, worksheet, area);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.created_variable, 0);
    EXPECT_EQ(area.kind, AreaKind::Statement);
    EXPECT_EQ(dump_tokens(area), c.tokens);
  }
}

struct ErrorCase {
  const char* line;
  int error;
};

TEST(CompileStatement, EveryError) {
  const std::string long_sum = "LET K = 1" + [] {
    std::string terms;
    for (int i = 0; i < 400; ++i) terms += "+1";
    return terms;
  }();
  const ErrorCase cases[] = {
      // the first word
      {"PRINT X", 1},
      {"", 1},
      {"L X = 1", 1},
      {"= 1", 1},
      // missing THEN or "=", or something left over
      {"IF X > 1 LET K = 1", 1},
      {"IF X > 1", 1},
      {"LET K 1", 1},
      {"LET = 1", 1},
      {"LET K = 1 2", 1},
      {"LET K = X THEN", 1},
      {"LET K = X Y", 1},
      {"LET 5 = 1", 1},
      // items out of place
      {"IF X == 3 THEN LET K = 1", 1},
      {"LET K = X <=> 3", 1},
      {"LET K = X +", 1},
      {"LET K = * 2", 1},
      {"LET K = ()", 1},
      {"LET K = )", 1},
      {"LET K = X $", 1},
      {"LET K = X # 2", 1},
      {"LET K = 2(X)", 1},
      {"LET K = X 'A'", 1},
      // words that are no variable, keyword or function; functions without "("
      {"LET K = LOGX", 1},
      {"LET K = LOG X", 1},
      {"LET K = LOG", 1},
      {"LET K = Z", 1},
      {"LET K = UNKNOWN$", 1},
      {"LET K = CASES", 1},
      {"LET K = 1E999", 1},
      // subscripts naming no variable; a new target with a subscript; a long new name
      {"LET K = Y(3)", 1},
      {"LET Y(3) = 1", 1},
      {"LET NEW(2) = 1", 1},
      {"LET NEW(A) = 1", 1},
      {"LET K = Y(1.5)", 1},
      {"LET NINELETTERS = 1", 1},
      // strings where numbers are needed, and the reverse
      {"IF NAME$ = 5 THEN LET K = 1", 1},
      {"IF NAME$ THEN LET K = 1", 1},
      {"LET K = NAME$", 1},
      {"LET K = 'A'", 1},
      {"LET NAME$ = 'A' + 1", 1},
      {"LET NAME$ = X", 1},
      {"LET NAME$ = 'A' 'B'", 1},
      {"LET Y(NAME$) = 1", 1},
      {"IF NAME$ = NAME$ = NAME$ THEN LET K = 1", 1},
      // parentheses
      {"LET X = (A + B", 13},
      {"LET X = A + B)", 13},
      {"LET X = A) + (B", 13},
      {"LET Y(A = 1", 13},
      {"LET K = SQR((X)", 13},
      // the token area
      {long_sum.c_str(), 14},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.line);
    WorksheetNames worksheet = small_worksheet();
    TokenArea area;
    const CompileResult result = compile_statement(c.line, worksheet, area);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(area.kind, AreaKind::Empty);
    EXPECT_EQ(dump_tokens(area), "-1");
  }
}

TEST(CompileStatement, TokenAreaHoldsExactly800Slots) {
  // LET K = 1 +1 ... : 3 slots for LET and its target, 2 per term, 1 for the last, 2 ends.
  std::string line = "LET K = 1";
  for (int i = 0; i < 397; ++i) line += "+1";
  WorksheetNames worksheet = small_worksheet();
  TokenArea area;
  EXPECT_EQ(compile_statement(line, worksheet, area).error, 0);
  EXPECT_EQ(area.slots.size(), 800U);
  EXPECT_EQ(compile_statement(line + "+1", worksheet, area).error, 14);
}

TEST(CompileStatement, AssignmentCreatesVariable) {
  WorksheetNames worksheet = small_worksheet();
  TokenArea area;
  CompileResult result = compile_statement("LET NEW = X + 1", worksheet, area);
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(result.created_variable, 9);
  EXPECT_EQ(dump_tokens(area), "2 12:9 -1 12:1 21:4 11:1 -1 -1");
  EXPECT_EQ(worksheet.names[8], "     NEW    ");
  EXPECT_EQ(worksheet.variable_count, 9);
  EXPECT_EQ(worksheet.numeric_count, 8);

  result = compile_statement("LET S$ = 'A'", worksheet, area);
  EXPECT_EQ(result.created_variable, 10);
  EXPECT_EQ(worksheet.names[9], "       S$   ");
  EXPECT_EQ(worksheet.string_count, 2);

  // the new name is a variable from now on; NAME (without "$") is another variable than NAME$
  result = compile_statement("LET NAME = NEW", worksheet, area);
  EXPECT_EQ(result.created_variable, 11);
  EXPECT_EQ(dump_tokens(area), "2 12:11 -1 12:9 -1 -1");
}

TEST(CompileStatement, VariablesHideKeywordsAndFunctions) {
  WorksheetNames worksheet = testing_support::make_worksheet({"CASE", "LOG", "K"});
  TokenArea area;
  ASSERT_EQ(compile_statement("LET K = CASE + LOG(K)", worksheet, area).error, 0);
  EXPECT_EQ(dump_tokens(area), "2 12:3 -1 12:1 21:4 12:2 22 12:3 23 -1 -1");
  // a constant subscript names the variable LOG(1), which does not exist
  EXPECT_EQ(compile_statement("LET K = LOG(1)", worksheet, area).error, 1);
}

TEST(CompileStatement, SlotsRunOutBetweenVariablesAndLiterals) {
  std::vector<std::string> names;
  for (int i = 1; i <= 48; ++i) names.push_back("V" + std::to_string(i));
  names.push_back("S$");
  WorksheetNames worksheet = testing_support::make_worksheet(names);
  TokenArea area;
  // slot 50 is the last free one: a literal takes it, then neither may pass the other
  ASSERT_EQ(compile_statement("LET S$ = 'X'", worksheet, area).error, 0);
  EXPECT_EQ(worksheet.literal_floor, 50);
  EXPECT_EQ(worksheet.names[49], "        $   ");
  EXPECT_EQ(compile_statement("LET NEW = 1", worksheet, area).error, 15);
  EXPECT_EQ(compile_statement("LET S$ = 'Y'", worksheet, area).error, 15);
  EXPECT_EQ(compile_statement("LET S$ = 'X'", worksheet, area).error, 0);  // the kept slot

  names.back() = "V49";
  WorksheetNames full = testing_support::make_worksheet(names);
  ASSERT_EQ(compile_statement("LET V50 = 1", full, area).error, 0);
  EXPECT_EQ(compile_statement("LET V51 = 1", full, area).error, 15);
}

TEST(CompileStatement, WorkFileNeedsFreeValueOfTheKind) {
  WorksheetNames worksheet = small_worksheet();
  worksheet.work_file_exists = true;
  worksheet.numeric_room = 7;  // all taken
  worksheet.string_room = 2;
  TokenArea area;
  EXPECT_EQ(compile_statement("LET NEW = 1", worksheet, area).error, 34);
  EXPECT_EQ(compile_statement("LET K = 1", worksheet, area).error, 0);
  EXPECT_EQ(compile_statement("LET S$ = 'A'", worksheet, area).error, 0);
  EXPECT_EQ(compile_statement("LET T$ = 'A'", worksheet, area).error, 34);
}

TEST(CompileStatement, FailureUndoesVariablesAndLiterals) {
  WorksheetNames worksheet = small_worksheet();
  TokenArea area;
  ASSERT_EQ(compile_statement("LET K = 1", worksheet, area).error, 0);
  const WorksheetNames before = worksheet;
  EXPECT_EQ(compile_statement("IF NAME$ = 'A' THEN LET NEW = X +", worksheet, area).error, 1);
  EXPECT_EQ(worksheet.variable_count, before.variable_count);
  EXPECT_EQ(worksheet.numeric_count, before.numeric_count);
  EXPECT_EQ(worksheet.literal_floor, before.literal_floor);
  EXPECT_EQ(worksheet.names, before.names);
  EXPECT_EQ(worksheet.literals, before.literals);
  EXPECT_EQ(area.kind, AreaKind::Empty);
}

TEST(CompileFind, FailedCompileForgetsTheExpression) {
  WorksheetNames worksheet = small_worksheet();
  TokenArea area;
  ASSERT_EQ(compile_find("X > 1 AND NAME$ <> 'A'", worksheet, area).error, 0);
  EXPECT_EQ(area.kind, AreaKind::Find);
  EXPECT_FALSE(area.string_expression);
  EXPECT_EQ(dump_tokens(area), "12:1 21:8 11:1 21:12 -12:5 21:10 -11:50 -1");

  EXPECT_EQ(compile_find("X >", worksheet, area).error, 1);
  EXPECT_EQ(area.kind, AreaKind::Empty);
  EXPECT_EQ(compile_find("X THEN", worksheet, area).error, 1);
  EXPECT_EQ(compile_find("(X", worksheet, area).error, 13);

  ASSERT_EQ(compile_find("NAME$", worksheet, area).error, 0);
  EXPECT_TRUE(area.string_expression);
  ASSERT_EQ(compile_find("NAME$ = 1", worksheet, area).error, 0);
  EXPECT_TRUE(area.string_expression);
}

}  // namespace
}  // namespace korvel
