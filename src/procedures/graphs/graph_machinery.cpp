// The shared graph machinery: the case loader, the graph messages, nice axis steps and the
// small readers and helpers every graph command uses.
//
// The loader holds the cases of a graph in memory. A case counts INT(w) times under a weight w
// from 1 to 32000 and not at all otherwise; the capacity is tested before every one of those
// rows, so a heavy case never writes past the end of the values. A case with a missing value
// (the missing-value code, or a NaN from a file written elsewhere) among the loaded variables
// is left out whole; so is a case with an infinite value (from a file written elsewhere), which
// no axis can hold, and the graphs say how many such cases they left out.
#include "procedures/graphs/graph_machinery.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "format/number_format.h"
#include "language/number_reader.h"
#include "language/sentence_reader.h"
#include "procedures/common/input_data.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

std::string_view graph_message_template(GraphMessage number) {
  switch (number) {
    case GraphMessage::OutOfMemory:
      return " (' OUT OF MEMORY.  FOLLOWING GRAPH INCLUDES ONLY',I5,              "
             "' CASES FROM FILE.')";
    case GraphMessage::NoInputFile:
      return " (' YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND.')";
    case GraphMessage::PrecisionExceeded:
      return " (' MACHINE PRECISION EXCEEDED.  RESCALE YOUR DATA.')";
  }
  return {};
}

// How many rows the case makes under the weight variable; a weight that is not a number counts
// as missing, which is below 1.
int rows_of_case(const Session& session, const CaseValues& values) {
  const int w = session.run.weight_variable;
  if (w >= 1 && static_cast<std::size_t>(w) <= values.numeric.size() &&
      std::isnan(values.numeric[static_cast<std::size_t>(w - 1)])) {
    return 0;
  }
  return replication_count(session, values);
}

// The number (from 1) of the case's 12-character string among the categories, adding it as a
// new category when it is not there yet.
int category_number(std::vector<std::string>& categories, const std::string& value) {
  const auto found = std::find(categories.begin(), categories.end(), value);
  if (found != categories.end()) return static_cast<int>(found - categories.begin()) + 1;
  categories.push_back(value);
  return static_cast<int>(categories.size());
}

// What became of a case offered to the loader.
enum class RowFate { Kept, Missing, Infinite };

// A loaded number that cannot be drawn: missing first, then infinite.
RowFate fate_of(double value) {
  if (is_missing(value)) return RowFate::Missing;
  if (std::isinf(value)) return RowFate::Infinite;
  return RowFate::Kept;
}

// Stores the case as row `row`; nothing is kept when a loaded number is missing or infinite
// (missing when both occur). A string variable coded as categories is never missing.
RowFate load_row(const GraphRequest& request, const CaseValues& values, int row,
                 GraphCases& cases) {
  const auto at = static_cast<std::size_t>(row);
  RowFate fate = RowFate::Kept;
  const auto take = [&fate](double value) {
    const RowFate f = fate_of(value);
    if (f == RowFate::Missing || fate == RowFate::Kept) fate = f;
  };
  if (request.x_variable != 0) {
    const double x = values.numeric[static_cast<std::size_t>(request.x_variable - 1)];
    take(x);
    cases.x[at] = x;
  }
  for (std::size_t j = 0; j < request.y_list.size(); ++j) {
    if (request.y_list[j] == 0 || request.y_modes[j] < 0) continue;
    const double y = values.numeric[static_cast<std::size_t>(request.y_list[j] - 1)];
    take(y);
    cases.y[j][at] = y;
  }
  if (fate != RowFate::Kept) return fate;
  for (std::size_t j = 0; j < request.y_list.size(); ++j) {
    const int mode = request.y_modes[j];
    if (request.y_list[j] == 0 || mode == 0) continue;
    if (mode > 0) {
      const std::string& source = values.strings[static_cast<std::size_t>(mode - 1)];
      cases.symbols[j][at] = source.empty() ? ' ' : source[0];
    } else {
      const std::string& value = values.strings[static_cast<std::size_t>(request.y_list[j] - 1)];
      cases.y[j][at] = category_number(cases.categories, value);
    }
  }
  return RowFate::Kept;
}

// The variables load_row reads, and the weight.
CaseSelection graph_selection(const Session& session, const DataFileHeader& header,
                              const GraphRequest& request) {
  CaseSelection selection = case_selection(session, header);
  selection.add(request.x_variable);
  for (std::size_t j = 0; j < request.y_list.size(); ++j) {
    selection.add(request.y_list[j]);
    selection.add(request.y_modes[j]);
  }
  return selection;
}

// Sizes the arrays of cases for the request and empties them.
void prepare_cases(const GraphRequest& request, GraphCases& cases) {
  const auto capacity = static_cast<std::size_t>(std::max(request.capacity, 0));
  cases.count = 0;
  cases.missing_count = 0;
  cases.infinite_count = 0;
  cases.stopped_on_categories = false;
  cases.categories.clear();
  cases.x.assign(capacity, 0.0);
  cases.y.assign(request.y_list.size(), std::vector<double>(capacity, 0.0));
  cases.symbols.assign(request.y_list.size(), {});
  for (std::size_t j = 0; j < request.y_list.size(); ++j) {
    if (request.y_modes[j] > 0) cases.symbols[j].assign(capacity, ' ');
  }
}

}  // namespace

void graph_message(Session& session, GraphMessage number, int count) {
  TemplateItems items;
  if (number == GraphMessage::OutOfMemory) items.integer(count);
  RaisedMessage message;
  message.heading = " (//12H ***ERROR***)";
  message.text = format_record(graph_message_template(number), items.items());
  message.name = "error";
  raise_message(session, message);
}

NiceScale nice_scale(double low, double high, int k) {
  const double r = (high - low) / k;
  if (!(r > 0.0) || !std::isfinite(r)) return {r, low};
  // log10 R rounded down: the integer part of 100 + log10 R, less 100.
  double e = std::floor(100.0 + std::log10(r)) - 100.0;
  for (;;) {
    for (const double m : {1.0, 2.0, 5.0}) {
      const double step = std::pow(10.0, e) * m;
      if (!std::isfinite(step)) return {r, low};
      if (r > step) continue;
      double start = std::trunc(low / step) * step;
      if (start > low) start -= step;
      if (start + k * step >= (1.0 - 1.0e-15) * high) return {step, start};
    }
    e += 1.0;
  }
}

bool begin_graph_input(Session& session, GraphInput& input) {
  if (session.run.input_data_file == Channel::None) {
    graph_message(session, GraphMessage::NoInputFile);
    return false;
  }
  if (!rewind_input_data(session, input.header)) return false;
  input.end_met = false;
  return true;
}

bool load_graph_cases(Session& session, GraphInput& input, const GraphRequest& request,
                      GraphCases& cases) {
  prepare_cases(request, cases);
  if (input.end_met) return true;
  const auto category_capacity = static_cast<std::size_t>(request.category_capacity);
  const CaseSelection selection = graph_selection(session, input.header, request);
  for (;;) {
    if (!read_selected(session.input_data.reader, selection, input.values)) {
      input.end_met = true;
      return !session.input_data.reader.stopped();
    }
    const int rows = rows_of_case(session, input.values);
    for (int r = 0; r < rows && cases.count < request.capacity; ++r) {
      const RowFate fate = load_row(request, input.values, cases.count, cases);
      if (fate != RowFate::Kept) {
        ++(fate == RowFate::Missing ? cases.missing_count : cases.infinite_count);
        break;
      }
      ++cases.count;
    }
    if (cases.count >= request.capacity) return true;
    if (cases.categories.size() >= category_capacity) {
      cases.stopped_on_categories = true;
      return true;
    }
  }
}

void for_each_graph_variable(Session& session, GraphInput& input, const VariableList& list,
                             const std::function<void(int)>& draw) {
  std::vector<int> variables(list.numbers.begin(), list.numbers.end());
  if (variables.empty()) {
    for (int k = 1; k <= input.header.variable_count; ++k) variables.push_back(k);
  }
  bool first = true;
  for (const int v : variables) {
    if (session.input_data.reader.stopped()) return;
    if (input.header.is_string(v - 1)) continue;
    if (!first && !rewind_input_data(session, input.header)) return;
    input.end_met = false;
    first = false;
    draw(v);
  }
}

char drawing_character(const Session& session, int k) {
  return static_cast<char>(session.drawing.active[static_cast<std::size_t>(k)]);
}

int clamp_to_int(double value, int lo, int hi) {
  if (!(value > lo)) return lo;
  if (value >= hi) return hi;
  return static_cast<int>(value);
}

void read_word_after_equals(Session& session) {
  do {
    read_word(session, NAME_LENGTH);
  } while (session.sentence.word == "=" && !line_exhausted(session));
}

bool read_graph_limit(Session& session, double& value) {
  int status = 0;
  const double number = read_number(session, 400, status);
  if (status != 0 || !std::isfinite(number)) return false;
  value = number;
  return true;
}

void print_infinite_cases(Session& session, const GraphCases& cases) {
  if (cases.infinite_count == 0) return;
  report_template(session, " (/1X,I4,' CASES WITH INFINITE VALUES EXCLUDED FROM PLOT')",
                  TemplateItems().integer(cases.infinite_count));
}

void end_graph_report(Session& session) {
  if (session.run.report_destination == Channel::Printer) report_template(session, " (/)");
}

}  // namespace korvel
