// Code page 437 to UTF-8 and back.
#include "datafile/code_page.h"

#include <array>
#include <cstdlib>

namespace korvel {
namespace {

// Unicode code points of code page 437 bytes 128-255.
constexpr std::array<char16_t, 128> kCp437Upper = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Every table entry fits in 16 bits, so one to three bytes always suffice; below 0x80 a byte is
// copied, below 0x800 it takes two bytes, above that three.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length (0 when it is not valid UTF-8).
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  // The lead byte alone sets the length; a continuation byte (0x80-0xBF) or an ASCII byte yields
  // 0.
  std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  // A sequence running past the end of the text counts as invalid rather than reading beyond it.
  if (len == 0 || i + len > text.size()) return 0;
  // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three. For C3 A9 the
  // result is 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  cp = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return len;
}

}  // namespace

std::string cp437_to_utf8(std::string_view bytes) {
  // Most text is plain ASCII: one pass that the compiler can widen finds that out.
  unsigned char any = 0;
  // OR-ing every byte leaves the top bit clear only when every byte is ASCII, so the text can be
  // returned as a plain copy.
  for (const char c : bytes) any |= static_cast<unsigned char>(c);
  if (any < 0x80) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  // Runs of ASCII are copied whole; only the bytes above it are converted one by one.
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    // The pending ASCII run is flushed before the converted byte, keeping the output in order.
    out.append(bytes.substr(start, i - start));
    append_utf8(out, kCp437Upper[b - 0x80]);
    start = i + 1;
  }
  // This flushes the ASCII tail after the last high byte, or the whole text if none was converted.
  out.append(bytes.substr(start));
  return out;
}

std::string utf8_to_cp437(std::string_view text, std::size_t& replaced) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    // ASCII bytes and bytes that do not start a valid sequence both give length 0 and are copied
    // one at a time.
    const std::size_t len = b < 0x80 ? 0 : decode_utf8(text, i, cp);
    if (len == 0) {
      out += text[i++];
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kCp437Upper.size(); ++k) {
      // A match always yields a byte of 0x80 or above, so '?' remains only when no table entry
      // matched.
      if (kCp437Upper[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    if (mapped == '?') ++replaced;
    out += mapped;
    i += len;
  }
  return out;
}

// This is for callers that do not need the count of replaced characters.
std::string utf8_to_cp437(std::string_view text) {
  std::size_t replaced = 0;
  return utf8_to_cp437(text, replaced);
}

std::string_view locale_name() {
  // The order gives LC_ALL precedence over LC_CTYPE, and LC_CTYPE over LANG.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool locale_is_utf8() {
  const std::string_view v = locale_name();
  // An empty name, the C locale, contains none of these spellings and so gives false.
  return v.find("UTF-8") != std::string_view::npos || v.find("utf8") != std::string_view::npos ||
         v.find("UTF8") != std::string_view::npos || v.find("utf-8") != std::string_view::npos;
}

}  // namespace korvel
