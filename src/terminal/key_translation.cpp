// The keyboard layer for named keys: escape sequences of today's terminals to the letters of
// the program's full-screen parts.
#include "terminal/key_translation.h"

namespace korvel {
namespace {

constexpr char kEscape = '\x1b';

// The letter of a sequence that ends in a letter: ESC [ A, ESC O H, ESC [ 1 ; 5 C.
std::optional<char> letter_key(char final) {
  switch (final) {
    case 'A':
      return 'E';
    case 'B':
      return 'X';
    case 'C':
      return 'D';
    case 'D':
      return 'S';
    case 'H':
      return 'W';
    case 'F':
      return 'Z';
    default:
      return std::nullopt;
  }
}

// The letter of a sequence that ends in "~": ESC [ n ~, with n the key's number.
std::optional<char> tilde_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return 'W';
    case 2:
      return 'A';
    case 3:
      return 'F';
    case 4:
    case 8:
      return 'Z';
    case 5:
      return 'R';
    case 6:
      return 'C';
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<char> translate_key(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  if (bytes[0] != kEscape) return bytes[0];
  if (bytes.size() == 1) return 'Q';
  if (bytes.size() < 3 || (bytes[1] != '[' && bytes[1] != 'O')) return std::nullopt;
  // Parameters: digits and ";" up to the final character; only the first number counts.
  int number = 0;
  bool first = true;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (first && number < 100) number = number * 10 + (c - '0');
    } else if (c == ';') {
      first = false;
    } else if (i + 1 != bytes.size()) {
      return std::nullopt;  // the final character must end the press
    } else if (c == '~') {
      return tilde_key(number);
    } else {
      return letter_key(c);
    }
  }
  return std::nullopt;
}

}  // namespace korvel
