// t-tests (command TT).
//
// Paired samples: for every pair j < i of the listed variables, the differences x_j - x_i over
// the cases where both are present. Independent samples: each listed variable in the two groups
// formed by the first two values of the grouping variable. Every series keeps a count, a
// running mean and a running sum of squared deviations, updated for each value x by
//   n += 1;  f = 1 - 1/n (rounded to 32 bits);  d = x - mean;  mean += d / n;  ss += f d^2
// The values are held scaled by a power of two (MomentScale), one scale for both groups of a
// variable, so that squares of extreme deviations neither overflow nor vanish; t and the degrees
// of freedom are formed on that scale. The two-tailed probability of t on df degrees of freedom
// is the upper tail of F(1, df) at t^2.
#include "procedures/ttest/t_test_command.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/case_io.h"
#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "math/moment_scale.h"
#include "math/probability.h"
#include "procedures/common/input_data.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// 32-bit reals in the shared work area.
constexpr int WORK_REALS_32 = 1500;
// Characters of every formatted value.
constexpr int FIELD_WIDTH = 12;

// The count, running mean and sum of squared deviations of one series of values, the last two
// on the scale of the values as held.
struct RunningMoments {
  double count = 0.0;  // values seen (a real: weights replicate cases)
  double mean = 0.0;   // their running mean
  double ss = 0.0;     // running sum of squared deviations from the mean
};

// The series of a paired test (the differences of one pair) and its scale.
struct PairSeries {
  MomentScale scale;
  RunningMoments moments;
};

// The two series of a variable in an independent test, and their common scale.
struct GroupedSeries {
  MomentScale scale;
  std::array<RunningMoments, 2> moments;
};

// A value of the grouping variable: a number, or the 12 characters of a string variable.
struct GroupValue {
  double number = MISSING;
  std::string text = std::string(NAME_LENGTH, ' ');
};

// The two groups of the independent-samples tests.
struct Groups {
  bool strings = false;                     // the grouping variable is a string variable
  std::array<GroupValue, 2> value;          // G1 and G2
  std::array<bool, 2> open = {true, true};  // the value may still change
  bool second_taken = false;                // G2 has taken a value from the data
};

// What the sentence asks for.
struct Request {
  VariableList tests;  // the test variables
  int grouping = 0;    // the grouping variable's number; 0 for paired tests
};

// The most test variables the two M x M tables hold: M = floor(sqrt(1500 - 2 nf) / 2), the root
// taken in 32-bit reals (nf variables in the file).
int t_test_capacity(int nf) {
  return static_cast<int>(std::sqrt(static_cast<float>(WORK_REALS_32 - 2 * nf)) / 2.0F);
}

// The steps of the command, in the order the entry point takes them.
bool read_sentence(Session& session, Request& request);
void paired_samples(Session& session, const DataFileHeader& header, const Request& request);
void independent_samples(Session& session, const DataFileHeader& header, const Request& request);

}  // namespace

void t_test_command(Session& session) {
  Request request;
  if (!read_sentence(session, request)) return;
  if (request.grouping == 0 && request.tests.count() < 2) {
    raise_error(session, Error::NeedTwoVariables);
    return;
  }
  if (request.tests.count() > t_test_capacity(session.file_header.variable_count)) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return;
  if (request.grouping == 0) {
    paired_samples(session, header, request);
  } else {
    independent_samples(session, header, request);
  }
}

namespace {

// ---------------------------------------------------------------------------------------------
// The sentence

bool is_sign(const std::string& word) {
  return word == "*" || word == "+" || word == "/" || word == "=";
}

// sentence -> list [ sign grouping ]        sign -> "*" | "+" | "/" | "="
// grouping -> NAME | NAME "$"
//
// The grouping variable is read only when words follow the sign that ended the list.
bool read_sentence(Session& session, Request& request) {
  const std::vector<std::string>& names = session.file_header.names;
  parse_variable_list(session, names, request.tests, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  if (!is_sign(session.sentence.word) || line_exhausted(session)) return true;
  VariableList grouping;
  parse_variable_list(session, names, grouping, 1, true);
  if (session.run.error_flag) return false;
  if (!grouping.numbers.empty()) request.grouping = grouping.numbers[0];
  return true;
}

// ---------------------------------------------------------------------------------------------
// Accumulation

// The values decoded from each case: the test variables, the grouping variable and the weight.
CaseSelection test_selection(const Session& session, const DataFileHeader& header,
                             const Request& request) {
  CaseSelection selection(header);
  selection.add(request.tests.numbers);
  selection.add(request.grouping);
  selection.add(session.run.weight_variable);
  return selection;
}

// Adds one value, as held, to a series.
void add_value(RunningMoments& m, double held) {
  m.count += 1.0;
  const double n = m.count;
  const auto f = static_cast<float>(1.0 - 1.0 / n);
  const double d = held - m.mean;
  m.mean += d / n;
  m.ss += static_cast<double>(f) * d * d;
}

// Moves a series down by shift binary places when the scale of its values rises.
void shift_moments(RunningMoments& m, int shift) {
  shift_sum(m.mean, 1, shift);
  shift_sum(m.ss, 2, shift);
}

double test_value(const Request& request, const CaseValues& values, std::size_t i) {
  return values.numeric[static_cast<std::size_t>(request.tests.numbers[i] - 1)];
}

// The series of the pair j < i: the differences x_j - x_i.
std::size_t pair_index(std::size_t i, std::size_t j) {
  return i * (i - 1) / 2 + j;
}

// One observation of the case in every pair where both values are present.
void add_pairs(const Request& request, const CaseValues& values, std::vector<PairSeries>& pairs) {
  const auto nv = static_cast<std::size_t>(request.tests.count());
  for (std::size_t i = 1; i < nv; ++i) {
    const double xi = test_value(request, values, i);
    if (is_missing(xi)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      const double xj = test_value(request, values, j);
      if (is_missing(xj)) continue;
      PairSeries& pair = pairs[pair_index(i, j)];
      double held = 0.0;
      if (!pair.scale.holds(xj - xi, held)) {
        const int shift = pair.scale.rescale(xj - xi, held);
        if (shift != 0) shift_moments(pair.moments, shift);
      }
      add_value(pair.moments, held);
    }
  }
}

bool same(const Groups& groups, const GroupValue& a, const GroupValue& b) {
  return groups.strings ? a.text == b.text : a.number == b.number;
}

// The group (0 or 1) of the grouping value g, or -1 for a third value. G1 takes the first value
// met, G2 the first value after it that differs; each is settled once a case of it is met.
int find_group(Groups& groups, const GroupValue& g) {
  GroupValue& g1 = groups.value[0];
  GroupValue& g2 = groups.value[1];
  if (groups.open[0]) g1 = g;
  if (!same(groups, g, g1) && groups.open[1]) {
    g2 = g;
    groups.second_taken = true;
  }
  // G2 counts only once the data gave it a value: its starting value (missing, or blanks) must
  // not capture a first group whose value happens to equal it.
  const bool second = groups.second_taken && same(groups, g, g2);
  if (same(groups, g, g1)) groups.open[0] = false;
  if (second) groups.open[1] = false;
  if (second) return 1;
  if (same(groups, g, g1)) return 0;
  return -1;
}

// True when the case holds a value of some test variable: only such a case is put in a group.
bool has_test_value(const Request& request, const CaseValues& values) {
  const auto nv = static_cast<std::size_t>(request.tests.count());
  for (std::size_t i = 0; i < nv; ++i) {
    if (!is_missing(test_value(request, values, i))) return true;
  }
  return false;
}

// The case's value of the grouping variable.
GroupValue grouping_value(const DataFileHeader& header, const Request& request,
                          const CaseValues& values) {
  const auto v = static_cast<std::size_t>(request.grouping - 1);
  GroupValue g;
  if (header.is_string(request.grouping - 1)) {
    g.text = values.strings[v];
  } else {
    // A grouping value that is not a number is missing, and groups with the missing values.
    g.number = is_missing(values.numeric[v]) ? MISSING : values.numeric[v];
  }
  return g;
}

// One observation of the case in its group, for every present test value; a case without one
// is not looked at. Gives false for a third grouping value, which is left in `third`.
bool add_to_group(const DataFileHeader& header, const Request& request, const CaseValues& values,
                  Groups& groups, std::vector<GroupedSeries>& sums, GroupValue& third) {
  if (!has_test_value(request, values)) return true;
  const GroupValue g = grouping_value(header, request, values);
  const int k = find_group(groups, g);
  if (k < 0) {
    third = g;
    return false;
  }
  const auto nv = static_cast<std::size_t>(request.tests.count());
  for (std::size_t i = 0; i < nv; ++i) {
    const double x = test_value(request, values, i);
    if (is_missing(x)) continue;
    GroupedSeries& series = sums[i];
    double held = 0.0;
    if (!series.scale.holds(x, held)) {
      const int shift = series.scale.rescale(x, held);
      if (shift != 0) {
        for (RunningMoments& m : series.moments) shift_moments(m, shift);
      }
    }
    add_value(series.moments[static_cast<std::size_t>(k)], held);
  }
  return true;
}

// The groups the data hold when a third one was met: the two found, the third, and every other
// value of the grouping variable in the cases left to read, counted among the cases that would
// be put in a group.
int count_groups(Session& session, const DataFileHeader& header, const Request& request,
                 const CaseSelection& selection, const Groups& groups, const GroupValue& third) {
  std::vector<GroupValue> seen = {groups.value[0], groups.value[1], third};
  CaseValues values;
  while (read_selected(session.input_data.reader, selection, values)) {
    if (replication_count(session, values) == 0 || !has_test_value(request, values)) continue;
    const GroupValue g = grouping_value(header, request, values);
    if (std::none_of(seen.begin(), seen.end(),
                     [&](const GroupValue& s) { return same(groups, s, g); })) {
      seen.push_back(g);
    }
  }
  return static_cast<int>(seen.size());
}

// ---------------------------------------------------------------------------------------------
// The report

std::string field(const Session& session, double value) {
  return format_number(value, FIELD_WIDTH, session.run.report_decimals,
                       session.run.exponent_for_small);
}

// Degrees of freedom as the probability function takes them: truncated, and held to 32000, where
// the t distribution is within any printed digit of its limit. A count that is not a number
// (the sums of infinite values) gives 0, for which the probability is 1.
std::int16_t degrees(double df) {
  if (!(df >= 1.0)) return 0;
  return static_cast<std::int16_t>(std::min(std::trunc(df), 32000.0));
}

void print_insufficient_data(Session& session) {
  report_template(session, " (' INSUFFICIENT DATA FOR TEST')");
}

// The test of one pair: first is the earlier variable j, second the later i; p the series of
// x_j - x_i. Counts go to their I fields as reals, which show asterisks rather than wrap when a
// weighted count passes the field.
void print_paired_test(Session& session, const std::string& first, const std::string& second,
                       const PairSeries& p) {
  const RunningMoments& m = p.moments;
  report_template(session,
                  " (//' PAIRED SAMPLES T-TEST ON ',12A1,' VS ',12A1,          'WITH',I6,"
                  "' CASES'/)",
                  TemplateItems().chars(first).chars(second).real(m.count));
  if (m.count <= 1.0) {
    print_insufficient_data(session);
    return;
  }
  report_template(session, " (' MEAN DIFFERENCE = ',12A1)",
                  TemplateItems().chars(field(session, p.scale.scaled_back(m.mean, 1))));
  const double sd = std::sqrt(m.ss / (m.count - 1.0));
  report_template(session, " (' SD DIFFERENCE = ',12A1)",
                  TemplateItems().chars(field(session, p.scale.scaled_back(sd, 1))));
  if (m.mean == 0.0 || sd == 0.0) {
    print_insufficient_data(session);
    return;
  }
  const auto t = static_cast<float>(m.mean * std::sqrt(m.count) / sd);
  const double f = static_cast<double>(t) * static_cast<double>(t);
  const double df = m.count - 1.0;
  const double prob = f_upper_tail(f, 1, degrees(df));
  report_template(session, " (' T =',F12.3,' DF =',I5,' PROB =',F5.3)",
                  TemplateItems().real(std::sqrt(f)).real(df).real(prob));
}

void paired_samples(Session& session, const DataFileHeader& header, const Request& request) {
  const auto nv = static_cast<std::size_t>(request.tests.count());
  std::vector<PairSeries> pairs(nv * (nv - 1) / 2);
  const CaseSelection selection = test_selection(session, header, request);
  CaseValues values;
  while (read_selected(session.input_data.reader, selection, values)) {
    const int count = replication_count(session, values);
    for (int r = 0; r < count; ++r) add_pairs(request, values, pairs);
  }
  if (session.run.error_flag) return;  // interrupted, or a damaged record
  for (std::size_t i = 1; i < nv; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const auto& first = header.names[static_cast<std::size_t>(request.tests.numbers[j] - 1)];
      const auto& second = header.names[static_cast<std::size_t>(request.tests.numbers[i] - 1)];
      print_paired_test(session, first, second, pairs[pair_index(i, j)]);
    }
  }
}

// The label of group k: a number formatted, a string as stored.
std::string group_label(const Session& session, const Groups& groups, std::size_t k) {
  return groups.strings ? groups.value[k].text : field(session, groups.value[k].number);
}

// The separate-variances line; its DF field keeps six columns by dropping the decimal once the
// degrees of freedom reach 10000 (a file of 32000 cases reaches 31998).
void print_separate_line(Session& session, double t, float df, double prob) {
  const auto items = TemplateItems().real(t).real(static_cast<double>(df)).real(prob);
  if (df < 9999.95F) {
    report_template(session,
                    " (/' SEPARATE VARIANCES T =',F12.3,' DF =',F6.1,                    "
                    "' PROB =',F5.3)",
                    items);
  } else {
    report_template(session,
                    " (/' SEPARATE VARIANCES T =',F12.3,' DF =',F6.0,                    "
                    "' PROB =',F5.3)",
                    items);
  }
}

// Separate variances: t on the Welch-Satterthwaite degrees of freedom (truncated for the
// probability). v holds the two variances, on the held scale as the means are.
void print_separate_variances(Session& session, const std::array<RunningMoments, 2>& m,
                              const std::array<double, 2>& v) {
  const double n1 = m[0].count;
  const double n2 = m[1].count;
  const double s = std::sqrt(v[0] / n1 + v[1] / n2);
  const auto t = static_cast<float>((m[0].mean - m[1].mean) / s);
  const double t2 = static_cast<double>(t) * static_cast<double>(t);
  const double c = 1.0 / (1.0 + (v[1] / n2) / (v[0] / n1));
  const auto df =
      static_cast<float>(1.0 / (c * c / (n1 - 1.0) + (1.0 - c) * (1.0 - c) / (n2 - 1.0)));
  const double prob = f_upper_tail(t2, 1, degrees(static_cast<double>(df)));
  print_separate_line(session, std::sqrt(t2), df, prob);
}

// Pooled variance: t on n1 + n2 - 2 degrees of freedom.
void print_pooled_variances(Session& session, const std::array<RunningMoments, 2>& m,
                            const std::array<double, 2>& v) {
  const double n1 = m[0].count;
  const double n2 = m[1].count;
  const double p = (v[0] * (n1 - 1.0) + v[1] * (n2 - 1.0)) / (n1 - 1.0 + n2 - 1.0);
  const double s = std::sqrt(p / n1 + p / n2);
  const auto t = static_cast<float>((m[0].mean - m[1].mean) / s);
  const double t2 = static_cast<double>(t) * static_cast<double>(t);
  const double df = n1 - 1.0 + n2 - 1.0;
  const double prob = f_upper_tail(t2, 1, degrees(df));
  report_template(session,
                  " ('   POOLED VARIANCES T =',F12.3,' DF =',I6,                       "
                  "' PROB =',F5.3)",
                  TemplateItems().real(std::sqrt(t2)).real(df).real(prob));
}

// The test of one variable between the two groups; series holds its two series.
void print_independent_test(Session& session, const std::string& name,
                            const std::string& grouping_name, const Groups& groups,
                            const GroupedSeries& series) {
  const std::array<RunningMoments, 2>& m = series.moments;
  report_template(session,
                  " (//' INDEPENDENT SAMPLES T-TEST ON ',12A1,                         "
                  "' GROUPED BY ',12A1/)",
                  TemplateItems().chars(name).chars(grouping_name));
  if (m[0].count <= 1.0 || m[1].count <= 1.0) {
    print_insufficient_data(session);
    return;
  }
  report_template(session, " ('      GROUP         N     MEAN           SD')");
  std::array<double, 2> v{};
  for (std::size_t k = 0; k < 2; ++k) {
    v[k] = m[k].ss / (m[k].count - 1.0);
    report_template(session, " (1X,12A1,I8,1X,12A1,1X,12A1)",
                    TemplateItems()
                        .chars(group_label(session, groups, k))
                        .real(m[k].count)
                        .chars(field(session, series.scale.scaled_back(m[k].mean, 1)))
                        .chars(field(session, series.scale.scaled_back(std::sqrt(v[k]), 1))));
  }
  if (v[0] == 0.0 || v[1] == 0.0) {
    print_insufficient_data(session);
    return;
  }
  // With equal group sizes the two ways give the same t: only the pooled line is shown.
  if (m[0].count != m[1].count) print_separate_variances(session, m, v);
  print_pooled_variances(session, m, v);
}

void independent_samples(Session& session, const DataFileHeader& header, const Request& request) {
  const auto nv = static_cast<std::size_t>(request.tests.count());
  std::vector<GroupedSeries> sums(nv);
  Groups groups;
  groups.strings = header.is_string(request.grouping - 1);
  const CaseSelection selection = test_selection(session, header, request);
  CaseValues values;
  const auto& grouping_name = header.names[static_cast<std::size_t>(request.grouping - 1)];
  GroupValue third;
  while (read_selected(session.input_data.reader, selection, values)) {
    const int count = replication_count(session, values);
    for (int r = 0; r < count; ++r) {
      if (add_to_group(header, request, values, groups, sums, third)) continue;
      const int found = count_groups(session, header, request, selection, groups, third);
      if (session.run.error_flag) return;  // interrupted, or a damaged record
      // The message alone would leave the user wondering how many groups the data hold.
      const std::string name = grouping_name.substr(grouping_name.find_first_not_of(' '));
      raise_error_detailed(session, Error::NotTwoGroups,
                           name.substr(0, name.find_last_not_of(' ') + 1) + " HAS " +
                               std::to_string(found) + " GROUPS; TTEST COMPARES TWO.");
      return;
    }
  }
  if (session.run.error_flag) return;  // interrupted, or a damaged record
  for (std::size_t i = 0; i < nv; ++i) {
    const auto& name = header.names[static_cast<std::size_t>(request.tests.numbers[i] - 1)];
    print_independent_test(session, name, grouping_name, groups, sums[i]);
  }
}

}  // namespace
}  // namespace korvel
