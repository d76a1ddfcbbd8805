// Ordering cases by their sort keys: one stable sort of the case indices in memory.
//
// The keys of every case are first written side by side as one row of bytes whose unsigned
// byte order is the key order, so that the cases can be ordered byte by byte:
// a string key as its 12 characters; a numeric key as the 8 bytes of its IEEE 754 pattern,
// most significant first, with the sign bit set for a positive number and every bit inverted
// for a negative one (then unsigned order is numeric order), -0 written as 0. A missing value,
// the missing-value code or a NaN alike, is written as eight 0x00 bytes, below -infinity: all
// missing values come first and compare equal.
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

// The cases are put in the order of their key rows by radix sorts, each stable:
//  - A least-significant-first sort of a part of the cases on the positions of the rows from a
//    given one on: one counting pass finds how often each byte value stands at each position,
//    then one distribution pass a position, last first, so the part ends in the rows' byte
//    order, equal rows in input order. A position where every row of the part holds the same
//    byte orders nothing and is passed over (the blanks that end most strings, the high bytes
//    of numbers of one sign and size).
//  - Before it, when the first position where the rows differ holds few byte values (a name
//    of a few kinds, such as a region), one distribution on that position splits the cases
//    into groups, and each group is sorted on the positions after it: the positions that only
//    repeat what the first tells (the rest of the name) are then the same throughout a group
//    and passed over, where a sort of the whole would pass over each of them.

namespace {

// The most groups that the first differing position splits the cases into before the groups
// are sorted apart: past it, the counts of many small groups cost more than the passes saved.
constexpr std::size_t MOST_GROUPS = 16;

// Key rows of `width` bytes side by side, by case index.
struct KeyRows {
  const unsigned char* bytes;
  std::size_t width;

  const unsigned char* row(std::uint32_t i) const { return bytes + std::size_t{i} * width; }
};

// Sorts part (case indices) on the positions of their rows from `from` on, in scratch (room for
// as many indices) and counts (one for every position); the order ends in part.
void sort_from(std::span<std::uint32_t> part, std::span<std::uint32_t> scratch, const KeyRows& rows,
               std::size_t from, std::span<Counts> counts) {
  const std::size_t n = part.size();
  std::fill(counts.begin() + static_cast<std::ptrdiff_t>(from), counts.end(), Counts{});
  for (const std::uint32_t i : part) {
    const unsigned char* row = rows.row(i);
    for (std::size_t k = from; k < rows.width; ++k) ++counts[k][row[k]];
  }
  std::span<std::uint32_t> in = part;
  std::span<std::uint32_t> out = scratch.first(n);
  for (std::size_t k = rows.width; k-- > from;) {
    Counts& slots = counts[k];
    if (slots[rows.row(in[0])[k]] == n) continue;
    std::uint32_t start = 0;
    for (std::uint32_t& slot : slots) start += std::exchange(slot, start);
    const unsigned char* column = rows.bytes + k;
    for (const std::uint32_t i : in) out[slots[column[std::size_t{i} * rows.width]]++] = i;
    std::swap(in, out);
  }
  if (in.data() != part.data()) std::copy(in.begin(), in.end(), part.begin());
}

// The first position where the rows of the n cases differ; width when they are all equal.
std::size_t first_difference(const KeyRows& rows, std::size_t n) {
  for (std::size_t k = 0; k < rows.width; ++k) {
    const unsigned char first = rows.bytes[k];
    for (std::uint32_t i = 1; i < n; ++i) {
      if (rows.row(i)[k] != first) return k;
    }
  }
  return rows.width;
}

}  // namespace

std::span<const std::uint32_t> stable_key_order(const CaseTable& table,
                                                const std::vector<SortKey>& keys, WorkArea& area) {
  const std::size_t n = table.size();
  std::span<std::uint32_t> order = area.take<std::uint32_t>(n);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  const std::span<unsigned char> bytes = area.take<unsigned char>(n * key_width(keys));
  encode_keys(table, keys, bytes);
  const KeyRows rows{bytes.data(), key_width(keys)};
  const std::size_t first = first_difference(rows, n);
  if (first == rows.width) return order;
  const std::span<Counts> counts = area.take<Counts>(rows.width);
  const std::span<std::uint32_t> grouped = area.take<std::uint32_t>(n);
  Counts& groups = counts[first];
  groups.fill(0);
  for (const std::uint32_t i : order) ++groups[rows.row(i)[first]];
  if (static_cast<std::size_t>(std::count_if(
          groups.begin(), groups.end(), [](std::uint32_t c) { return c > 0; })) > MOST_GROUPS) {
    sort_from(order, grouped, rows, first, counts);
    return order;
  }
  std::uint32_t start = 0;
  for (std::uint32_t& slot : groups) start += std::exchange(slot, start);
  for (const std::uint32_t i : order) grouped[groups[rows.row(i)[first]]++] = i;
  // Each slot now holds the end of its group.
  std::uint32_t begin = 0;
  for (const std::uint32_t end : groups) {
    if (end - begin > 1) {
      sort_from(grouped.subspan(begin, end - begin), order.subspan(begin, end - begin), rows,
                first + 1, counts);
    }
    begin = end;
  }
  return grouped;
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
