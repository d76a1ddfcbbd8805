// The text form of a case.
#include "datafile/case_line.h"

#include "format/number_format.h"

namespace korvel {
namespace {

// A line is ended once it holds more than this many characters (999 less a margin of 15).
constexpr std::size_t kLineLimit = 984;

bool left_out(const std::string& name) {
  return !name.empty() && name.back() == '?';
}

}  // namespace

void case_lines(const DataFileHeader& header, const CaseValues& values, int width, int decimals,
                bool exponent_for_small, std::string& text) {
  const std::size_t case_start = text.size();
  std::size_t line_start = case_start;
  const auto count = static_cast<std::size_t>(header.variable_count);
  for (std::size_t j = 0; j < count; ++j) {
    const std::string& name = header.names[j];
    if (left_out(name)) continue;
    if (header.is_string(static_cast<int>(j))) {
      // A quote inside the value is doubled, so a CSV reader takes the field whole.
      text += '"';
      for (const char ch : values.strings[j]) {
        if (ch == '"') text += '"';
        text += ch;
      }
      text += '"';
    } else {
      // A NaN from a file written elsewhere is a missing value and is written as one.
      const double x = values.numeric[j];
      append_number(text, is_missing(x) ? MISSING : x, width, decimals, exponent_for_small);
    }
    // A comma follows every variable but the last one written.
    const bool last = j + 1 == count || (j + 2 == count && left_out(header.names[j + 1]));
    if (!last) text += ',';
    if (text.size() - line_start > kLineLimit) {
      text += '\n';
      line_start = text.size();
    }
  }
  if (text.size() != line_start || text.size() == case_start) text += '\n';
}

}  // namespace korvel
