// Descriptive statistics (command ST).
//
// One pass over the input data file: every observation updates, for each selected variable, its
// count and its extremes, and joins a block of up to MOMENT_BLOCK values. A full block (and the
// last one) is merged into the variable's running mean and central sums M2, M3 and M4 of the
// 2nd, 3rd and 4th powers of the deviations from that mean. The block's own sums are taken
// about its first value c (S_k the sums of (x - c)^k, u = S_1 / b its mean less c, b values):
//   M2b = S2 - u S1,  M3b = S3 - 3 u S2 + 2 u^2 S1,  M4b = S4 - 4 u S3 + 6 u^2 S2 - 3 u^3 S1
// which loses no digits, the values of a block lying close together. With a values merged so
// far, n = a + b and d = (c - mean) + u the distance of the block's mean from the running mean
// (taken in that order, so that no rounding of a large mean enters it),
//   M2 += M2b + d^2 a b / n
//   M3 += M3b + d^3 a b (a - b) / n^2 + 3 d (a M2b - b M2) / n
//   M4 += M4b + d^4 a b (a^2 - a b + b^2) / n^3 + 6 d^2 (a^2 M2b + b^2 M2) / n^2
//         + 4 d (a M3b - b M3) / n
// each from the sums before the merge: exact central sums without a second pass over the file
// and without the cancellation of raw power sums, and without a division for each value. The
// values are held scaled by a power of two (MomentScale) so that the powers of extreme
// deviations neither overflow nor vanish; a change of scale merges the block held at the old
// scale first. Skewness and kurtosis are the population moments m3 / m2^1.5 and m4 / m2^2 - 3
// (m_k = M_k / n).
//
// The cases may be split into BY groups (the file sorted by the BY variables); each group
// prints its own table and writes one case to a pending SAVE file.
#include "procedures/descriptives/descriptive_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "language/variable_list.h"
#include "math/moment_scale.h"
#include "procedures/common/input_data.h"
#include "procedures/common/save_file.h"
#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// 64-bit reals in the shared work area.
constexpr int WORK_REALS = 750;
// Variables side by side in one block of the table.
constexpr int BLOCK_SIZE = 5;
// Characters of every printed value.
constexpr int FIELD_WIDTH = 12;
// Values of one variable gathered before they are merged into its sums.
constexpr int MOMENT_BLOCK = 32;
// The running sums of one selected variable within a group. The mean and the central sums are
// those of the values as the scale holds them.
struct Accumulator {
  double n = 0.0;            // observations merged (a real: weights replicate cases)
  double mean = 0.0;         // running mean of those values
  double m2 = 0.0;           // running sum of squared deviations from the mean
  double m3 = 0.0;           // of cubed deviations; kept only for skewness or kurtosis
  double m4 = 0.0;           // of 4th powers of the deviations; kept only for kurtosis
  double minimum = 1.0e35;   // smallest value; 1.0E35 while none was seen
  double maximum = MISSING;  // largest value; MISSING (-1.0E36) while none was seen
  MomentScale scale;         // the power of two the values are held by
  std::array<double, MOMENT_BLOCK> block{};  // held values not merged yet
  int pending = 0;                           // how many of them
};

// The statistics of one variable at the end of a group; MISSING where no value was seen.
struct Results {
  double n = 0.0;
  double minimum = MISSING;
  double maximum = MISSING;
  double range = MISSING;
  double mean = MISSING;
  double variance = MISSING;
  double sd = MISSING;
  double se = MISSING;
  double skewness = MISSING;
  double kurtosis = MISSING;
  double sum = MISSING;  // n * mean
};

// The statistics, in the order of their option words: option code k switches statistic k - 1.
// ORDER: the rows of kStatistics.
enum Statistic : std::size_t {
  kMean,
  kSd,
  kMinimum,
  kMaximum,
  kRange,
  kSkewness,
  kKurtosis,
  kStdError,
  kVariance,
  kSum,
  kStatisticCount
};

// One row per statistic, in option order: its option word, the result it reports, its line of
// the table (counted from 0 after the counts line) and that line's template.
struct StatisticRow {
  Statistic statistic;
  std::string_view key;
  double Results::*result;
  std::size_t line;
  std::string_view tmpl;
};
constexpr std::array<StatisticRow, kStatisticCount> kStatistics = {{
    {kMean, "ME", &Results::mean, 3, " (3X,'MEAN        ',3X,108A1)"},
    {kSd, "SD", &Results::sd, 5, " (3X,'STANDARD DEV',3X,108A1)"},
    {kMinimum, "MI", &Results::minimum, 0, " (3X,'MINIMUM     ',3X,108A1)"},
    {kMaximum, "MA", &Results::maximum, 1, " (3X,'MAXIMUM     ',3X,108A1)"},
    {kRange, "RA", &Results::range, 2, " (3X,'RANGE       ',3X,108A1)"},
    {kSkewness, "SK", &Results::skewness, 7, " (3X,'SKEWNESS    ',3X,108A1)"},
    {kKurtosis, "KU", &Results::kurtosis, 8, " (3X,'KURTOSIS    ',3X,108A1)"},
    {kStdError, "SE", &Results::se, 6, " (3X,'STD. ERROR  ',3X,108A1)"},
    {kVariance, "VA", &Results::variance, 4, " (3X,'VARIANCE    ',3X,108A1)"},
    {kSum, "SU", &Results::sum, 9, " (3X,'SUM         ',3X,108A1)"},
}};
static_assert([] {
  for (std::size_t s = 0; s < kStatisticCount; ++s) {
    if (kStatistics[s].statistic != s) return false;
  }
  return true;
}());

// The option words for match_keyword: the statistics' keys, then BY.
constexpr int BY_OPTION = kStatisticCount + 1;
constexpr std::array<char, 2 * BY_OPTION> kOptionWords = [] {
  std::array<char, 2 * BY_OPTION> words{};
  for (std::size_t s = 0; s < kStatisticCount; ++s) {
    words[2 * s] = kStatistics[s].key[0];
    words[2 * s + 1] = kStatistics[s].key[1];
  }
  words[2 * kStatisticCount] = 'B';
  words[2 * kStatisticCount + 1] = 'Y';
  return words;
}();

// The statistics in the order of their lines in the table.
constexpr std::array<Statistic, kStatisticCount> kLineOrder = [] {
  std::array<Statistic, kStatisticCount> order{};
  for (const StatisticRow& row : kStatistics) order[row.line] = row.statistic;
  return order;
}();

constexpr std::string_view COUNT_ROW = " (3X,'N OF CASES  ',3X,108A1)";

// What the sentence asks for.
struct Request {
  VariableList variables;                    // the selected variables
  VariableList by;                           // the BY variables; empty without groups
  std::array<bool, kStatisticCount> show{};  // the statistic switches
  Statistic saved = kMean;                   // the statistic written to the SAVE file

  bool grouped() const { return !by.numbers.empty(); }
  bool third_moment() const { return show[kSkewness] || show[kKurtosis]; }
};

// What carries over from one group to the next.
struct GroupState {
  std::vector<double> by_numbers;       // the group's BY values, by BY position (numbers)
  std::vector<std::string> by_strings;  // the same for string variables, 12 characters
  bool end_of_file = false;             // the last case has been read
  bool case_pending = false;            // the case that started the group is still unprocessed
};

// The SAVE file being filled: its header (the selected variables) and one case.
struct SaveFile {
  DataFileHeader header;
  CaseValues values;
  std::int32_t narrowed = 0;  // values single precision could not hold, saved as missing
};

// The reals the command needs in the work area after the current case: nf + 1 + 10 NV, and
// 7 NV more with BY groups (nf variables in the file, NV selected).
int statistics_work_reals(int nf, int nv, bool by_groups) {
  return nf + 1 + 10 * nv + (by_groups ? 7 * nv : 0);
}

// The steps of the command, in the order the entry point takes them.
bool read_sentence(Session& session, Request& request);
SaveFile begin_save(Session& session, const DataFileHeader& header, const Request& request);
void run_groups(Session& session, const DataFileHeader& header, const Request& request,
                std::optional<SaveFile>& save);

}  // namespace

void descriptive_statistics(Session& session) {
  Request request;
  if (!read_sentence(session, request)) return;
  const int nv = request.variables.count();
  if (nv == 0 || statistics_work_reals(session.file_header.variable_count, nv, request.grouped()) >
                     WORK_REALS) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return;
  std::optional<SaveFile> save;
  if (session.run.save_pending) save = begin_save(session, header, request);
  run_groups(session, header, request, save);
}

namespace {

// ---------------------------------------------------------------------------------------------
// The sentence

// The four statistics shown by default: mean, standard deviation, minimum and maximum.
void set_defaults(std::array<bool, kStatisticCount>& show, bool on) {
  for (Statistic s : {kMean, kSd, kMinimum, kMaximum}) show[s] = on;
}

// by -> BY list. String variables are allowed. Raises error 1 when the list is empty.
bool read_by_list(Session& session, Request& request) {
  parse_variable_list(session, session.file_header.names, request.by, MAX_VARIABLES, true);
  if (session.run.error_flag) return false;
  if (request.by.numbers.empty()) {
    raise_error(session, Error::Undecipherable);
    return false;
  }
  if (session.sentence.word == "/") set_defaults(request.show, false);
  return true;
}

// sentence -> [list] [ "/" { option | "/" } ]
// option   -> ME | SD | MI | MA | RA | SK | KU | SE | VA | SU | BY list
//
// An empty list selects every numeric variable. Any "/" clears the default statistics; they
// come back when no statistic is on at the end. The last statistic named is the one saved (SU
// counts as the mean). Raises error 1 for an unknown option word and for the list's errors.
bool read_sentence(Session& session, Request& request) {
  const DataFileHeader& file = session.file_header;
  parse_variable_list(session, file.names, request.variables, MAX_VARIABLES, false);
  if (session.run.error_flag) return false;
  if (request.variables.numbers.empty()) select_numeric_variables(file, request.variables);
  set_defaults(request.show, true);
  if (session.sentence.word == "/") set_defaults(request.show, false);
  while (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    if (session.sentence.word == "/") {
      set_defaults(request.show, false);
      continue;
    }
    const std::string_view words(kOptionWords.data(), kOptionWords.size());
    const int option =
        match_keyword(session, true, session.sentence.word, {words, 2, BY_OPTION, 2}).value_or(0);
    if (option == 0) return false;
    if (option == BY_OPTION) {
      if (!read_by_list(session, request)) return false;
      continue;
    }
    const auto statistic = static_cast<Statistic>(option - 1);
    request.show[statistic] = true;
    request.saved = statistic == kSum ? kMean : statistic;
  }
  if (std::none_of(request.show.begin(), request.show.end(), [](bool on) { return on; })) {
    set_defaults(request.show, true);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The SAVE file

// Writes the header of the SAVE file: the selected variables under their own names, in the
// precision SAVE chose. A failed write sticks in the writer and shows when the file is closed.
SaveFile begin_save(Session& session, const DataFileHeader& header, const Request& request) {
  SaveFile save;
  const auto nv = static_cast<std::int16_t>(request.variables.count());
  save.header.variable_count = nv;
  save.header.file_type = FileType::Cases;
  save.header.file_precision = session.save.precision;
  save.header.numeric_count = nv;
  for (std::int16_t v : request.variables.numbers) {
    save.header.names.push_back(header.names[static_cast<std::size_t>(v - 1)]);
  }
  save.values.numeric.assign(static_cast<std::size_t>(nv), 0.0);
  save.values.strings.assign(static_cast<std::size_t>(nv), std::string(NAME_LENGTH, ' '));
  write_header_and_names(session.save.writer, save.header);
  session.save.header_written = true;
  return save;
}

// The value saved for a variable: the statistic last asked for, where the mean's place holds
// the sum when the sum is shown with BY groups.
double saved_value(const Results& results, const Request& request) {
  if (request.saved == kMean && request.show[kSum] && request.grouped()) return results.sum;
  return results.*kStatistics[request.saved].result;
}

// Writes the group's case: one value per selected variable.
void save_group(Session& session, SaveFile& save, const Request& request,
                std::span<const Results> results) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    save.values.numeric[i] = saved_value(results[i], request);
  }
  write_case(session.save.writer, save.header, save.values, true, &save.narrowed);
}

// Closes the SAVE file and releases it. A command that ran to its end keeps what was written
// and says so on the screen once the file is in place (a failed write raises error 4 instead,
// Ctrl-C before the file is in place error 44); one stopped by an error keeps nothing, and the
// file the SAVE would have replaced stays as it was.
void end_save(Session& session, bool completed, std::int32_t narrowed = 0) {
  if (!completed) {
    discard_unfinished_save(session);
    return;
  }
  if (keep_save_file(session)) {
    console_template(session, " (/' STATISTICS HAVE BEEN SAVED')");
    report_narrowed_values(session, narrowed);
  }
}

// ---------------------------------------------------------------------------------------------
// The cases

// Moves the sums down by shift binary places when the scale of the values rises.
void shift_sums(Accumulator& a, int shift) {
  shift_sum(a.mean, 1, shift);
  shift_sum(a.m2, 2, shift);
  shift_sum(a.m3, 3, shift);
  shift_sum(a.m4, 4, shift);
}

// Merges the pending block into the running sums (the formulas at the top of the file).
void merge_block(Accumulator& a, bool third, bool fourth) {
  if (a.pending == 0) return;
  const auto values = std::span<const double>(a.block).first(static_cast<std::size_t>(a.pending));
  const double c = values[0];
  double s1 = 0.0;
  double s2 = 0.0;
  double s3 = 0.0;
  double s4 = 0.0;
  for (const double x : values) {
    const double d = x - c;
    const double d2 = d * d;
    s1 += d;
    s2 += d2;
    s3 += d2 * d;
    s4 += d2 * d2;
  }
  const double b = static_cast<double>(a.pending);
  const double u = s1 / b;
  const double m2b = s2 - u * s1;
  const double m3b = s3 - 3.0 * u * s2 + 2.0 * u * u * s1;
  const double m4b = s4 - 4.0 * u * s3 + 6.0 * u * u * s2 - 3.0 * u * u * u * s1;
  a.pending = 0;
  if (a.n == 0.0) {
    a.n = b;
    a.mean = c + u;
    a.m2 = m2b;
    if (third) a.m3 = m3b;
    if (fourth) a.m4 = m4b;
    return;
  }
  const double na = a.n;
  const double n = na + b;
  const double d = (c - a.mean) + u;
  const double d2 = d * d;
  const double ab = na * b;
  if (fourth) {
    a.m4 += m4b + d2 * d2 * ab * (na * na - ab + b * b) / (n * n * n) +
            6.0 * d2 * (na * na * m2b + b * b * a.m2) / (n * n) +
            4.0 * d * (na * m3b - b * a.m3) / n;
  }
  if (third) {
    a.m3 += m3b + d2 * d * ab * (na - b) / (n * n) + 3.0 * d * (na * m2b - b * a.m2) / n;
  }
  a.m2 += m2b + d2 * ab / n;
  a.mean += d * b / n;
  a.n = n;
}

// One value: the extremes at once, the moments when its block is merged.
void add_value(Accumulator& a, double x, bool third, bool fourth) {
  if (x < a.minimum) a.minimum = x;
  if (x > a.maximum) a.maximum = x;
  double held = 0.0;
  if (!a.scale.holds(x, held)) {
    merge_block(a, third, fourth);
    const int shift = a.scale.rescale(x, held);
    if (shift != 0) shift_sums(a, shift);
  }
  a.block[static_cast<std::size_t>(a.pending++)] = held;
  if (a.pending == MOMENT_BLOCK) merge_block(a, third, fourth);
}

// One observation of the case: every selected variable with a value.
void observe(const Request& request, const CaseValues& values, std::span<Accumulator> sums) {
  const bool third = request.third_moment();
  const bool fourth = request.show[kKurtosis];
  for (std::size_t i = 0; i < sums.size(); ++i) {
    const double x = values.numeric[static_cast<std::size_t>(request.variables.numbers[i] - 1)];
    if (!is_missing(x)) add_value(sums[i], x, third, fourth);
  }
}

// Keeps the case's BY values as the group's.
void record_by_values(const DataFileHeader& header, const VariableList& by,
                      const CaseValues& values, GroupState& state) {
  state.by_numbers.resize(by.numbers.size());
  state.by_strings.resize(by.numbers.size());
  for (std::size_t k = 0; k < by.numbers.size(); ++k) {
    const auto v = static_cast<std::size_t>(by.numbers[k] - 1);
    if (header.is_string(static_cast<int>(v))) {
      state.by_strings[k] = values.strings[v];
    } else {
      state.by_numbers[k] = values.numeric[v];
    }
  }
}

// Compares the case's BY values with the group's in the order of the BY list, numbers exactly
// and strings by character code over all 12 characters. The first that differs decides: -1
// when the case's is smaller, 1 when greater; 0 when all are equal.
int compare_by_values(const DataFileHeader& header, const VariableList& by,
                      const CaseValues& values, const GroupState& state) {
  for (std::size_t k = 0; k < by.numbers.size(); ++k) {
    const auto v = static_cast<std::size_t>(by.numbers[k] - 1);
    int order = 0;
    if (header.is_string(static_cast<int>(v))) {
      order = values.strings[v].compare(state.by_strings[k]);
    } else {
      order = (values.numeric[v] > state.by_numbers[k]) - (values.numeric[v] < state.by_numbers[k]);
    }
    if (order != 0) return order < 0 ? -1 : 1;
  }
  return 0;
}

// Reads cases into the group's sums until a case starts a new BY group (it is kept pending) or
// the file ends; total counts the observations. The BY comparison comes before the weight, so a
// skipped case can end a group, and a case met while the group has no observation only sets
// the group's BY values. Returns false after an error (11, or one raised by the case reader).
bool accumulate_group(Session& session, const DataFileHeader& header, const Request& request,
                      const CaseSelection& selection, GroupState& state, CaseValues& values,
                      std::span<Accumulator> sums, std::int64_t& total) {
  while (true) {
    if (!state.case_pending && !read_selected(session.input_data.reader, selection, values)) {
      // The end of the cases, or an interruption or a damaged record (raised as an error).
      state.end_of_file = true;
      return !session.run.error_flag;
    }
    state.case_pending = false;
    if (request.grouped()) {
      if (total == 0) {
        record_by_values(header, request.by, values, state);
      } else {
        const int order = compare_by_values(header, request.by, values, state);
        if (order < 0) {
          raise_error(session, Error::ByGroupNotSorted);
          return false;
        }
        if (order > 0) {
          state.case_pending = true;
          return true;
        }
      }
    }
    const int count = replication_count(session, values);
    for (int r = 0; r < count; ++r) observe(request, values, sums);
    total += count;
  }
}

// ---------------------------------------------------------------------------------------------
// The final step

// The statistics of one variable from its sums at the end of a group. Each is computed on the
// held scale and brought back by its power of two, the variance last (it alone can pass the
// largest 64-bit real while the standard deviation does not).
Results final_step(const Accumulator& a, const Request& request) {
  Results r;
  r.n = a.n;
  if (a.maximum == MISSING) return r;
  r.minimum = a.minimum;
  r.maximum = a.maximum;
  r.range = a.maximum - a.minimum;
  r.mean = a.scale.scaled_back(a.mean, 1);
  r.sum = a.n * r.mean;
  r.variance = r.sd = r.se = r.skewness = r.kurtosis = 0.0;
  if (a.n == 1.0) return r;
  const double n = a.n;
  // The updates never make M2 negative; the guard keeps the roots below defined regardless.
  const double m2_sum = std::max(a.m2, 0.0);
  const double m2 = m2_sum / n;
  const double variance = m2_sum / (n - 1.0);
  const double sd = std::sqrt(variance);
  r.variance = a.scale.scaled_back(variance, 2);
  r.sd = a.scale.scaled_back(sd, 1);
  r.se = a.scale.scaled_back(sd / std::sqrt(n), 1);
  // Without spread both stay at their accumulated value, 0.
  r.skewness = a.m3;
  r.kurtosis = a.m4;
  if (request.third_moment() && m2 > 0.0) {
    const double s = std::sqrt(m2);
    if (request.show[kSkewness]) r.skewness = a.m3 / (n * s * s * s);
    if (request.show[kKurtosis]) r.kurtosis = a.m4 / (n * m2 * m2) - 3.0;
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// The report

std::string field(const Session& session, double value, int decimals) {
  return format_number(value, FIELD_WIDTH, decimals, session.run.exponent_for_small);
}

// " THE FOLLOWING RESULTS ARE FOR:" and one line per BY variable with the finished group's
// value: a string as stored, a number with 3 decimals.
void print_group_heading(Session& session, const DataFileHeader& header, const Request& request,
                         const GroupState& state) {
  report_template(session, " (/' THE FOLLOWING RESULTS ARE FOR:')");
  for (std::size_t k = 0; k < request.by.numbers.size(); ++k) {
    const int v = request.by.numbers[k] - 1;
    const std::string value =
        header.is_string(v) ? state.by_strings[k] : field(session, state.by_numbers[k], 3);
    report_template(session, " (10X,12A1,' = ',12A1)",
                    TemplateItems().chars(header.names[static_cast<std::size_t>(v)]).chars(value));
  }
}

// One row of a block: its label and one field per variable of the block.
void print_row(Session& session, std::string_view tmpl, std::span<const Results> block,
               double Results::*member, int decimals) {
  TemplateItems items;
  for (const Results& r : block) items.chars(field(session, r.*member, decimals));
  report_template(session, tmpl, items);
}

// A block of up to five variables: an empty line, their names, the counts row and a row per
// statistic switched on.
void print_block(Session& session, const DataFileHeader& header, const Request& request,
                 std::span<const std::int16_t> variables, std::span<const Results> block) {
  report_template(session, " (/)");
  TemplateItems names;
  for (std::int16_t v : variables) names.chars(header.names[static_cast<std::size_t>(v - 1)]);
  report_template(session, " (18X,10(12A1))", names);
  report_template(session, " (1H )");
  print_row(session, COUNT_ROW, block, &Results::n, -1);
  for (const Statistic statistic : kLineOrder) {
    if (request.show[statistic]) {
      const StatisticRow& row = kStatistics[statistic];
      print_row(session, row.tmpl, block, row.result, session.run.report_decimals);
    }
  }
}

// The group's table: the variables in blocks of five, then an empty line.
void print_table(Session& session, const DataFileHeader& header, const Request& request,
                 std::span<const Results> results) {
  const std::span<const std::int16_t> variables(request.variables.numbers);
  for (std::size_t first = 0; first < results.size(); first += BLOCK_SIZE) {
    const std::size_t size = std::min<std::size_t>(BLOCK_SIZE, results.size() - first);
    print_block(session, header, request, variables.subspan(first, size),
                results.subspan(first, size));
  }
  report_template(session, " (/)");
}

// ---------------------------------------------------------------------------------------------
// The groups

// Accumulates, prints and saves one group after another until the end of the file. An error
// while reading ends the command without printing the group.
void run_groups(Session& session, const DataFileHeader& header, const Request& request,
                std::optional<SaveFile>& save) {
  const auto nv = static_cast<std::size_t>(request.variables.count());
  std::vector<Accumulator> sums(nv);
  std::vector<Results> results(nv);
  GroupState state;
  // Only the selected variables, the BY variables and the weight are decoded from each case.
  CaseSelection selection(header);
  selection.add(request.variables.numbers);
  selection.add(request.by.numbers);
  selection.add(session.run.weight_variable);
  CaseValues values;
  do {
    std::fill(sums.begin(), sums.end(), Accumulator{});
    std::int64_t total = 0;  // up to 32000 per case: beyond any 32-bit count on a long file
    if (!accumulate_group(session, header, request, selection, state, values, sums, total)) {
      if (save) end_save(session, false);
      return;
    }
    if (request.grouped() && total > 0) print_group_heading(session, header, request, state);
    for (std::size_t i = 0; i < nv; ++i) {
      merge_block(sums[i], request.third_moment(), request.show[kKurtosis]);
      results[i] = final_step(sums[i], request);
    }
    report_template(session, " (/' TOTAL OBSERVATIONS:',I5)",
                    TemplateItems().real(static_cast<double>(total)));
    print_table(session, header, request, results);
    if (save) save_group(session, *save, request, results);
  } while (!state.end_of_file);
  if (save) end_save(session, true, save->narrowed);
}

}  // namespace
}  // namespace korvel
