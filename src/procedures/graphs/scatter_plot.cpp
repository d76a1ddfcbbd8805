// The scatter plot (command PL): one or more Y variables against one X variable on a grid of 61
// columns, framed with the active drawing set.
//
// Scales. Each axis takes its limits from the user or from the data, then tries 4, 5 and 6
// intervals: the step is the nice step (1, 2 or 5 times a power of ten) of the range over K, or
// the plain K-th of the range when the user gave both limits. A K whose last tick falls more
// than a step beyond the upper limit is rejected; of the others the one whose step has the
// fewest significant digits wins (1 before 5 before 2 among equals, the smaller K on a tie).
//
// Points. A row of the plot covers one row height of Y ending at its top; a point goes to the
// nearest of the 61 columns. A Y variable with a symbol marks its points with it (a second
// symbol at one place shows '"' from the second plot of the run on); without a symbol the
// points are counted: one shows drawing character 13, two to nine their number, more a 9.
#include "procedures/graphs/scatter_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/graphs/graph_machinery.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int SYMBOL_COUNT = 12;  // Y variables that can have a symbol
constexpr int PLOT_COLUMNS = 61;
constexpr int SYMBOL_AREA = 600;  // characters that hold the symbols of the points

// What the sentence asks for.
struct PlotRequest {
  VariableList y;
  int x = 0;
  std::array<char, SYMBOL_COUNT> symbols{};  // blank: counting mode
  std::array<int, SYMBOL_COUNT> sources{};   // string variable giving each point's symbol
  double xmin = MISSING;
  double xmax = MISSING;
  double ymin = MISSING;
  double ymax = MISSING;
  int lines = 0;

  PlotRequest() { symbols.fill(' '); }
  bool has_sources() const {
    return std::any_of(sources.begin(), sources.end(), [](int s) { return s != 0; });
  }
};

// One axis after the scales are chosen.
struct Axis {
  double low = 0.0;
  double high = 0.0;
  double step = 0.0;
  int k = 4;         // intervals between ticks
  int decimals = 0;  // of the tick labels; -1 for whole numbers without a point
  bool small = false;
};

// The rows the loader may fill: (750 - NV) div (NY + 1) - 1, and no more than the character
// area holds when points take their symbols from a string variable.
int plot_capacity(int nv, int ny, bool sources) {
  int capacity = (GRAPH_WORK_REALS - nv) / (ny + 1) - 1;
  if (sources) capacity = std::min(capacity, SYMBOL_AREA / ny);
  return capacity;
}

// ---------------------------------------------------------------------------------------------
// The sentence

// The name block as one table of 12-character fields for match_keyword.
std::string name_table(const std::vector<std::string>& names) {
  std::string table(static_cast<std::size_t>(NAMES_COUNT * NAME_LENGTH), ' ');
  for (std::size_t k = 0; k < names.size() && k < static_cast<std::size_t>(NAMES_COUNT); ++k) {
    table.replace(k * NAME_LENGTH, std::min<std::size_t>(names[k].size(), NAME_LENGTH), names[k]);
  }
  return table;
}

// symbols -> { ["="] ( 'c' | NAME "$" ) }, one per Y variable (the first 12) while the line
// lasts. Raises error 1 for a name that is no string variable or lacks its "$".
bool read_symbols(Session& session, PlotRequest& request) {
  const int count = std::min(request.y.count(), SYMBOL_COUNT);
  for (int j = 0; j < count; ++j) {
    if (line_exhausted(session)) return true;
    read_word_after_equals(session);
    const std::string word = session.sentence.word;
    const auto at = static_cast<std::size_t>(j);
    if (session.sentence.quoted) {
      request.symbols[at] = word.empty() ? ' ' : word[0];
      continue;
    }
    const std::string table = name_table(session.file_header.names);
    const auto number =
        match_keyword(session, true, word + "$", {table, NAME_LENGTH, NAMES_COUNT, NAME_LENGTH});
    if (!number) return false;
    read_word(session, NAME_LENGTH);
    if (session.sentence.word != "$") {
      raise_error(session, Error::Undecipherable);
      return false;
    }
    request.sources[at] = *number;
  }
  return true;
}

// One option; false when the command ends (after an error, or a limit without a number).
bool read_option(Session& session, PlotRequest& request) {
  read_word(session, NAME_LENGTH);
  const std::string word = session.sentence.word;
  if (word.starts_with("SY")) return read_symbols(session, request);
  if (word.starts_with("LI")) {
    read_word_after_equals(session);
    const auto lines = read_integer(session, true, session.sentence.word);
    if (!lines) return false;
    request.lines = *lines;
    return true;
  }
  if (!word.empty() && (word[0] == 'X' || word[0] == 'Y') && word.size() >= 3 &&
      (word[2] == 'A' || word[2] == 'I')) {
    const bool x = word[0] == 'X';
    double& limit =
        word[2] == 'A' ? (x ? request.xmax : request.ymax) : (x ? request.xmin : request.ymin);
    return read_graph_limit(session, limit);
  }
  raise_error(session, Error::Undecipherable);
  return false;
}

// sentence -> ylist "*" xvar [ "/" option ... ]
// option   -> SY symbols | XMIN n | XMAX n | YMIN n | YMAX n | LI ["="] n
bool read_sentence(Session& session, PlotRequest& request) {
  const std::vector<std::string>& names = session.file_header.names;
  parse_variable_list(session, names, request.y, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  if (session.sentence.word != "*") {
    raise_error(session, Error::Undecipherable);
    return false;
  }
  if (request.y.count() == 0) return false;
  VariableList x;
  parse_variable_list(session, names, x, 1, false);
  if (session.run.error_flag || x.count() == 0) return false;
  request.x = x.numbers[0];
  while (!line_exhausted(session)) {
    if (!read_option(session, request)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The scales

// How many digits the step needs: the d at which step / 10^e (e = log10 step truncated) times
// 10^(d-1) is whole, less 0.3 when that is 1, 0.2 when 5, 0.1 when 2.
double step_score(double step) {
  const double e = std::trunc(std::log10(step));
  double m = step / std::pow(10.0, e);
  int d = 1;
  for (; d <= 9; ++d) {
    if (m - std::trunc(m) < 1.0e-15) break;
    m *= 10.0;
  }
  double score = d;
  if (std::fabs(m - 1.0) < 1.0e-15) {
    score -= 0.3;
  } else if (std::fabs(m - 5.0) < 1.0e-15) {
    score -= 0.2;
  } else if (std::fabs(m - 2.0) < 1.0e-15) {
    score -= 0.1;
  }
  return score;
}

// The step (and start) of k intervals: nice unless the user gave both limits.
NiceScale interval_step(double low, double high, int k, bool both_given) {
  if (both_given) return {(high - low) / k, low};
  return nice_scale(low, high, k);
}

// Decimals of the tick labels: none when the step is whole, else the fewest that show it.
int tick_decimals(double step) {
  if (step - std::trunc(step) < 1.0e-9) return -1;
  double scaled = step;
  for (int d = 1; d <= 8; ++d) {
    scaled *= 10.0;
    if (scaled > 1.0e-9 && scaled - std::trunc(scaled) < 1.0e-9) return d;
  }
  return 9;
}

// One axis from the user's limits (MISSING when not given) and the data's extremes.
Axis choose_axis(double given_low, double given_high, double data_low, double data_high) {
  const bool low_given = !is_missing(given_low);
  const bool high_given = !is_missing(given_high);
  const bool both = low_given && high_given;
  double low = low_given ? given_low : data_low;
  double high = high_given ? given_high : data_high;
  if (high <= low) {
    const double c = low;
    low = c > 0.0 ? 0.0 : c < 0.0 ? 2.0 * c : -10.0;
    high = c > 0.0 ? 2.0 * c : c < 0.0 ? 0.0 : 10.0;
  }
  Axis axis;
  double best = 0.0;
  bool found = false;
  for (int k = 4; k <= 6; ++k) {
    const NiceScale s = interval_step(low, high, k, both);
    if (s.start + k * s.step - high > s.step) continue;
    const double score = step_score(s.step);
    if (!found || score < best) {
      best = score;
      axis.k = k;
      found = true;
    }
  }
  axis.step = (high - low) / axis.k;
  if (!both) {
    const NiceScale s = nice_scale(low, high, axis.k);
    axis.step = s.step;
    low = s.start;
    high = s.start + axis.k * s.step;
  }
  axis.low = low;
  axis.high = high;
  axis.decimals = tick_decimals(axis.step);
  axis.small = high - low < 1.0e-9;
  return axis;
}

// ---------------------------------------------------------------------------------------------
// The plot

// The symbol of point i of Y variable j: its own, from its string variable, or blank.
char point_symbol(const PlotRequest& request, const GraphCases& cases, std::size_t j,
                  std::size_t i) {
  if (j >= SYMBOL_COUNT) return ' ';
  if (request.sources[j] != 0) return cases.symbols[j][i];
  return request.symbols[j];
}

// Puts a point with symbol c at X value x into the row (columns 1-61 at row[1...61]).
void place_point(const Session& session, const Axis& xa, std::string& row, double x, char c) {
  if (x > xa.high || x < xa.low) return;
  const double width = (xa.high - xa.low) / 60.0;
  const auto column =
      static_cast<std::size_t>(clamp_to_int((x - xa.low) / width + 1.5, 1, PLOT_COLUMNS));
  char& at = row[column];
  if (c != ' ') {
    at = session.overlap_marking && at != ' ' ? '"' : c;
    return;
  }
  if (at == ' ') {
    at = drawing_character(session, 13);
    return;
  }
  if (at < '1' || at > '9') at = '1';
  if (at < '9') ++at;
}

// A tick label: the value, 0 when it is within a billionth of a step of zero.
std::string tick_label(double value, const Axis& axis, int width) {
  if (std::fabs(value) < axis.step * 1.0e-9) value = 0.0;
  return format_number(value, width, axis.decimals, axis.small);
}

// The top or bottom border: corners, line and the tick marks at every s-th column.
void print_border(Session& session, int left, int tick, int right, int spacing) {
  std::string line(1, drawing_character(session, left));
  for (int column = 1; column <= PLOT_COLUMNS; ++column) {
    line += drawing_character(session, (column - 1) % spacing == 0 ? tick : 2);
  }
  line += drawing_character(session, right);
  report_template(session, " (14X,130A1)", TemplateItems().chars(line));
}

// The rows of the plot, each with the points whose Y value it covers.
void print_rows(Session& session, const PlotRequest& request, const GraphCases& cases,
                const Axis& xa, const Axis& ya, int rows) {
  const int per_interval = (rows - 1) / ya.k;
  const double height = ya.step / per_interval;
  double label = ya.high;
  for (int r = 1; r <= rows; ++r) {
    // A row ends where the next one starts, so that no value falls into two rows.
    const double top = ya.high - (r - 1) * height;
    const double bottom = ya.high - (r == rows ? r + 1 : r) * height;
    std::string row(PLOT_COLUMNS + 1, ' ');
    for (std::size_t j = 0; j < cases.y.size(); ++j) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(cases.count); ++i) {
        const double y = cases.y[j][i];
        if (y > bottom && y <= top) {
          place_point(session, xa, row, cases.x[i], point_symbol(request, cases, j, i));
        }
      }
    }
    const std::string points = row.substr(1);
    if ((r - 1) % per_interval == 0) {
      const std::string line =
          drawing_character(session, 10) + points + drawing_character(session, 8);
      report_template(session, " (1X,12A1,1X,130A1)",
                      TemplateItems().chars(tick_label(label, ya, 12)).chars(line));
      label -= ya.step;
    } else {
      const std::string line =
          drawing_character(session, 1) + points + drawing_character(session, 1);
      report_template(session, " (14X,130A1)", TemplateItems().chars(line));
    }
  }
}

// The labels of the X ticks, each ending under its tick.
void print_x_labels(Session& session, const Axis& xa, int spacing) {
  std::string line(1, ' ');
  line += tick_label(xa.low, xa, 12);
  double value = xa.low;
  for (int k = 1; k <= xa.k; ++k) {
    value += xa.step;
    line += tick_label(value, xa, spacing);
  }
  report_template(session, " (3X,130A1)", TemplateItems().chars(line));
}

// Scales, frame, rows and X labels.
void draw_plot(Session& session, const PlotRequest& request, const GraphCases& cases) {
  const auto n = static_cast<std::size_t>(cases.count);
  const auto [x_low, x_high] = std::minmax_element(cases.x.begin(), cases.x.begin() + n);
  double y_low = cases.y[0][0];
  double y_high = y_low;
  for (const std::vector<double>& column : cases.y) {
    const auto [lo, hi] = std::minmax_element(column.begin(), column.begin() + n);
    y_low = std::min(y_low, *lo);
    y_high = std::max(y_high, *hi);
  }
  const Axis xa = choose_axis(request.xmin, request.xmax, *x_low, *x_high);
  const Axis ya = choose_axis(request.ymin, request.ymax, y_low, y_high);
  const int spacing = 60 / xa.k;
  const int rows =
      std::max(request.lines > 0 ? request.lines : std::array{17, 16, 19}[ya.k - 4], 13);
  print_border(session, 6, 7, 3, spacing);
  print_rows(session, request, cases, xa, ya, rows);
  print_border(session, 5, 9, 4, spacing);
  print_x_labels(session, xa, spacing);
}

// One legend line per Y variable: its name, and its symbol when it has one.
void print_legend(Session& session, const PlotRequest& request) {
  for (std::size_t j = 0; j < request.y.numbers.size(); ++j) {
    const std::string& name =
        session.file_header.names[static_cast<std::size_t>(request.y.numbers[j] - 1)];
    const char symbol = j < SYMBOL_COUNT ? request.symbols[j] : ' ';
    if (symbol != ' ') {
      report_template(session, " (1X,12A1,' IS PLOTTED WITH AN ',1H',A1,1H')",
                      TemplateItems().chars(name).chars(std::string(1, symbol)));
    } else {
      report_template(session, " (1X,80A1)", TemplateItems().chars(name));
    }
  }
}

// Loads the cases and draws the plot with its legend and notes.
void plot_cases(Session& session, GraphInput& input, PlotRequest& request) {
  GraphRequest load;
  load.x_variable = request.x;
  for (std::size_t j = 0; j < request.y.numbers.size(); ++j) {
    load.y_list.push_back(request.y.numbers[j]);
    load.y_modes.push_back(j < SYMBOL_COUNT ? request.sources[j] : 0);
  }
  load.capacity =
      plot_capacity(session.file_header.variable_count, request.y.count(), request.has_sources());
  GraphCases cases;
  if (!load_graph_cases(session, input, load, cases)) return;
  if (cases.count <= 0) {
    report_template(session, " (' NO CASES TO PLOT')");
    print_infinite_cases(session, cases);
    return;
  }
  if (cases.count == load.capacity) {
    graph_message(session, GraphMessage::OutOfMemory, cases.count);
  }
  if (!is_missing(request.xmin) && !is_missing(request.xmax) && request.xmin >= request.xmax) {
    request.xmax = MISSING;
  }
  if (!is_missing(request.ymin) && !is_missing(request.ymax) && request.ymin >= request.ymax) {
    request.ymax = MISSING;
  }
  print_legend(session, request);
  draw_plot(session, request, cases);
  session.overlap_marking = true;
  report_template(
      session, " (40X,12A1)",
      TemplateItems().chars(session.file_header.names[static_cast<std::size_t>(request.x - 1)]));
  if (cases.missing_count > 0) {
    report_template(session, " (/1X,I4,' CASES WITH MISSING VALUES EXCLUDED FROM PLOT')",
                    TemplateItems().integer(cases.missing_count));
  }
  print_infinite_cases(session, cases);
}

}  // namespace

void scatter_plot(Session& session) {
  GraphInput input;
  if (!begin_graph_input(session, input)) return;
  PlotRequest request;
  if (!read_sentence(session, request)) return;
  clear_for_report(session);
  plot_cases(session, input, request);
  end_graph_report(session);
}

}  // namespace korvel
