// The counting pass of a cross-tabulation (see cell_counter.h). A category is a distinct value:
// two numbers are the same category when they are equal as 64-bit reals (a NaN counts as the
// missing value), two strings when all their characters are equal.
#include "procedures/crosstabs/cell_counter.h"

#include <algorithm>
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
      positions_(variables_.size()) {}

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
    const auto cell = cells_.find(key());
    if (cell != cells_.end()) {
      counts_[cell->second] += count;
      return true;
    }
  }
  if (static_cast<int>(counts_.size()) >= max_cells_) return false;
  for (std::size_t k = 0; k < variables_.size(); ++k) {
    if (positions_[k] < 0 && !append(variables_[k], values, positions_[k])) return false;
  }
  cells_.emplace(key(), counts_.size());
  counts_.push_back(count);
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
  for (const auto& [key, cell] : cells_) {
    std::size_t at = 0;
    std::size_t stride = 1;
    std::uint64_t digits = key;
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
    const auto at = std::find(v.strings.begin(), v.strings.end(), text(v, values));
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

}  // namespace korvel
