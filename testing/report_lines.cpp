// Test support: lines of screens and reports.
#include "testing/report_lines.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace korvel::testing {

// An escape not followed by "[" is kept as an ordinary character.
std::string strip_controls(std::string_view screen) {
  std::string out;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b' && i + 1 < screen.size() && screen[i + 1] == '[') {
      // Skips the parameter bytes up to the final byte in '@'..'~'; the loop's ++i then drops that
      // byte too. An unterminated sequence drops everything to the end.
      i += 2;
      while (i < screen.size() && !(screen[i] >= '@' && screen[i] <= '~')) ++i;
      continue;
    }
    out += screen[i];
  }
  return out;
}

Lines lines_of(std::string_view text) {
  Lines lines;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

Lines trimmed_lines_of(std::string_view text) {
  Lines lines = lines_of(text);
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased to "".
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

Lines lines_with(const Lines& lines, std::string_view text) {
  Lines found;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
               [&](const std::string& line) { return line.find(text) != std::string::npos; });
  return found;
}

bool has_lines(const Lines& lines, const Lines& wanted) {
  // An empty `wanted` matches at the first line, so the result is true unless `lines` is empty
  // too.
  return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

Lines error_lines(const Lines& lines) {
  Lines found;
  for (const std::string& line : lines) {
    if (line.starts_with(" ERROR:") || line.starts_with(" ***ERROR***")) found.push_back(line);
  }
  return found;
}

Lines report_after(const Lines& lines, const std::string& command) {
  // Only the first time the command was typed counts; a later repeat of it is not reported.
  const auto typed = std::find(lines.begin(), lines.end(), " >" + command);
  if (typed == lines.end()) return {};
  // With no later prompt the report runs to the last line.
  const auto next = std::find_if(typed + 1, lines.end(),
                                 [](const std::string& line) { return line.starts_with(" >"); });
  return Lines(typed + 1, next);
}

}  // namespace korvel::testing
