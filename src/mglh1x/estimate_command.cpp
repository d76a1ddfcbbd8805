// The estimation command: the design columns, the capacity check, the data pass that keeps a
// scratch record of every case and accumulates the centred sums, the estimation and report,
// and the diagnostics written to a pending SAVE file.
#include "mglh1x/estimate_command.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data1x/messages.h"
#include "data1x/number_format.h"
#include "data1x/session.h"
#include "mglh1x/design_coding.h"
#include "mglh1x/least_squares.h"
#include "mglh1x/model_diagnostics.h"
#include "mglh1x/model_report.h"
#include "stats1x/descriptive_statistics.h"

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

// Reads every case: codes it, keeps its scratch record and adds the usable ones to the sums.
// Returns false when a factor level was illegal (model error 7 for each such case).
bool data_pass(Session& session, const DataFileHeader& header, const Design& design,
               CrossProducts& sums, ScratchRecords& records) {
  const auto p = static_cast<std::size_t>(design.columns);
  std::vector<double> row(p + 2);
  CaseValues values;
  std::int32_t case_number = 0;
  std::int32_t deleted = 0;
  bool legal = true;
  while (read_case(session.input_data.reader, header, values)) {
    if (case_number < INT32_MAX) ++case_number;
    const std::span<double> x(row.data() + 1, p);
    legal = code_case(session, design, values, case_number, row[0], x) && legal;
    const double w = case_weight(session, values);
    row[p + 1] = w;
    records.add(row);
    const bool missing = is_missing(row[0]) ||
                         std::any_of(x.begin(), x.end(), [](double v) { return is_missing(v); });
    if (missing) {
      if (deleted < INT32_MAX) ++deleted;
    } else if (w > 0.0) {
      sums.add(x, row[0], w);
    }
  }
  if (deleted > 0) {
    report_template(session, " (1X,I5,' CASES DELETED DUE TO MISSING DATA.')",
                    TemplateItems().integer(deleted));
  }
  return legal;
}

// Closes the SAVE file, keeping what was written; a failed write raises error 4.
void end_save(Session& session) {
  const bool kept = session.save.writer.close_keep();
  session.save.header_written = false;
  session.run.save_pending = false;
  session.run.save_data_file = Channel::None;
  if (!kept) raise_error(session, Error::IncorrectFileAssignment);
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
  CrossProducts sums(design.columns, session.model.constant);
  ScratchRecords records(design.columns);
  if (!data_pass(session, header, design, sums, records)) return;
  const double n = std::trunc(sums.weight_sum);
  if (n > 0.0) {
    Estimate estimate;
    if (!estimate_and_report(session, design, sums, records, n, estimate)) return;
    if (session.run.save_pending) save_diagnostics(session, design, sums, records, estimate);
  }
  if (session.run.save_pending) end_save(session);
}

}  // namespace korvel
