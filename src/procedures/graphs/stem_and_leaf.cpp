// The stem-and-leaf display (command STE...): for each variable the five-number summary and a
// display of the values cut (not rounded) to a leaf unit U, a power of ten.
//
// Lines. A trial number of lines L = 10 log10(n') (n' values inside the inner fences) is
// lowered while a third of the trial lines would be empty; the width (x_hi - x_lo) / L sets the
// leaf unit and the span of a line, m = 1, 2, 5 or 10 leaf values, so that a stem takes 10, 5,
// 2 or 1 lines. Values below zero count down from a "-0" stem, whose lines hold s < v <= s + m;
// the other lines hold s <= v < s + m. Lines are printed from the stem of the lower adjacent
// value to the line that holds the upper one, so every value inside the fences is shown.
// Values beyond the inner fences are listed apart, one line per stem, above and below the body.
#include "procedures/graphs/stem_and_leaf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

constexpr int STEM_CAPACITY = 950;  // 16-bit leaf values the integer area holds
constexpr int LAST_COLUMN = 79;     // of a body line
constexpr int FIRST_LEAF = 20;
constexpr int MARK_COLUMN = 18;
constexpr double LEAF_LIMIT = 32000.0;  // leaf units from zero a value may lie

constexpr std::string_view kOutsideValues = " ('          ***OUTSIDE VALUES***')";

// The values of one display in leaf units, with its unit and line span.
struct Leaves {
  std::span<const double> x;  // sorted values
  std::vector<int> v;         // each value in leaf units, cut toward zero
  double unit = 1.0;          // U
  int span = 1;               // m
};

enum class Sentence { Ok, End, Restart };

// sentence -> [list] [ "/" ] [ LI ["="] n ]
Sentence read_sentence(Session& session, VariableList& variables, int& lines) {
  // A sentence typed again after a bad number starts afresh once it names a variable; one that
  // names none is ended by the error of the sentence it replaces.
  const bool retyped = session.run.error_flag;
  session.run.error_flag = false;
  parse_variable_list(session, session.file_header.names, variables, MAX_VARIABLES, false);
  if (retyped && variables.count() == 0) session.run.error_flag = true;
  if (session.run.error_flag) return Sentence::End;
  if (line_exhausted(session)) return Sentence::Ok;
  read_word(session, NAME_LENGTH);
  if (!session.sentence.word.starts_with("LI")) {
    raise_error(session, Error::Undecipherable);
    return Sentence::End;
  }
  read_word_after_equals(session);
  const auto count = read_integer(session, true, session.sentence.word);
  if (!count) return Sentence::Restart;
  lines = *count;
  return Sentence::Ok;
}

// Writes value right-aligned into field (its last character at the field's end): 0 as "0",
// "-0" with negative_zero; a value too wide for the field fills it with "*".
void write_integer(int value, std::span<char> field, bool negative_zero) {
  std::fill(field.begin(), field.end(), ' ');
  const auto width = static_cast<int>(field.size());
  std::string text = value == 0 ? "0" : std::to_string(std::abs(value));
  if (value < 0 || (value == 0 && negative_zero)) text.insert(text.begin(), '-');
  if (value == 0 && text.size() > field.size()) text = "0";
  if (static_cast<int>(text.size()) > width) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  std::copy(text.begin(), text.end(), field.end() - static_cast<std::ptrdiff_t>(text.size()));
}

// A display line of positions 1 ... columns, blank.
std::string blank_line(int columns) {
  return std::string(static_cast<std::size_t>(columns) + 1, ' ');
}

// Puts the stem into positions 9-16.
void write_stem(std::string& line, int stem, bool negative_zero) {
  write_integer(stem, std::span<char>(line.data() + 9, 8), negative_zero);
}

// Prints positions 1 ... last of the line (a longer line continues on the next record).
void print_line(Session& session, const std::string& line, int last) {
  report_template(
      session, " (1X,130A1)",
      TemplateItems().chars(std::string_view(line).substr(1, static_cast<std::size_t>(last))));
}

// Outside values first ... last (positions from 1), one line per stem, leaves without limit.
// negative_zero stays set until a value not below zero is met.
void print_outside(Session& session, const Leaves& leaves, int first, int last,
                   bool& negative_zero) {
  const auto leaf = [&](int i) { return leaves.v[static_cast<std::size_t>(i - 1)]; };
  const auto value = [&](int i) { return leaves.x[static_cast<std::size_t>(i - 1)]; };
  int i = first;
  while (i <= last) {
    const int stem = leaf(i) / 10;
    if (value(i) >= 0.0) negative_zero = false;
    std::string line = blank_line(FIRST_LEAF - 1);
    write_stem(line, stem, negative_zero);
    for (; i <= last && leaf(i) / 10 == stem; ++i) {
      if (value(i) >= 0.0) negative_zero = false;
      line += static_cast<char>('0' + std::abs(leaf(i) - 10 * stem));
    }
    print_line(session, line, static_cast<int>(line.size()) - 1);
  }
}

// True when leaf value q (of the real value x for its sign) falls on the line s ... t.
bool on_line(int q, double sign_of, int s, int t) {
  return (s < q && q < t) || (q == s && sign_of > 0.0) || (q == t && sign_of <= 0.0);
}

// The leaf value of a real: cut toward zero after the factor (1 + 1.0E-15).
int to_leaf(double x, double unit) {
  return static_cast<int>((1.0 + 1.0e-15) * x / unit);
}

// The body: the lines from the stem of x_lo to the line that holds x_hi, with the marks of the
// hinges and the median. Leaves beyond position 79 show as a "*" there.
void print_body(Session& session, const Leaves& leaves, const LetterValues& lv,
                bool& negative_zero) {
  const int m = leaves.span;
  int s = floor_with_guard(session,
                           (1.0 + 1.0e-15) * leaves.v[static_cast<std::size_t>(lv.lo - 1)] / m) *
          m;
  negative_zero = s < 0;
  int c = negative_zero ? s : s - m;
  const int q_lh = to_leaf(lv.lower_hinge, leaves.unit);
  const int q_m = to_leaf(lv.median, leaves.unit);
  const int q_uh = to_leaf(lv.upper_hinge, leaves.unit);
  int i = lv.lo;
  while (i <= lv.hi) {
    const int t = s + m;
    if (c == 0 && negative_zero) {
      negative_zero = false;
    } else {
      c += m;
    }
    std::string line = blank_line(LAST_COLUMN);
    write_stem(line, c / 10, negative_zero);
    if (on_line(q_lh, q_lh, s, t)) line[MARK_COLUMN] = 'H';
    if (on_line(q_m, lv.median, s, t)) line[MARK_COLUMN] = 'M';
    if (on_line(q_uh, q_uh, s, t)) line[MARK_COLUMN] = 'H';
    int column = FIRST_LEAF - 1;
    for (; i <= lv.hi; ++i) {
      const int v = leaves.v[static_cast<std::size_t>(i - 1)];
      const bool belongs = negative_zero ? v <= t : v < t;
      if (!belongs || (t == 0 && leaves.x[static_cast<std::size_t>(i - 1)] >= 0.0)) break;
      if (column < LAST_COLUMN) {
        line[static_cast<std::size_t>(++column)] =
            static_cast<char>('0' + std::abs(v - 10 * (c / 10)));
      } else {
        line[LAST_COLUMN] = '*';
      }
    }
    print_line(session, line, std::max(column, FIRST_LEAF - 1));
    s = t;
  }
}

// The trial lines: 10 log10(hi - lo + 1) in 32 bits (at least 1), lowered while a third or
// more of them would be empty; LINES given are taken as they are.
int trial_lines(std::span<const double> x, const LetterValues& lv, int lines) {
  if (lines > 0) return lines;
  const float count = static_cast<float>(lv.hi - lv.lo + 1);
  int l = std::max(static_cast<int>(10.0F * std::log10(count) * (1.0F + 1.0e-7F)), 1);
  for (;;) {
    const double w = (lv.x_hi - lv.x_lo) / l;
    std::vector<int> per_line(static_cast<std::size_t>(l), 0);
    for (const double value : x) {
      if (value < lv.x_lo || value > lv.x_hi) continue;
      ++per_line[static_cast<std::size_t>(clamp_to_int((value - lv.x_lo) / w + 1.0, 1, l) - 1)];
    }
    const auto empty = std::count(per_line.begin(), per_line.end(), 0);
    if (l == 1 || 3 * empty < l) return l;
    --l;
  }
}

// The display of the loaded values (sorting them).
void display(Session& session, std::span<double> x, int lines) {
  LetterValues lv = letter_values(x);
  const int n = static_cast<int>(x.size());
  if (x.front() == x.back()) {
    report_template(session, " (' VARIABLE IS A CONSTANT')");
    return;
  }
  if (lv.x_hi <= lv.x_lo) {
    lv.lo = 1;
    lv.hi = n;
    lv.x_lo = x.front();
    lv.x_hi = x.back();
  }
  const double w = (lv.x_hi - lv.x_lo) / trial_lines(x, lv, lines);
  constexpr std::string_view precision = " (' VARIATION IN VARIABLE EXCEEDS MACHINE PRECISION')";
  // A spread beyond the reals (values near the largest real) has no leaf unit.
  if (!std::isfinite(w)) {
    report_template(session, precision);
    return;
  }
  Leaves leaves{x, {}, std::pow(10.0, floor_with_guard(session, std::log10(w))), 10};
  for (const double value : x) {
    if (!(std::fabs(value / leaves.unit) <= LEAF_LIMIT)) {
      report_template(session, precision);
      return;
    }
    leaves.v.push_back(to_leaf(value, leaves.unit));
  }
  for (const int m : {1, 2, 5}) {
    if (m >= w / leaves.unit) {
      leaves.span = m;
      break;
    }
  }
  const auto field = [](double value) { return format_number(value, 12, 3); };
  report_template(session, " (' MINIMUM IS: ',12A1)", TemplateItems().chars(field(x.front())));
  report_template(session, " (' LOWER HINGE IS: ',12A1)",
                  TemplateItems().chars(field(lv.lower_hinge)));
  report_template(session, " (' MEDIAN IS:  ',12A1)", TemplateItems().chars(field(lv.median)));
  report_template(session, " (' UPPER HINGE IS: ',12A1)",
                  TemplateItems().chars(field(lv.upper_hinge)));
  report_template(session, " (' MAXIMUM IS: ',12A1/)", TemplateItems().chars(field(x.back())));
  bool negative_zero = true;
  if (lv.lo > 1) {
    print_outside(session, leaves, 1, lv.lo - 1, negative_zero);
    report_template(session, kOutsideValues);
  }
  print_body(session, leaves, lv, negative_zero);
  if (lv.hi < n) {
    report_template(session, kOutsideValues);
    print_outside(session, leaves, lv.hi + 1, n, negative_zero);
  }
}

// One variable: load, heading, display and the note of the cases left out.
void stem_of(Session& session, GraphInput& input, int variable, int lines) {
  GraphRequest load;
  load.x_variable = variable;
  load.capacity = std::min(GRAPH_WORK_REALS - session.file_header.variable_count, STEM_CAPACITY);
  GraphCases cases;
  if (!load_graph_cases(session, input, load, cases)) return;
  if (cases.count == 0) {
    report_template(session, " (' NOT ENOUGH CASES FOR GRAPH')");
    print_infinite_cases(session, cases);
    return;
  }
  if (cases.count == load.capacity) {
    graph_message(session, GraphMessage::OutOfMemory, cases.count);
  }
  report_template(session,
                  " (//10X,'STEM AND LEAF PLOT OF VARIABLE: ',12A1,                    "
                  "', N =',I6/)",
                  TemplateItems()
                      .chars(input.header.names[static_cast<std::size_t>(variable - 1)])
                      .integer(cases.count));
  display(session, std::span<double>(cases.x.data(), static_cast<std::size_t>(cases.count)), lines);
  if (cases.missing_count > 0) {
    report_template(session, " (/1X,I4,' CASES WITH MISSING VALUES EXCLUDED FROM PLOT')",
                    TemplateItems().integer(cases.missing_count));
  }
  print_infinite_cases(session, cases);
}

}  // namespace

void stem_and_leaf(Session& session) {
  GraphInput input;
  VariableList variables;
  int lines = 0;
  for (;;) {
    if (!begin_graph_input(session, input)) return;
    lines = 0;
    const Sentence sentence = read_sentence(session, variables, lines);
    if (sentence == Sentence::End) return;
    if (sentence == Sentence::Ok) break;
  }
  clear_for_report(session);
  for_each_graph_variable(session, input, variables,
                          [&](int v) { stem_of(session, input, v, lines); });
  end_graph_report(session);
}

}  // namespace korvel
