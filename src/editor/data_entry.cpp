// Data entry in the editor window: storing cells, naming variables, moving on after a store.
#include "editor/data_entry.h"

#include <algorithm>

#include "editor/cursor_moves.h"
#include "language/sentence_reader.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

void fail(Editor& editor, Error number) {
  move_to_message_area(editor);
  raise_error(editor.session, number);
}

// A name typed on the row of names, taken apart: the name (upper case, blanks dropped), the
// mark that ended it ("$", "(" or none) and the text after the mark.
struct TypedName {
  std::string name;
  char mark = ' ';
  std::string after_mark;
};

bool name_character_ok(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Walks the 12 characters typed, dropping blanks; false (error 39) for a character that cannot
// stand in a name before the first "$" or "(", for nothing typed, or for a mark in first place.
bool split_typed_name(std::string_view typed, TypedName& out) {
  for (char c : typed) {
    if (c == ' ') continue;
    if (out.mark != ' ') {
      out.after_mark += c;
      continue;
    }
    if (c == '$' || c == '(') {
      if (out.name.empty()) return false;
      out.mark = c;
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!name_character_ok(c)) return false;
    out.name += c;
  }
  if (out.name.empty()) return false;
  if (out.name.size() > 8) out.name.resize(8);
  return true;
}

// The subscript typed after "(": digits up to ")". 0 with error_flag set for a non-digit
// (error 1 raised); otherwise the value, which the caller checks against 1-99.
int read_subscript(Editor& editor, const std::string& after_mark) {
  const std::string digits = after_mark.substr(0, after_mark.find(')'));
  move_to_message_area(editor);
  return read_integer(editor.session, true, digits).value_or(0);
}

// The name field of a variable: the name right-aligned in 1-8, the mark in 9, the subscript's
// digits and ")" from 10.
std::string name_field(const TypedName& typed, int subscript) {
  std::string field(CELL_WIDTH, ' ');
  std::copy(typed.name.begin(), typed.name.end(), field.begin() + 8 - typed.name.size());
  field[8] = typed.mark;
  if (typed.mark == '(') {
    const std::string digits = std::to_string(subscript) + ")";
    std::copy(digits.begin(), digits.end(), field.begin() + 9);
  }
  return field;
}

// Checks a new variable of the kind against the literal slots and the work file's free slots.
bool new_variable_fits(Editor& editor, int v, bool string) {
  Worksheet& sheet = editor.sheet;
  if (v >= sheet.literal_floor) {
    fail(editor, Error::OutOfMemory);
    return false;
  }
  if (!sheet.work_file.exists()) return true;
  const bool full = string ? sheet.string_count >= sheet.work_file.string_slots()
                           : sheet.numeric_count >= sheet.work_file.numeric_slots();
  if (!full) return true;
  sheet.names[static_cast<std::size_t>(v - 1)].assign(CELL_WIDTH, ' ');
  fail(editor, Error::EditorSpaceUsed);
  return false;
}

void name_variable(Editor& editor, const Entry& entry) {
  Worksheet& sheet = editor.sheet;
  const int v = editor.window.current_variable;
  TypedName typed;
  if (!entry.is_string || entry.text.empty() || entry.text[0] < 'A' ||
      !split_typed_name(entry.text, typed)) {
    return fail(editor, Error::BadVariableLabel);
  }
  const bool is_new = v > sheet.variable_count();
  const bool was_string = !is_new && sheet.is_string(v);
  if ((typed.mark == '$' && !is_new && !was_string) || (typed.mark == '(' && was_string)) {
    return fail(editor, Error::Undecipherable);
  }
  int subscript = 0;
  if (typed.mark == '(') {
    subscript = read_subscript(editor, typed.after_mark);
    if (editor.session.run.error_flag) return;
    if (subscript < 1 || subscript > 99) return fail(editor, Error::BadVariableLabel);
  }
  // Renaming keeps the kind: a string variable stays one without a "$" typed.
  if (was_string) typed.mark = '$';
  const bool string = typed.mark == '$';
  const std::string field = name_field(typed, subscript);
  // Two variables never share a name: a command naming it would reach only the first.
  for (int other = 1; other <= sheet.variable_count(); ++other) {
    if (other != v && sheet.names[static_cast<std::size_t>(other - 1)] == field) {
      return fail(editor, Error::DuplicateNames);
    }
  }
  if (is_new && !new_variable_fits(editor, v, string)) return;
  sheet.names[static_cast<std::size_t>(v - 1)] = field;
  if (is_new) {
    ++(string ? sheet.string_count : sheet.numeric_count);
    // The new column shows its empty cells in the cases on show.
    if (sheet.case_count > 0) redraw_window(editor, WindowPart::NumbersAndCells);
  }
  show_current_cell(editor, true);
}

void store_in_case(Editor& editor, const Entry& entry) {
  Worksheet& sheet = editor.sheet;
  EditorWindow& w = editor.window;
  const int v = w.current_variable;
  if (v > sheet.variable_count()) return fail(editor, Error::DefineVariablesFirst);
  if (sheet.is_string(v) != entry.is_string) return fail(editor, Error::DataTypeMismatch);
  if (!sheet.ensure_work_file()) return fail(editor, Error::IncorrectFileAssignment);
  const bool append = w.current_case > sheet.case_count;
  if (append) {
    if (sheet.case_count >= EDITOR_CASE_CAPACITY) return fail(editor, Error::OutOfMemory);
    sheet.clear_case();
  } else if (!sheet.read_case(w.current_case)) {
    return fail(editor, Error::IncorrectFileAssignment);
  }
  const auto at = static_cast<std::size_t>(v - 1);
  if (entry.is_string) {
    sheet.texts[at] = entry.text;
    sheet.texts[at].resize(CELL_WIDTH, ' ');
  } else {
    sheet.numbers[at] = entry.number;
  }
  const int k = append ? sheet.case_count + 1 : w.current_case;
  if (!sheet.write_case(k)) return fail(editor, Error::IncorrectFileAssignment);
  if (append) {
    sheet.case_count = k;
    w.current_case = k;
    redraw_row(editor, cell_row(w));  // the other cells of the new case show as empty
  }
  show_current_cell(editor, true);
}

// From the last variable of a case to the first variable of the next case.
void advance_to_next_case(Editor& editor) {
  EditorWindow& w = editor.window;
  const int old_left = w.left;
  w.left = 1;
  w.current_variable = 1;
  if (w.current_case != w.top + WINDOW_ROWS - 1) {
    move_cursor_cell(editor, CursorMove::Down);
    if (old_left != 1) redraw_window(editor, WindowPart::All);
  } else if (w.current_case == editor.sheet.case_count) {
    move_cursor_cell(editor, CursorMove::End);
  } else {
    move_cursor_cell(editor, CursorMove::PageDown);
    if (old_left != 1) redraw_window(editor, WindowPart::Names);
  }
}

// One variable right; at the window's last column the window moves on by a page (at most to
// the last page), and the cursor still lands on the next variable, never on one passed.
void advance_right(Editor& editor) {
  EditorWindow& w = editor.window;
  if (w.current_variable != w.left + WINDOW_COLUMNS - 1) {
    return move_cursor_cell(editor, CursorMove::Right);
  }
  w.left = std::min(w.left + WINDOW_COLUMNS, LAST_LEFT_VARIABLE);
  ++w.current_variable;
  redraw_window(editor, WindowPart::All);
}

}  // namespace

void store_entry(Editor& editor, const Entry& entry) {
  editor.sheet.saved = false;
  if (editor.window.current_case == 0) {
    name_variable(editor, entry);
  } else {
    store_in_case(editor, entry);
  }
}

void advance_after_store(Editor& editor) {
  EditorWindow& w = editor.window;
  show_current_cell(editor, false);
  if (w.current_case == 0) {
    move_cursor_cell(editor, CursorMove::Right);
  } else if (w.current_variable < editor.sheet.variable_count()) {
    advance_right(editor);
  } else {
    advance_to_next_case(editor);
  }
  show_current_cell(editor, true);
}

}  // namespace korvel
