// Format templates: the one interpreter that lays out every line the program writes and every
// fixed-layout line it reads from its companion files.
//
// A template is a parenthesised list of descriptors, for example
//   " (/' T =',F12.3,' DF =',I5,' PROB =',F5.3)"
// 'text' and nHtext write literals, nX writes (or skips) blanks, Aw / A / Iw / Fw.d take items,
// "/" ends a record, a trailing "\" leaves the record open, n(...) repeats a group and a repeat
// count before A, I or F repeats that descriptor. When items remain at the closing parenthesis,
// the record ends and the walk resumes at the last top-level group (or at the start).
//
// Exports: TemplateItem, TemplateItems, format_record, read_record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvel {

// One item of a transfer: a character string (an A descriptor takes the whole string; most
// callers pass a text one character at a time so that "12A1" takes twelve items), an integer
// (I descriptors) or a real (F descriptors).
using TemplateItem = std::variant<std::string, std::int32_t, double>;

// Builder for item lists: TemplateItems().chars(name).integer(n).real(t).
class TemplateItems {
 public:
  // Each character of text becomes one item of its own (for "12A1"-style descriptors).
  TemplateItems& chars(std::string_view text);
  // The whole text is one item (for "A" or "A79"-style descriptors).
  TemplateItems& text(std::string_view text);
  TemplateItems& integer(std::int32_t value);
  TemplateItems& real(double value);
  std::span<const TemplateItem> items() const { return items_; }

 private:
  std::vector<TemplateItem> items_;
};

// Applies an output template to the items and returns the characters produced. Every record end
// is one '\n'; a template whose walk ends at "\" leaves the last record open (no '\n').
// A leading blank before the opening parenthesis is ignored.
std::string format_record(std::string_view tmpl, std::span<const TemplateItem> items = {});

// Reads `count` items with an input template from successive lines given by next_line (which
// returns nullopt at the end of the text). Aw takes w columns as a string (a short line is
// padded with blanks), Iw reads w columns as a signed integer (all blank reads 0), nX skips
// columns, "/" moves to the next line. Returns nullopt when the text ends before the first line
// could be read; items after the end of the text read as blanks and zeros.
std::optional<std::vector<TemplateItem>> read_record(
    std::string_view tmpl, const std::function<std::optional<std::string>()>& next_line,
    std::size_t count);

}  // namespace korvel
