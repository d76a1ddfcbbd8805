// CSV tables and their conversion to and from data files.
#include "csv_table.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "datafile/case_io.h"
#include "datafile/code_page.h"
#include "datafile/file_replacement.h"
#include "format/number_format.h"

namespace korvel {

namespace {

constexpr std::size_t STRING_LENGTH = NAME_LENGTH;

std::string_view trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string at_line(int line) {
  return "line " + std::to_string(line) + ": ";
}

enum class Cell { Missing, Number, NotNumber, OutOfRange };

// The words that stand for a missing number, in any case, beside "." and the empty cell.
bool missing_word(std::string_view text) {
  std::string word;
  for (char ch : text) word += ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  return word == "NA" || word == "NAN";
}

// Classifies a cell: empty, ".", "NA" or "NaN" is missing; a decimal number (optional sign,
// digits, point, exponent; blanks around it allowed) is a number.
Cell read_cell(std::string_view cell, double& value) {
  std::string_view text = trim(cell);
  if (text.empty() || text == "." || missing_word(text)) return Cell::Missing;
  if (text[0] == '+') {
    text.remove_prefix(1);
    if (text.empty() || text[0] == '-') return Cell::NotNumber;
  }
  const char* end = text.data() + text.size();
  auto [stop, code] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (stop != end) return Cell::NotNumber;
  if (code == std::errc::result_out_of_range) return Cell::OutOfRange;
  if (code != std::errc() || !std::isfinite(value)) return Cell::NotNumber;
  return Cell::Number;
}

// The names and types of the columns, checked: at most 50, a string column never subscripted.
// strings[k] tells whether a cell of column k holds something other than a number.
bool describe_columns(const std::vector<std::string>& headings, const std::vector<bool>& strings,
                      Precision precision, DataFileHeader& header,
                      std::vector<std::string>& warnings, std::string& error) {
  std::size_t count = headings.size();
  if (count > static_cast<std::size_t>(MAX_VARIABLES)) {
    error = "the table has " + std::to_string(count) + " columns; a data file holds at most " +
            std::to_string(MAX_VARIABLES) + " variables";
    return false;
  }
  header = DataFileHeader{};
  header.variable_count = static_cast<std::int16_t>(count);
  header.file_precision = precision;
  const std::vector<ColumnName> names = name_columns(headings, true, "heading", warnings);
  for (std::size_t k = 0; k < count; ++k) {
    bool is_string = names[k].marked_string || strings[k];
    if (is_string && names[k].subscript > 0) {
      error = "column " + std::to_string(k + 1) + " (\"" + headings[k] +
              "\"): a subscripted name cannot hold strings";
      return false;
    }
    header.names.push_back(name_field(names[k], is_string));
    ++(is_string ? header.string_count : header.numeric_count);
  }
  return true;
}

// What the import counts per column for its warnings.
struct ColumnCounts {
  std::vector<int> replaced;  // characters the code page lacks, made "?"
  std::vector<int> cut;       // strings cut to 12 characters
  std::vector<int> missing;   // numbers that became the missing-value code by rounding
};

// A string cell in the code page, cut to 12 characters, counting what changed on the way.
void string_value(std::string_view cell, bool utf8_text, std::string& value, int& replaced,
                  int& cut) {
  std::size_t lacking = 0;
  value = utf8_text ? utf8_to_cp437(cell, lacking) : std::string(cell);
  replaced += static_cast<int>(lacking);
  if (value.size() > STRING_LENGTH) {
    ++cut;
    value.resize(STRING_LENGTH);
  }
}

// Fills values from one row (read on `line`); false with a message on a number out of range.
bool row_values(const std::vector<std::string>& row, int line, const DataFileHeader& header,
                bool utf8_text, CaseValues& values, ColumnCounts& counts, std::string& error) {
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (header.is_string(static_cast<int>(k))) {
      string_value(row[k], utf8_text, values.strings[k], counts.replaced[k], counts.cut[k]);
      continue;
    }
    double value = MISSING;
    Cell cell = read_cell(row[k], value);
    bool single = header.file_precision == Precision::Single;
    bool too_big_for_single =
        single && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max());
    // So small that single precision would hold 0: the case writer would store it as missing.
    bool too_small_for_single =
        single && !too_big_for_single && value != 0.0 && static_cast<float>(value) == 0.0F;
    if (cell == Cell::OutOfRange ||
        (cell == Cell::Number && (too_big_for_single || too_small_for_single))) {
      error = at_line(line) + "the number " + std::string(trim(row[k])) + " in column " +
              std::string(trim(header.names[k])) + " is out of range";
      return false;
    }
    // A number stored as the missing-value code reads back as missing: the user is told.
    if (cell == Cell::Number &&
        (single ? static_cast<float>(value) == static_cast<float>(MISSING) : value == MISSING)) {
      ++counts.missing[k];
    }
    values.numeric[k] = cell == Cell::Number ? value : MISSING;
  }
  return true;
}

// One warning per column with a count, in column order.
void add_warnings(const DataFileHeader& header, const std::vector<int>& counts,
                  const std::string& what, std::vector<std::string>& warnings) {
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] == 0) continue;
    warnings.push_back("column " + std::string(trim(header.names[k])) + ": " +
                       std::to_string(counts[k]) + " " + what);
  }
}

std::string system_reason() {
  return std::strerror(errno);
}

}  // namespace

CsvReader::CsvReader(std::istream& in) : in_(in) {}

int CsvReader::get() {
  if (!pending_.empty()) {
    const auto ch = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return ch;
  }
  const int ch = in_.rdbuf()->sbumpc();
  return ch == std::char_traits<char>::eof() ? EOF : ch;
}

int CsvReader::peek() {
  if (!pending_.empty()) return static_cast<unsigned char>(pending_.front());
  const int ch = in_.rdbuf()->sgetc();
  return ch == std::char_traits<char>::eof() ? EOF : ch;
}

// Drops a UTF-8 byte order mark at the start; bytes that only begin like one are kept.
void CsvReader::skip_byte_order_mark() {
  std::streambuf& text = *in_.rdbuf();
  for (const int expected : {0xEF, 0xBB, 0xBF}) {
    if (text.sgetc() != expected) return;
    pending_ += static_cast<char>(text.sbumpc());
  }
  pending_.clear();
}

// Takes the line end whose first character ch was just read: LF, CR LF or a lone CR.
void CsvReader::end_line(int ch) {
  if (ch == '\r' && peek() == '\n') get();
  ++line_;
}

// Reads a quoted field after its opening quote; false when the text ends first.
bool CsvReader::quoted(std::string& field) {
  for (int ch = get(); ch != EOF; ch = get()) {
    if (ch == '"') {
      if (peek() != '"') return true;
      get();
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && peek() == '\n') {
        field += '\r';
        ch = get();
      }
      ++line_;
    }
    field += static_cast<char>(ch);
  }
  return false;
}

bool CsvReader::next(std::vector<std::string>& fields, int& first_line, std::string& error) {
  fields.clear();
  if (line_ == 0) {
    line_ = 1;
    skip_byte_order_mark();
  }
  // Empty lines are skipped.
  int ch = peek();
  while (ch == '\n' || ch == '\r') {
    end_line(get());
    ch = peek();
  }
  if (ch == EOF) return false;
  first_line = line_;
  for (;;) {
    std::string field;
    if (peek() == '"') {
      const int opened = line_;
      get();
      if (!quoted(field)) {
        error = at_line(opened) + "a quoted field is not closed";
        return false;
      }
      ch = peek();
      if (ch != ',' && ch != '\n' && ch != '\r' && ch != EOF) {
        error = at_line(line_) + "characters follow a closing quote";
        return false;
      }
    } else {
      for (ch = peek(); ch != ',' && ch != '\n' && ch != '\r' && ch != EOF; ch = peek()) {
        field += static_cast<char>(get());
      }
    }
    fields.push_back(std::move(field));
    ch = get();
    if (ch == ',') continue;
    if (ch != EOF) end_line(ch);
    return true;
  }
}

bool parse_csv(std::string_view text, CsvTable& table, std::string& error) {
  table = CsvTable{};
  std::istringstream in{std::string(text)};
  CsvReader reader(in);
  std::vector<std::string> fields;
  int line = 0;
  error.clear();
  if (!reader.next(table.header, line, error)) return error.empty();
  while (reader.next(fields, line, error)) {
    if (fields.size() != table.header.size()) {
      error = at_line(line) + "the line has " + std::to_string(fields.size()) +
              " fields, the heading line " + std::to_string(table.header.size());
      return false;
    }
    table.rows.push_back(fields);
    table.row_lines.push_back(line);
  }
  return error.empty();
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    const std::string& field = fields[k];
    bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                 (fields.size() == 1 && field.empty());
    if (!quote) {
      line += field;
      continue;
    }
    line += '"';
    for (char ch : field) {
      if (ch == '"') line += '"';
      line += ch;
    }
    line += '"';
  }
  line += '\n';
  return line;
}

std::string export_number(double value, Precision precision) {
  if (value == MISSING) return {};
  char text[64];
  std::to_chars_result result{};
  // Whole numbers of ordinary size are written in full, never as 1e+05.
  bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
  if (precision == Precision::Single) {
    auto narrow = static_cast<float>(value);
    result = whole ? std::to_chars(text, text + sizeof text, narrow, std::chars_format::fixed, 0)
                   : std::to_chars(text, text + sizeof text, narrow, std::chars_format::general);
  } else {
    result = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0)
                   : std::to_chars(text, text + sizeof text, value, std::chars_format::general);
  }
  return std::string(text, result.ptr);
}

namespace {

// Opens the CSV file, or says why not.
bool open_source(const std::filesystem::path& source, std::ifstream& in, std::string& error) {
  in.open(source, std::ios::binary);
  if (!in) error = "cannot open " + source.string() + ": " + system_reason();
  return static_cast<bool>(in);
}

// The first pass: the heading line, the width of every row, and which columns hold strings.
bool survey_table(std::istream& in, std::vector<std::string>& headings, std::vector<bool>& strings,
                  std::string& error) {
  CsvReader reader(in);
  std::vector<std::string> fields;
  int line = 0;
  reader.next(headings, line, error);
  strings.assign(headings.size(), false);
  while (error.empty() && reader.next(fields, line, error)) {
    if (fields.size() != headings.size()) {
      error = at_line(line) + "the line has " + std::to_string(fields.size()) +
              " fields, the heading line " + std::to_string(headings.size());
      return false;
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
      double ignored = 0.0;
      if (!strings[k]) strings[k] = read_cell(fields[k], ignored) == Cell::NotNumber;
    }
  }
  return error.empty();
}

// The second pass: every row as a case of the data file being written.
bool write_rows(std::istream& in, const std::filesystem::path& source, const DataFileHeader& header,
                bool utf8_text, RecordWriter& file, ColumnCounts& counts, std::string& error) {
  CsvReader reader(in);
  std::vector<std::string> fields;
  int line = 0;
  const auto count = static_cast<std::size_t>(header.variable_count);
  CaseValues values{std::vector<double>(count, MISSING), std::vector<std::string>(count)};
  reader.next(fields, line, error);  // the heading line
  while (error.empty() && reader.next(fields, line, error)) {
    if (fields.size() != count) {
      error = source.string() + ", " + at_line(line) + "the file changed while it was read";
      return false;
    }
    if (!row_values(fields, line, header, utf8_text, values, counts, error)) return false;
    if (!write_case(file, header, values, true)) break;
  }
  if (!error.empty()) error = source.string() + ", " + error;
  return error.empty();
}

}  // namespace

bool import_csv_file(const std::filesystem::path& source, const std::filesystem::path& target,
                     Precision precision, bool utf8_text, std::vector<std::string>& warnings,
                     std::string& error) {
  error.clear();
  std::ifstream in;
  if (!open_source(source, in, error)) return false;
  std::vector<std::string> headings;
  std::vector<bool> strings;
  if (!survey_table(in, headings, strings, error)) {
    error = source.string() + ", " + error;
    return false;
  }
  DataFileHeader header;
  std::vector<std::string> renamed;
  if (!describe_columns(headings, strings, precision, header, renamed, error)) return false;
  in.close();
  if (!open_source(source, in, error)) return false;
  RecordWriter file;
  if (!file.create(target)) {
    error = "cannot create " + target.string() + ": " + system_reason();
    return false;
  }
  const auto count = static_cast<std::size_t>(header.variable_count);
  ColumnCounts counts{std::vector<int>(count, 0), std::vector<int>(count, 0),
                      std::vector<int>(count, 0)};
  bool ok = write_format_marker(file) && write_end_of_comments(file) &&
            write_header_and_names(file, header);
  // A failure drops the writer: the target stays as it was.
  if (ok && !write_rows(in, source, header, utf8_text, file, counts, error)) return false;
  if (in.bad()) {
    error = "cannot read " + source.string();
    return false;
  }
  if (!ok || !file.close_keep()) {
    error = "cannot write " + target.string() + ": " + system_reason();
    return false;
  }
  warnings.insert(warnings.end(), renamed.begin(), renamed.end());
  add_warnings(header, counts.replaced, "character(s) the code page lacks became \"?\"", warnings);
  add_warnings(header, counts.cut, "value(s) cut to 12 characters", warnings);
  add_warnings(
      header, counts.missing,
      "value(s) became the missing-value code -1.0E36 by rounding and read back as missing",
      warnings);
  return true;
}

std::string no_end_mark_warning(const std::filesystem::path& source, std::uint64_t cases) {
  return source.string() + " has no end mark (cut short?): " + std::to_string(cases) +
         " case(s) were read";
}

namespace {

// Writes the cases of a data file as CSV lines through the replacement of the target. NaN and
// infinities, which no CSV number can hold, are written as missing values and counted.
bool export_cases(RecordReader& file, const DataFileHeader& header, bool utf8_text,
                  FileReplacement& out, std::vector<int>& not_finite, std::uint64_t& cases) {
  const auto count = static_cast<std::size_t>(header.variable_count);
  std::vector<std::string> fields(count);
  std::string text;
  CaseValues values;
  bool written = true;
  while (read_case(file, header, values)) {
    ++cases;
    for (std::size_t k = 0; k < count; ++k) {
      if (header.is_string(static_cast<int>(k))) {
        std::string_view value = values.strings[k];
        value = value.substr(0, value.find_last_not_of(' ') + 1);
        fields[k] = utf8_text ? cp437_to_utf8(value) : std::string(value);
      } else if (!std::isfinite(values.numeric[k])) {
        fields[k].clear();
        ++not_finite[k];
      } else {
        fields[k] = export_number(values.numeric[k], header.file_precision);
      }
    }
    if (count > 0) text += csv_line(fields);
    if (text.size() >= 64 * 1024) {
      written = out.write(text) && written;
      text.clear();
    }
  }
  return out.write(text) && written;
}

}  // namespace

bool export_data_file(const std::filesystem::path& source, const std::filesystem::path& target,
                      bool utf8_text, std::vector<std::string>& warnings, std::string& error) {
  RecordReader file;
  if (!file.open(source)) {
    error = std::filesystem::exists(source) ? source.string() + " is not a data file"
                                            : "cannot open " + source.string();
    return false;
  }
  DataFileHeader header;
  HeaderStatus status = read_file_header(file, header);
  if (status == HeaderStatus::TooManyVariables) {
    error = source.string() + " holds more than " + std::to_string(MAX_VARIABLES) + " variables";
    return false;
  }
  if (status != HeaderStatus::Ok || header.file_type != FileType::Cases) {
    error = source.string() + " is not a readable data file";
    return false;
  }
  FileReplacement out;
  if (!out.begin(target)) {
    error = "cannot create " + target.string() + ": " + system_reason();
    return false;
  }
  auto count = static_cast<std::size_t>(header.variable_count);
  std::vector<std::string> fields(count);
  for (std::size_t k = 0; k < count; ++k) fields[k] = trim(header.names[k]);
  // A file of no variables is an empty table: no heading line, and nothing of its cases.
  bool written = count == 0 || out.write(csv_line(fields));
  std::vector<int> not_finite(count, 0);
  std::uint64_t cases = 0;
  written = export_cases(file, header, utf8_text, out, not_finite, cases) && written;
  if (file.status() == RecordStatus::Malformed) {
    error = source.string() + " is damaged at byte " + std::to_string(file.failure_offset()) +
            " (" + std::string(file.failure_reason()) + "), case " +
            std::to_string(file.records_read() - header.records_before_cases + 1);
    return false;
  }
  if (!written || !out.commit()) {
    error = "cannot write " + target.string() + ": " + system_reason();
    return false;
  }
  if (file.end_mark_missing()) warnings.push_back(no_end_mark_warning(source, cases));
  add_warnings(header, not_finite, "value(s) not finite (NaN or infinite) written as missing",
               warnings);
  if (count == 0 && cases > 0) {
    warnings.push_back(std::to_string(cases) + " case(s) without variables are not written");
  }
  return true;
}

}  // namespace korvel
