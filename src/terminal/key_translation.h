// The keyboard layer for named keys: today's terminals send the arrows, PgUp, PgDn, Ins, Del,
// Home, End and Escape as escape sequences; the program's full-screen parts (the editor window
// and the tutorial pager) expect them as single letters.
//
//   key          letter   sequences understood (xterm, tmux, the Linux console, rxvt)
//   up           E        ESC [ A    ESC O A
//   down         X        ESC [ B    ESC O B
//   right        D        ESC [ C    ESC O C
//   left         S        ESC [ D    ESC O D
//   PgUp         R        ESC [ 5 ~
//   PgDn         C        ESC [ 6 ~
//   Ins          A        ESC [ 2 ~
//   Del          F        ESC [ 3 ~
//   Home         W        ESC [ H    ESC O H    ESC [ 1 ~    ESC [ 7 ~
//   End          Z        ESC [ F    ESC O F    ESC [ 4 ~    ESC [ 8 ~
//   Escape       Q        a lone ESC
// Modifier parameters (ESC [ 1 ; 5 A for Ctrl-Up) are ignored: the key counts as itself.
//
// Exports: translate_key.
#pragma once

#include <optional>
#include <string_view>

namespace korvel {

// The letter that the bytes of one key press stand for. A byte that is not an escape stands for
// itself; an escape sequence of no named key gives nullopt (the press is ignored).
std::optional<char> translate_key(std::string_view bytes);

}  // namespace korvel
