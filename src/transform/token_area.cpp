// The one-line dump of the token area (see token_area.h).
#include "transform/token_area.h"

#include <cstdio>

namespace korvel {
namespace {

// Only these six codes use the value field; the others print as the bare code, such as 22 or -1.
bool carries_value(Token code) {
  return code == Token::Constant || code == Token::Variable || code == Token::StringVariable ||
         code == Token::Literal || code == Token::Call || code == Token::Binary;
}

}  // namespace

std::string dump_tokens(const TokenArea& area) {
  std::string text;
  for (const TokenSlot& slot : area.slots) {
    if (!text.empty()) text += ' ';
    text += std::to_string(static_cast<int>(slot.code));
    if (!carries_value(slot.code)) continue;
    char value[32];
    // %.15g prints at most 15 significant digits, so a variable number shows as an integer
    // ("12:3") and 0.1 as "0.1".
    std::snprintf(value, sizeof value, ":%.15g", slot.value);
    text += value;
  }
  return text;
}

}  // namespace korvel
