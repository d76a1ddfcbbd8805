// The estimation command: the design columns, the capacity check, the data pass that
// accumulates the centred sums, the estimation and report, and the diagnostics written to a
// pending SAVE file. The passes after the first read the cases again from the input data file
// in place of a scratch file; they see the same values, coded the same way.
#include "procedures/linear_models/estimate_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "format/number_format.h"
#include "procedures/common/input_data.h"
#include "procedures/common/save_file.h"
#include "procedures/linear_models/design_coding.h"
#include "procedures/linear_models/least_squares.h"
#include "procedures/linear_models/model_diagnostics.h"
#include "procedures/linear_models/model_report.h"
#include "procedures/linear_models/model_tables.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int WORK_REALS = 750;  // 64-bit reals in the shared work area

// The weight of a case: INT(v) for a weight value v from 1 to 32000, else 0 (MISSING too);
// 1 without a weight variable.
double case_weight(const Session& session, const CaseValues& values) {
  const int w = session.run.weight_variable;
  if (w < 1 || static_cast<std::size_t>(w) > values.numeric.size()) return 1.0;
  const double v = values.numeric[static_cast<std::size_t>(w - 1)];
  if (!(v >= 1.0 && v <= 32000.0)) return 0.0;
  return std::trunc(v);
}

// The variables the model codes: the dependent variable, every factor of every term, and the
// weight.
CaseSelection model_selection(Session& session, const DataFileHeader& header) {
  const ModelTables& model = model_tables(session);
  CaseSelection selection = case_selection(session, header);
  selection.add(model.dependent());
  for (int t = 0; t < model.term_count; ++t) {
    for (int f = 0; f < model.factor_count(t); ++f) {
      const std::int16_t v = model.factor(t, f);
      if (v != CONSTANT_SLOT) selection.add(v);
    }
  }
  return selection;
}

// Reads the next case and codes it into row (y, the design values, the weight); false at the
// end of the cases. An illegal factor level raises model error 7 and sets `legal` false.
bool next_record(Session& session, const CaseSelection& selection, const Design& design,
                 CaseValues& values, std::int32_t& case_number, std::span<double> row,
                 bool& legal) {
  if (!read_selected(session.input_data.reader, selection, values)) return false;
  if (case_number < INT32_MAX) ++case_number;
  const auto x = row.subspan(1, static_cast<std::size_t>(design.columns));
  legal = code_case(session, design, values, case_number, row[0], x) && legal;
  row.back() = case_weight(session, values);
  return true;
}

bool record_missing(std::span<const double> row) {
  return std::any_of(row.begin(), row.end() - 1, [](double v) { return is_missing(v); });
}

// Reads every case and adds the usable ones to the sums. Returns false when a factor level
// was illegal (model error 7 for each such case), or when the reading was stopped (a damaged
// record, an interruption): sums of part of the cases are no model of the file.
bool data_pass(Session& session, const DataFileHeader& header, const Design& design,
               CrossProducts& sums) {
  std::vector<double> row(static_cast<std::size_t>(design.columns) + 2);
  const std::span<const double> x(row.data() + 1, static_cast<std::size_t>(design.columns));
  const CaseSelection selection = model_selection(session, header);
  CaseValues values;
  std::int32_t case_number = 0;
  std::int32_t deleted = 0;
  bool legal = true;
  while (next_record(session, selection, design, values, case_number, row, legal)) {
    if (record_missing(row)) {
      if (deleted < INT32_MAX) ++deleted;
    } else if (row.back() > 0.0) {
      sums.add(x, row[0], row.back());
    }
  }
  if (session.input_data.reader.stopped()) return false;
  if (deleted > 0) {
    report_template(session, " (1X,I5,' CASES DELETED DUE TO MISSING DATA.')",
                    TemplateItems().integer(deleted));
  }
  return legal;
}

// The records of the cases, read and coded again from the input data file for each pass that
// needs them (the refinement, the diagnostics): the data pass found every level legal, so no
// message is raised again. A pass that cannot be completed raises its error and leaves
// error_flag set, and every later pass sees no case: the caller tests the flag.
RecordSource reread_records(Session& session, const Design& design) {
  return [&session, &design](const RecordVisitor& visit) {
    if (session.run.error_flag) return;
    ChannelReader& reader = session.input_data.reader;
    DataFileHeader header;
    if (read_file_header(reader, header) != HeaderStatus::Ok) {
      // The file changed under the command since the first pass.
      raise_error(session, Error::EmptyFile);
      reader.stop();
      return;
    }
    std::vector<double> row(static_cast<std::size_t>(design.columns) + 2);
    const CaseSelection selection = model_selection(session, header);
    CaseValues values;
    std::int32_t case_number = 0;
    bool legal = true;
    while (next_record(session, selection, design, values, case_number, row, legal)) visit(row);
  };
}

// Puts the SAVE file in place and then says so. An error or an interruption before that keeps
// the old file, and a failed write raises error 4 instead.
void end_save(Session& session) {
  if (keep_save_file(session)) console_template(session, " (/' RESIDUALS HAVE BEEN SAVED')");
}

}  // namespace

void estimate_command(Session& session) {
  Design design;
  if (!count_design_columns(session, design)) return;
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return;
  if (design_work_reals(design.columns, 1) > WORK_REALS) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  CrossProducts sums(design.columns, model_tables(session).constant);
  if (!data_pass(session, header, design, sums)) return;
  const RecordSource records = reread_records(session, design);
  const double n = std::trunc(sums.weight_sum);
  if (n > 0.0) {
    Estimate estimate;
    if (!estimate_and_report(session, design, sums, records, n, estimate)) return;
    if (session.run.save_pending) save_diagnostics(session, design, sums, records, estimate);
  }
  // Every pass above stops at an error; the SAVE file is then discarded by keep_save_file.
  if (session.run.save_pending) end_save(session);
}

}  // namespace korvel
