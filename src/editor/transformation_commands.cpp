// FIND, LET and IF in the editor: the worksheet's names handed to the compiler, the compiled
// form run over the cases of the work file, the window placed on the result.
#include "editor/transformation_commands.h"

#include <algorithm>
#include <string>

#include "language/sentence_reader.h"
#include "session/session.h"
#include "transform/transformation_compiler.h"
#include "transform/transformation_evaluator.h"

namespace korvel {
namespace {

// The names as the compiler sees them: the variables, and the literal slots above them, each
// marked as a string slot.
WorksheetNames compiler_names(const Worksheet& sheet) {
  WorksheetNames names;
  for (int v = 1; v <= sheet.variable_count(); ++v) {
    names.names[static_cast<std::size_t>(v - 1)] = sheet.names[static_cast<std::size_t>(v - 1)];
  }
  for (int slot = sheet.literal_floor; slot <= EDITOR_VARIABLES; ++slot) {
    const auto at = static_cast<std::size_t>(slot - 1);
    names.names[at] = std::string(CELL_WIDTH, ' ');
    names.names[at][8] = '$';
    names.literals[at] = sheet.literals[at];
  }
  names.variable_count = sheet.variable_count();
  names.numeric_count = sheet.numeric_count;
  names.string_count = sheet.string_count;
  names.literal_floor = sheet.literal_floor;
  names.work_file_exists = sheet.work_file.exists();
  names.numeric_room = sheet.work_file.numeric_slots();
  names.string_room = sheet.work_file.string_slots();
  return names;
}

// Takes back what a compile added: new variables and literal slots. The literal slots are not
// shown on the row of names.
void take_compiled_names(Worksheet& sheet, const WorksheetNames& names) {
  for (int v = 1; v <= names.variable_count; ++v) {
    sheet.names[static_cast<std::size_t>(v - 1)] = names.names[static_cast<std::size_t>(v - 1)];
  }
  sheet.numeric_count = names.numeric_count;
  sheet.string_count = names.string_count;
  sheet.literal_floor = names.literal_floor;
  sheet.literals = names.literals;
}

// The command line from column `from` to its end.
std::string line_from(const Session& session, int from) {
  const SentenceState& s = session.sentence;
  const int last = ROW_COLUMNS;
  from = std::clamp(from, 1, last + 1);
  return std::string(s.line.data() + from, static_cast<std::size_t>(last - from + 1));
}

// The line has been read whole: the next item comes from a new line. The scanning position
// is left on its last character, where a message of error 1 ends the line it shows.
void consume_line(Session& session) {
  SentenceState& s = session.sentence;
  int last = ROW_COLUMNS;
  while (last > 1 && s.at(last) == ' ') --last;
  s.position = last;
  s.line_exhausted = true;
}

// Raises a compile error. The scanning position goes to where the compiler found it, so that
// error 1 shows the line up to there; `before` is the column before the compiled text.
void compile_error(Editor& editor, const CompileResult& result, int before) {
  SentenceState& s = editor.session.sentence;
  if (result.column > 0) {
    s.position = std::min(before + static_cast<int>(result.column), ROW_COLUMNS);
  }
  editor_error(editor, static_cast<Error>(result.error));
}

// The errors met on case k, each in the message area over the one before.
void report_case_errors(Editor& editor, const EvaluationReport& report, int k) {
  for (int i = 0; i < report.count; ++i) {
    editor_error(editor, static_cast<Error>(report.errors[static_cast<std::size_t>(i)]), k);
  }
}

CaseContext case_context(Worksheet& sheet, int k) {
  return CaseContext{std::span<double>(sheet.numbers), std::span<std::string>(sheet.texts), k};
}

// The variable of the first variable token of the remembered expression, or 0.
int first_variable(const TokenArea& area) {
  for (const TokenSlot& slot : area.slots) {
    if (slot.code == Token::Variable || slot.code == Token::StringVariable) {
      return static_cast<int>(slot.value);
    }
  }
  return 0;
}

// Compiles the FIND expression after the command word, or takes the remembered one. False when
// there is nothing to search with (the error raised).
bool prepare_find(Editor& editor, WorksheetNames& names) {
  Session& session = editor.session;
  if (line_exhausted(session)) {
    if (editor.compiled.kind == AreaKind::Find) return true;
    editor_error(editor, Error::Undecipherable);
    return false;
  }
  const int before = session.sentence.position;
  const std::string rest = line_from(session, before + 1);
  consume_line(session);
  const CompileResult result = compile_find(rest, names, editor.compiled);
  if (!result.ok()) {
    editor.find_variable = 0;
    compile_error(editor, result, before);
    return false;
  }
  take_compiled_names(editor.sheet, names);
  editor.find_variable = first_variable(editor.compiled);
  return true;
}

// The first case after the current one for which the expression is true; 0 when none is.
int search(Editor& editor, const WorksheetNames& names) {
  Worksheet& sheet = editor.sheet;
  for (int k = std::max(editor.window.current_case, 0) + 1; k <= sheet.case_count; ++k) {
    if (stop_requested(editor)) return 0;
    if (!sheet.read_case(k)) {
      editor_error(editor, Error::IncorrectFileAssignment);
      return 0;
    }
    CaseContext values = case_context(sheet, k);
    EvaluationReport report;
    const bool found = case_found(editor.compiled, names, values, editor.session.random, report);
    report_case_errors(editor, report, k);
    show_progress(editor, " (' TESTING CASE',I5)", k);
    if (found) return k;
  }
  return 0;
}

// Puts the cursor on case k and variable v: within the window when both are on show, else the
// window is placed with the case on its first row and the variable in its first column (or as
// far right as the window goes).
void place_cursor(Editor& editor, int k, int v, bool keep_messages) {
  EditorWindow& w = editor.window;
  w.current_case = k;
  w.current_variable = v;
  const bool on_show =
      k - w.top >= 0 && k - w.top < WINDOW_ROWS && v - w.left >= 0 && v - w.left < WINDOW_COLUMNS;
  if (on_show) return;
  w.top = k;
  w.left = std::min(v, LAST_LEFT_VARIABLE);
  redraw_window(editor, WindowPart::All);
  if (!keep_messages) clear_message_area(editor);
}

}  // namespace

void find_command(Editor& editor) {
  Session& session = editor.session;
  session.run.error_flag = false;
  WorksheetNames names = compiler_names(editor.sheet);
  if (!prepare_find(editor, names)) return;
  const int k = search(editor, names);
  const bool errors = session.run.error_flag;
  if (k > 0) {
    const int v = editor.find_variable > 0 ? editor.find_variable : editor.window.current_variable;
    place_cursor(editor, k, v, errors);
  }
  set_window_mode(editor, true);
  // The messages of the cases stay on show until the next input is read.
  session.run.error_flag = errors;
}

void transform_command(Editor& editor) {
  Session& session = editor.session;
  Worksheet& sheet = editor.sheet;
  const SentenceState& s = session.sentence;
  const int first_column = s.position - static_cast<int>(s.word.size()) + 1;
  const std::string statement = line_from(session, first_column);
  consume_line(session);
  WorksheetNames names = compiler_names(sheet);
  // The statement takes the place of any remembered FIND expression.
  editor.find_variable = 0;
  const CompileResult result = compile_statement(statement, names, editor.compiled);
  if (!result.ok()) {
    compile_error(editor, result, first_column - 1);
    return;
  }
  take_compiled_names(sheet, names);
  session.run.error_flag = false;
  for (int k = 1; k <= sheet.case_count; ++k) {
    if (stop_requested(editor)) break;
    if (!sheet.read_case(k)) {
      editor_error(editor, Error::IncorrectFileAssignment);
      break;
    }
    CaseContext values = case_context(sheet, k);
    EvaluationReport report;
    run_statement(editor.compiled, names, values, session.random, report);
    report_case_errors(editor, report, k);
    show_progress(editor, " (' TRANSFORMING CASE',I5)", k);
    if (!sheet.write_case(k)) {
      editor_error(editor, Error::IncorrectFileAssignment);
      break;
    }
  }
  const bool errors = session.run.error_flag;
  sheet.saved = false;
  redraw_window(editor, WindowPart::All);
  if (!errors) clear_message_area(editor);
  clear_command_line(editor);
  session.run.error_flag = errors;
}

}  // namespace korvel
