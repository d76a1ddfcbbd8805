// CSV tables and their conversion to and from data files, for the companion program
// korvel-csv.
//
// CSV text follows RFC 4180: fields separated by commas, a field in double quotes may hold
// commas, line ends and doubled quotes. Lines end with LF, CR LF or CR; an empty line is
// skipped. The first line holds the column headings, which are made into variable names; a
// text without any line is a table of no columns. Tables are read one row at a time, so the
// size of a table costs no memory.
//
// Strings are held in data files in the program's character set, code page 437; in a UTF-8
// locale a table's text is UTF-8 and is converted on the way in and out.
//
// Exports: CsvReader, CsvTable, parse_csv, csv_line, export_number, import_csv_file,
// export_data_file, no_end_mark_warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/case_io.h"
#include "variable_names.h"

namespace korvel {

// Reads the records of CSV text from a stream, one at a time.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in);
  // The fields of the next record, and the line it starts on. False at the end of the text,
  // or with a message naming the line when a quote is not closed or characters follow a
  // closing quote. A UTF-8 byte order mark at the start is dropped.
  bool next(std::vector<std::string>& fields, int& first_line, std::string& error);

 private:
  int get();
  int peek();
  void skip_byte_order_mark();
  void end_line(int ch);
  bool quoted(std::string& field);

  std::istream& in_;
  std::string pending_;  // bytes taken while looking for a byte order mark
  int line_ = 0;         // the current line; 0 before the first record
};

struct CsvTable {
  std::vector<std::string> header;             // the fields of the heading line
  std::vector<std::vector<std::string>> rows;  // the later lines, each as wide as the header
  std::vector<int> row_lines;                  // the line each row starts on, for messages
};

// Parses CSV text into table; false with a message naming the line when a quote is not
// closed, characters follow a closing quote, or a row's width differs from the heading line's.
bool parse_csv(std::string_view text, CsvTable& table, std::string& error);

// One CSV line ending in "\n": the fields joined by commas, a field quoted when it holds a
// comma, a quote or a line end. A lone empty field is written "" so the line is not empty.
std::string csv_line(const std::vector<std::string>& fields);

// A value as written to CSV: empty for MISSING, otherwise the shortest text that reads back
// to the same value in the file's precision; integers have no point.
std::string export_number(double value, Precision precision);

// Reads a CSV file in two passes (the column types, then the cases) and writes it as a data
// file at target in the given precision: format marker, end of comments, header, names and one
// case per row. Headings become names by name_columns (each change a warning). A column is a
// string variable when its heading ends in "$" or a cell holds something other than a number,
// an empty cell, ".", "NA" or "NaN" (any case), which are missing numbers. With utf8_text
// strings are read as UTF-8 and stored in code page 437. Warnings, one per column: characters
// the code page lacks became "?"; strings longer than 12 characters were cut; numbers equal to
// the missing-value code after rounding read back as missing. False with a message, and
// target untouched, on a subscripted heading over strings, more than 50 columns, a malformed
// or ragged table, a number out of range or a file that cannot be read or written.
bool import_csv_file(const std::filesystem::path& source, const std::filesystem::path& target,
                     Precision precision, bool utf8_text, std::vector<std::string>& warnings,
                     std::string& error);

// Writes the data file source as CSV at target: a heading line of names (NAME$ for a string
// variable), then one line per case, missing values as empty cells and strings without their
// trailing blanks, as UTF-8 with utf8_text. NaN and infinities are written as missing values,
// with a warning per column; a file of no variables gives an empty table. A file that ends
// without its end mark (cut short at a case) is written with the cases it holds and a warning.
// False with a message, and target untouched, when source is not a readable data file, is
// damaged (the message names the case), or target cannot be written.
bool export_data_file(const std::filesystem::path& source, const std::filesystem::path& target,
                      bool utf8_text, std::vector<std::string>& warnings, std::string& error);

// The converters' warning for a data file that ends without its end mark after `cases` cases.
std::string no_end_mark_warning(const std::filesystem::path& source, std::uint64_t cases);

}  // namespace korvel
