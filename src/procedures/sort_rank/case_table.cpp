// Cases of a data file held in memory as their records: reading, the values inside a record,
// and writing the records in a new order.
#include "procedures/sort_rank/case_table.h"

#include <algorithm>
#include <bit>

#include "format/number_format.h"

namespace korvel {
namespace {

// Stores bits least significant byte first, whatever the host order, so that little_endian reads
// them back: 0x3F800000 with size 4 becomes 00 00 80 3F.
void put_bits(std::uint8_t* p, std::size_t size, std::uint64_t bits) {
  for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Only a name at least NAME_LENGTH long with '?' in its last position marks the variable as left
// out; shorter names never do.
bool left_out(const std::string& name) {
  return name.size() >= NAME_LENGTH && name[NAME_LENGTH - 1] == '?';
}

// Writes the cases through write_case, which leaves out the values of left-out variables.
bool write_converted(RecordWriter& writer, const DataFileHeader& header, const CaseTable& table,
                     std::span<const std::uint32_t> order) {
  const auto count = static_cast<std::size_t>(header.variable_count);
  CaseValues values;
  values.numeric.assign(count, 0.0);
  // Each case overwrites only the numeric or the string slot its variable uses, so the other kind
  // keeps these fillers.
  values.strings.assign(count, std::string(NAME_LENGTH, ' '));
  for (const std::size_t i : order) {
    for (std::size_t k = 0; k < count; ++k) {
      if (header.is_string(static_cast<int>(k))) {
        // position maps variable k to its index among the variables of its own kind, which is how
        // the record lays its values out.
        values.strings[k].assign(table.string(i, table.position(static_cast<int>(k))));
      } else {
        values.numeric[k] = table.numeric(i, table.position(static_cast<int>(k)));
      }
    }
    // Stops at the first failed write; the cases after it are not written.
    if (!write_case(writer, header, values, true)) return false;
  }
  return true;
}

}  // namespace

CaseTable::CaseTable(const DataFileHeader& header, Keeping keeping)
    : in_file_(keeping == Keeping::InHeldFile) {
  std::size_t numbers = 0;
  std::size_t strings = 0;
  for (int k = 0; k < header.variable_count; ++k) {
    // Positions count numeric and string variables apart: numeric, string, numeric gives 0, 0, 1.
    positions_.push_back(header.is_string(k) ? strings++ : numbers++);
  }
  real_size_ = header.file_precision == Precision::Single ? sizeof(float) : sizeof(double);
  strings_at_ = numbers * real_size_;
  // In that example with a single-precision file, strings_at_ is 8 and record_size_ is 8 + 12 =
  // 20.
  record_size_ = strings_at_ + strings * NAME_LENGTH;
  step_ = record_size_;
}

void CaseTable::set_numeric(std::size_t case_index, std::size_t position, double value) {
  std::uint8_t* p = copy(case_index) + position * real_size_;
  if (real_size_ == sizeof(double)) {
    put_bits(p, real_size_, std::bit_cast<std::uint64_t>(value));
    return;
  }
  // MISSING is narrowed to the float code that numeric() recognizes and turns back into MISSING.
  const float narrow = value == MISSING ? MISSING32 : static_cast<float>(value);
  put_bits(p, real_size_, std::bit_cast<std::uint32_t>(narrow));
}

void CaseTable::reserve(std::size_t n) {
  // wanted_ is kept even for a table in the held file, so that copy_all makes room for at least
  // this many cases.
  wanted_ = std::max(wanted_, n);
  if (in_file_ || n <= capacity_) return;
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(n * record_size_);
  // Only the count_ records already read are moved; the rest of the new room stays uncleared.
  if (count_ > 0) std::copy_n(bytes_.get(), count_ * record_size_, bytes.get());
  bytes_ = std::move(bytes);
  first_ = bytes_.get();
  capacity_ = n;
}

bool CaseTable::keep_in_file(std::span<const std::uint8_t> record, const ChannelReader& reader) {
  if (!reader.holds(record)) return false;
  // The first record fixes first_, and a second one lying at least a record further fixes step_.
  // Records at 100 and then 140 with 20-byte records give a step of 40, so the third must lie at
  // 180.
  if (count_ == 0) {
    first_ = record.data();
  } else if (count_ == 1 && record.data() >= first_ + record_size_) {
    step_ = static_cast<std::size_t>(record.data() - first_);
  } else if (record.data() != first_ + count_ * step_) {
    return false;
  }
  ++count_;
  return true;
}

void CaseTable::copy_all() {
  // from and step are saved because first_ and step_ are switched to the copies below.
  const std::uint8_t* from = first_;
  const std::size_t step = step_;
  // count_ + 1 leaves room for the record that read_next copies in right after.
  capacity_ = std::max({wanted_, count_ + 1, std::size_t{64}});
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_ * record_size_);
  in_file_ = false;
  first_ = bytes_.get();
  step_ = record_size_;
  for (std::size_t i = 0; i < count_; ++i) std::copy_n(from + i * step, record_size_, copy(i));
}

bool CaseTable::read_next(ChannelReader& reader, const DataFileHeader& header) {
  if (in_file_) {
    std::span<const std::uint8_t> view;
    if (!read_case_view(reader, header, record_size_, view)) return false;
    if (keep_in_file(view, reader)) return true;
    copy_all();
    // The record that broke the equal steps goes after the copies.
    std::copy_n(view.data(), record_size_, copy(count_++));
    return true;
  }
  // Room for copies doubles when full, starting from 64.
  if (count_ == capacity_) reserve(std::max<std::size_t>(2 * capacity_, 64));
  if (!read_case_record(reader, header, std::span<std::uint8_t>(copy(count_), record_size_))) {
    return false;
  }
  ++count_;
  return true;
}

LoadResult load_cases(ChannelReader& reader, const DataFileHeader& header, std::size_t limit,
                      CaseTable& table) {
  // Room for limit + 1 lets the extra case that shows TooMany arrive without regrowing.
  table.reserve(limit + 1);
  while (table.read_next(reader, header)) {
    if (table.size() > limit) return LoadResult::TooMany;
  }
  return LoadResult::Complete;
}

bool write_cases(RecordWriter& writer, const DataFileHeader& header, const CaseTable& table,
                 std::span<const std::uint32_t> order) {
  if (!write_header_and_names(writer, header)) return false;
  // With any variable left out, the records are rebuilt value by value; otherwise their bytes are
  // written unchanged.
  if (std::any_of(header.names.begin(), header.names.end(), left_out)) {
    return write_converted(writer, header, table, order);
  }
  for (const std::size_t i : order) {
    if (!writer.write_record(table.record_bytes(i))) return false;
  }
  return true;
}

}  // namespace korvel
