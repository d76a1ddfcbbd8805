// The loop's own commands on data files.
#include "data1x/data_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data1x/after_command.h"
#include "data1x/case_line.h"
#include "data1x/command_loop.h"
#include "data1x/file_naming.h"
#include "data1x/messages.h"
#include "data1x/sentence_reader.h"
#include "data1x/session.h"
#include "data3x/number_reader.h"
#include "data3x/screen_control.h"
#include "data3x/variable_list.h"
#include "editor/editor_loop.h"

namespace korvel {
namespace {

// Reads the header of the input data file into the session: the name block and the counts.
// Raises error 10 for a file that cannot be read, 15 for one with too many variables.
bool read_input_header(Session& session) {
  DataFileHeader header;
  if (!read_data_file_header(session, session.input_data.reader, header)) return false;
  RunState& run = session.run;
  run.file_type = header.file_type;
  run.file_precision = header.file_precision;
  run.variable_count = header.variable_count;
  run.numeric_count = header.numeric_count;
  run.string_count = header.string_count;
  session.file_header = std::move(header);
  return true;
}

// A plot limit rounded to a 32-bit real, held within the 32-bit range.
float limit_value(double x) {
  const auto largest = static_cast<double>(std::numeric_limits<float>::max());
  return static_cast<float>(std::clamp(x, -largest, largest));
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
    session.run.variable_count = 0;
    session.run.numeric_count = 0;
    session.run.string_count = 0;
  }
}

void report_narrowed_values(Session& session, std::int32_t count) {
  if (count <= 0) return;
  console_template(session,
                   " (1X,I6,' VALUES OUT OF RANGE FOR SINGLE PRECISION WERE SAVED AS MISSING.')",
                   TemplateItems().integer(count));
}

bool read_data_file_header(Session& session, RecordReader& file, DataFileHeader& header) {
  switch (read_file_header(file, header)) {
    case HeaderStatus::Ok:
      return true;
    case HeaderStatus::Unreadable:
      raise_error(session, Error::EmptyFile);
      return false;
    case HeaderStatus::TooManyVariables:
      raise_error(session, Error::OutOfMemory);
      return false;
  }
  return false;
}

void list_variables(Session& session) {
  if (!read_input_header(session)) return;
  RunState& run = session.run;
  if (run.file_type != 1) {
    raise_error(session, Error::WrongKindOfData);
    return;
  }
  TemplateItems names;
  for (const std::string& name : session.file_header.names) names.chars(name);
  console_template(session, " (' VARIABLES IN KORVEL FILE ARE:')");
  console_template(session, " (5(3X,12A1))", names);
  if (run.file_precision == 1) {
    console_template(session, " (/' DATA ARE STORED IN SINGLE PRECISION')");
  }
  run.weight_variable = 0;
  run.save_pending = false;
  // A new name block: the factors and the model of the names before it are forgotten.
  session.model = ModelTables();
  run.model_data_ready = true;
  run.series_data_ready = true;
  session.series.clear(run.variable_count);
}

void save_command(Session& session) {
  DataChannel& save = session.save;
  open_named_file(session, session.run.save_data_file, Channel::Save, FileMode::Write,
                  FileKind::DataFile);
  if (session.run.error_flag || session.run.save_data_file != Channel::Save ||
      !save.writer.is_open()) {
    return;
  }
  save.precision = 2;
  bool written = write_format_marker(save.writer);
  // The word after the name (normally "/") has been consumed; comments and options follow.
  if (!session.name_ended_line) {
    while (!line_exhausted(session)) {
      read_word(session, 80);
      const std::string& word = session.sentence.word;
      if (session.sentence.quoted) {
        written = write_comment(save.writer, word) && written;
      } else if (word.starts_with("SI")) {
        save.precision = 1;
      } else if (word.starts_with("DO")) {
        save.precision = 2;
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
  open_named_file(session, session.run.put_text_file, Channel::Scratch2, FileMode::Write,
                  FileKind::TextFile);
  if (session.run.error_flag || session.run.put_text_file != Channel::Scratch2) return;
  if (read_input_header(session)) {
    const RunState& run = session.run;
    CaseValues values;
    while (read_case(session.input_data.reader, session.file_header, values)) {
      text_write(session, text,
                 case_lines(session.file_header, values, NAME_LENGTH, run.report_decimals,
                            run.exponent_for_small));
    }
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

namespace {

// The integer part of a lags value (after adding 1.0E-15) as the 16-bit count it is kept in:
// a number beyond that range is cut to its end, which the series command then cuts back to the
// length of the series; one that is not a number counts as no lags given.
int lag_count(double lags) {
  const double whole = std::trunc(lags + 1.0e-15);
  if (!(whole == whole)) return 0;
  return static_cast<int>(std::clamp(whole, -32768.0, 32767.0));
}

}  // namespace

SeriesOptions read_series_options(Session& session) {
  SeriesOptions options;
  while (!line_exhausted(session)) {
    read_word(session, 12);
    const std::string& word = session.sentence.word;
    int status = 0;
    if (word.starts_with("ST")) {
      options.standardise = true;
    } else if (word.starts_with("LA")) {
      const double lags = read_number(session, 12, status);
      if (status == 0) options.lags = lag_count(lags);
    } else if (word.starts_with("MI")) {
      const double limit = read_number(session, 12, status);
      if (status == 0) options.lower_limit = limit_value(limit);
    } else if (word.starts_with("MA")) {
      const double limit = read_number(session, 12, status);
      if (status == 0) options.upper_limit = limit_value(limit);
    }
  }
  return options;
}

void prepare_data(Session& session) {
  RunState& run = session.run;
  if (run.input_data_file == Channel::None) {
    raise_error(session, Error::NotReadyToReadData);
    return;
  }
  // The weight stays: WEIGHT, then the model commands, fit a weighted model.
  session.model = ModelTables();
  if (!read_input_header(session)) return;
  session.series.clear(run.variable_count);
  if (run.command_code == 38) {
    run.series_data_ready = true;
  } else {
    run.model_data_ready = true;
  }
}

}  // namespace korvel
