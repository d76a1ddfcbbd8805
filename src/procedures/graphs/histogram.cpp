// The histogram (command HI): vertical bars on 60 columns, 20 rows high, whose height is the
// proportion of cases per standard unit, p_k / (bar width in standard deviations), so that the
// bars estimate a density in standardized units with full height 1.0.
//
// Bars. The number of bars is one of the divisors of 60 from 2 to 30, nearest the user's number
// or, by default, ln(n) log10(n) / ln 2 + 3 (the larger on a tie). A default number steps down
// to the next smaller one while some bar would rise above the top or at least a third of the
// bars are empty. A bar covers [S + (k-1) w, S + k w); the largest value falls into the last
// bar, a value above a given upper bound too; a value below a given lower bound has no bar and
// is left out.
//
// Mean and standard deviation come from one updating pass (d = x - mean rounded to 32 bits,
// mean += d / i, S2 += d^2 (1 - 1/i)).
#include "procedures/graphs/histogram.h"

#include <array>
#include <cmath>
#include <cstdlib>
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

constexpr int BAR_COLUMNS = 60;
constexpr int ROWS = 20;  // rows for one unit of proportion per standard unit
constexpr std::array<int, 10> kBarCounts = {2, 3, 4, 5, 6, 10, 12, 15, 20, 30};

// What the sentence asks for.
struct HistogramRequest {
  VariableList variables;
  int bars = 0;              // 0: chosen from the number of cases
  bool nice_bounds = false;  // SC: bar boundaries from the nice step
  double low = MISSING;      // lower bound of the bars, MISSING when not given
  double high = MISSING;     // upper bound
};

// The summary of the loaded values.
struct Summary {
  double minimum = 1.0e35;
  double maximum = -1.0e35;
  double mean = 0.0;
  double sd = 0.0;
};

// The bars of one layout.
struct Bars {
  int count = 0;       // b
  double width = 0.0;  // w
  double start = 0.0;  // S
  float f = 0.0F;      // standard deviations per bar width, s / w
  std::vector<float> proportion;
  std::vector<int> counts;
};

// sentence -> [list] [ "/" option ... ]
// option   -> BA ["="] n | SC | MI n | MA n
// False when the command ends: after an error, or a bound without a number. Raises error 1 for
// a word that is no option, and for a lower bound above the upper one.
bool read_sentence(Session& session, HistogramRequest& request) {
  parse_variable_list(session, session.file_header.names, request.variables, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  while (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    const std::string word = session.sentence.word;
    if (word.starts_with("BA")) {
      read_word_after_equals(session);
      const auto bars = read_integer(session, true, session.sentence.word);
      if (!bars) return false;
      request.bars = *bars;
    } else if (word.starts_with("SC")) {
      request.nice_bounds = true;
    } else if (word.starts_with("MI")) {
      if (!read_graph_limit(session, request.low)) return false;
    } else if (word.starts_with("MA")) {
      if (!read_graph_limit(session, request.high)) return false;
    } else {
      raise_error(session, Error::Undecipherable);
      return false;
    }
  }
  // Bars from a lower bound above the upper one cannot be drawn.
  if (!is_missing(request.low) && !is_missing(request.high) && request.low > request.high) {
    raise_error(session, Error::Undecipherable);
    return false;
  }
  return true;
}

Summary summarize(const std::vector<double>& x, int n) {
  Summary s;
  if (n <= 1) return s;
  double s2 = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double value = x[static_cast<std::size_t>(i - 1)];
    const auto d = static_cast<double>(static_cast<float>(value - s.mean));
    s.mean += d / i;
    s2 += d * d * (1.0 - 1.0 / i);
    if (value < s.minimum) s.minimum = value;
    if (value > s.maximum) s.maximum = value;
  }
  s.sd = std::sqrt(s2 / (n - 1));
  return s;
}

// The place in kBarCounts of the allowed count nearest b, the larger on a tie.
int nearest_bar_count(int b) {
  int best = 0;
  for (int k = 1; k < static_cast<int>(kBarCounts.size()); ++k) {
    if (std::abs(b - kBarCounts[static_cast<std::size_t>(k)]) <=
        std::abs(b - kBarCounts[static_cast<std::size_t>(best)])) {
      best = k;
    }
  }
  return best;
}

// The bars' counts and proportions for b bars from low to high.
Bars count_bars(const std::vector<double>& x, int n, int b, double low, double high,
                const HistogramRequest& request, double sd) {
  Bars bars;
  bars.count = b;
  bars.width = (high - low) / b;
  bars.start = low;
  if (request.nice_bounds) {
    const NiceScale s = nice_scale(low, high, b);
    bars.width = s.step;
    bars.start = s.start;
  }
  bars.f = static_cast<float>(sd / bars.width);
  bars.counts.assign(static_cast<std::size_t>(b), 0);
  for (int i = 0; i < n; ++i) {
    const double place = (x[static_cast<std::size_t>(i)] - bars.start) / bars.width + 1.0;
    if (!(place >= 1.0)) continue;
    ++bars.counts[static_cast<std::size_t>(clamp_to_int(place, 1, b) - 1)];
  }
  for (const int c : bars.counts) {
    bars.proportion.push_back(static_cast<float>(c) / static_cast<float>(n));
  }
  return bars;
}

// True when the default layout should step down: a bar above the top or a third empty.
bool needs_fewer_bars(const Bars& bars) {
  int empty = 0;
  int overfull = 0;
  for (int k = 0; k < bars.count; ++k) {
    if (bars.counts[static_cast<std::size_t>(k)] == 0) ++empty;
    if (bars.proportion[static_cast<std::size_t>(k)] * bars.f > 1.0F) ++overfull;
  }
  return overfull > 0 || 3 * empty >= bars.count;
}

// The layout: the bar count nearest the request, stepped down as the default asks.
Bars choose_bars(const std::vector<double>& x, int n, double low, double high,
                 const HistogramRequest& request, double sd) {
  int b = request.bars;
  if (b == 0) {
    const float fn = static_cast<float>(n);
    b = static_cast<int>(std::log(fn) * std::log10(fn) / std::log(2.0F) + 3.0F);
  }
  int place = nearest_bar_count(b);
  for (;;) {
    Bars bars =
        count_bars(x, n, kBarCounts[static_cast<std::size_t>(place)], low, high, request, sd);
    if (request.bars != 0 || place == 0 || !needs_fewer_bars(bars)) return bars;
    --place;
  }
}

// The bar rows from level 20 down to 1, with labels every second row and the count reached on
// the rows where a bar ends.
void print_bar_rows(Session& session, const Bars& bars, int n) {
  std::vector<int> heights;
  for (const float p : bars.proportion) {
    heights.push_back(clamp_to_int(
        static_cast<double>(p * static_cast<float>(ROWS) * bars.f + 1.0e-7F), 0, ROWS + 1));
  }
  const float per_row = static_cast<float>(n) / bars.f / static_cast<float>(ROWS);
  const int columns = BAR_COLUMNS / bars.count;
  float label = 1.0F;
  report_template(session, " (' PROPORTION PER STANDARD UNIT',42X,'COUNT')");
  for (int level = ROWS; level >= 1; --level) {
    std::string line;
    bool bar_top = false;
    for (const int h : heights) {
      const char c = h > ROWS ? '^' : level <= h ? drawing_character(session, 12) : ' ';
      line.append(static_cast<std::size_t>(columns), c);
      bar_top = bar_top || h == level;
    }
    TemplateItems items;
    std::string_view tmpl = " (7X,A1,1X,60A1,I5)";
    if (level % 2 == 0) {
      tmpl = " (1X,F5.1,1X,A1,1X,60A1,I5)";
      items.real(static_cast<double>(label));
      items.chars(std::string(1, drawing_character(session, 11)));
      label -= 0.1F;
    } else {
      items.chars(std::string(1, drawing_character(session, 1)));
    }
    items.chars(line);
    if (bar_top) {
      items.integer(
          clamp_to_int(static_cast<double>(static_cast<float>(level) * per_row + 1.0F), 0, n + 1));
    }
    report_template(session, tmpl, items);
  }
}

// The base line and the scale line with the mean (^) and the mean less and plus one standard
// deviation ( and ); a mark outside the 60 columns is left out.
void print_scale(Session& session, const Bars& bars, double high, const Summary& s,
                 bool nice_bounds) {
  std::string base(5, drawing_character(session, 2));
  base += drawing_character(session, 9);
  base.append(66, drawing_character(session, 2));
  report_template(session, " (2X,104A1)", TemplateItems().chars(base));
  const double end = nice_bounds ? bars.start + bars.count * bars.width : high;
  std::string line(BAR_COLUMNS + 1, ' ');
  const auto mark = [&](double v, char c) {
    const double column = (v - bars.start) * BAR_COLUMNS / (end - bars.start) + 1.0e-15 + 1.0;
    if (column >= 1.0 && column < BAR_COLUMNS + 1.0) {
      line[static_cast<std::size_t>(clamp_to_int(column, 1, BAR_COLUMNS))] = c;
    }
  };
  mark(s.mean, '^');
  mark(s.mean - s.sd, '(');
  mark(s.mean + s.sd, ')');
  report_template(session, " (1X,9A1,54A1,9A1)",
                  TemplateItems()
                      .chars(format_number(bars.start, 9, 2))
                      .chars(line.substr(2, 54))
                      .chars(format_number(end, 9, 2)));
}

// The bounds of the bars: the user's where given, the data's otherwise; a given bound that
// leaves no room (upper not above lower) is forgotten, the upper one first.
void bar_bounds(const HistogramRequest& request, const Summary& s, double& low, double& high) {
  low = is_missing(request.low) ? s.minimum : request.low;
  high = is_missing(request.high) ? s.maximum : request.high;
  if (high <= low) high = s.maximum;
  if (high <= low) low = s.minimum;
}

// One variable: load, summary and the histogram.
void histogram_of(Session& session, GraphInput& input, const HistogramRequest& request,
                  int variable) {
  GraphRequest load;
  load.x_variable = variable;
  load.capacity = GRAPH_WORK_REALS - session.file_header.variable_count;
  GraphCases cases;
  if (!load_graph_cases(session, input, load, cases)) return;
  const int n = cases.count;
  if (n == 0) {
    report_template(session, " (' NOT ENOUGH CASES FOR GRAPH')");
    print_infinite_cases(session, cases);
    return;
  }
  if (n == load.capacity) graph_message(session, GraphMessage::OutOfMemory, n);
  const Summary s = summarize(cases.x, n);
  const std::string& name = input.header.names[static_cast<std::size_t>(variable - 1)];
  if (!(s.sd > 0.0)) {
    report_template(session, " (' VARIABLE NAMED ',12A1,' HAS NO VARIANCE.')",
                    TemplateItems().chars(name));
    print_infinite_cases(session, cases);
    return;
  }
  double low = 0.0;
  double high = 0.0;
  bar_bounds(request, s, low, high);
  const Bars bars = choose_bars(cases.x, n, low, high, request, s.sd);
  print_bar_rows(session, bars, n);
  print_scale(session, bars, high, s, request.nice_bounds);
  report_template(session, " (30X,40A1)", TemplateItems().chars(name));
  if (cases.missing_count > 0) {
    report_template(session, " (/1X,I4,' CASES WITH MISSING VALUES EXCLUDED FROM PLOT')",
                    TemplateItems().integer(cases.missing_count));
  }
  print_infinite_cases(session, cases);
}

}  // namespace

void histogram(Session& session) {
  GraphInput input;
  if (!begin_graph_input(session, input)) return;
  HistogramRequest request;
  if (!read_sentence(session, request)) return;
  clear_for_report(session);
  for_each_graph_variable(session, input, request.variables,
                          [&](int v) { histogram_of(session, input, request, v); });
  end_graph_report(session);
}

}  // namespace korvel
