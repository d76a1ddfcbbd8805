// Foreign data files converted to and from data files through ReadStat.
#include "foreign_file.h"

#include <readstat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "csv_table.h"
#include "datafile/case_io.h"
#include "datafile/code_page.h"
#include "datafile/file_replacement.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"

namespace korvel {

namespace {

// Every kept string is padded or cut to this many characters when a foreign file is read, and no
// string variable is written narrower than this on export.
constexpr std::size_t STRING_LENGTH = 12;
// Case indexes from the parser start at 0, so the import stops with an error when it reaches index
// 32000, the 32001st case.
constexpr long MAX_CASES = 32000;
// A transport file holds numbers as base-16 reals with a 7-bit exponent: magnitudes from 16^-65
// up to just below 16^63. Beyond them a value would come back missing or 0.
constexpr double XPT_SMALLEST = 0x1p-260;
constexpr double XPT_LARGEST = 0x1.fffffffffffffp+251;

// Zero is exact in a transport file and is never flagged. The export calls this only on finite
// values that are not MISSING.
bool beyond_transport_range(double value) {
  const double size = std::fabs(value);
  return size != 0.0 && (size < XPT_SMALLEST || size > XPT_LARGEST);
}

// Only the ASCII letters a to z change; any other byte, UTF-8 or code page, passes through as it
// is, so comparisons built on this ignore case for ASCII only.
std::string upper(std::string_view text) {
  std::string result(text);
  for (char& ch : result) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return result;
}

// Only spaces are stripped, not tabs or line ends. For empty or all-space text, first is npos and
// the early return keeps last, also npos, from being used; "  AB " gives first 2 and last 3, so
// "AB".
std::string trimmed(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, last - first + 1));
}

// A display format that shows a number as a date or a time.
bool is_date_format(const char* format) {
  // The library can give no format, which counts as no date format.
  if (format == nullptr) return false;
  std::string text = upper(format);
  // Matching is by prefix after upper-casing, so lower-case formats and ones with widths, such as
  // date11 or DATETIME20, still match; format strings beginning with %t or %d in either case match
  // too.
  if (text.starts_with("%T") || text.starts_with("%D")) return true;
  static constexpr const char* DATES[] = {
      "DATE", "TIME", "ADATE", "EDATE",  "SDATE",  "JDATE",  "DTIME",  "WKDAY",   "MONTH",
      "QYR",  "MOYR", "WKYR",  "DDMMYY", "MMDDYY", "YYMMDD", "YMDHMS", "DATETIME"};
  for (const char* date : DATES) {
    if (text.starts_with(date)) return true;
  }
  return false;
}

// One column of the foreign file as it is read.
struct Column {
  std::string name;  // as the file gives it
  bool is_string = false;
  bool is_date = false;
  bool has_labels = false;
  // choose_columns briefly sets this to 0 as a seen mark for names chosen with --vars, then gives
  // each kept column its slot.
  int keep = -1;  // index among the kept variables, -1 when left out
};

// Everything the parser's handlers gather.
struct Reading {
  // Points at the caller's list of wanted names, which must outlive the parse; an empty list keeps
  // every column.
  const std::vector<std::string>* selected = nullptr;
  std::vector<Column> columns;
  // Filled in --vars order when names are chosen, so slot k need not match the file's column
  // order.
  std::vector<int> kept;                     // column index of each kept variable
  // Rows are added as case indexes arrive, pre-filled with MISSING, so a value never delivered
  // stays missing.
  std::vector<std::vector<double>> numbers;  // by case, then kept variable
  // Same rows as numbers, each slot pre-filled with 12 spaces.
  std::vector<std::vector<std::string>> strings;
  std::vector<int> replaced;      // by kept variable: characters the code page lacks
  std::vector<int> cut;           // by kept variable: strings longer than 12 characters
  std::vector<int> user_missing;  // by kept variable
  // Set when a handler aborts for a reason of its own; the import reports it ahead of the
  // library's status.
  std::string error;
};

// Called once per column. An index out of step with the columns already seen aborts the parse, so
// columns[i] always describes the parser's variable i. A nonempty label set name marks the column
// as labelled; only numeric columns can count as dates.
int on_variable(int index, readstat_variable_t* variable, const char* labels, void* context) {
  auto& reading = *static_cast<Reading*>(context);
  Column column;
  column.name = readstat_variable_get_name(variable);
  column.is_string = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
  column.is_date = !column.is_string && is_date_format(readstat_variable_get_format(variable));
  column.has_labels = labels != nullptr && labels[0] != '\0';
  if (static_cast<std::size_t>(index) != reading.columns.size()) return READSTAT_HANDLER_ABORT;
  reading.columns.push_back(column);
  return READSTAT_HANDLER_OK;
}

// Decides which columns are kept, once the parser has named them all.
bool choose_columns(Reading& reading) {
  auto& columns = reading.columns;
  // With no selection every column is kept, in file order.
  if (reading.selected->empty()) {
    for (std::size_t k = 0; k < columns.size(); ++k) reading.kept.push_back(static_cast<int>(k));
  } else {
    // Names are matched ignoring ASCII case, in the order given. A name listed twice is kept once,
    // because keep is no longer negative after its first match; columns A,B with --vars b,A,b keep
    // {1, 0}.
    for (const std::string& wanted : *reading.selected) {
      auto found = std::find_if(columns.begin(), columns.end(), [&](const Column& column) {
        return upper(column.name) == upper(wanted);
      });
      if (found == columns.end()) {
        reading.error = "--vars: the file holds no variable " + wanted;
        return false;
      }
      if (found->keep < 0) reading.kept.push_back(static_cast<int>(found - columns.begin()));
      found->keep = 0;
    }
  }
  // Checked after selection, so a file too wide in full can still be imported by naming some of
  // its variables.
  if (reading.kept.size() > static_cast<std::size_t>(MAX_VARIABLES)) {
    reading.error = "the file has " + std::to_string(reading.kept.size()) +
                    " variables; a data file holds at most " + std::to_string(MAX_VARIABLES) +
                    " (choose some with --vars)";
    return false;
  }
  // Only now is kept final, so each kept column learns its slot; columns not chosen keep -1.
  for (std::size_t k = 0; k < reading.kept.size(); ++k) {
    columns[static_cast<std::size_t>(reading.kept[k])].keep = static_cast<int>(k);
  }
  // One counter per kept variable, indexed like the slots.
  reading.replaced.assign(reading.kept.size(), 0);
  reading.cut.assign(reading.kept.size(), 0);
  reading.user_missing.assign(reading.kept.size(), 0);
  return true;
}

int on_value(int case_index, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& reading = *static_cast<Reading*>(context);
  // Columns are chosen at the first value, once on_variable has seen them all. The error test
  // keeps a choice that failed from being made again.
  if (reading.kept.empty() && reading.error.empty() && !choose_columns(reading)) {
    return READSTAT_HANDLER_ABORT;
  }
  if (case_index >= MAX_CASES) {
    reading.error = "the file has more than " + std::to_string(MAX_CASES) +
                    " cases; a data file holds at most " + std::to_string(MAX_CASES);
    return READSTAT_HANDLER_ABORT;
  }
  // Guards the columns lookup against an index on_variable never recorded.
  const int index = readstat_variable_get_index(variable);
  if (index < 0 || static_cast<std::size_t>(index) >= reading.columns.size()) {
    return READSTAT_HANDLER_ABORT;
  }
  const int keep = reading.columns[static_cast<std::size_t>(index)].keep;
  // Values of left-out columns are dropped without growing the rows.
  if (keep < 0) return READSTAT_HANDLER_OK;
  const auto row = static_cast<std::size_t>(case_index);
  const auto slot = static_cast<std::size_t>(keep);
  // Grows the rows up to this case, so every earlier row also exists with its defaults.
  while (reading.numbers.size() <= row) {
    reading.numbers.emplace_back(reading.kept.size(), MISSING);
    reading.strings.emplace_back(reading.kept.size(), std::string(STRING_LENGTH, ' '));
  }
  if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
    // The library hands over strings in UTF-8, whatever encoding the file declares.
    const char* text = readstat_string_value(value);
    std::size_t lacking = 0;
    // lacking receives the number of characters the code page has no match for.
    std::string cell = text == nullptr ? std::string() : utf8_to_cp437(text, lacking);
    // A user-missing string is counted only when it holds text; it is then emptied, and its
    // lacking characters are not counted.
    if (readstat_value_is_missing(value, variable) && !cell.empty()) ++reading.user_missing[slot];
    if (readstat_value_is_missing(value, variable)) {
      cell.clear();
      lacking = 0;
    }
    reading.replaced[slot] += static_cast<int>(lacking);
    // Cut after conversion, so the limit is 12 code page characters, not UTF-8 bytes:
    // Größenordnung, 13 characters, becomes Größenordnun. The value is then padded to exactly 12.
    if (cell.size() > STRING_LENGTH) {
      ++reading.cut[slot];
      cell.resize(STRING_LENGTH);
    }
    cell.resize(STRING_LENGTH, ' ');
    reading.strings[row][slot] = cell;
    return READSTAT_HANDLER_OK;
  }
  if (readstat_value_is_missing(value, variable)) {
    // System-missing and tagged missing values stay MISSING without a count; only user-defined
    // missing codes are reported.
    if (!readstat_value_is_system_missing(value) && !readstat_value_is_tagged_missing(value)) {
      ++reading.user_missing[slot];
    }
    return READSTAT_HANDLER_OK;
  }
  double number = readstat_double_value(value);
  // A value that is not finite is stored as MISSING, with no warning.
  reading.numbers[row][slot] = std::isfinite(number) ? number : MISSING;
  return READSTAT_HANDLER_OK;
}

readstat_error_t parse(readstat_parser_t* parser, const std::filesystem::path& source,
                       ForeignFormat format, Reading& reading) {
  const std::string path = source.string();
  switch (format) {
    case ForeignFormat::Sav:
      return readstat_parse_sav(parser, path.c_str(), &reading);
    case ForeignFormat::Dta:
      return readstat_parse_dta(parser, path.c_str(), &reading);
    case ForeignFormat::Sas7bdat:
      return readstat_parse_sas7bdat(parser, path.c_str(), &reading);
    case ForeignFormat::Xpt:
      return readstat_parse_xport(parser, path.c_str(), &reading);
  }
  // Reached only by a value outside the four enumerators.
  return READSTAT_ERROR_PARSE;
}

// Names the kept columns by the converters' shared rules, with a warning for every name changed.
void name_kept_columns(const Reading& reading, DataFileHeader& header,
                       std::vector<std::string>& warnings) {
  std::vector<std::string> headings;
  for (int index : reading.kept)
    headings.push_back(reading.columns[static_cast<std::size_t>(index)].name);
  // The headings are named in kept order, so names[k] belongs to kept[k].
  const std::vector<ColumnName> names = name_columns(headings, false, "variable", warnings);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const bool is_string = reading.columns[static_cast<std::size_t>(reading.kept[k])].is_string;
    header.names.push_back(name_field(names[k], is_string));
    ++(is_string ? header.string_count : header.numeric_count);
  }
  // The --vars limit keeps this count small enough for the 16-bit field.
  header.variable_count = static_cast<std::int16_t>(names.size());
}

void add_counts(const std::vector<int>& counts, const DataFileHeader& header,
                const std::string& what, std::vector<std::string>& warnings) {
  // counts[k] lines up with header.names[k], since both follow the variable order; zero counts add
  // nothing. The prefix is the first eight characters of the name field, trimmed.
  for (std::size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] > 0) {
      warnings.push_back(trimmed(header.names[k].substr(0, 8)) + ": " + std::to_string(counts[k]) +
                         " " + what);
    }
  }
}

}  // namespace

std::optional<ForeignFormat> foreign_format(const std::filesystem::path& file) {
  // The extension includes its dot and is compared ignoring case; a name without one yields no
  // format.
  std::string extension = upper(file.extension().string());
  if (extension == ".SAV") return ForeignFormat::Sav;
  if (extension == ".DTA") return ForeignFormat::Dta;
  if (extension == ".SAS7BDAT") return ForeignFormat::Sas7bdat;
  if (extension == ".XPT") return ForeignFormat::Xpt;
  return std::nullopt;
}

bool import_foreign_file(const std::filesystem::path& source, ForeignFormat format,
                         const std::filesystem::path& target,
                         const std::vector<std::string>& selected,
                         std::vector<std::string>& warnings, std::string& error) {
  Reading reading;
  reading.selected = &selected;
  readstat_parser_t* parser = readstat_parser_init();
  readstat_set_variable_handler(parser, on_variable);
  readstat_set_value_handler(parser, on_value);
  readstat_error_t status = parse(parser, source, format, reading);
  // The parser is freed before any result is checked, so no return below has a parser to release.
  readstat_parser_free(parser);
  // An aborting handler also makes the parse fail, so its own message is given first, as the
  // clearer one.
  if (!reading.error.empty()) {
    error = source.string() + ": " + reading.error;
    return false;
  }
  if (status != READSTAT_OK) {
    error = "cannot read " + source.string() + ": " + readstat_error_message(status);
    return false;
  }
  // A file of no cases names its columns without any value.
  if (reading.kept.empty() && !choose_columns(reading)) {
    error = source.string() + ": " + reading.error;
    return false;
  }
  DataFileHeader header;
  // Foreign imports always write double precision.
  header.file_precision = Precision::Double;
  // Naming warnings are held here and added only once the file is written, so a failed import adds
  // no warnings.
  std::vector<std::string> notes;
  name_kept_columns(reading, header, notes);
  RecordWriter file;
  if (!file.create(target)) {
    error = "cannot create " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  // The parts go in this order; the chain stops at the first failed write.
  bool ok = write_format_marker(file) && write_end_of_comments(file) &&
            write_header_and_names(file, header);
  const auto count = reading.kept.size();
  // One buffer is reused, each row overwriting both vectors in full.
  CaseValues values{std::vector<double>(count, MISSING), std::vector<std::string>(count)};
  for (std::size_t row = 0; ok && row < reading.numbers.size(); ++row) {
    values.numeric = reading.numbers[row];
    values.strings = reading.strings[row];
    ok = write_case(file, header, values, true);
  }
  if (!ok || !file.close_keep()) {
    error = "cannot write " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  warnings.insert(warnings.end(), notes.begin(), notes.end());
  add_counts(reading.replaced, header, "character(s) the code page lacks became \"?\"", warnings);
  add_counts(reading.cut, header, "string value(s) cut to 12 characters", warnings);
  add_counts(reading.user_missing, header, "user-missing value(s) made MISSING", warnings);
  for (std::size_t k = 0; k < count; ++k) {
    const Column& column = reading.columns[static_cast<std::size_t>(reading.kept[k])];
    std::string name = trimmed(header.names[k].substr(0, 8));
    if (column.is_date) warnings.push_back(name + ": dates and times kept as plain numbers");
    if (column.has_labels) warnings.push_back(name + ": value labels not kept");
  }
  // Lists each column not kept, by its name in the file, space-separated.
  std::string left_out;
  for (const Column& column : reading.columns) {
    if (column.keep < 0) left_out += (left_out.empty() ? "" : " ") + column.name;
  }
  if (!left_out.empty()) warnings.push_back("left out: " + left_out);
  return true;
}

namespace {

// Data writer callback for the library: it returns the full length when the bytes are accepted and
// -1 when not, which the writer reports as a failure.
ssize_t write_bytes(const void* data, size_t length, void* context) {
  auto& out = *static_cast<FileReplacement*>(context);
  return out.write(std::string_view(static_cast<const char*>(data), length))
             ? static_cast<ssize_t>(length)
             : -1;
}

// A .sas7bdat target, or any other value, gives a write error; export_foreign_file refuses
// .sas7bdat before this.
readstat_error_t begin_writing(readstat_writer_t* writer, ForeignFormat format,
                               FileReplacement& out, long cases) {
  switch (format) {
    case ForeignFormat::Sav:
      return readstat_begin_writing_sav(writer, &out, cases);
    case ForeignFormat::Dta:
      return readstat_begin_writing_dta(writer, &out, cases);
    case ForeignFormat::Xpt:
      return readstat_begin_writing_xport(writer, &out, cases);
    case ForeignFormat::Sas7bdat:
      break;
  }
  return READSTAT_ERROR_WRITE;
}

// Opens a data file and reads its header, or says why not.
bool open_data_file(const std::filesystem::path& source, RecordReader& file, DataFileHeader& header,
                    std::string& error) {
  // A path that exists but will not open is called unreadable; a missing one gets "cannot open".
  if (!file.open(source)) {
    error = std::filesystem::exists(source) ? source.string() + " is not a readable data file"
                                            : "cannot open " + source.string();
    return false;
  }
  // Only data files of cases are exported.
  if (read_file_header(file, header) != HeaderStatus::Ok || header.file_type != FileType::Cases) {
    error = source.string() + " is not a readable data file";
    return false;
  }
  return true;
}

}  // namespace

bool export_foreign_file(const std::filesystem::path& source, const std::filesystem::path& target,
                         ForeignFormat format, std::vector<std::string>& warnings,
                         std::string& error) {
  if (format == ForeignFormat::Sas7bdat) {
    error = ".sas7bdat files are read, not written (write .xpt instead)";
    return false;
  }
  RecordReader file;
  DataFileHeader header;
  if (!open_data_file(source, file, header, error)) return false;
  // The first pass counts the cases and finds each string variable's longest value in UTF-8,
  // which sets its width in the file written.
  const auto count = static_cast<std::size_t>(header.variable_count);
  // Widths start at 12 and only grow. Twelve Ä characters are 12 code page bytes but 24 bytes of
  // UTF-8, so that variable gets width 24.
  std::vector<std::size_t> widths(count, STRING_LENGTH);
  CaseValues values;
  long cases = 0;
  while (read_case(file, header, values)) {
    ++cases;
    for (std::size_t k = 0; k < count; ++k) {
      if (!header.is_string(static_cast<int>(k))) continue;
      widths[k] = std::max(widths[k], cp437_to_utf8(trimmed(values.strings[k])).size());
    }
  }
  // cases counts the cases read so far, so cases + 1 names the one that failed.
  if (file.status() == RecordStatus::Malformed) {
    error = source.string() + " is damaged at case " + std::to_string(cases + 1);
    return false;
  }
  if (file.end_mark_missing()) {
    warnings.push_back(no_end_mark_warning(source, static_cast<std::uint64_t>(cases)));
  }
  // Reopened so the second pass reads from the first case again, with its header reread.
  if (!open_data_file(source, file, header, error)) return false;
  FileReplacement out;
  if (!out.begin(target)) {
    error = "cannot create " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  readstat_writer_t* writer = readstat_writer_init();
  readstat_set_data_writer(writer, write_bytes);
  std::vector<readstat_variable_t*> variables;
  for (std::size_t k = 0; k < count; ++k) {
    // A subscripted field becomes name_subscript: for X(2) whose name part is X, the subscript
    // text is 2 and the variable is written as X_2, with a warning.
    std::string name = trimmed(header.names[k].substr(0, 8));
    std::string field = trimmed(header.names[k]);
    if (field.ends_with(')')) {
      std::string subscript = field.substr(field.find('(') + 1);
      subscript.pop_back();
      warnings.push_back(field + " renamed " + name + "_" + subscript);
      name += "_" + subscript;
    }
    bool is_string = header.is_string(static_cast<int>(k));
    // Numeric variables take width 0; string widths come from the first pass.
    variables.push_back(readstat_add_variable(
        writer, name.c_str(), is_string ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE,
        is_string ? widths[k] : 0));
  }
  std::vector<int> not_finite(count, 0);
  std::vector<int> out_of_range(count, 0);
  // The case count from the first pass goes to the writer before any row, so both passes must see
  // the same cases.
  readstat_error_t status = begin_writing(writer, format, out, cases);
  // Each step runs only while every step before it succeeded; the first failure stops all rows.
  while (status == READSTAT_OK && read_case(file, header, values)) {
    status = readstat_begin_row(writer);
    for (std::size_t k = 0; status == READSTAT_OK && k < count; ++k) {
      if (header.is_string(static_cast<int>(k))) {
        // Strings are trimmed of spaces on both ends before conversion to UTF-8.
        std::string text = cp437_to_utf8(trimmed(values.strings[k]));
        status = readstat_insert_string_value(writer, variables[k], text.c_str());
      } else if (values.numeric[k] == MISSING || !std::isfinite(values.numeric[k])) {
        // MISSING itself is written as missing without a count; only NaN and infinities are
        // counted.
        if (values.numeric[k] != MISSING) ++not_finite[k];
        status = readstat_insert_missing_value(writer, variables[k]);
      } else if (format == ForeignFormat::Xpt && beyond_transport_range(values.numeric[k])) {
        ++out_of_range[k];
        status = readstat_insert_missing_value(writer, variables[k]);
      } else {
        status = readstat_insert_double_value(writer, variables[k], values.numeric[k]);
      }
    }
    if (status == READSTAT_OK) status = readstat_end_row(writer);
  }
  if (status == READSTAT_OK) status = readstat_end_writing(writer);
  // The writer is freed on every path, before the status is checked.
  readstat_writer_free(writer);
  if (status != READSTAT_OK) {
    error = "cannot write " + target.string() + ": " + readstat_error_message(status);
    return false;
  }
  // Commit runs only after every row and the writer's end have succeeded.
  if (!out.commit()) {
    error = "cannot write " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  // Value warnings are added only when the whole export succeeded.
  add_counts(not_finite, header, "value(s) not finite (NaN or infinite) written as missing",
             warnings);
  add_counts(out_of_range, header,
             "value(s) outside the range of a transport file written as missing", warnings);
  return true;
}

}  // namespace korvel
