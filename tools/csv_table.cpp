// CSV tables and their conversion to and from data files.
//
// Exports: parse_csv, csv_line, make_variable_name, name_field, export_number, import_table,
// import_csv_file, export_data_file (declared in csv_table.h).
#include "csv_table.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "data1x/case_io.h"
#include "data1x/number_format.h"

namespace korvel {

namespace {

constexpr std::size_t NAME_CHARACTERS = 8;
constexpr std::size_t STRING_LENGTH = NAME_LENGTH;

std::string_view trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool is_line_end(char ch) {
  return ch == '\n' || ch == '\r';
}

// The length of the line end at text[i]: 2 for CR LF, 1 for LF or a lone CR.
std::size_t line_end_length(std::string_view text, std::size_t i) {
  return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

std::string at_line(int line) {
  return "line " + std::to_string(line) + ": ";
}

// Reads the quoted field starting at text[i] (the opening quote) into field; i and line move
// past it. False when the text ends before the closing quote.
bool read_quoted(std::string_view text, std::size_t& i, int& line, std::string& field) {
  ++i;
  while (i < text.size()) {
    char ch = text[i++];
    if (ch == '"') {
      if (i < text.size() && text[i] == '"') {
        field += '"';
        ++i;
        continue;
      }
      return true;
    }
    if (ch == '\n' || (ch == '\r' && (i >= text.size() || text[i] != '\n'))) ++line;
    field += ch;
  }
  return false;
}

// Reads one record of fields starting at text[i]; i moves to its line end (or the end of the
// text). False with a message on a quote not closed or text after a closing quote.
bool read_record(std::string_view text, std::size_t& i, int& line, std::vector<std::string>& fields,
                 std::string& error) {
  fields.clear();
  for (;;) {
    std::string field;
    if (i < text.size() && text[i] == '"') {
      int opened = line;
      if (!read_quoted(text, i, line, field)) {
        error = at_line(opened) + "a quoted field is not closed";
        return false;
      }
      if (i < text.size() && text[i] != ',' && !is_line_end(text[i])) {
        error = at_line(line) + "characters follow a closing quote";
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ',' && !is_line_end(text[i])) field += text[i++];
    }
    fields.push_back(std::move(field));
    if (i >= text.size() || text[i] != ',') return true;
    ++i;
  }
}

enum class Cell { Missing, Number, NotNumber, OutOfRange };

// Classifies a cell: empty or "." is missing; a decimal number (optional sign, digits, point,
// exponent; blanks around it allowed) is a number.
Cell read_cell(std::string_view cell, double& value) {
  std::string_view text = trim(cell);
  if (text.empty() || text == ".") return Cell::Missing;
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

// The names and types of the columns, checked: a name for every heading, no two alike, a
// string column never subscripted.
bool describe_columns(const CsvTable& table, std::int16_t precision, DataFileHeader& header,
                      std::string& error) {
  std::size_t count = table.header.size();
  if (count > static_cast<std::size_t>(MAX_VARIABLES)) {
    error = "the table has " + std::to_string(count) + " columns; a data file holds at most " +
            std::to_string(MAX_VARIABLES) + " variables";
    return false;
  }
  header = DataFileHeader{};
  header.variable_count = static_cast<std::int16_t>(count);
  header.file_precision = precision;
  for (std::size_t k = 0; k < count; ++k) {
    std::string column = "column " + std::to_string(k + 1) + " (\"" + table.header[k] + "\"): ";
    ColumnName name;
    if (!make_variable_name(table.header[k], name, error)) {
      error = column + error;
      return false;
    }
    bool is_string = name.marked_string;
    double ignored = 0.0;
    for (std::size_t r = 0; r < table.rows.size() && !is_string; ++r) {
      is_string = read_cell(table.rows[r][k], ignored) == Cell::NotNumber;
    }
    if (is_string && name.subscript > 0) {
      error = column + "a subscripted name cannot hold strings";
      return false;
    }
    header.names.push_back(name_field(name, is_string));
    ++(is_string ? header.string_count : header.numeric_count);
    for (std::size_t j = 0; j < k; ++j) {
      if (header.names[j] == header.names[k]) {
        error = "columns " + std::to_string(j + 1) + " and " + std::to_string(k + 1) +
                " both make the name " + std::string(trim(header.names[k]));
        return false;
      }
    }
  }
  return true;
}

// Fills values from one row; false with a message on a number out of range.
bool row_values(const CsvTable& table, std::size_t r, const DataFileHeader& header,
                CaseValues& values, std::vector<int>& cut, std::string& error) {
  const std::vector<std::string>& row = table.rows[r];
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (header.is_string(static_cast<int>(k))) {
      if (row[k].size() > STRING_LENGTH) ++cut[k];
      values.strings[k].assign(row[k], 0, STRING_LENGTH);
      continue;
    }
    double value = MISSING;
    Cell cell = read_cell(row[k], value);
    bool too_big_for_single =
        header.file_precision == 1 &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max());
    if (cell == Cell::OutOfRange || (cell == Cell::Number && too_big_for_single)) {
      error = at_line(table.row_lines[r]) + "the number " + std::string(trim(row[k])) +
              " in column " + std::string(trim(header.names[k])) + " is out of range";
      return false;
    }
    values.numeric[k] = cell == Cell::Number ? value : MISSING;
  }
  return true;
}

std::string system_reason() {
  return std::strerror(errno);
}

// Writes text to a temporary file beside target and renames it over target, so target is
// either replaced whole or left as it was.
bool replace_file(const std::filesystem::path& target, const std::string& text,
                  std::string& error) {
  std::filesystem::path temporary = target;
  temporary.replace_filename(target.filename().string() + ".tmp-" + std::to_string(::getpid()));
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) {
    error = "cannot create " + target.string() + ": " + system_reason();
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    error = "cannot write " + target.string() + ": " + system_reason();
    std::remove(temporary.c_str());
  }
  return ok;
}

}  // namespace

bool parse_csv(std::string_view text, CsvTable& table, std::string& error) {
  table = CsvTable{};
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t i = 0;
  int line = 1;
  std::vector<std::string> fields;
  while (i < text.size()) {
    int first_line = line;
    if (!is_line_end(text[i])) {
      if (!read_record(text, i, line, fields, error)) return false;
      if (table.header.empty()) {
        table.header = fields;
      } else if (fields.size() != table.header.size()) {
        error = at_line(first_line) + "the line has " + std::to_string(fields.size()) +
                " fields, the heading line " + std::to_string(table.header.size());
        return false;
      } else {
        table.rows.push_back(fields);
        table.row_lines.push_back(first_line);
      }
    }
    if (i < text.size()) {
      i += line_end_length(text, i);
      ++line;
    }
  }
  if (table.header.empty()) {
    error = "the file holds no heading line";
    return false;
  }
  return true;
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

bool make_variable_name(std::string_view heading, ColumnName& column, std::string& error) {
  column = ColumnName{};
  std::string_view text = trim(heading);
  if (text.ends_with('$')) {
    column.marked_string = true;
    text = trim(text.substr(0, text.size() - 1));
  }
  // NAME(n): keep n as the subscript when it is 1-99.
  std::size_t open = text.rfind('(');
  if (text.ends_with(')') && open != std::string_view::npos) {
    std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int value = 0;
    auto [stop, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (code == std::errc() && stop == digits.data() + digits.size() && digits.size() <= 2 &&
        value >= 1) {
      column.subscript = value;
      text = trim(text.substr(0, open));
    }
  }
  bool gap = false;
  for (char ch : text) {
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    bool digit = ch >= '0' && ch <= '9';
    if (!letter && !digit && ch != '_') {
      gap = true;
      continue;
    }
    if (gap && !column.name.empty()) column.name += '_';
    gap = false;
    column.name += letter && ch >= 'a' ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  if (column.name.empty()) {
    error = "the heading makes no variable name";
    return false;
  }
  if (column.name[0] >= '0' && column.name[0] <= '9') column.name.insert(0, "V");
  if (column.name.size() > NAME_CHARACTERS) column.name.resize(NAME_CHARACTERS);
  return true;
}

std::string name_field(const ColumnName& column, bool is_string) {
  std::string field(NAME_CHARACTERS - column.name.size(), ' ');
  field += column.name;
  if (column.subscript > 0) {
    field += '(' + std::to_string(column.subscript) + ')';
  } else if (is_string) {
    field += '$';
  }
  field.resize(NAME_LENGTH, ' ');
  return field;
}

std::string export_number(double value, std::int16_t precision) {
  if (value == MISSING) return {};
  char text[64];
  std::to_chars_result result{};
  // Whole numbers of ordinary size are written in full, never as 1e+05.
  bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
  if (precision == 1) {
    auto narrow = static_cast<float>(value);
    result = whole ? std::to_chars(text, text + sizeof text, narrow, std::chars_format::fixed, 0)
                   : std::to_chars(text, text + sizeof text, narrow, std::chars_format::general);
  } else {
    result = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0)
                   : std::to_chars(text, text + sizeof text, value, std::chars_format::general);
  }
  return std::string(text, result.ptr);
}

bool import_table(const CsvTable& table, std::int16_t precision,
                  const std::filesystem::path& target, std::vector<std::string>& warnings,
                  std::string& error) {
  DataFileHeader header;
  if (!describe_columns(table, precision, header, error)) return false;
  RecordWriter file;
  if (!file.create(target)) {
    error = "cannot create " + target.string() + ": " + system_reason();
    return false;
  }
  bool ok = write_format_marker(file) && write_end_of_comments(file) &&
            write_header_and_names(file, header);
  auto count = static_cast<std::size_t>(header.variable_count);
  CaseValues values{std::vector<double>(count, MISSING), std::vector<std::string>(count)};
  std::vector<int> cut(count, 0);
  for (std::size_t r = 0; ok && r < table.rows.size(); ++r) {
    if (!row_values(table, r, header, values, cut, error)) return false;
    ok = write_case(file, header, values, true);
  }
  if (!ok || !file.close_keep()) {
    error = "cannot write " + target.string();
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (cut[k] == 0) continue;
    warnings.push_back("column " + std::string(trim(header.names[k])) + ": " +
                       std::to_string(cut[k]) + " value(s) cut to 12 characters");
  }
  return true;
}

bool import_csv_file(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::int16_t precision, std::vector<std::string>& warnings,
                     std::string& error) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    error = "cannot open " + source.string() + ": " + system_reason();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + source.string();
    return false;
  }
  CsvTable table;
  if (!parse_csv(text.str(), table, error)) {
    error = source.string() + ", " + error;
    return false;
  }
  return import_table(table, precision, target, warnings, error);
}

bool export_data_file(const std::filesystem::path& source, const std::filesystem::path& target,
                      std::string& error) {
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
  if (status != HeaderStatus::Ok || header.file_type != 1) {
    error = source.string() + " is not a readable data file";
    return false;
  }
  auto count = static_cast<std::size_t>(header.variable_count);
  std::vector<std::string> fields(count);
  for (std::size_t k = 0; k < count; ++k) fields[k] = trim(header.names[k]);
  std::string text = csv_line(fields);
  CaseValues values;
  while (read_case(file, header, values)) {
    for (std::size_t k = 0; k < count; ++k) {
      if (header.is_string(static_cast<int>(k))) {
        std::string_view value = values.strings[k];
        fields[k] = value.substr(0, value.find_last_not_of(' ') + 1);
      } else {
        fields[k] = export_number(values.numeric[k], header.file_precision);
      }
    }
    text += csv_line(fields);
  }
  if (file.failure_offset() != 0) {
    error = source.string() + " is damaged at byte " + std::to_string(file.failure_offset()) +
            " (" + std::string(file.failure_reason()) + ")";
    return false;
  }
  return replace_file(target, text, error);
}

}  // namespace korvel
