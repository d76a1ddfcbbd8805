// All the cases of a data file held in memory, for the commands that rewrite a whole file.
//
// A case keeps its numeric values as 64-bit reals in the order of the numeric variables and its
// string values as 12 characters in the order of the string variables, packed one case after
// another, so that a file of 32000 cases takes two allocations and no work files.
//
// Exports: CaseTable, LoadResult, load_cases, write_cases.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "data1x/case_io.h"
#include "io/record_stream.h"

namespace korvel {

class CaseTable {
 public:
  explicit CaseTable(const DataFileHeader& header);

  std::size_t size() const { return count_; }
  // The value of a numeric variable by its position among the numeric variables (from 0).
  double numeric(std::size_t case_index, std::size_t position) const {
    return numbers_[case_index * numeric_count_ + position];
  }
  void set_numeric(std::size_t case_index, std::size_t position, double value) {
    numbers_[case_index * numeric_count_ + position] = value;
  }
  // The 12 characters of a string variable by its position among the string variables.
  std::string_view string(std::size_t case_index, std::size_t position) const {
    return {chars_.data() + (case_index * string_count_ + position) * NAME_LENGTH, NAME_LENGTH};
  }
  // The position of variable k (from 0) among the numeric or among the string variables.
  std::size_t position(int variable) const {
    return positions_[static_cast<std::size_t>(variable)];
  }

  // Makes room for n cases at once (the pages are only touched as cases arrive).
  void reserve(std::size_t n);
  void append(const CaseValues& values);
  // Spreads case case_index back into variable order.
  void load(std::size_t case_index, CaseValues& values) const;

 private:
  std::vector<bool> is_string_;  // by variable
  std::vector<std::size_t> positions_;
  std::size_t numeric_count_ = 0;
  std::size_t string_count_ = 0;
  std::size_t count_ = 0;
  std::vector<double> numbers_;
  std::vector<char> chars_;
};

enum class LoadResult {
  Complete,  // every case of the file is in the table
  TooMany,   // the file holds more cases than the limit; the table holds the first `limit`
};

// Reads the cases from the reader's current position into table, at most limit of them, and
// looks one case further to tell whether the file held more.
LoadResult load_cases(RecordReader& reader, const DataFileHeader& header, std::size_t limit,
                      CaseTable& table);

// Writes the header record, the names and the cases of table in the given order (case indices
// from 0) through writer; false when a write failed.
bool write_cases(RecordWriter& writer, const DataFileHeader& header, const CaseTable& table,
                 std::span<const std::size_t> order);

}  // namespace korvel
