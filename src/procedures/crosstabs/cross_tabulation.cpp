// Cross-tabulation (command TA).
//
// The sentence names row variables before the first "*" and one variable after each "*". Each
// row variable X makes one run with the table variables in the order Yk ... Y1 X: the first
// gives the columns, the second the rows, the rest the strata of the subtables. A run reads
// the whole input data file once: every case is counted (by its weight) in the cell of its
// combination of categories, a category being a distinct value (exact 64-bit equality, or all
// 12 characters). The observed cells are then completed to the full grid of combinations,
// ordered by value with the first variable fastest, and printed as tables or as a list;
// a two-way table gets its statistics.
//
// Capacities come from the program's work areas (see table_capacity); a table that passes
// them raises "OUT OF MEMORY" whatever the memory of the machine.
#include "procedures/crosstabs/cross_tabulation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/common/input_data.h"
#include "procedures/crosstabs/cell_counter.h"
#include "procedures/crosstabs/cross_table.h"
#include "procedures/crosstabs/statistics_report.h"
#include "procedures/crosstabs/table_report.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The option words, matched by their first two letters; their codes follow the order.
constexpr std::string_view TABLE_OPTIONS = "FRPEROCOMILI";
constexpr int OPTION_COUNT = 6;
enum Option { kFrequencies = 1, kPercents, kRowPercents, kColumnPercents, kDropMissing, kList };

// 16-bit integers of the integer work area.
constexpr int WORK_INTS = 1000;

// What the sentence asks for.
struct Request {
  VariableList rows;                  // the variables before the first "*": one run each
  std::vector<std::int16_t> starred;  // the variables after each "*", in the order written
  std::array<bool, 4> show{true, false, false, false};  // by TableKind
  bool drop_missing = false;  // a case with a missing value is not counted
  bool list_form = false;     // the list of cells instead of the tables

  int table_variables() const { return static_cast<int>(starred.size()) + 1; }
};

// The integers left for the row totals of the frequency tables: 1000 - (nr + 1 + 2 nv + A +
// max_cells).
int row_total_capacity(const TableCapacity& capacity, int nv, int nr) {
  return WORK_INTS - (nr + 1 + 2 * nv + capacity.reserve + capacity.max_cells);
}

// ---------------------------------------------------------------------------------------------
// The sentence

// Numeric labels show 0 to 5 decimals; a setting of 0 or less shows integers (-1).
void limit_table_decimals(RunState& run) {
  if (run.table_decimals <= 0) {
    run.table_decimals = -1;
  } else if (run.table_decimals > 5) {
    run.table_decimals = 5;
  }
}

// option -> FR | PE | RO | CO | MI | LI
// Until FR is seen, PE, RO and CO replace the frequencies; CO has no meaning for a single
// variable. Raises error 1 for a word that is not an option.
bool read_options(Session& session, Request& request) {
  bool defaults = true;
  while (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    const int option =
        match_keyword(session, true, session.sentence.word, {TABLE_OPTIONS, 2, OPTION_COUNT, 2})
            .value_or(0);
    switch (option) {
      case 0:
        return false;
      case kFrequencies:
        request.show[0] = true;
        defaults = false;
        break;
      case kPercents:
      case kRowPercents:
      case kColumnPercents:
        request.show[static_cast<std::size_t>(option - 1)] = true;
        if (defaults) request.show[0] = false;
        if (option == kColumnPercents && request.starred.empty()) request.show[3] = false;
        break;
      case kDropMissing:
        request.drop_missing = true;
        break;
      default:
        request.list_form = true;
        break;
    }
  }
  return true;
}

// sentence -> [list] { "*" name } [ "/" { option } ]
// An empty list names every variable of the file. Raises error 1 when a "*" is not followed by
// exactly one name or another sign follows the names, and the list's own errors.
bool read_sentence(Session& session, Request& request) {
  const std::vector<std::string>& names = session.file_header.names;
  parse_variable_list(session, names, request.rows, MAX_VARIABLES, true);
  if (session.run.error_flag) return false;
  if (request.rows.numbers.empty()) {
    for (int v = 1; v <= session.file_header.variable_count; ++v) {
      request.rows.numbers.push_back(static_cast<std::int16_t>(v));
    }
  }
  while (session.sentence.word == "*") {
    VariableList one;
    parse_variable_list(session, names, one, 1, true);
    if (session.run.error_flag) return false;
    if (one.numbers.empty()) {
      raise_error(session, Error::Undecipherable);
      return false;
    }
    request.starred.push_back(one.numbers[0]);
  }
  const std::string& sign = session.sentence.word;
  if (sign == "/") return read_options(session, request);
  if (sign == "+" || sign == "=" || !line_exhausted(session)) {
    raise_error(session, Error::Undecipherable);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The cases

// How many times the case counts: INT(w) for a weight w from 1 to 32000, otherwise 0 (a
// missing weight is below 1); once without a weight variable.
int case_count(const Session& session, const CaseValues& values) {
  const int w = session.run.weight_variable;
  if (w < 1 || static_cast<std::size_t>(w) > values.numeric.size()) return 1;
  const double weight = values.numeric[static_cast<std::size_t>(w - 1)];
  if (is_missing(weight) || !(weight >= 1.0 && weight <= 32000.0)) return 0;
  return static_cast<int>(weight);
}

// The table variables of a run, in the table's order: the starred ones from the last to the
// first, then the row variable.
std::vector<TableVariable> table_variables(const DataFileHeader& header, const Request& request,
                                           std::int16_t row) {
  std::vector<std::int16_t> numbers(request.starred.rbegin(), request.starred.rend());
  numbers.push_back(row);
  std::vector<TableVariable> variables;
  for (std::int16_t number : numbers) {
    TableVariable v;
    v.number = number;
    v.is_string = header.is_string(number - 1);
    v.name = header.names[static_cast<std::size_t>(number - 1)];
    variables.push_back(std::move(v));
  }
  return variables;
}

// Reads every case into the counter, decoding the table variables of the run of row and the
// weight. Raises error 15 when the cells pass their capacity.
bool count_cases(Session& session, const DataFileHeader& header, const Request& request,
                 std::int16_t row, CellCounter& counter) {
  CaseSelection selection = case_selection(session, header);
  selection.add(request.starred);
  selection.add(row);
  CaseValues values;
  while (read_selected(session.input_data.reader, selection, values)) {
    if (request.drop_missing && counter.has_missing(values)) continue;
    if (!counter.add(values, case_count(session, values))) {
      raise_error(session, Error::OutOfMemory);
      return false;
    }
  }
  // A read that ended in an error (a damaged record, Ctrl-C) leaves no table to report.
  return !session.run.error_flag;
}

// ---------------------------------------------------------------------------------------------
// The report

// The tables of each kind switched on, then the statistics of a two-way table.
void print_report(Session& session, const Request& request, const TableCapacity& capacity,
                  const CrossTable& table) {
  const int nv = request.table_variables();
  for (std::size_t kind = 0; kind < request.show.size(); ++kind) {
    if (!request.show[kind]) continue;
    if (kind == 0 && table.rows() > row_total_capacity(capacity, nv, request.rows.count())) {
      raise_error(session, Error::OutOfMemory);
      return;
    }
    print_tables(session, table, static_cast<TableKind>(kind));
  }
  if (nv == 2) {
    print_table_statistics(session, table.rows(), table.columns(), table.counts,
                           capacity.max_cells);
  }
}

// One run: the table of the row variable by the starred variables.
void run_table(Session& session, const Request& request, std::int16_t row,
               const TableCapacity& capacity) {
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return;
  CellCounter counter(table_variables(header, request, row), capacity.max_categories,
                      capacity.max_cells);
  if (!count_cases(session, header, request, row, counter)) return;
  if (counter.empty()) {
    report_template(session, " (' NO NON-MISSING VALUES TO TABULATE')");
    return;
  }
  CrossTable table;
  if (!counter.finish(table)) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  if (request.list_form) {
    print_cell_list(session, table);
  } else {
    print_report(session, request, capacity, table);
  }
}

}  // namespace

TableCapacity table_capacity(int nf, int nv, int nr) {
  TableCapacity c;
  c.max_categories = 1000 / (12 * nv);
  c.max_cells = (1500 - 2 * nf - 2 * nv - 2 * nv * c.max_categories) / std::max(nv, 3);
  c.reserve = (WORK_INTS - 5 * nv - c.max_cells - nr - 1) / (nv + 1);
  return c;
}

void cross_tabulation(Session& session) {
  limit_table_decimals(session.run);
  Request request;
  if (!read_sentence(session, request)) return;
  const int nv = request.table_variables();
  const TableCapacity capacity =
      table_capacity(session.file_header.variable_count, nv, request.rows.count());
  if (!capacity.fits(nv)) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  clear_for_report(session);
  for (std::int16_t row : request.rows.numbers) {
    run_table(session, request, row, capacity);
    if (session.run.error_flag) return;
  }
}

}  // namespace korvel
