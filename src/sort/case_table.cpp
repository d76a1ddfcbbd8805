// Cases of a data file held in memory: packing, unpacking, loading and writing.
//
// Exports: CaseTable members, load_cases, write_cases (declared in case_table.h).
#include "sort/case_table.h"

#include <algorithm>

namespace korvel {

// Each variable is numbered within its own kind: for variables string, numeric, string the
// positions are 0, 0, 1, ending with two strings and one numeric.
CaseTable::CaseTable(const DataFileHeader& header) {
  for (int k = 0; k < header.variable_count; ++k) {
    is_string_.push_back(header.is_string(k));
    positions_.push_back(is_string_.back() ? string_count_++ : numeric_count_++);
  }
}

void CaseTable::reserve(std::size_t n) {
  numbers_.reserve(n * numeric_count_);
  chars_.reserve(n * string_count_ * NAME_LENGTH);
}

void CaseTable::append(const CaseValues& values) {
  for (std::size_t v = 0; v < is_string_.size(); ++v) {
    if (is_string_[v]) {
      const std::string& text = values.strings[v];
      // Longer text is cut to NAME_LENGTH and shorter text padded with blanks, so each case takes
      // exactly string_count_ * NAME_LENGTH characters, the stride string() uses to find a value.
      const std::size_t used = std::min<std::size_t>(text.size(), NAME_LENGTH);
      chars_.insert(chars_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
      chars_.insert(chars_.end(), NAME_LENGTH - used, ' ');
    } else {
      numbers_.push_back(values.numeric[v]);
    }
  }
  ++count_;
}

void CaseTable::load(std::size_t case_index, CaseValues& values) const {
  const std::size_t count = is_string_.size();
  // Sizing to the variable count lets one CaseValues be reused for every case, as write_cases
  // does.
  values.numeric.resize(count);
  values.strings.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (is_string_[k]) {
      values.strings[k].assign(string(case_index, positions_[k]));
    } else {
      values.numeric[k] = numeric(case_index, positions_[k]);
    }
  }
}

LoadResult load_cases(RecordReader& reader, const DataFileHeader& header, std::size_t limit,
                      CaseTable& table) {
  CaseValues values;
  table.reserve(limit);
  while (read_case(reader, header, values)) {
    // The limit is checked only after a case has been read, so a case beyond the limit is read but
    // not stored; an empty file gives Complete, and a limit of 0 gives TooMany for any case.
    if (table.size() == limit) return LoadResult::TooMany;
    table.append(values);
  }
  return LoadResult::Complete;
}

bool write_cases(RecordWriter& writer, const DataFileHeader& header, const CaseTable& table,
                 std::span<const std::size_t> order) {
  // The first failed write stops at once and returns false, leaving whatever was already written.
  if (!write_header_and_names(writer, header)) return false;
  CaseValues values;
  // Each index must be below table.size(), since load indexes the packed storage without checking.
  for (std::size_t i : order) {
    table.load(i, values);
    if (!write_case(writer, header, values, true)) return false;
  }
  return true;
}

}  // namespace korvel
