// The sentence reader: turns the stream of input lines into words.
//
// A word is a run of capital letters, digits and "_" (small letters are raised), or a single
// other character ("/", "=", "(", "-", "."), or a quoted text taken as typed; blanks and commas
// separate words. When the line is used up the next one comes from the line supply.
//
// Exports: read_word, line_exhausted, match_keyword, read_integer.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel {

struct Session;

// Reads the next word, at most n characters, into session.sentence.word; sets quoted and
// line_exhausted. When the keyboard input has ended the word is empty.
void read_word(Session& session, int n);

// True when nothing but blanks follows the word just read on the line.
bool line_exhausted(const Session& session);

// Compares the word with the `count` entries of width w of table over their first L characters;
// returns the number (from 1) of the first entry that matches, or 0. error_flag is cleared at
// the start and set when nothing matches; with report set, error 1 is then raised.
int match_keyword(Session& session, bool report, std::string_view word, std::string_view table,
                  int L, int count, int w);

// Converts the word, decimal digits only, to an integer; 32000 for anything above 32000. A non
// digit sets error_flag (and raises error 1 with report set) and gives 32000.
std::int16_t read_integer(Session& session, bool report, std::string_view word);

}  // namespace korvel
