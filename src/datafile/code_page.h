// The program's character set, code page 437, and the UTF-8 text of today's systems.
//
// Bytes 0-127 are ASCII in both; bytes 128-255 are the accented letters, Greek letters, symbols
// and box-drawing characters of the IBM PC. Data files, the editor and the screen's own bytes
// hold code page 437; the console, report files and the converters' text files show them as
// UTF-8 when the locale is UTF-8.
//
// Exports: cp437_to_utf8, utf8_to_cp437, locale_name, locale_is_utf8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel {

// Code page 437 bytes to UTF-8 (bytes below 128 unchanged).
std::string cp437_to_utf8(std::string_view bytes);

// UTF-8 text to code page 437 bytes; each character the code page lacks becomes '?' and is
// counted in `replaced`. Bytes that do not form valid UTF-8 are kept as they are (text that is
// already in the code page passes unchanged).
std::string utf8_to_cp437(std::string_view text, std::size_t& replaced);
std::string utf8_to_cp437(std::string_view text);

// The locale's name as the environment gives it: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty ("" when none is: the C locale).
std::string_view locale_name();

// True when the environment's locale names UTF-8.
bool locale_is_utf8();

}  // namespace korvel
