// Case input and output: the records before the cases, and the cases themselves, in either
// precision.
#include "datafile/case_io.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "format/number_format.h"

namespace korvel {

namespace {

constexpr std::size_t COMMENT_LENGTH = 72;
constexpr std::size_t STRING_LENGTH = NAME_LENGTH;
// The longest case record: every variable a 12-character string (a real takes at most 8).
constexpr std::size_t MAX_CASE_BYTES = MAX_VARIABLES * STRING_LENGTH;

// The missing-value code as stored in a single-precision file.
constexpr float MISSING32 = static_cast<float>(MISSING);

using CaseBuffer = std::array<std::uint8_t, MAX_CASE_BYTES>;

std::int16_t get_int16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void put_int16(std::uint8_t* p, std::int16_t value) {
  auto bits = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(bits);
  p[1] = static_cast<std::uint8_t>(bits >> 8);
}

// A real stored little-endian at p: one whole copy on a little-endian machine.
template <typename Real, typename Bits>
Real get_real(const std::uint8_t* p) {
  Bits bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, p, sizeof(Bits));
  } else {
    for (std::size_t i = sizeof(Bits); i-- > 0;) bits = static_cast<Bits>((bits << 8) | p[i]);
  }
  return std::bit_cast<Real>(bits);
}

template <typename Real, typename Bits>
void put_real(std::uint8_t* p, Real value) {
  auto bits = std::bit_cast<Bits>(value);
  for (std::size_t i = 0; i < sizeof(Bits); ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Reads the next record, which must be `wanted` bytes long, into buffer; false at the end of the
// file, on a malformed file or when the record has another length (the reader then stays
// stopped).
bool read_exactly(RecordReader& file, std::span<std::uint8_t> buffer, std::size_t wanted) {
  return file.read_record(buffer.first(wanted)) == RecordStatus::Ok;
}

bool write_three_integers(RecordWriter& file, std::int16_t a, std::int16_t b, std::int16_t c) {
  std::array<std::uint8_t, 6> bytes{};
  put_int16(&bytes[0], a);
  put_int16(&bytes[2], b);
  put_int16(&bytes[4], c);
  return file.write_record(bytes);
}

bool is_left_out(const std::string& name) {
  return name.size() >= NAME_LENGTH && name[NAME_LENGTH - 1] == '?';
}

// Copies a value into a 12-character field, cut or padded with blanks.
void put_field(std::uint8_t* p, const std::string& text) {
  std::size_t n = std::min(text.size(), STRING_LENGTH);
  std::memcpy(p, text.data(), n);
  std::memset(p + n, ' ', STRING_LENGTH - n);
}

std::size_t real_size(const DataFileHeader& header) {
  return header.file_precision == Precision::Single ? sizeof(float) : sizeof(double);
}

// Appends one numeric value in the file's precision at p; returns the bytes written. A value
// single precision cannot hold is written as missing and counted in `narrowed`.
std::size_t put_numeric(std::uint8_t* p, const DataFileHeader& header, double value,
                        std::int32_t& narrowed) {
  if (header.file_precision == Precision::Single) {
    // MISSING is stored as the 32-bit -1.0E36; everything else rounds to the nearest float.
    float narrow = MISSING32;
    if (beyond_single_precision(value)) {
      ++narrowed;
    } else if (value != MISSING) {
      narrow = static_cast<float>(value);
    }
    put_real<float, std::uint32_t>(p, narrow);
    return sizeof(float);
  }
  put_real<double, std::uint64_t>(p, value);
  return sizeof(double);
}

double get_numeric(const std::uint8_t* p, const DataFileHeader& header) {
  if (header.file_precision == Precision::Single) {
    float narrow = get_real<float, std::uint32_t>(p);
    // The 32-bit code widened would be -1.0000000409184788E36, not MISSING.
    return narrow == MISSING32 ? MISSING : static_cast<double>(narrow);
  }
  return get_real<double, std::uint64_t>(p);
}

// Reads comment records until one beginning with "$"; false when the file ends first or a
// comment is not 72 characters long.
bool skip_comments(RecordReader& file) {
  std::array<std::uint8_t, COMMENT_LENGTH> comment{};
  do {
    if (!read_exactly(file, comment, COMMENT_LENGTH)) return false;
  } while (comment[0] != '$');
  return true;
}

// True for a byte that no name field holds: NUL, the control characters, DEL and 0xFF. Every
// writer of names writes letters, digits and a few marks, so such a byte is damage.
bool is_foreign_to_names(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0xFF;
}

// Reads the NV name records and counts the numeric and string variables; false when a name
// record is missing, is not 12 characters long or holds a byte no name may hold.
bool read_names(RecordReader& file, DataFileHeader& header) {
  std::array<std::uint8_t, NAME_LENGTH> field{};
  header.names.resize(static_cast<std::size_t>(header.variable_count));
  header.numeric_count = 0;
  header.string_count = 0;
  for (int i = 0; i < header.variable_count; ++i) {
    if (!read_exactly(file, field, NAME_LENGTH)) return false;
    if (std::any_of(field.begin(), field.end(), is_foreign_to_names)) return false;
    auto& name = header.names[static_cast<std::size_t>(i)];
    name.assign(field.begin(), field.end());
    if (header.is_string(i)) {
      ++header.string_count;
    } else {
      ++header.numeric_count;
    }
  }
  return true;
}

}  // namespace

bool DataFileHeader::is_string(int variable) const {
  if (variable < 0 || static_cast<std::size_t>(variable) >= names.size()) return false;
  const std::string& name = names[static_cast<std::size_t>(variable)];
  return name.size() > 8 && name[8] == '$';
}

HeaderStatus read_file_header(RecordReader& file, DataFileHeader& header) {
  file.rewind();
  std::array<std::uint8_t, 6> first{};
  if (!read_exactly(file, first, first.size())) return HeaderStatus::Unreadable;
  std::int16_t b = get_int16(&first[2]);
  std::int16_t c = get_int16(&first[4]);
  // A third value above -9 (and not 0) is a precision: the file has no marker and no comments.
  bool marker = c == 0 || c <= -9;
  if (marker) {
    // A later format raises the sum of the marker's last two values beyond 30.
    if (c != 0 && b + c > 30) return HeaderStatus::Unreadable;
    if (!skip_comments(file)) return HeaderStatus::Unreadable;
    if (!read_exactly(file, first, first.size())) return HeaderStatus::Unreadable;
  }
  header.variable_count = get_int16(&first[0]);
  header.file_type = static_cast<FileType>(get_int16(&first[2]));
  header.file_precision = static_cast<Precision>(get_int16(&first[4]));
  header.names.clear();
  header.numeric_count = 0;
  header.string_count = 0;
  if (header.variable_count < 0) return HeaderStatus::Unreadable;
  if (header.file_precision != Precision::Single && header.file_precision != Precision::Double) {
    return HeaderStatus::Unreadable;
  }
  // The names are read even for too many variables: a count without its names is a damaged
  // header, not a large file.
  if (!read_names(file, header)) return HeaderStatus::Unreadable;
  if (header.variable_count > MAX_VARIABLES) return HeaderStatus::TooManyVariables;
  header.records_before_cases = file.records_read();
  return HeaderStatus::Ok;
}

bool read_case(RecordReader& file, const DataFileHeader& header, CaseValues& values) {
  auto count = static_cast<std::size_t>(header.variable_count);
  if (header.variable_count < 0 || count > MAX_VARIABLES || header.names.size() < count) {
    return false;
  }
  auto nn = static_cast<std::size_t>(header.numeric_count);
  auto ns = static_cast<std::size_t>(header.string_count);
  std::size_t width = real_size(header);
  CaseBuffer record;
  if (!read_exactly(file, record, nn * width + ns * STRING_LENGTH)) return false;
  values.numeric.resize(count);
  values.strings.resize(count);
  // Spread from record order (numeric values, then strings) to variable order.
  const std::uint8_t* next_numeric = record.data();
  const std::uint8_t* next_string = record.data() + nn * width;
  for (std::size_t k = 0; k < count; ++k) {
    if (header.is_string(static_cast<int>(k))) {
      values.strings[k].assign(reinterpret_cast<const char*>(next_string), STRING_LENGTH);
      next_string += STRING_LENGTH;
    } else {
      values.numeric[k] = get_numeric(next_numeric, header);
      next_numeric += width;
    }
  }
  return true;
}

CaseSelection::CaseSelection(const DataFileHeader& header)
    : records_before_cases_(header.records_before_cases) {
  count_ = static_cast<std::size_t>(std::max<int>(header.variable_count, 0));
  usable_ = count_ <= MAX_VARIABLES && header.names.size() >= count_ && header.numeric_count >= 0 &&
            header.string_count >= 0;
  if (!usable_) return;
  single_ = header.file_precision == Precision::Single;
  const std::size_t width = real_size(header);
  std::size_t next_numeric = 0;
  std::size_t next_string = static_cast<std::size_t>(header.numeric_count) * width;
  offsets_.resize(count_);
  is_string_.resize(count_);
  chosen_.assign(count_, false);
  // Record order: the numeric values, then the strings, each in variable order.
  for (std::size_t k = 0; k < count_; ++k) {
    is_string_[k] = header.is_string(static_cast<int>(k));
    std::size_t& next = is_string_[k] ? next_string : next_numeric;
    offsets_[k] = next;
    next += is_string_[k] ? STRING_LENGTH : width;
  }
  record_size_ = next_string;
}

void CaseSelection::add(int variable) {
  if (variable < 1 || static_cast<std::size_t>(variable) > count_) return;
  const auto k = static_cast<std::size_t>(variable - 1);
  if (chosen_[k]) return;
  chosen_[k] = true;
  (is_string_[k] ? strings_ : numbers_).push_back({offsets_[k], k});
}

void CaseSelection::add(std::span<const std::int16_t> variables) {
  for (const std::int16_t v : variables) add(v);
}

bool read_selected(RecordReader& file, const CaseSelection& selection, CaseValues& values) {
  if (!selection.usable_) return false;
  std::span<const std::uint8_t> record;
  if (file.read_record_view(selection.record_size_, record) != RecordStatus::Ok) return false;
  if (values.numeric.size() != selection.count_ || values.strings.size() != selection.count_) {
    values.numeric.resize(selection.count_);
    values.strings.resize(selection.count_);
  }
  if (selection.single_) {
    for (const CaseSelection::Slot& slot : selection.numbers_) {
      const float narrow = get_real<float, std::uint32_t>(record.data() + slot.offset);
      // The 32-bit code widened would be -1.0000000409184788E36, not MISSING.
      values.numeric[slot.variable] = narrow == MISSING32 ? MISSING : static_cast<double>(narrow);
    }
  } else {
    for (const CaseSelection::Slot& slot : selection.numbers_) {
      values.numeric[slot.variable] = get_real<double, std::uint64_t>(record.data() + slot.offset);
    }
  }
  for (const CaseSelection::Slot& slot : selection.strings_) {
    values.strings[slot.variable].assign(reinterpret_cast<const char*>(record.data() + slot.offset),
                                         STRING_LENGTH);
  }
  return true;
}

bool beyond_single_precision(double value) {
  if (!std::isfinite(value) || value == 0.0 || value == MISSING) return false;
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) return true;
  const auto narrow = static_cast<float>(value);
  return narrow == 0.0F || narrow == MISSING32;
}

bool write_case(RecordWriter& file, const DataFileHeader& header, const CaseValues& values,
                bool check_all, std::int32_t* narrowed) {
  std::int32_t changed = 0;
  auto count = static_cast<std::size_t>(header.variable_count);
  if (header.variable_count < 0 || count > MAX_VARIABLES || header.names.size() < count ||
      values.numeric.size() < count || values.strings.size() < count) {
    return false;
  }
  CaseBuffer record;
  std::size_t used = 0;
  // The shortcuts write every variable in variable order, which is record order when the
  // variables are all of one kind. They are taken only when no variable is left out: the header
  // counts the kept variables alone, and a longer record would be read as damage.
  bool all_strings = header.numeric_count == 0;
  bool all_double = header.string_count == 0 && header.file_precision != Precision::Single;
  bool none_left_out = std::none_of(header.names.begin(), header.names.begin() + count,
                                    [](const std::string& name) { return is_left_out(name); });
  if (!check_all && none_left_out && (all_strings || all_double)) {
    for (std::size_t k = 0; k < count; ++k) {
      if (all_strings) {
        put_field(record.data() + used, values.strings[k]);
        used += STRING_LENGTH;
      } else {
        used += put_numeric(record.data() + used, header, values.numeric[k], changed);
      }
    }
    if (narrowed != nullptr) *narrowed += changed;
    return file.write_record(std::span<const std::uint8_t>(record.data(), used));
  }
  // Record order: the numeric values, then the strings, each in variable order.
  for (std::size_t k = 0; k < count; ++k) {
    if (!is_left_out(header.names[k]) && !header.is_string(static_cast<int>(k))) {
      used += put_numeric(record.data() + used, header, values.numeric[k], changed);
    }
  }
  if (narrowed != nullptr) *narrowed += changed;
  for (std::size_t k = 0; k < count; ++k) {
    if (!is_left_out(header.names[k]) && header.is_string(static_cast<int>(k))) {
      put_field(record.data() + used, values.strings[k]);
      used += STRING_LENGTH;
    }
  }
  // Every variable left out: no record at all.
  if (used == 0) return true;
  return file.write_record(std::span<const std::uint8_t>(record.data(), used));
}

bool write_format_marker(RecordWriter& file) {
  return write_three_integers(file, 30, 0, -9);
}

bool write_comment(RecordWriter& file, std::string_view text) {
  std::array<std::uint8_t, COMMENT_LENGTH> record;
  record.fill(' ');
  std::memcpy(record.data(), text.data(), std::min(text.size(), COMMENT_LENGTH));
  return file.write_record(record);
}

bool write_end_of_comments(RecordWriter& file) {
  std::array<std::uint8_t, COMMENT_LENGTH> record;
  record.fill('$');
  return file.write_record(record);
}

bool write_header_and_names(RecordWriter& file, const DataFileHeader& header) {
  auto count = std::min(static_cast<std::size_t>(std::max<int>(header.variable_count, 0)),
                        header.names.size());
  std::int16_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (!is_left_out(header.names[k])) ++kept;
  }
  if (!write_three_integers(file, kept, static_cast<std::int16_t>(header.file_type),
                            static_cast<std::int16_t>(header.file_precision))) {
    return false;
  }
  std::array<std::uint8_t, NAME_LENGTH> field;
  for (std::size_t k = 0; k < count; ++k) {
    if (is_left_out(header.names[k])) continue;
    put_field(field.data(), header.names[k]);
    if (!file.write_record(field)) return false;
  }
  return true;
}

}  // namespace korvel
