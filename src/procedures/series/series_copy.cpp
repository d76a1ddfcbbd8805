// The series command (TP): its sentence, the copies of series in the active work area, and the
// call of the sequence plot.
//
// A copy holds the non-missing values of one variable in file order, as 32-bit reals, behind
// the copies made before it. It stays while the data stay prepared, so a second series command
// on the same variable does not read the file again; the space it takes is given back only when
// the data are prepared anew.
#include "procedures/series/series_copy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "format/number_format.h"
#include "language/number_reader.h"
#include "language/sentence_reader.h"
#include "procedures/common/input_data.h"
#include "procedures/series/series_plot.h"
#include "procedures/series/series_work_area.h"
#include "session/messages.h"
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// A plot limit rounded to a 32-bit real, held within the 32-bit range.
float limit_value(double x) {
  const auto largest = static_cast<double>(std::numeric_limits<float>::max());
  return static_cast<float>(std::clamp(x, -largest, largest));
}

// The integer part of a lags value (after adding 1.0E-15) as the 16-bit count it is kept in:
// a number beyond that range is cut to its end, which the series command then cuts back to the
// length of the series; one that is not a number counts as no lags given.
int lag_count(double lags) {
  const double whole = std::trunc(lags + 1.0e-15);
  if (!(whole == whole)) return 0;
  return static_cast<int>(std::clamp(whole, -32768.0, 32767.0));
}

// 64-bit reals of the shared work area; the plot reserves `lags` of them behind the copies.
constexpr int WORK_REALS = 750;
// Values plotted when LA is not given.
constexpr int DEFAULT_LAGS = 15;

// The first variable that is not a string variable, from 1; 0 when there is none.
int first_numeric_variable(const DataFileHeader& header) {
  for (int k = 0; k < header.variable_count; ++k) {
    if (!header.is_string(k)) return k + 1;
  }
  return 0;
}

// Reads the variable's non-missing values into the free reals; false after error 15 (the
// check comes before each case is read, so a series that would fill every free real fails)
// and after a read that ended in an error (a damaged record, Ctrl-C): no part of a series is
// kept.
bool read_series(Session& session, const DataFileHeader& header, int variable, int& c) {
  SeriesWorkArea& area = series_work_area(session);
  const int free_reals = SERIES_REALS - area.first_free_real;
  CaseSelection selection = case_selection(session, header);
  selection.add(variable);
  CaseValues values;
  c = 0;
  for (;;) {
    if (c + 1 > free_reals) {
      raise_error(session, Error::OutOfMemory);
      return false;
    }
    if (!read_selected(session.input_data.reader, selection, values)) {
      return !session.input_data.reader.stopped();
    }
    const double x = values.numeric[static_cast<std::size_t>(variable - 1)];
    if (is_missing(x)) continue;
    ++c;
    area.reals[static_cast<std::size_t>(area.first_free_real + c - 1)] = static_cast<float>(x);
  }
}

// The number of values plotted: LA when it is from 1 to n, else the smaller of n and 15.
int plotted_values(int lags, int n) {
  if (lags > n) lags = n;
  if (lags <= 0) lags = std::min(n, DEFAULT_LAGS);
  return lags;
}

}  // namespace

SeriesOptions read_series_options(Session& session) {
  SeriesOptions options;
  while (!line_exhausted(session)) {
    read_word(session, NAME_LENGTH);
    const std::string& word = session.sentence.word;
    int status = 0;
    if (word.starts_with("ST")) {
      options.standardise = true;
    } else if (word.starts_with("LA")) {
      const double lags = read_number(session, 12, status);
      if (status == 0) options.lags = lag_count(lags);
    } else if (word.starts_with("MI")) {
      const double limit = read_number(session, 12, status);
      if (status == 0) options.lower_limit = limit_value(limit);
    } else if (word.starts_with("MA")) {
      const double limit = read_number(session, 12, status);
      if (status == 0) options.upper_limit = limit_value(limit);
    }
  }
  return options;
}

bool copy_series(Session& session, VariableList& list, SeriesCopy& copy) {
  SeriesWorkArea& area = series_work_area(session);
  if (list.numbers.empty()) {
    const int first = first_numeric_variable(session.file_header);
    if (first == 0) {
      raise_error(session, Error::WrongKindOfData);
      return false;
    }
    list.numbers.push_back(static_cast<std::int16_t>(first));
  }
  copy.variable = list.numbers.front();
  const auto v = static_cast<std::size_t>(copy.variable - 1);
  copy.n = area.count[v];
  copy.place = area.place[v];
  if (copy.place != 0) return true;
  DataFileHeader header;
  if (!rewind_input_data(session, header)) return false;
  int c = 0;
  if (!read_series(session, header, copy.variable, c)) return false;
  copy.place = area.place[v] = area.first_free_real;
  copy.n = area.count[v] = c;
  area.first_free_real += c;
  console_template(session, " (1X,8A1,' COPIED FROM PRAXON FILE INTO ACTIVE WORK AREA'/)",
                   TemplateItems().chars(session.file_header.names[v].substr(0, 8)));
  return true;
}

void series_command(Session& session) {
  VariableList list;
  parse_variable_list(session, session.file_header.names, list, 1, false);
  if (session.run.error_flag) return;
  clear_for_report(session);
  const SeriesOptions options = read_series_options(session);
  SeriesCopy copy;
  if (!copy_series(session, list, copy)) {
    // A read stopped by a damaged record or Ctrl-C has raised its own error.
    if (session.input_data.reader.stopped()) return;
    raise_error(session, Error::OutOfMemory);
    return;
  }
  SeriesSettings settings;
  settings.lags = plotted_values(options.lags, copy.n);
  settings.lower_limit = options.lower_limit;
  settings.upper_limit = options.upper_limit;
  settings.standardise = options.standardise;
  const SeriesWorkArea& area = series_work_area(session);
  const int reserve_start = area.first_free_real / 2 + 1;
  if (reserve_start + settings.lags > WORK_REALS) {
    raise_error(session, Error::OutOfMemory);
    return;
  }
  const auto first = area.reals.begin() + copy.place;
  plot_series(session, session.file_header.names[static_cast<std::size_t>(copy.variable - 1)],
              std::span<const float>(first, first + copy.n), settings);
}

}  // namespace korvel
