// All the cases of a data file held in memory, for the commands that rewrite a whole file.
//
// Each case is kept as the bytes of its record, exactly as the file holds them (the numeric
// values as 32-bit or 64-bit little-endian reals in the order of the numeric variables, then
// the string values of 12 characters in the order of the string variables), one record after
// another at equal steps: writing the same file again needs no conversion. The records are
// either copies the table owns (loading is one copy per case into one allocation, never cleared
// beforehand), or, for a table that only reads them, the records where a file held in memory
// has them (RecordReader::hold_file): no copy at all while they lie at equal steps there, as
// every record of one block does; copies from the first record that does not.
//
// Exports: CaseTable, LoadResult, load_cases, write_cases.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "session/channel_reader.h"

namespace korvel {

class CaseTable {
 public:
  // Copies: records the table owns, which set_numeric may change. InHeldFile: the records where
  // the reader's held file has them (copies when it holds none); the table must not outlive the
  // hold, and set_numeric must not be used.
  enum class Keeping { Copies, InHeldFile };
  explicit CaseTable(const DataFileHeader& header, Keeping keeping = Keeping::Copies);

  std::size_t size() const { return count_; }
  // The value of a numeric variable by its position among the numeric variables (from 0),
  // widened to 64 bits; the stored missing-value code comes back as MISSING.
  double numeric(std::size_t case_index, std::size_t position) const {
    const std::uint8_t* p = record(case_index) + position * real_size_;
    if (real_size_ == sizeof(double)) return std::bit_cast<double>(little_endian<std::uint64_t>(p));
    const auto narrow = std::bit_cast<float>(little_endian<std::uint32_t>(p));
    return narrow == MISSING32 ? MISSING : static_cast<double>(narrow);
  }
  // Stores a value in the file's precision (MISSING as the stored missing-value code); a table
  // of copies only.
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

  // Makes room for n cases at once (for copies, when the table keeps them); the room is not
  // cleared, and its pages are only touched as cases arrive.
  void reserve(std::size_t n);
  // Reads the next case record of the session's data file into the table; false at the end of
  // the cases and after an error (a damaged record, an interruption), as read_case.
  bool read_next(ChannelReader& reader, const DataFileHeader& header);

 private:
  // The missing-value code as stored in a single-precision file.
  static constexpr float MISSING32 = static_cast<float>(MISSING);

  // The unsigned integer stored little-endian at p.
  template <typename T>
  static T little_endian(const std::uint8_t* p) {
    T bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&bits, p, sizeof bits);
    } else {
      for (std::size_t i = sizeof bits; i-- > 0;) bits = static_cast<T>((bits << 8) | p[i]);
    }
    return bits;
  }
  const std::uint8_t* record(std::size_t i) const { return first_ + i * step_; }
  std::uint8_t* copy(std::size_t i) { return bytes_.get() + i * record_size_; }
  // Keeps record as the next case where the held file has it; false when it does not lie there
  // one step after the last.
  bool keep_in_file(std::span<const std::uint8_t> record, const ChannelReader& reader);
  // Turns the records kept so far into copies.
  void copy_all();

  std::vector<std::size_t> positions_;
  std::size_t real_size_ = 8;    // 4 in a single-precision file
  std::size_t strings_at_ = 0;   // where the strings of a record begin
  std::size_t record_size_ = 0;  // bytes of a case record
  std::size_t count_ = 0;
  bool in_file_ = false;                 // the records are where the held file has them
  const std::uint8_t* first_ = nullptr;  // the first record
  std::size_t step_ = 0;                 // from one record to the next
  std::size_t wanted_ = 0;               // cases to make room for when copies begin
  std::size_t capacity_ = 0;             // cases the room for copies holds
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
                 std::span<const std::uint32_t> order);

}  // namespace korvel
