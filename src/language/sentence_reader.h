// The sentence reader: turns the stream of input lines into words.
//
// A word is a run of capital letters, digits and "_" (small letters are raised), or a single
// other character ("/", "=", "(", "-", "."), or a quoted text taken as typed; blanks and commas
// separate words. When the line is used up the next one comes from the line supply.
//
// Exports: read_word, line_exhausted, KeywordTable, two_letter_keys, match_keyword,
// read_integer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel {

struct Session;

// Reads the next word, at most n characters, into session.sentence.word; sets quoted and
// line_exhausted. When the keyboard input has ended the word is empty.
void read_word(Session& session, int n);

// True when nothing but blanks follows the word just read on the line.
bool line_exhausted(const Session& session);

// A table of keywords: `count` entries of `width` characters each, one after another, compared
// over their first `length` characters.
struct KeywordTable {
  std::string_view entries;
  int length;
  int count;
  int width;
};

// The two-character keys of a command table's rows (each row's `key`), one after another: the
// entries of its KeywordTable.
template <class Row, std::size_t N>
constexpr std::array<char, 2 * N> two_letter_keys(const std::array<Row, N>& rows) {
  std::array<char, 2 * N> keys{};
  for (std::size_t i = 0; i < N; ++i) {
    keys[2 * i] = rows[i].key[0];
    keys[2 * i + 1] = rows[i].key[1];
  }
  return keys;
}

// Compares the word with the entries of the table; returns the number (from 1) of the first
// entry that matches, or nullopt, when error 1 is raised with report set.
std::optional<int> match_keyword(Session& session, bool report, std::string_view word,
                                 const KeywordTable& table);

// Converts the word, decimal digits only, to an integer; 32000 for anything above 32000. A non
// digit gives nullopt, and raises error 1 with report set.
std::optional<std::int16_t> read_integer(Session& session, bool report, std::string_view word);

}  // namespace korvel
