// The editor's worksheet: variables (12-character name fields), their numeric and string counts,
// the cases in a work file of fixed-length records, and the one case held in memory.
//
// A work-file record is the numeric slots (8-byte reals) followed by the string slots (12
// characters each):
//
//   | num 1 | num 2 | ... | num S_n | str 1 (12) | ... | str S_s (12) |
//
// numeric slot j holds the j-th numeric variable in variable order, string slot j the j-th
// string variable. Slot counts are fixed when the file is created (counts + 5 spare each, both
// lowered until their sum is at most 50). Slots of no variable hold MISSING and blanks, so a
// variable named after cases exist starts empty. The file is private: an unnamed temporary file
// that the system removes when it is closed or the program ends.
//
// Exports: the editor constants, WorkFile, Worksheet.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr int CELL_WIDTH = 12;          // characters of a cell, a name field, a string
inline constexpr int EDITOR_VARIABLES = 50;    // most variables in the worksheet
inline constexpr int WINDOW_ROWS = 15;         // cases on show
inline constexpr int WINDOW_COLUMNS = 5;       // variables on show
inline constexpr int LAST_LEFT_VARIABLE = 46;  // 50 - 5 + 1
inline constexpr int EDITOR_CASE_CAPACITY = 32000;
inline constexpr int SPARE_SLOTS = 5;

// Fixed-length records in an unnamed temporary file, record k holding case k.
class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile() { close(); }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;
  // A worksheet read from a data file takes over the work file it was read into.
  WorkFile(WorkFile&& other) noexcept { swap(other); }
  WorkFile& operator=(WorkFile&& other) noexcept {
    if (this != &other) {
      close();
      swap(other);
    }
    return *this;
  }

  // Creates the file with slots for these counts (plus the spare slots); false on failure.
  [[nodiscard]] bool create(int numeric_count, int string_count);
  // Closes and so removes the file; the slot counts return to 0.
  void close();
  bool exists() const { return file_ != nullptr; }
  int numeric_slots() const { return numeric_slots_; }
  int string_slots() const { return string_slots_; }
  // Record k (from 1): numeric_slots() reals and string_slots() texts of 12 characters.
  [[nodiscard]] bool read(int k, std::vector<double>& numbers, std::vector<std::string>& texts);
  [[nodiscard]] bool write(int k, const std::vector<double>& numbers,
                           const std::vector<std::string>& texts);

 private:
  long record_length() const;
  void swap(WorkFile& other) noexcept;
  std::FILE* file_ = nullptr;
  int numeric_slots_ = 0;
  int string_slots_ = 0;
};

struct Worksheet {
  // Name fields of variables 1-50 (index v - 1): the name right-aligned in positions 1-8, "$" in
  // position 9 for a string variable, a subscript "(n)" from position 9 for a subscripted one.
  std::array<std::string, EDITOR_VARIABLES> names;
  int numeric_count = 0;
  int string_count = 0;
  int case_count = 0;  // N
  // The lowest slot that holds a string literal of a transformation (51 when none): no
  // variable may be named there. literals holds the 12 characters of each literal slot.
  int literal_floor = EDITOR_VARIABLES + 1;
  std::array<std::string, EDITOR_VARIABLES> literals;
  bool saved = true;
  WorkFile work_file;
  // The case in memory, by variable (index v - 1): the numeric value or the 12 characters.
  std::array<double, EDITOR_VARIABLES> numbers{};
  std::array<std::string, EDITOR_VARIABLES> texts;

  Worksheet() { reset(); }
  // The empty worksheet: blank names, no cases, no variables, no work file, saved.
  void reset();
  int variable_count() const { return numeric_count + string_count; }
  // True when position 9 of variable v's name field is "$".
  bool is_string(int v) const;
  // The case in memory becomes empty: every numeric value MISSING, every string blank.
  void clear_case();
  // Creates the work file when there is none; false when the system refuses it.
  [[nodiscard]] bool ensure_work_file();
  // Case k from or to its record; false when the work file fails.
  [[nodiscard]] bool read_case(int k);
  [[nodiscard]] bool write_case(int k);
  // The 12 characters shown for variable v of the case in memory.
  std::string cell_text(int v, int decimals, bool exponent_for_small) const;
};

}  // namespace korvel
