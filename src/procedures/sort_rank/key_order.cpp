// Ordering cases by their sort keys: one stable sort of the case indices in memory.
//
// The keys of every case are first written side by side as one row of bytes whose unsigned
// byte order is the key order, so that the cases can be ordered byte by byte:
// a string key as its 12 characters; a numeric key as the 8 bytes of its IEEE 754 pattern,
// most significant first, with the sign bit set for a positive number and every bit inverted
// for a negative one (then unsigned order is numeric order), -0 written as 0. A missing value,
// the missing-value code or a NaN alike, is written as eight 0x00 bytes, below -infinity: all
// missing values come first and compare equal.
//
// Exports: key_width, encode_keys, key_order_room, stable_key_order, sort_run_size,
// sorted_counts (declared in key_order.h).
#include "procedures/sort_rank/key_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "format/number_format.h"

namespace korvel {
namespace {

constexpr std::size_t NUMBER_BYTES = 8;

// How often each byte value stands at one position of the key rows, then where its rows go.
using Counts = std::array<std::uint32_t, 256>;

void put_number(unsigned char* p, double x) {
  std::uint64_t bits = 0;
  if (!is_missing(x)) {
    bits = std::bit_cast<std::uint64_t>(x == 0.0 ? 0.0 : x);
    bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  }
  for (std::size_t i = 0; i < NUMBER_BYTES; ++i) {
    p[i] = static_cast<unsigned char>(bits >> (8 * (NUMBER_BYTES - 1 - i)));
  }
}

}  // namespace

std::size_t key_width(const std::vector<SortKey>& keys) {
  std::size_t width = 0;
  for (const SortKey& key : keys) width += key.is_string ? NAME_LENGTH : NUMBER_BYTES;
  return width;
}

void encode_keys(const CaseTable& table, const std::vector<SortKey>& keys,
                 std::span<unsigned char> rows) {
  unsigned char* p = rows.data();
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (const SortKey& key : keys) {
      if (key.is_string) {
        std::memcpy(p, table.string(i, key.position).data(), NAME_LENGTH);
        p += NAME_LENGTH;
      } else {
        put_number(p, table.numeric(i, key.position));
        p += NUMBER_BYTES;
      }
    }
  }
}

std::size_t key_order_room(std::size_t n, const std::vector<SortKey>& keys) {
  const std::size_t width = key_width(keys);
  return WorkArea::bytes_for<unsigned char>(n * width) + WorkArea::bytes_for<Counts>(width) +
         2 * WorkArea::bytes_for<std::uint32_t>(n);
}

// A least-significant-first radix sort of the case indices on the bytes of their key rows: one
// counting pass finds how often each byte value stands at each position of the rows, then one
// distribution pass a position, last byte first, each stable, so the final order is the rows'
// byte order with equal rows in input order. A position where every row holds the same byte
// orders nothing and is passed over (the blanks that end most strings, the high bytes of
// numbers of one sign and size).
std::span<const std::uint32_t> stable_key_order(const CaseTable& table,
                                                const std::vector<SortKey>& keys, WorkArea& area) {
  const std::size_t width = key_width(keys);
  const std::size_t n = table.size();
  std::span<std::uint32_t> order = area.take<std::uint32_t>(n);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  if (width == 0 || n < 2) return order;
  const std::span<unsigned char> rows = area.take<unsigned char>(n * width);
  encode_keys(table, keys, rows);
  const std::span<Counts> counts = area.take<Counts>(width);
  std::fill(counts.begin(), counts.end(), Counts{});
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char* row = rows.data() + i * width;
    for (std::size_t k = 0; k < width; ++k) ++counts[k][row[k]];
  }
  std::span<std::uint32_t> sorted = area.take<std::uint32_t>(n);
  for (std::size_t k = width; k-- > 0;) {
    Counts& slots = counts[k];
    if (slots[rows[k]] == n) continue;
    std::uint32_t start = 0;
    for (std::uint32_t& slot : slots) start += std::exchange(slot, start);
    const unsigned char* column = rows.data() + k;
    for (const std::uint32_t i : order) sorted[slots[column[std::size_t{i} * width]]++] = i;
    std::swap(order, sorted);
  }
  return order;
}

int sort_run_size(int keys, bool any_string) {
  return (any_string ? 100 : 700) / std::max(keys, 1);
}

std::vector<int> sorted_counts(int n, int run) {
  std::vector<int> counts;
  if (run < 1 || n < run) return counts;
  for (int t = run; t < n; t += run) counts.push_back(t);
  counts.push_back(n);
  return counts;
}

}  // namespace korvel
