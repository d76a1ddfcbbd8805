// Printing the pair matrices.
//
// Each panel of up to five columns starts with two empty lines and the columns' names,
// " (//18X,10(12A1))", then an empty line " (1H )"; the rows follow, each with its variable's
// name, " (2X,12A1,4X,...)".
#include "procedures/nonparametric/pair_matrix.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "format/format_template.h"
#include "format/number_format.h"
#include "session/session.h"

namespace korvel {
namespace {

// Columns side by side in one panel.
constexpr std::size_t PANEL_SIZE = 5;

const std::string& name_of(const TestFrame& frame, std::size_t position) {
  const auto v = static_cast<std::size_t>(frame.variables.numbers[position] - 1);
  return frame.header.names[v];
}

void print_panel_heading(Session& session, const TestFrame& frame, std::size_t first,
                         std::size_t last) {
  TemplateItems names;
  for (std::size_t j = first; j < last; ++j) names.chars(name_of(frame, j));
  report_template(session, " (//18X,10(12A1))", names);
  report_template(session, " (1H )");
}

// A count right-aligned in 12 characters: the I12 field, for counts wider than the template's
// integers.
std::string count_field(std::int64_t count) {
  const std::string digits = std::to_string(count);
  if (digits.size() > 12) return std::string(12, '*');
  return std::string(12 - digits.size(), ' ') + digits;
}

}  // namespace

void print_count_matrix(Session& session, const TestFrame& frame, const PairCounts& counts) {
  const std::size_t v = counts.size;
  for (std::size_t first = 0; first < v; first += PANEL_SIZE) {
    const std::size_t last = std::min(v, first + PANEL_SIZE);
    print_panel_heading(session, frame, first, last);
    for (std::size_t i = 0; i < v; ++i) {
      TemplateItems items;
      items.chars(name_of(frame, i));
      for (std::size_t j = first; j < last; ++j) items.text(count_field(counts(i, j)));
      report_template(session, " (2X,12A1,4X,9A12)", items);
    }
  }
}

void print_lower_matrix(Session& session, const TestFrame& frame, const PairValues& values) {
  const std::size_t v = values.size;
  for (std::size_t first = 0; first < v; first += PANEL_SIZE) {
    const std::size_t last = std::min(v, first + PANEL_SIZE);
    print_panel_heading(session, frame, first, last);
    for (std::size_t i = first; i < v; ++i) {
      TemplateItems items;
      items.chars(name_of(frame, i));
      // A pair without a value shows the missing value's lone point in its F12.3 column.
      std::string fields;
      bool any_empty = false;
      for (std::size_t j = first; j < last && j <= i; ++j) {
        const float x = values(i, j);
        const bool empty = std::isnan(x);
        any_empty = any_empty || empty;
        fields += empty ? ",12A1" : ",F12.3";
        if (empty) {
          items.chars(format_number(MISSING, 12, 3, false));
        } else {
          items.real(static_cast<double>(x));
        }
      }
      report_template(session, any_empty ? " (2X,12A1,4X" + fields + ")" : " (2X,12A1,4X,9F12.3)",
                      items);
    }
  }
}

}  // namespace korvel
