// Case input and output: the description of a data file and its cases, read and written through
// the record framing.
//
// Record layout of a data file: the format marker (30, 0, -9), comments of 72 characters, an
// end-of-comments record beginning with "$", the header (variable count, file type,
// precision), one 12-character name per variable, then one record per case holding the
// numeric values (32-bit or 64-bit reals, in the order of the numeric variables) followed by
// the string values (12 characters each). Missing values are stored as -1.0E36.
//
// Exports: MAX_VARIABLES, NAME_LENGTH, FileType, Precision, DataFileHeader, CaseValues,
// HeaderStatus, read_file_header, read_case, CaseSelection, read_selected, beyond_single_precision,
// write_case, write_format_marker, write_comment, write_end_of_comments, write_header_and_names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/record_stream.h"

namespace korvel {

inline constexpr int MAX_VARIABLES = 50;
inline constexpr int NAME_LENGTH = 12;

// The kind of data a file holds, the second value of its header. Every command reads a file of
// cases; the model commands fit a file of a kind above it without a constant, and the others
// refuse it.
enum class FileType : std::int16_t { Cases = 1 };

// The reals that hold a file's numeric values, the third value of its header.
enum class Precision : std::int16_t {
  Single = 1,  // 32-bit reals
  Double = 2,  // 64-bit reals
};

// What precedes the cases of a data file.
struct DataFileHeader {
  std::int16_t variable_count = 0;
  FileType file_type = FileType::Cases;
  Precision file_precision = Precision::Double;
  std::vector<std::string> names;  // variable_count fields of NAME_LENGTH characters
  std::int16_t numeric_count = 0;
  std::int16_t string_count = 0;
  std::uint64_t records_before_cases = 0;  // set by read_file_header: the first case's record

  // A "$" in position 9 of its name field marks a string variable (index counts from 0).
  bool is_string(int variable) const;
};

// One case by variable index (from 0): numeric[k] holds variable k's value when it is numeric,
// strings[k] (12 characters) when it is a string variable. Sized variable_count.
struct CaseValues {
  std::vector<double> numeric;
  std::vector<std::string> strings;
};

enum class HeaderStatus {
  Ok,
  Unreadable,        // error 10: not a data file, a later format, damaged framing, a record
                     // of another length, a name holding a byte no name may hold
  TooManyVariables,  // error 15: more than MAX_VARIABLES
};

// Rewinds the file and reads everything before the first case into header.
HeaderStatus read_file_header(RecordReader& file, DataFileHeader& header);

// Reads the next case; false at the end of the cases, at the end of the file or on a record that
// does not hold exactly its values (the reader's status then tells damage from the end).
// MISSING values come back exactly as MISSING in either precision.
bool read_case(RecordReader& file, const DataFileHeader& header, CaseValues& values);

// The variables a procedure reads from every case and where their values lie in a case record,
// so that read_selected decodes those values alone. Built once per pass from the file's header.
class CaseSelection {
 public:
  explicit CaseSelection(const DataFileHeader& header);
  // Chooses variable `variable` (numbered from 1); a number outside the file, or 0, is ignored,
  // and a variable chosen twice is decoded once.
  void add(int variable);
  void add(std::span<const std::int16_t> variables);
  // The records of the file before its first case (from the header the selection was built on).
  std::uint64_t records_before_cases() const { return records_before_cases_; }
  // Bytes of the values of a whole case: the length of every case record.
  std::size_t record_size() const { return record_size_; }

 private:
  friend bool read_selected(RecordReader& file, const CaseSelection& selection, CaseValues& values);
  struct Slot {
    std::size_t offset;    // of the value in the record
    std::size_t variable;  // index (from 0) in CaseValues
  };
  std::vector<std::size_t> offsets_;  // of each variable's value in the record
  std::vector<bool> is_string_;       // by variable index
  std::vector<bool> chosen_;          // by variable index
  std::vector<Slot> numbers_;         // the chosen numeric variables
  std::vector<Slot> strings_;         // the chosen string variables
  std::size_t record_size_ = 0;       // bytes of the values of a whole case
  std::size_t count_ = 0;             // variables in the file
  std::uint64_t records_before_cases_ = 0;
  bool single_ = false;  // 32-bit reals
  bool usable_ = false;  // the header describes a readable file
};

// Reads the next case as read_case does (false at the end of the cases, at the end of the file
// or on a record that does not hold exactly its values) but decodes only the chosen variables, each
// value by one whole copy, into values (sized to the file's variables; the other positions keep
// what they held). MISSING values come back exactly as MISSING in either precision.
bool read_selected(RecordReader& file, const CaseSelection& selection, CaseValues& values);

// True for a value that single precision cannot hold: a finite value beyond its largest
// magnitude, one so small that it would become 0, or one that would become the missing code.
bool beyond_single_precision(double value);

// Writes one case record. A variable whose name has "?" in position 12 is left out. With
// check_all false, a case whose variables are all numeric in a double file, or all strings, and
// none left out, is written in one copy (the same bytes). In a single-precision file a value
// beyond_single_precision is written as missing, and counted in `narrowed` when given.
bool write_case(RecordWriter& file, const DataFileHeader& header, const CaseValues& values,
                bool check_all, std::int32_t* narrowed = nullptr);

// The records before the header, as SAVE writes them.
bool write_format_marker(RecordWriter& file);
bool write_comment(RecordWriter& file, std::string_view text);  // cut or padded to 72
bool write_end_of_comments(RecordWriter& file);                 // 72 dollar signs
// The header record and the names (names with "?" in position 12 are left out, and the count
// written is the count of the others).
bool write_header_and_names(RecordWriter& file, const DataFileHeader& header);

}  // namespace korvel
