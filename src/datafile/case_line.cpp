// The text form of a case.
#include "datafile/case_line.h"

#include <algorithm>

namespace korvel {
namespace {

// A line is ended once it holds more than this many characters (999 less a margin of 15).
constexpr std::size_t kLineLimit = 984;

bool left_out(const std::string& name) {
  return !name.empty() && name.back() == '?';
}

}  // namespace

CaseLineWriter::CaseLineWriter(const DataFileHeader& header, int width, int decimals,
                               bool exponent_for_small)
    : number_(width, decimals, exponent_for_small) {
  const auto count = std::min(static_cast<std::size_t>(std::max<int>(header.variable_count, 0)),
                              header.names.size());
  for (std::size_t j = 0; j < count; ++j) {
    if (left_out(header.names[j])) continue;
    // A comma follows every variable but the last one written, taken to be the file's last
    // variable or the one before it when that one is left out.
    const bool last = j + 1 == count || (j + 2 == count && left_out(header.names[j + 1]));
    const bool is_string = header.is_string(static_cast<int>(j));
    columns_.push_back({j, is_string, !last});
    if (!is_string) numbers_room_ += number_.width();
  }
}

void CaseLineWriter::append(const CaseValues& values, std::string& text) const {
  // The case is written into room made at the end of text for the longest it can take: every
  // value, its comma and a line end, each string's characters doubled and its quotes.
  std::size_t room = numbers_room_ + 2 * columns_.size() + 1;
  for (const Column& column : columns_) {
    if (column.is_string) room += 2 * values.strings[column.variable].size() + 2;
  }
  const std::size_t case_start = text.size();
  text.resize(case_start + room);
  char* const first = text.data() + case_start;
  char* out = first;
  const char* line_start = first;
  for (const Column& column : columns_) {
    if (column.is_string) {
      // A quote inside the value is doubled, so a CSV reader takes the field whole.
      const std::string& value = values.strings[column.variable];
      *out++ = '"';
      if (value.find('"') == std::string::npos) {
        out = std::copy(value.begin(), value.end(), out);
      } else {
        for (const char ch : value) {
          if (ch == '"') *out++ = '"';
          *out++ = ch;
        }
      }
      *out++ = '"';
    } else {
      // A NaN from a file written elsewhere is a missing value and is written as one.
      const double x = values.numeric[column.variable];
      number_.put(out, is_missing(x) ? MISSING : x);
      out += number_.width();
    }
    if (column.comma) *out++ = ',';
    if (static_cast<std::size_t>(out - line_start) > kLineLimit) {
      *out++ = '\n';
      line_start = out;
    }
  }
  if (out != line_start || out == first) *out++ = '\n';
  text.resize(static_cast<std::size_t>(out - text.data()));
}

}  // namespace korvel
