// The format-template interpreter: a template is parsed into a tree of descriptors, then walked
// against an item list, writing (format_record) or reading (read_record) records.
//
// Grammar of a template (blanks between descriptors and commas are insignificant):
//   template   -> [blanks] '(' list ')'
//   list       -> { descriptor [','] }
//   descriptor -> 'text' | nHtext | [n]X | [n]A[w] | [n]Iw | [n]Fw.d | '/' | '\' | [n]'(' list ')'
//
// A walk stops when the items are used up and it reaches the next value-taking descriptor or the
// closing parenthesis; when items remain at the closing parenthesis the record ends and the walk
// resumes at the last top-level group, or at the start when there is none. A resumed walk that
// could take no item stops instead, so no template loops.
#include "format/format_template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace korvel {

TemplateItems& TemplateItems::chars(std::string_view text) {
  for (char c : text) items_.emplace_back(std::string(1, c));
  return *this;
}

TemplateItems& TemplateItems::text(std::string_view text) {
  items_.emplace_back(std::string(text));
  return *this;
}

TemplateItems& TemplateItems::integer(std::int32_t value) {
  items_.emplace_back(value);
  return *this;
}

TemplateItems& TemplateItems::real(double value) {
  items_.emplace_back(value);
  return *this;
}

namespace {

// Counts, widths and decimals are cut to this, as the 16-bit numbers they are in the program.
constexpr int kMaxNumber = 32767;

// Nesting depth of groups kept by the parser, far beyond any template of the program.
constexpr int kMaxDepth = 32;

enum class Kind { kLiteral, kBlanks, kText, kInteger, kReal, kSlash, kBackslash, kGroup };

struct Descriptor {
  Kind kind = Kind::kLiteral;
  int repeat = 1;
  int width = -1;  // kText: -1 for "A" without a width; kBlanks: the count of columns
  int decimals = 0;
  std::string text;               // kLiteral
  std::vector<Descriptor> group;  // kGroup
};

using DescriptorList = std::vector<Descriptor>;

Descriptor make_descriptor(Kind kind, int repeat = 1, int width = -1) {
  Descriptor d;
  d.kind = kind;
  d.repeat = repeat;
  d.width = width;
  return d;
}

bool takes_item(Kind kind) {
  return kind == Kind::kText || kind == Kind::kInteger || kind == Kind::kReal;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class Parser {
 public:
  explicit Parser(std::string_view tmpl) : text_(tmpl) {}

  // template -> [blanks] '(' list ')'; text without an opening parenthesis is read as a list.
  DescriptorList parse() {
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == '(') ++pos_;
    return parse_list();
  }

 private:
  // list -> { descriptor [','] } up to ')' or the end of the text.
  DescriptorList parse_list() {
    DescriptorList list;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == ',') {
        ++pos_;
      } else if (c == ')') {
        ++pos_;
        break;
      } else {
        parse_descriptor(list);
      }
    }
    return list;
  }

  void parse_descriptor(DescriptorList& list) {
    const char c = text_[pos_];
    if (c == '\'') return list.push_back(quoted_literal());
    if (c == '/' || c == '\\') {
      ++pos_;
      return list.push_back(make_descriptor(c == '/' ? Kind::kSlash : Kind::kBackslash));
    }
    const int count = is_digit(c) ? number() : 1;
    skip_blanks();
    if (pos_ >= text_.size()) return;
    const char letter = upper(text_[pos_]);
    ++pos_;
    switch (letter) {
      case 'H':
        return list.push_back(hollerith(count));
      case 'X':
        return list.push_back(make_descriptor(Kind::kBlanks, 1, count));
      case '(':
        // Groups nested deeper than any template needs are read as part of the enclosing one.
        if (depth_ >= kMaxDepth) return;
        ++depth_;
        list.push_back(make_descriptor(Kind::kGroup, count));
        list.back().group = parse_list();
        --depth_;
        return;
      case 'A':
        return list.push_back(make_descriptor(Kind::kText, count, optional_number()));
      case 'I':
        return list.push_back(
            make_descriptor(Kind::kInteger, count, std::max(optional_number(), 0)));
      case 'F':
        return list.push_back(real_descriptor(count));
      default:
        return;  // an unknown letter is passed over
    }
  }

  // 'text' with '' standing for one apostrophe; an unclosed literal runs to the end of the text.
  Descriptor quoted_literal() {
    Descriptor d = make_descriptor(Kind::kLiteral);
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c != '\'') {
        d.text += c;
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        d.text += '\'';
        ++pos_;
      } else {
        break;
      }
    }
    return d;
  }

  // nHtext: the n characters after H, whatever they are.
  Descriptor hollerith(int count) {
    const std::size_t n = std::min(static_cast<std::size_t>(count), text_.size() - pos_);
    Descriptor d = make_descriptor(Kind::kLiteral);
    d.text = text_.substr(pos_, n);
    pos_ += n;
    return d;
  }

  // Fw.d (a missing ".d" reads as no decimals).
  Descriptor real_descriptor(int count) {
    Descriptor d = make_descriptor(Kind::kReal, count, std::max(optional_number(), 0));
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      d.decimals = std::max(optional_number(), 0);
    }
    return d;
  }

  int optional_number() { return pos_ < text_.size() && is_digit(text_[pos_]) ? number() : -1; }

  int number() {
    int value = 0;
    while (pos_ < text_.size() && is_digit(text_[pos_])) {
      value = std::min(value * 10 + (text_[pos_] - '0'), kMaxNumber);
      ++pos_;
    }
    return value;
  }

  void skip_blanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

bool list_takes_item(const DescriptorList& list, std::size_t from) {
  return std::any_of(
      list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), [](const Descriptor& d) {
        return d.repeat > 0 &&
               (takes_item(d.kind) || (d.kind == Kind::kGroup && list_takes_item(d.group, 0)));
      });
}

// Index of the last top-level group, where a walk resumes; 0 (the start) when there is none.
std::size_t resume_index(const DescriptorList& top) {
  for (std::size_t i = top.size(); i > 0; --i) {
    if (top[i - 1].kind == Kind::kGroup) return i - 1;
  }
  return 0;
}

// The walk shared by writing and reading. Transfer supplies on_descriptor(d), which acts on one
// repetition of a non-group descriptor and returns false when the transfer stops there, and
// more_items() and end_record() for the closing parenthesis.
template <typename Transfer>
class Walk {
 public:
  explicit Walk(Transfer& transfer) : transfer_(transfer) {}

  void run(const DescriptorList& top) {
    const std::size_t resume = resume_index(top);
    std::size_t from = 0;
    while (walk(top, from) && transfer_.more_items() && list_takes_item(top, resume)) {
      transfer_.end_record();
      from = resume;
    }
  }

 private:
  // Returns false when the transfer stopped inside the list.
  bool walk(const DescriptorList& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) {
      const Descriptor& d = list[i];
      for (int r = 0; r < d.repeat; ++r) {
        const bool go_on = d.kind == Kind::kGroup ? walk(d.group, 0) : transfer_.on_descriptor(d);
        if (!go_on) return false;
      }
    }
    return true;
  }

  Transfer& transfer_;
};

std::string repeated(char c, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), c);
}

// Text in a field of width columns: a shorter text is preceded by blanks, a longer one cut to
// its first width characters; width -1 keeps the text's own length.
std::string text_field(std::string_view text, int width) {
  if (width < 0) return std::string(text);
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

// Digits right-aligned in width columns, or width asterisks when they do not fit; width 0 takes
// as many columns as the digits need.
std::string numeric_field(const std::string& digits, int width) {
  if (width == 0) return digits;
  if (digits.size() > static_cast<std::size_t>(width)) return repeated('*', width);
  return text_field(digits, width);
}

std::string integer_field(std::int64_t value, int width) {
  return numeric_field(std::to_string(value), width);
}

// Adds one unit to the last digit of a string of decimal digits, carrying leftward.
void increment_digits(std::string& digits) {
  for (std::size_t i = digits.size(); i > 0; --i) {
    if (digits[i - 1] != '9') {
      ++digits[i - 1];
      return;
    }
    digits[i - 1] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The Fw.d field: value rounded half away from zero to d decimals. A magnitude below 1 has no
// digit before the point when d > 0 ("0." when d = 0); a minus sign is written only when the
// rounded value is not zero; a value that does not fit (or is not a finite number) gives w
// asterisks.
std::string real_field(double value, int width, int decimals) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(value) || decimals + 1 > width ||
      (width > 0 && magnitude >= std::pow(10.0, width))) {
    return repeated('*', width);
  }
  // Twenty-five extra digits of the exact binary value decide the rounding: a double that is not
  // a tie lies farther than that from one at any magnitude that fits a field.
  const int precision = decimals + 25;
  // The magnitude is below 10^width, so its integer digits and the decimals fit the buffer.
  std::array<char, 400> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, precision);
  if (ec != std::errc()) return repeated('*', width);
  std::string exact(buffer.data(), end);
  const std::size_t point = exact.find('.');
  std::string digits =
      exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(decimals));
  if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') increment_digits(digits);
  const std::size_t integer_length = digits.size() - static_cast<std::size_t>(decimals);
  std::string integer_part = digits.substr(0, integer_length);
  if (integer_part == "0" && decimals > 0) integer_part.clear();
  const bool nonzero = digits.find_first_not_of('0') != std::string::npos;
  const std::string field =
      (value < 0.0 && nonzero ? "-" : "") + integer_part + "." + digits.substr(integer_length);
  return numeric_field(field, width);
}

// How an item of any kind reads as text: an integer in decimal, a real in its shortest usual
// form.
std::string item_text(const TemplateItem& item) {
  if (const auto* s = std::get_if<std::string>(&item)) return *s;
  if (const auto* i = std::get_if<std::int32_t>(&item)) return std::to_string(*i);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(item));
  return buffer;
}

// An integer descriptor takes an integer as it is and a real rounded half away from zero; a
// text item is written as under an A descriptor of the same width.
std::string integer_item_field(const TemplateItem& item, int width) {
  if (const auto* i = std::get_if<std::int32_t>(&item)) return integer_field(*i, width);
  if (const auto* x = std::get_if<double>(&item)) {
    if (!(std::fabs(*x) < 1.0e18)) return repeated('*', width);
    return integer_field(std::llround(*x), width);
  }
  return text_field(item_text(item), width);
}

std::string real_item_field(const TemplateItem& item, int width, int decimals) {
  if (const auto* x = std::get_if<double>(&item)) return real_field(*x, width, decimals);
  if (const auto* i = std::get_if<std::int32_t>(&item)) return real_field(*i, width, decimals);
  return text_field(item_text(item), width);
}

class Writer {
 public:
  explicit Writer(std::span<const TemplateItem> items) : items_(items) {}

  bool on_descriptor(const Descriptor& d) {
    last_was_backslash_ = d.kind == Kind::kBackslash;
    switch (d.kind) {
      case Kind::kLiteral:
        out_ += d.text;
        return true;
      case Kind::kBlanks:
        out_ += repeated(' ', d.width);
        return true;
      case Kind::kSlash:
        out_ += '\n';
        return true;
      case Kind::kBackslash:
      case Kind::kGroup:
        return true;
      case Kind::kText:
      case Kind::kInteger:
      case Kind::kReal:
        break;
    }
    if (next_ >= items_.size()) return false;
    const TemplateItem& item = items_[next_++];
    if (d.kind == Kind::kText) {
      out_ += text_field(item_text(item), d.width);
    } else if (d.kind == Kind::kInteger) {
      out_ += integer_item_field(item, d.width);
    } else {
      out_ += real_item_field(item, d.width, d.decimals);
    }
    return true;
  }

  bool more_items() const { return next_ < items_.size(); }
  void end_record() { out_ += '\n'; }

  std::string finish() {
    if (!last_was_backslash_) end_record();
    return std::move(out_);
  }

 private:
  std::span<const TemplateItem> items_;
  std::size_t next_ = 0;
  std::string out_;
  bool last_was_backslash_ = false;
};

// Iw input: blanks anywhere in the field are ignored ("1 2" reads 12), an optional sign may lead,
// and reading stops at the first other character; the value saturates at the 32-bit limits.
std::int32_t parse_integer(std::string_view field) {
  std::int64_t value = 0;
  bool negative = false;
  bool seen = false;
  for (char c : field) {
    if (c == ' ') continue;
    if (!seen && (c == '-' || c == '+')) {
      negative = c == '-';
    } else if (is_digit(c)) {
      value = std::min<std::int64_t>(value * 10 + (c - '0'),
                                     std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    } else {
      break;
    }
    seen = true;
  }
  const std::int64_t signed_value = negative ? -value : value;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(signed_value, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

// Fw.d input: blanks are ignored; a field without a point or an exponent holds d implied
// decimals; a field that is not a number reads as 0.
double parse_real(std::string_view field, int decimals) {
  std::string compact;
  for (char c : field) {
    if (c != ' ') compact += c;
  }
  double value = 0.0;
  const char* first = compact.data();
  if (!compact.empty() && compact.front() == '+') ++first;
  std::from_chars(first, compact.data() + compact.size(), value);
  if (compact.find_first_of(".eEdD") == std::string::npos) value /= std::pow(10.0, decimals);
  return value;
}

class Reader {
 public:
  Reader(const std::function<std::optional<std::string>()>& next_line, std::size_t count)
      : next_line_(next_line), count_(count) {}

  // Reads the first line; false when the text has already ended.
  bool start() {
    std::optional<std::string> line = next_line_();
    if (!line) return false;
    set_line(std::move(*line));
    return true;
  }

  bool on_descriptor(const Descriptor& d) {
    switch (d.kind) {
      case Kind::kLiteral:
        pos_ += d.text.size();
        return true;
      case Kind::kBlanks:
        pos_ += static_cast<std::size_t>(d.width);
        return true;
      case Kind::kSlash:
        end_record();
        return true;
      case Kind::kBackslash:
      case Kind::kGroup:
        return true;
      case Kind::kText:
      case Kind::kInteger:
      case Kind::kReal:
        break;
    }
    if (items_.size() >= count_) return false;
    if (d.kind == Kind::kText) {
      // "A" without a width takes the rest of the line.
      const std::size_t width = d.width < 0 ? line_.size() - std::min(pos_, line_.size())
                                            : static_cast<std::size_t>(d.width);
      items_.emplace_back(take(width));
    } else if (d.kind == Kind::kInteger) {
      items_.emplace_back(parse_integer(take(static_cast<std::size_t>(d.width))));
    } else {
      items_.emplace_back(parse_real(take(static_cast<std::size_t>(d.width)), d.decimals));
    }
    return true;
  }

  bool more_items() const { return items_.size() < count_; }

  // Moves to the next line; after the end of the text every line reads as empty.
  void end_record() {
    std::optional<std::string> line;
    if (!ended_) line = next_line_();
    ended_ = !line;
    set_line(line ? std::move(*line) : std::string());
  }

  std::vector<TemplateItem> finish() { return std::move(items_); }

 private:
  // A line ended by carriage return and line feed loses its carriage return.
  void set_line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line_ = std::move(line);
    pos_ = 0;
  }

  // The next width columns, blank-padded past the end of the line.
  std::string take(std::size_t width) {
    std::string field = pos_ < line_.size() ? line_.substr(pos_, width) : std::string();
    field.resize(width, ' ');
    pos_ += width;
    return field;
  }

  const std::function<std::optional<std::string>()>& next_line_;
  std::size_t count_;
  std::vector<TemplateItem> items_;
  std::string line_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

}  // namespace

// tmpl: an output template; items: the values in the order the descriptors take them. Returns
// the characters written, each record end as '\n'. Never fails: unknown letters are passed over,
// an item of another kind than its descriptor is written as text (or, for a real under Iw,
// rounded), and a template that can take no item stops at its closing parenthesis.
std::string format_record(std::string_view tmpl, std::span<const TemplateItem> items) {
  const DescriptorList top = Parser(tmpl).parse();
  Writer writer(items);
  Walk<Writer>(writer).run(top);
  return writer.finish();
}

// tmpl: an input template; next_line: the source of lines; count: the number of items wanted.
// Returns the items read (Aw and A as strings, Iw as integers, Fw.d as reals), nullopt when the
// text has no line left at the start. Fewer than count items come back only from a template
// that takes none after its last top-level group.
std::optional<std::vector<TemplateItem>> read_record(
    std::string_view tmpl, const std::function<std::optional<std::string>()>& next_line,
    std::size_t count) {
  const DescriptorList top = Parser(tmpl).parse();
  Reader reader(next_line, count);
  if (!reader.start()) return std::nullopt;
  Walk<Reader>(reader).run(top);
  return reader.finish();
}

}  // namespace korvel
