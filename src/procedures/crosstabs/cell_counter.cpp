// The counting pass of a cross-tabulation (see cell_counter.h). A category is a distinct value:
// two numbers are the same category when they are equal as 64-bit reals (a NaN counts as the
// missing value), two strings when all their characters are equal.
#include "procedures/crosstabs/cell_counter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "format/number_format.h"

namespace korvel {
namespace {

double number(const TableVariable& v, const CaseValues& values) {
  const double x = values.numeric[static_cast<std::size_t>(v.number - 1)];
  return is_missing(x) ? MISSING : x;
}

const std::string& text(const TableVariable& v, const CaseValues& values) {
  return values.strings[static_cast<std::size_t>(v.number - 1)];
}

// True when two category strings are equal. The 12 characters of a string value are compared
// as an 8-byte and a 4-byte word, in line.
bool same_text(const std::string& a, const std::string& b) {
  if (a.size() != NAME_LENGTH || b.size() != NAME_LENGTH) return a == b;
  std::uint64_t a8 = 0;
  std::uint64_t b8 = 0;
  std::uint32_t a4 = 0;
  std::uint32_t b4 = 0;
  std::memcpy(&a8, a.data(), sizeof a8);
  std::memcpy(&b8, b.data(), sizeof b8);
  std::memcpy(&a4, a.data() + sizeof a8, sizeof a4);
  std::memcpy(&b4, b.data() + sizeof b8, sizeof b4);
  return a8 == b8 && a4 == b4;
}

// The slots of the cell index: a power of two at least twice the cells, so that a probe meets
// an empty slot soon.
unsigned slot_bits(int max_cells) {
  unsigned bits = 1;
  while ((std::size_t{1} << bits) < 2 * static_cast<std::size_t>(std::max(max_cells, 1))) ++bits;
  return bits;
}

// Sorts the variable's categories ascending; returns the new place of each category by its
// old position.
std::vector<int> sort_categories(TableVariable& v) {
  std::vector<int> order(static_cast<std::size_t>(v.categories()));
  std::iota(order.begin(), order.end(), 0);
  const auto by_value = [&v](int a, int b) {
    const auto i = static_cast<std::size_t>(a);
    const auto j = static_cast<std::size_t>(b);
    return v.is_string ? v.strings[i] < v.strings[j] : v.numbers[i] < v.numbers[j];
  };
  std::sort(order.begin(), order.end(), by_value);
  std::vector<int> rank(order.size());
  std::vector<double> numbers;
  std::vector<std::string> strings;
  for (std::size_t r = 0; r < order.size(); ++r) {
    const auto old = static_cast<std::size_t>(order[r]);
    rank[old] = static_cast<int>(r);
    if (v.is_string) {
      strings.push_back(v.strings[old]);
    } else {
      numbers.push_back(v.numbers[old]);
    }
  }
  v.numbers = std::move(numbers);
  v.strings = std::move(strings);
  return rank;
}

}  // namespace

CellCounter::CellCounter(std::vector<TableVariable> variables, int max_categories, int max_cells)
    : variables_(std::move(variables)),
      max_categories_(max_categories),
      max_cells_(max_cells),
      positions_(variables_.size()),
      slot_bits_(slot_bits(max_cells)) {
  index_.assign(std::size_t{1} << slot_bits_, 0);
}

bool CellCounter::has_missing(const CaseValues& values) const {
  for (const TableVariable& v : variables_) {
    const auto at = static_cast<std::size_t>(v.number - 1);
    if (v.is_string ? values.strings[at].empty() || values.strings[at][0] == ' '
                    : is_missing(values.numeric[at])) {
      return true;
    }
  }
  return false;
}

bool CellCounter::add(const CaseValues& values, int count) {
  bool known = true;
  for (std::size_t k = 0; k < variables_.size(); ++k) {
    positions_[k] = find(variables_[k], values);
    known = known && positions_[k] >= 0;
  }
  if (known) {
    const std::uint32_t cell = index_[slot_of(key())];
    if (cell != 0) {
      counts_[cell - 1] += count;
      return true;
    }
  }
  if (static_cast<int>(counts_.size()) >= max_cells_) return false;
  for (std::size_t k = 0; k < variables_.size(); ++k) {
    if (positions_[k] < 0 && !append(variables_[k], values, positions_[k])) return false;
  }
  const std::uint64_t new_key = key();
  keys_.push_back(new_key);
  counts_.push_back(count);
  index_[slot_of(new_key)] = static_cast<std::uint32_t>(counts_.size());
  return true;
}

bool CellCounter::finish(CrossTable& table) {
  // The product of the category counts stops growing past the capacity, so it cannot wrap.
  std::int64_t grid = 1;
  for (const TableVariable& v : variables_) {
    grid *= v.categories();
    if (grid > max_cells_) return false;
  }
  std::vector<std::vector<int>> ranks;
  for (TableVariable& v : variables_) ranks.push_back(sort_categories(v));
  table.counts.assign(static_cast<std::size_t>(grid), 0);
  for (std::size_t cell = 0; cell < keys_.size(); ++cell) {
    std::size_t at = 0;
    std::size_t stride = 1;
    std::uint64_t digits = keys_[cell];
    for (std::size_t k = 0; k < variables_.size(); ++k) {
      at += stride * static_cast<std::size_t>(ranks[k][digits % radix()]);
      digits /= radix();
      stride *= static_cast<std::size_t>(variables_[k].categories());
    }
    table.counts[at] = counts_[cell];
  }
  table.variables = std::move(variables_);
  return true;
}

// The position of the case's value in the variable's categories, or -1.
int CellCounter::find(const TableVariable& v, const CaseValues& values) const {
  if (v.is_string) {
    const std::string& value = text(v, values);
    const auto at = std::find_if(v.strings.begin(), v.strings.end(),
                                 [&value](const std::string& c) { return same_text(c, value); });
    return at == v.strings.end() ? -1 : static_cast<int>(at - v.strings.begin());
  }
  const auto at = std::find(v.numbers.begin(), v.numbers.end(), number(v, values));
  return at == v.numbers.end() ? -1 : static_cast<int>(at - v.numbers.begin());
}

// Appends the case's value to the variable's categories; false when the list is full.
bool CellCounter::append(TableVariable& v, const CaseValues& values, int& position) const {
  if (v.categories() >= max_categories_) return false;
  position = v.categories();
  if (v.is_string) {
    v.strings.push_back(text(v, values));
  } else {
    v.numbers.push_back(number(v, values));
  }
  return true;
}

std::uint64_t CellCounter::radix() const {
  return static_cast<std::uint64_t>(std::max(max_categories_, 1));
}

std::uint64_t CellCounter::key() const {
  std::uint64_t key = 0;
  for (auto k = positions_.size(); k-- > 0;) {
    key = key * radix() + static_cast<std::uint64_t>(positions_[k]);
  }
  return key;
}

// The slot of the index that holds the key, or the empty slot where it belongs: probing from
// the slot the key's multiplicative hash names, one slot after another.
std::size_t CellCounter::slot_of(std::uint64_t key) const {
  const std::size_t mask = index_.size() - 1;
  auto slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64U - slot_bits_));
  while (index_[slot] != 0 && keys_[index_[slot] - 1] != key) slot = (slot + 1) & mask;
  return slot;
}

}  // namespace korvel
