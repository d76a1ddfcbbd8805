// The editor's worksheet and its work file of fixed-length records.
#include "editor/worksheet.h"

#include <cstring>
#include <utility>

#include "format/number_format.h"

namespace korvel {

// Any previous file is closed first. Each count gets 5 spare slots, then both are lowered by one
// together until their sum is at most 50. For example, 45 numeric and 3 string variables start at
// 50 and 8 slots, and four passes leave 46 and 4.
bool WorkFile::create(int numeric_count, int string_count) {
  close();
  int numeric = numeric_count + SPARE_SLOTS;
  int string = string_count + SPARE_SLOTS;
  while (numeric + string > EDITOR_VARIABLES) {
    --numeric;
    --string;
  }
  file_ = std::tmpfile();
  if (file_ == nullptr) return false;
  numeric_slots_ = numeric;
  string_slots_ = string;
  return true;
}

void WorkFile::swap(WorkFile& other) noexcept {
  std::swap(file_, other.file_);
  std::swap(numeric_slots_, other.numeric_slots_);
  std::swap(string_slots_, other.string_slots_);
}

void WorkFile::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  numeric_slots_ = 0;
  string_slots_ = 0;
}

// The 8 bytes per numeric slot match the size of the double that read and write pass to fread and
// fwrite. For example, 3 numeric and 1 string slot make a 36-byte record.
long WorkFile::record_length() const {
  return 8L * numeric_slots_ + static_cast<long>(CELL_WIDTH) * string_slots_;
}

bool WorkFile::read(int k, std::vector<double>& numbers, std::vector<std::string>& texts) {
  // Both vectors are sized and emptied before any read, so after a failure they still hold MISSING
  // and blanks.
  numbers.assign(static_cast<std::size_t>(numeric_slots_), MISSING);
  texts.assign(static_cast<std::size_t>(string_slots_), std::string(CELL_WIDTH, ' '));
  if (file_ == nullptr || std::fseek(file_, (k - 1) * record_length(), SEEK_SET) != 0) {
    return false;
  }
  for (double& x : numbers) {
    if (std::fread(&x, sizeof x, 1, file_) != 1) return false;
  }
  for (std::string& text : texts) {
    if (std::fread(text.data(), 1, CELL_WIDTH, file_) != CELL_WIDTH) return false;
  }
  return true;
}

bool WorkFile::write(int k, const std::vector<double>& numbers,
                     const std::vector<std::string>& texts) {
  if (file_ == nullptr || std::fseek(file_, (k - 1) * record_length(), SEEK_SET) != 0) {
    return false;
  }
  // Vectors shorter than the slot counts are padded: missing numbers are written as MISSING and
  // missing texts as blanks.
  for (int j = 0; j < numeric_slots_; ++j) {
    const auto at = static_cast<std::size_t>(j);
    const double x = at < numbers.size() ? numbers[at] : MISSING;
    if (std::fwrite(&x, sizeof x, 1, file_) != 1) return false;
  }
  for (int j = 0; j < string_slots_; ++j) {
    const auto at = static_cast<std::size_t>(j);
    std::string text = at < texts.size() ? texts[at] : std::string();
    // Text is padded with blanks or cut to exactly 12 characters, so every record keeps its fixed
    // length.
    text.resize(CELL_WIDTH, ' ');
    if (std::fwrite(text.data(), 1, CELL_WIDTH, file_) != CELL_WIDTH) return false;
  }
  // Flushing here makes a failed write show up in this call's result.
  return std::fflush(file_) == 0;
}

void Worksheet::reset() {
  for (std::string& name : names) name.assign(CELL_WIDTH, ' ');
  numeric_count = 0;
  string_count = 0;
  case_count = 0;
  literal_floor = EDITOR_VARIABLES + 1;
  for (std::string& literal : literals) literal.assign(CELL_WIDTH, ' ');
  saved = true;
  work_file.close();
  clear_case();
}

bool Worksheet::is_string(int v) const {
  return v >= 1 && v <= EDITOR_VARIABLES && names[static_cast<std::size_t>(v - 1)][8] == '$';
}

void Worksheet::clear_case() {
  numbers.fill(MISSING);
  for (std::string& text : texts) text.assign(CELL_WIDTH, ' ');
}

bool Worksheet::ensure_work_file() {
  return work_file.exists() || work_file.create(numeric_count, string_count);
}

bool Worksheet::read_case(int k) {
  std::vector<double> slot_numbers;
  std::vector<std::string> slot_texts;
  const bool ok = work_file.read(k, slot_numbers, slot_texts);
  // The case in memory is cleared even when the read fails, so it then shows empty values.
  clear_case();
  std::size_t numeric = 0;
  std::size_t string = 0;
  // The j-th numeric variable takes numeric slot j, and string variables do the same. Variables
  // beyond the file's slot count keep the empty values set by clear_case.
  for (int v = 1; v <= variable_count(); ++v) {
    const auto at = static_cast<std::size_t>(v - 1);
    if (is_string(v)) {
      if (string < slot_texts.size()) texts[at] = slot_texts[string++];
    } else if (numeric < slot_numbers.size()) {
      numbers[at] = slot_numbers[numeric++];
    }
  }
  return ok;
}

bool Worksheet::write_case(int k) {
  std::vector<double> slot_numbers;
  std::vector<std::string> slot_texts;
  // Values are gathered in variable order to match the slot order that read_case expects.
  for (int v = 1; v <= variable_count(); ++v) {
    const auto at = static_cast<std::size_t>(v - 1);
    if (is_string(v)) {
      slot_texts.push_back(texts[at]);
    } else {
      slot_numbers.push_back(numbers[at]);
    }
  }
  return work_file.write(k, slot_numbers, slot_texts);
}

std::string Worksheet::cell_text(int v, int decimals, bool exponent_for_small) const {
  if (v < 1 || v > variable_count()) return std::string(CELL_WIDTH, ' ');
  const auto at = static_cast<std::size_t>(v - 1);
  // String cells are shown right-justified, and numbers go through format_number at the cell
  // width.
  if (is_string(v)) return right_justify(texts[at], CELL_WIDTH);
  return format_number(numbers[at], CELL_WIDTH, decimals, exponent_for_small);
}

}  // namespace korvel
