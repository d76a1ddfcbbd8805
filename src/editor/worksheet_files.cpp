// Loading a data file into the worksheet, SAVE and USE in the editor.
#include "editor/worksheet_files.h"

#include <string>
#include <utility>
#include <vector>

#include "datafile/case_io.h"
#include "editor/cursor_moves.h"
#include "editor/unsaved_work.h"
#include "format/number_format.h"
#include "language/file_naming.h"
#include "language/sentence_reader.h"
#include "procedures/common/input_data.h"
#include "procedures/common/save_file.h"
#include "session/interrupts.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int kCommentLength = 72;

void discard_line(Session& session) {
  session.sentence.position = LINE_COLUMNS;
  session.sentence.line_exhausted = true;
}

// The SAVE channel is closed and assigned to nothing (a file being written is abandoned).
void release_channel(Session& session) {
  close_data_channel(session.save);
  session.run.save_data_file = Channel::None;
}

// Reads and checks what precedes the cases. False (the error raised) for a file that is no
// data file, has too many variables or is of another kind.
bool read_header(Editor& editor, DataFileHeader& header) {
  Session& session = editor.session;
  move_to_message_area(editor);
  if (!read_data_file_header(session, session.save.reader, header)) return false;
  if (header.file_type != FileType::Cases) {
    raise_error(session, Error::WrongKindOfData);
    return false;
  }
  return true;
}

// The cases of the file into the work file of `into`. False (the error raised) for a damaged
// case, an interruption, a work file that cannot be written, or a file with more cases than the
// worksheet holds (error 15: nothing of it is loaded, as no procedure reads part of a file).
bool read_cases(Editor& editor, const DataFileHeader& header, Worksheet& into) {
  Session& session = editor.session;
  if (!into.ensure_work_file()) {
    editor_error(editor, Error::IncorrectFileAssignment);
    return false;
  }
  if (into.variable_count() == 0) return true;  // records without values hold no case
  CaseValues values;
  move_to_message_area(editor);
  session.run.error_flag = false;
  for (int k = 1;; ++k) {
    if (!read_case(session.save.reader, header, values)) break;
    if (k > EDITOR_CASE_CAPACITY) {
      editor_error(editor, Error::OutOfMemory);
      return false;
    }
    show_progress(editor, " (' READING CASE',I5)", k);
    for (int v = 1; v <= into.variable_count(); ++v) {
      const auto at = static_cast<std::size_t>(v - 1);
      if (into.is_string(v)) {
        into.texts[at] = values.strings[at];
      } else {
        into.numbers[at] = values.numeric[at];
      }
    }
    if (!into.write_case(k)) {
      editor_error(editor, Error::IncorrectFileAssignment);
      return false;
    }
    into.case_count = k;
  }
  // The case reader has raised a damaged case or an interruption.
  return !session.run.error_flag;
}

// The header the worksheet is written with.
DataFileHeader worksheet_header(const Worksheet& sheet, Precision precision) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(sheet.variable_count());
  header.file_type = FileType::Cases;
  header.file_precision = precision;
  header.numeric_count = static_cast<std::int16_t>(sheet.numeric_count);
  header.string_count = static_cast<std::int16_t>(sheet.string_count);
  for (int v = 1; v <= sheet.variable_count(); ++v) {
    header.names.push_back(sheet.names[static_cast<std::size_t>(v - 1)]);
  }
  return header;
}

// The words after the file name: quoted comments, and SINGLE or DOUBLE. `first` is the word
// the file name's reader took after the name, if it took one.
std::vector<std::string> save_options(Editor& editor, bool name_ended_line) {
  Session& session = editor.session;
  std::vector<std::string> comments;
  bool have_word = !name_ended_line;
  for (;;) {
    if (have_word) {
      const std::string& word = session.sentence.word;
      if (session.sentence.quoted) {
        comments.push_back(word);
      } else if (word.starts_with("SI")) {
        editor.precision = Precision::Single;
      } else if (word.starts_with("DO")) {
        editor.precision = Precision::Double;
      }
    }
    if (line_exhausted(session)) break;
    read_word(session, kCommentLength);
    have_word = true;
  }
  return comments;
}

// Writes the whole file: marker, comments, header, names, cases, counting in `narrowed` the
// values single precision could not hold. False at the first failure (the error raised when it
// is the reader's or an interruption's; the caller raises the others).
bool write_worksheet(Editor& editor, const std::vector<std::string>& comments,
                     std::int32_t& narrowed) {
  Session& session = editor.session;
  Worksheet& sheet = editor.sheet;
  RecordWriter& out = session.save.writer;
  bool ok = write_format_marker(out);
  for (const std::string& comment : comments) ok = ok && write_comment(out, comment);
  ok = ok && write_end_of_comments(out);
  const DataFileHeader header = worksheet_header(sheet, editor.precision);
  ok = ok && write_header_and_names(out, header);
  CaseValues values;
  values.numeric.assign(static_cast<std::size_t>(sheet.variable_count()), MISSING);
  values.strings.assign(static_cast<std::size_t>(sheet.variable_count()),
                        std::string(CELL_WIDTH, ' '));
  for (int k = 1; ok && k <= sheet.case_count; ++k) {
    if (stop_requested(editor)) return false;
    ok = sheet.read_case(k);
    for (int v = 1; v <= sheet.variable_count(); ++v) {
      const auto at = static_cast<std::size_t>(v - 1);
      values.numeric[at] = sheet.numbers[at];
      values.strings[at] = sheet.texts[at];
    }
    show_progress(editor, " (' WRITING CASE',I5)", k);
    ok = ok && write_case(out, header, values, true, &narrowed);
  }
  return ok;
}

}  // namespace

bool load_data_file(Editor& editor, Worksheet& into, Precision& precision) {
  Session& session = editor.session;
  DataFileHeader header;
  bool ok = read_header(editor, header);
  if (ok) {
    into.reset();
    for (int v = 1; v <= header.variable_count; ++v) {
      into.names[static_cast<std::size_t>(v - 1)] = header.names[static_cast<std::size_t>(v - 1)];
    }
    into.numeric_count = header.numeric_count;
    into.string_count = header.string_count;
    ok = read_cases(editor, header, into);
  }
  release_channel(session);
  if (ok) precision = header.file_precision;
  return ok;
}

void save_command_in_editor(Editor& editor) {
  Session& session = editor.session;
  if (line_exhausted(session)) return editor_error(editor, Error::Undecipherable);
  if (editor.sheet.case_count == 0) return discard_line(session);
  clear_message_area(editor);
  move_to_message_area(editor);
  open_named_file(session, session.run.save_data_file, Channel::Save, FileMode::Write,
                  FileKind::DataFile);
  if (session.run.error_flag || session.run.save_data_file != Channel::Save ||
      !session.save.writer.is_open()) {
    // Declining to write over a file takes the question away again; an error stays on show.
    if (!session.run.error_flag) clear_message_area(editor);
    release_channel(session);
    return discard_line(session);
  }
  clear_message_area(editor);
  const std::vector<std::string> comments = save_options(editor, session.name_ended_line);
  discard_line(session);
  std::int32_t narrowed = 0;
  const bool written = write_worksheet(editor, comments, narrowed);
  if (session.run.error_flag) return release_channel(session);
  // Ctrl-C is honoured up to the rename; once the file is in place the save has finished.
  if (!written || !session.save.writer.close_keep(stop_pending)) {
    release_channel(session);
    if (stop_requested(editor)) return;
    return editor_error(editor, Error::IncorrectFileAssignment);
  }
  release_channel(session);
  move_to_message_area(editor);
  console_template(session, " (1X,I6,' CASES SAVED INTO KORVEL FILE')",
                   TemplateItems().integer(editor.sheet.case_count));
  report_narrowed_values(session, narrowed);
  editor.sheet.saved = true;
}

void use_command_in_editor(Editor& editor) {
  Session& session = editor.session;
  if (line_exhausted(session)) return editor_error(editor, Error::Undecipherable);
  release_channel(session);
  move_to_message_area(editor);
  open_named_file(session, session.run.save_data_file, Channel::Save, FileMode::Read,
                  FileKind::DataFile);
  if (session.run.error_flag || session.run.save_data_file != Channel::Save) {
    release_channel(session);
    return discard_line(session);
  }
  discard_line(session);
  Worksheet loaded;
  Precision precision = editor.precision;
  if (!load_data_file(editor, loaded, precision)) return;
  if (!may_drop_work(editor, WorkAt::UsingAnotherFile)) return;
  editor.sheet = std::move(loaded);
  editor.precision = precision;
  // The remembered expression named the variables of the worksheet just replaced.
  editor.compiled.reset();
  editor.find_variable = 0;
  window_home(editor);
  draw_whole_screen(editor);
}

}  // namespace korvel
