// All the cases of a data file held in memory, for the commands that rewrite a whole file.
//
// Each case is kept as the bytes of its record, exactly as the file holds them (the numeric
// values as 32-bit or 64-bit little-endian reals in the order of the numeric variables, then
// the string values of 12 characters in the order of the string variables), one record after
// another: loading is one copy per case, writing the same file again needs no conversion, and
// a file of 32000 cases takes one allocation, never cleared beforehand, and no work files.
//
// Exports: CaseTable, LoadResult, load_cases, write_cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "session/channel_reader.h"

namespace korvel {

class CaseTable {
 public:
  explicit CaseTable(const DataFileHeader& header);

  std::size_t size() const { return count_; }
  // The value of a numeric variable by its position among the numeric variables (from 0),
  // widened to 64 bits; the stored missing-value code comes back as MISSING.
  double numeric(std::size_t case_index, std::size_t position) const;
  // Stores a value in the file's precision (MISSING as the stored missing-value code).
  void set_numeric(std::size_t case_index, std::size_t position, double value);
  // The 12 characters of a string variable by its position among the string variables.
  std::string_view string(std::size_t case_index, std::size_t position) const {
    const std::uint8_t* p = record(case_index) + strings_at_ + position * NAME_LENGTH;
    return {reinterpret_cast<const char*>(p), NAME_LENGTH};
  }
  // The position of variable k (from 0) among the numeric or among the string variables.
  std::size_t position(int variable) const {
    return positions_[static_cast<std::size_t>(variable)];
  }
  // The bytes of case case_index's record.
  std::span<const std::uint8_t> record_bytes(std::size_t case_index) const {
    return {record(case_index), record_size_};
  }

  // Makes room for n cases at once; the room is not cleared, and its pages are only touched as
  // cases arrive.
  void reserve(std::size_t n);
  // Reads the next case record of the session's data file into the table; false at the end of
  // the cases and after an error (a damaged record, an interruption), as read_case.
  bool read_next(ChannelReader& reader, const DataFileHeader& header);

 private:
  const std::uint8_t* record(std::size_t i) const { return bytes_.get() + i * record_size_; }
  std::uint8_t* record(std::size_t i) { return bytes_.get() + i * record_size_; }

  std::vector<std::size_t> positions_;
  std::size_t real_size_ = 8;    // 4 in a single-precision file
  std::size_t strings_at_ = 0;   // where the strings of a record begin
  std::size_t record_size_ = 0;  // bytes of a case record
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;  // cases the room holds
  std::unique_ptr<std::uint8_t[]> bytes_;
};

enum class LoadResult {
  Complete,  // every case of the file is in the table
  TooMany,   // the file holds more cases than the limit; the table holds limit + 1 of them
};

// Reads the cases from the reader's current position into table, at most limit of them, and
// looks one case further to tell whether the file held more. The reading is checked as every
// procedure's: the caller tests error_flag before it uses the table.
LoadResult load_cases(ChannelReader& reader, const DataFileHeader& header, std::size_t limit,
                      CaseTable& table);

// Writes the header record, the names and the cases of table in the given order (case indices
// from 0) through writer; false when a write failed. A variable whose name has "?" in position
// 12 is left out of the names and of the cases.
bool write_cases(RecordWriter& writer, const DataFileHeader& header, const CaseTable& table,
                 std::span<const std::size_t> order);

}  // namespace korvel
