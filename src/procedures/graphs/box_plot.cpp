// The box plot (command BO): for each variable a schematic plot on a 60-column scale. The box
// spans the hinges with a mark at the median; whiskers run to the adjacent values, the most
// extreme values within 1.5 H-spreads of the hinges; values beyond are shown one by one, "*"
// up to 3 H-spreads (the outer fences) and "0" beyond. With a grouping variable one box per
// group is drawn on the common scale, with notches "(" and ")" at median -+ 1.58 H / sqrt(n).
//
// Columns: col(v) = floor((v - min) / w) with w = (max - min) / 60 rounded to 32 bits, and 1
// for 0; a column beyond +-32000 raises the precision message once per box and is not shown,
// like every column outside 1 ... 60.
#include "procedures/graphs/box_plot.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "procedures/graphs/graph_machinery.h"
#include "procedures/graphs/letter_values.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int BOX_COLUMNS = 60;
constexpr int CATEGORY_CAPACITY = 50;  // string group values per batch of cases

// What the sentence asks for.
struct BoxRequest {
  VariableList variables;
  int group = 0;  // grouping variable, 0 for none
  bool group_is_string = false;
  int max_groups = 50;  // G
  double low = MISSING;
  double high = MISSING;
};

enum class Sentence { Ok, End, Restart };

// The values of a box with capacity for grouping: (750 - NV) div 2 with a grouping variable
// (values and group codes), 750 - NV without.
int box_capacity(int nv, bool grouped) {
  return grouped ? (GRAPH_WORK_REALS - nv) / 2 : GRAPH_WORK_REALS - nv;
}

// sentence -> [list] [ "*" groupvar ] [ "/" option ... ]
// option   -> GR ["="] n | MI n | MA n
// A bad number after GR has raised its error: the command starts over.
Sentence read_sentence(Session& session, BoxRequest& request) {
  const std::vector<std::string>& names = session.file_header.names;
  // A sentence typed again after a bad number starts afresh once it names a variable; one that
  // names none is ended by the error of the sentence it replaces.
  const bool retyped = session.run.error_flag;
  session.run.error_flag = false;
  parse_variable_list(session, names, request.variables, MAX_VARIABLES, false);
  if (retyped && request.variables.count() == 0) session.run.error_flag = true;
  if (session.run.error_flag) return Sentence::End;
  if (session.sentence.word == "*") {
    VariableList group;
    parse_variable_list(session, names, group, 1, true);
    if (session.run.error_flag) return Sentence::End;
    if (group.count() == 1) {
      request.group = group.numbers[0];
      request.group_is_string = session.file_header.is_string(request.group - 1);
    }
  }
  while (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    const std::string word = session.sentence.word;
    if (word.starts_with("GR")) {
      read_word_after_equals(session);
      const auto groups = read_integer(session, true, session.sentence.word);
      if (!groups) return Sentence::Restart;
      request.max_groups = *groups;
    } else if (word.starts_with("MI")) {
      (void)read_graph_limit(session, request.low);
    } else if (word.starts_with("MA")) {
      (void)read_graph_limit(session, request.high);
    } else {
      raise_error(session, Error::Undecipherable);
      return Sentence::End;
    }
  }
  return Sentence::Ok;
}

// The label printed beside the middle line of a grouped box.
struct GroupLabel {
  bool grouped = false;
  bool is_string = false;
  double value = 0.0;
  std::string text;
};

// Writes c at a column of the line when the column is one of 1 ... 60.
void put(std::string& line, int column, char c) {
  if (column >= 1 && column <= BOX_COLUMNS) line[static_cast<std::size_t>(column)] = c;
}

// The columns of one box on the scale.
struct BoxColumns {
  int lower_hinge, upper_hinge, median, lower_adjacent, upper_adjacent, lower_notch, upper_notch;
};

// The middle line: whiskers, outside values, hinges, notches and the median.
std::string middle_line(const Session& session, std::span<const double> x, const LetterValues& v,
                        const BoxColumns& c, bool grouped, const auto& col) {
  std::string line(BOX_COLUMNS + 1, ' ');
  const char dash = drawing_character(session, 2);
  for (int k = std::max(c.lower_adjacent, 1); k < std::min(c.lower_hinge, BOX_COLUMNS + 1); ++k) {
    put(line, k, dash);
  }
  for (int k = std::max(c.upper_hinge + 1, 1); k <= std::min(c.upper_adjacent, BOX_COLUMNS); ++k) {
    put(line, k, dash);
  }
  const double outer_low = v.lower_hinge - 3.0 * v.h_spread;
  const double outer_high = v.upper_hinge + 3.0 * v.h_spread;
  for (int i = 1; i < v.lo; ++i) {
    const double value = x[static_cast<std::size_t>(i - 1)];
    put(line, col(value), value < outer_low ? '0' : '*');
  }
  for (int i = v.hi + 1; i <= static_cast<int>(x.size()); ++i) {
    const double value = x[static_cast<std::size_t>(i - 1)];
    put(line, col(value), value > outer_high ? '0' : '*');
  }
  put(line, c.lower_hinge, drawing_character(session, 8));
  put(line, c.upper_hinge, drawing_character(session, 10));
  if (grouped) {
    put(line, c.lower_notch, '(');
    put(line, c.upper_notch, ')');
  }
  put(line, c.median, drawing_character(session, 11));
  return line;
}

// A top or bottom line: the box's edge between the hinges with its corners and median mark.
std::string edge_line(const Session& session, const BoxColumns& c, int left, int right, int mark) {
  std::string line(BOX_COLUMNS + 1, ' ');
  for (int k = std::max(c.lower_hinge, 1); k <= std::min(c.upper_hinge, BOX_COLUMNS); ++k) {
    put(line, k, drawing_character(session, 2));
  }
  put(line, c.lower_hinge, drawing_character(session, left));
  put(line, c.upper_hinge, drawing_character(session, right));
  put(line, c.median, drawing_character(session, mark));
  return line;
}

// Lines of the box: 2 INT(sqrt(n) / 6) - 1, from 3 to 15.
int box_height(int n) {
  const int h = 2 * static_cast<int>(std::sqrt(static_cast<double>(n)) / 6.0) - 1;
  return std::clamp(h, 3, 15);
}

// Prints one line of the box; the middle line of a grouped box carries the group's label.
void print_box_line(Session& session, const std::string& line, bool middle,
                    const GroupLabel& label) {
  TemplateItems items;
  items.chars(std::string_view(line).substr(1));
  if (!label.grouped) {
    report_template(session, " (6X,60A1)", items);
  } else if (!middle) {
    report_template(session, " (6X,60A1,F12.3)", items);
  } else if (label.is_string) {
    report_template(session, " (6X,60A1,1X,12A1)", items.chars(label.text));
  } else {
    report_template(session, " (6X,60A1,F12.3)", items.real(label.value));
  }
}

// Draws one box of the values (sorting them) on the scale lo_s ... hi_s.
void draw_box(Session& session, std::span<double> x, double lo_s, double hi_s,
              const GroupLabel& label) {
  const LetterValues v = letter_values(x);
  const int n = static_cast<int>(x.size());
  const auto w = static_cast<double>(static_cast<float>((hi_s - lo_s) / BOX_COLUMNS));
  bool beyond = false;
  const auto col = [&](double value) {
    const int c = guarded_floor((value - lo_s) / w, beyond);
    return c == 0 ? 1 : c;
  };
  const double e = static_cast<double>(1.58F) * v.h_spread /
                   static_cast<double>(std::sqrt(static_cast<float>(n)));
  const BoxColumns c{col(v.lower_hinge), col(v.upper_hinge), col(v.median),    col(v.x_lo),
                     col(v.x_hi),        col(v.median - e),  col(v.median + e)};
  const std::string middle = middle_line(session, x, v, c, label.grouped, col);
  if (beyond) graph_message(session, GraphMessage::PrecisionExceeded);
  const int h = box_height(n);
  std::string inner(BOX_COLUMNS + 1, ' ');
  for (const int k : {c.lower_hinge, c.upper_hinge, c.median}) {
    put(inner, k, drawing_character(session, 1));
  }
  for (int t = 1; t <= h; ++t) {
    const bool is_middle = t == h / 2 + 1;
    const std::string line = t == 1      ? edge_line(session, c, 6, 3, 7)
                             : t == h    ? edge_line(session, c, 5, 4, 9)
                             : is_middle ? middle
                                         : inner;
    print_box_line(session, line, is_middle, label);
  }
}

// The boxes of the groups: the values sorted by group code, one box per run of equal codes,
// at most G of them.
void draw_groups(Session& session, const BoxRequest& request, GraphCases& cases, double lo_s,
                 double hi_s) {
  const auto n = static_cast<std::size_t>(cases.count);
  std::span<double> codes(cases.y[0].data(), n);
  std::span<double> values(cases.x.data(), n);
  shell_sort(codes, values);
  std::size_t first = 0;
  for (int group = 0; group < request.max_groups && first < n; ++group) {
    std::size_t end = first;
    while (end < n && codes[end] == codes[first]) ++end;
    GroupLabel label{true, request.group_is_string, codes[first], {}};
    if (request.group_is_string) {
      label.text = cases.categories[static_cast<std::size_t>(codes[first]) - 1];
    }
    draw_box(session, values.subspan(first, end - first), lo_s, hi_s, label);
    first = end;
  }
}

// The scale of the batch: the given limits, or the loaded extremes. A maximum below the minimum
// is forgotten, the given maximum first.
void scale_limits(const BoxRequest& request, const GraphCases& cases, double& lo_s, double& hi_s) {
  const auto n = static_cast<std::ptrdiff_t>(cases.count);
  const auto [lo, hi] = std::minmax_element(cases.x.begin(), cases.x.begin() + n);
  lo_s = is_missing(request.low) ? *lo : request.low;
  hi_s = is_missing(request.high) ? *hi : request.high;
  if (hi_s < lo_s) hi_s = *hi;
  if (hi_s < lo_s) lo_s = *lo;
}

// One batch of cases of a variable: heading, scale and the box or boxes.
void plot_batch(Session& session, const BoxRequest& request, GraphCases& cases,
                const GraphInput& input, int variable, int capacity) {
  if (cases.count <= 1) {
    report_template(session, " (' NOT ENOUGH CASES FOR GRAPH')");
    return;
  }
  if (cases.count == capacity) graph_message(session, GraphMessage::OutOfMemory, cases.count);
  const auto name = [&](int v) { return input.header.names[static_cast<std::size_t>(v - 1)]; };
  report_template(session, " (10X,'BOX PLOT OF VARIABLE: ',12A1,', N =',I6)",
                  TemplateItems().chars(name(variable)).integer(cases.count));
  if (request.group != 0) {
    report_template(session, " (10X,' GROUPED BY VARIABLE: ',12A1)",
                    TemplateItems().chars(name(request.group)));
  }
  double lo_s = 0.0;
  double hi_s = 0.0;
  scale_limits(request, cases, lo_s, hi_s);
  report_template(
      session, " (1X,10A1,50X,10A1/1X,'  MINIMUM ',50X,'  MAXIMUM '/)",
      TemplateItems().chars(format_number(lo_s, 10, 2)).chars(format_number(hi_s, 10, 2)));
  if (lo_s == hi_s) return;
  if (request.group == 0) {
    draw_box(session, std::span<double>(cases.x.data(), static_cast<std::size_t>(cases.count)),
             lo_s, hi_s, GroupLabel{});
    if (cases.missing_count > 0) {
      report_template(session, " (/1X,I4,' CASES WITH MISSING OR OUT OF RANGE VALUES')",
                      TemplateItems().integer(cases.missing_count));
    }
  } else {
    draw_groups(session, request, cases, lo_s, hi_s);
  }
}

// Every batch of one variable: a new batch starts where loading stopped on the category limit.
void plot_variable(Session& session, GraphInput& input, const BoxRequest& request, int variable) {
  GraphRequest load;
  load.x_variable = variable;
  if (request.group != 0) {
    load.y_list = {request.group};
    load.y_modes = {request.group_is_string ? -1 : 0};
  }
  load.capacity = box_capacity(session.file_header.variable_count, request.group != 0);
  load.category_capacity = CATEGORY_CAPACITY;
  GraphCases cases;
  do {
    if (!load_graph_cases(session, input, load, cases)) return;
    plot_batch(session, request, cases, input, variable, load.capacity);
    print_infinite_cases(session, cases);
  } while (cases.stopped_on_categories);
}

}  // namespace

void box_plot(Session& session) {
  GraphInput input;
  BoxRequest request;
  for (;;) {
    if (!begin_graph_input(session, input)) return;
    request = BoxRequest{};
    const Sentence sentence = read_sentence(session, request);
    if (sentence == Sentence::End) return;
    if (sentence == Sentence::Ok) break;
  }
  clear_for_report(session);
  for_each_graph_variable(session, input, request.variables,
                          [&](int v) { plot_variable(session, input, request, v); });
  end_graph_report(session);
}

}  // namespace korvel
