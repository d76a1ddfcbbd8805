// The loop's own commands on data files.
#include "app/data_commands.h"

#include <algorithm>

#include "datafile/case_line.h"
#include "editor/editor_loop.h"
#include "language/file_naming.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/common/input_data.h"
#include "procedures/common/save_file.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The text copy's lines are written in blocks of about this many characters.
constexpr std::size_t kTextCopyBlock = 32 * 1024;

// Reads the header of the input data file into the session: the counts, codes and names.
// Raises error 10 for a file that cannot be read, 15 for one with too many variables.
bool read_input_header(Session& session) {
  DataFileHeader header;
  if (!read_data_file_header(session, session.input_data.reader, header)) return false;
  session.file_header = std::move(header);
  return true;
}

}  // namespace

void use_command(Session& session) {
  close_data_channel(session.input_data);
  session.run.input_data_file = Channel::None;
  open_named_file(session, session.run.input_data_file, Channel::InputData, FileMode::Read,
                  FileKind::DataFile);
  if (!session.run.error_flag && session.run.input_data_file == Channel::InputData) {
    list_variables(session);
  }
  // A file refused by the listing is not assigned: procedures then find no data to read
  // (error 6) instead of working on what the refused file left behind.
  if (session.run.error_flag && session.run.input_data_file == Channel::InputData) {
    close_data_channel(session.input_data);
    session.run.input_data_file = Channel::None;
    session.file_header = DataFileHeader();
  }
}

void list_variables(Session& session) {
  if (!read_input_header(session)) return;
  RunState& run = session.run;
  if (session.file_header.file_type != FileType::Cases) {
    raise_error(session, Error::WrongKindOfData);
    return;
  }
  TemplateItems names;
  for (const std::string& name : session.file_header.names) names.chars(name);
  console_template(session, " (' VARIABLES IN KORVEL FILE ARE:')");
  console_template(session, " (5(3X,12A1))", names);
  if (session.file_header.file_precision == Precision::Single) {
    console_template(session, " (/' DATA ARE STORED IN SINGLE PRECISION')");
  }
  run.weight_variable = 0;
  run.save_pending = false;
  // A new name block: the factors and the model of the names before it and the copies of
  // series are forgotten; the data are prepared for both the model and the series commands.
  session.prepared.reset();
  run.model_data_ready = true;
  run.series_data_ready = true;
}

void save_command(Session& session) {
  DataChannel& save = session.save;
  open_named_file(session, session.run.save_data_file, Channel::Save, FileMode::Write,
                  FileKind::DataFile);
  if (session.run.error_flag || session.run.save_data_file != Channel::Save ||
      !save.writer.is_open()) {
    return;
  }
  save.precision = Precision::Double;
  bool written = write_format_marker(save.writer);
  // The word after the name (normally "/") has been consumed; comments and options follow.
  if (!session.name_ended_line) {
    while (!line_exhausted(session)) {
      read_word(session, 80);
      const std::string& word = session.sentence.word;
      if (session.sentence.quoted) {
        written = write_comment(save.writer, word) && written;
      } else if (word.starts_with("SI")) {
        save.precision = Precision::Single;
      } else if (word.starts_with("DO")) {
        save.precision = Precision::Double;
      }
    }
  }
  written = write_end_of_comments(save.writer) && written;
  session.run.save_pending = written;
  if (!written) raise_error(session, Error::IncorrectFileAssignment);
}

void text_copy_command(Session& session) {
  TextWriter& text = session.text_copy.writer;
  text.close();
  open_named_file(session, session.run.put_text_file, Channel::TextCopy, FileMode::Write,
                  FileKind::TextFile);
  if (session.run.error_flag || session.run.put_text_file != Channel::TextCopy) return;
  if (read_input_header(session)) {
    const RunState& run = session.run;
    const DataFileHeader& header = session.file_header;
    const CaseLineWriter writer(header, NAME_LENGTH, run.report_decimals, run.exponent_for_small);
    CaseSelection every_variable(header);
    for (int v = 1; v <= header.variable_count; ++v) every_variable.add(v);
    CaseValues values;
    // The lines of many cases are built in one buffer, kept from block to block, and mapped
    // and written a block at a time.
    std::string lines;
    while (read_selected(session.input_data.reader, every_variable, values)) {
      writer.append(values, lines);
      if (lines.size() >= kTextCopyBlock) {
        text_write_in_place(session, text, lines);
        lines.clear();
      }
    }
    text_write_in_place(session, text, lines);
  }
  // A copy cut short by an error or an interruption is not kept: the file it would have
  // replaced stays. One the system could not write completely (a full disk) is reported.
  if (session.run.error_flag) {
    text.abandon();
  } else {
    put_file_in_place(session, [&text](WithdrawTest withdraw) { return text.close(withdraw); });
  }
  session.run.put_text_file = Channel::None;
}

void weight_command(Session& session) {
  VariableList list;
  parse_variable_list(session, session.file_header.names, list, 1, false);
  if (!session.run.error_flag && list.count() == 1) {
    session.run.weight_variable = list.numbers[0];
  }
}

void editor_command(Session& session) {
  RunState& run = session.run;
  close_data_channel(session.save);
  close_data_channel(session.input_data);
  run.save_data_file = Channel::None;
  run.input_data_file = Channel::None;
  run.save_pending = false;
  clear_screen(session);
  if (!line_exhausted(session)) {
    open_named_file(session, run.save_data_file, Channel::Save, FileMode::Read, FileKind::DataFile);
    // The editor reads the file from the SAVE channel; a name that opened nothing ends here.
    if (run.save_data_file != Channel::Save) return;
  }
  run_editor(session);
}

void prepare_data(Session& session, bool for_series) {
  RunState& run = session.run;
  if (run.input_data_file == Channel::None) {
    raise_error(session, Error::NotReadyToReadData);
    return;
  }
  // The weight stays: WEIGHT, then the model commands, fit a weighted model.
  session.prepared.reset();
  if (!read_input_header(session)) return;
  if (for_series) {
    run.series_data_ready = true;
  } else {
    run.model_data_ready = true;
  }
}

}  // namespace korvel
