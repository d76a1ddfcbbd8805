#include "terminal/key_translation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace korvel {
namespace {

struct KeyCase {
  std::string_view bytes;
  std::optional<char> letter;
};

TEST(TranslateKey, NamedKeysOfCommonTerminals) {
  const KeyCase cases[] = {
      // Arrows, in the normal and the application cursor mode.
      {"\x1b[A", 'E'},
      {"\x1b[B", 'X'},
      {"\x1b[C", 'D'},
      {"\x1b[D", 'S'},
      {"\x1bOA", 'E'},
      {"\x1bOB", 'X'},
      {"\x1bOC", 'D'},
      {"\x1bOD", 'S'},
      // Editing keys.
      {"\x1b[5~", 'R'},
      {"\x1b[6~", 'C'},
      {"\x1b[2~", 'A'},
      {"\x1b[3~", 'F'},
      // Home and End as xterm, tmux, the Linux console and rxvt send them.
      {"\x1b[H", 'W'},
      {"\x1bOH", 'W'},
      {"\x1b[1~", 'W'},
      {"\x1b[7~", 'W'},
      {"\x1b[F", 'Z'},
      {"\x1bOF", 'Z'},
      {"\x1b[4~", 'Z'},
      {"\x1b[8~", 'Z'},
      // Modifiers are ignored.
      {"\x1b[1;5A", 'E'},
      {"\x1b[6;2~", 'C'},
      // A lone escape, and plain keys.
      {"\x1b", 'Q'},
      {"c", 'c'},
      {"1", '1'},
      {"\n", '\n'},
      // Sequences of no named key, and broken ones.
      {"\x1b[15~", std::nullopt},
      {"\x1b[Z", std::nullopt},
      {"\x1bx", std::nullopt},
      {"\x1b[", std::nullopt},
      {"\x1b[5~x", std::nullopt},
      {"", std::nullopt},
      {"\x1b[99999999999999~", std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(translate_key(c.bytes), c.letter);
  }
}

}  // namespace
}  // namespace korvel
