// Reading the definition file: character table, drawing sets, terminal sequences, sections.
#include "session/definition_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "datafile/text_file.h"
#include "session/companion_files.h"
#include "session/menu_file.h"
#include "session/screen_control.h"
#include "session/session.h"
#include "terminal/terminal.h"

namespace korvel {
namespace {

constexpr std::string_view kFileName = "KORVEL.DEF";

// Opens the definition file; writes the message when it is missing.
bool open_definition(Session& session, TextReader& file) {
  const auto path = find_companion_file(session, kFileName);
  if (path && file.open(*path)) return true;
  console_template(session, " (' KORVEL.DEF FILE IS MISSING')");
  if (!path) say_where_companion_was_sought(session, kFileName);
  return false;
}

// The lines every definition file holds before its free text.
constexpr std::size_t kFixedLines = 15;

// The first field of four columns of a line, a count; a blank field reads 0.
int leading_count(const std::string& line) {
  std::optional<std::string> once = line;
  const auto values = read_record(
      " (I4)",
      [&once]() mutable {
        std::optional<std::string> taken;
        taken.swap(once);
        return taken;
      },
      1);
  if (!values || values->empty()) return 0;
  const auto* value = std::get_if<std::int32_t>(&values->front());
  return value != nullptr ? *value : 0;
}

// What is wrong with the fixed lines of the definition file, or nothing. A file emptied or cut
// short (by an interrupted copy, say) would otherwise give blank screens and every data file
// would seem empty.
std::string definition_fault(const std::filesystem::path& path) {
  TextReader file;
  if (!file.open(path)) return "IT CANNOT BE READ.";
  std::vector<std::string> lines;
  while (lines.size() < kFixedLines) {
    std::optional<std::string> line = file.read_line();
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  if (lines.empty()) return "IT IS EMPTY.";
  if (lines.size() < kFixedLines) {
    return "IT ENDS AT LINE " + std::to_string(lines.size()) + " OF THE " +
           std::to_string(kFixedLines) + " IT NEEDS.";
  }
  // A line of codes holds its count and then that many fields of four columns.
  constexpr std::pair<int, int> kCodeLines[] = {{5, 32},  {6, 32},  {10, 25}, {11, 25},
                                                {12, 25}, {13, 25}, {14, 25}, {15, 25}};
  for (const auto& [number, fields] : kCodeLines) {
    const std::string& line = lines[static_cast<std::size_t>(number - 1)];
    const int count = std::clamp(leading_count(line), 0, fields - 1);
    if (line.size() < static_cast<std::size_t>(4 * (count + 1))) {
      return "LINE " + std::to_string(number) + " HOLDS FEWER CODES THAN ITS COUNT.";
    }
  }
  return {};
}

// Opens the definition file after checking its fixed lines; writes the message when it is
// missing or damaged.
bool open_checked_definition(Session& session, TextReader& file) {
  const auto path = find_companion_file(session, kFileName);
  if (!path) return open_definition(session, file);
  const std::string fault = definition_fault(*path);
  if (fault.empty()) return open_definition(session, file);
  const std::string shown = session.utf8_text ? utf8_to_cp437(path->string()) : path->string();
  console_template(session, " (' KORVEL.DEF FILE IS DAMAGED: ',A/1X,A)",
                   TemplateItems().text(fault).text(shown));
  return false;
}

std::string next_line(TextReader& file) {
  return file.read_line().value_or(std::string());
}

// The integers of one line of fields of four columns ("(nI4)"); blank fields read 0.
std::vector<int> read_integers(TextReader& file, int fields) {
  std::optional<std::string> line = file.read_line();
  if (!line) line = std::string();
  const std::string tmpl = " (" + std::to_string(fields) + "I4)";
  const auto values = read_record(
      tmpl,
      [&line]() mutable {
        std::optional<std::string> once;
        once.swap(line);
        return once;
      },
      static_cast<std::size_t>(fields));
  std::vector<int> numbers;
  if (values) {
    for (const TemplateItem& item : *values) {
      const auto* value = std::get_if<std::int32_t>(&item);
      numbers.push_back(value != nullptr ? *value : 0);
    }
  }
  numbers.resize(static_cast<std::size_t>(fields), 0);
  return numbers;
}

// A count and that many character codes from one line; the count is kept within capacity.
std::vector<int> read_codes(TextReader& file, int fields, int capacity) {
  const std::vector<int> numbers = read_integers(file, fields);
  const int count = std::clamp(numbers[0], 0, std::min(capacity, fields - 1));
  return std::vector<int>(numbers.begin() + 1, numbers.begin() + 1 + count);
}

void read_terminal_lines(Session& session, TextReader& file);

unsigned char code_byte(int code) {
  return static_cast<unsigned char>(std::clamp(code, 0, 255));
}

// Appends codes to the sequence buffer from position `at`, up to position `limit`.
int append_codes(TerminalDefinition& def, int at, int limit, const std::vector<int>& codes) {
  for (const int code : codes) {
    if (at > limit) break;
    def.sequence[static_cast<std::size_t>(at++)] = code_byte(code);
  }
  return at;
}

// True when each of the 8 characters at text is printable ASCII (0x20-0x7E), tested on them
// as one word: a byte below 0x20 borrows into its top bit when 0x20 is taken from it, one from
// 0x7F up has its top bit set or sets it when 1 is added.
bool all_printable(const char* text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = kOnes * 0x80;
  std::uint64_t word = 0;
  std::memcpy(&word, text, sizeof word);
  const std::uint64_t below_blank = (word - kOnes * 0x20) & ~word & kTops;
  const std::uint64_t from_delete = ((word + kOnes) | word) & kTops;
  return (below_blank | from_delete) == 0;
}

}  // namespace

CharacterTable::CharacterTable() {
  for (std::size_t k = 0; k < entries_.size(); ++k) entries_[k] = static_cast<unsigned char>(k);
  finish();
}

void CharacterTable::set_entry(int code, unsigned char shown) {
  if (code >= 1 && code <= 255) entries_[static_cast<std::size_t>(code)] = shown;
}

void CharacterTable::finish() {
  // A byte shown for its own code reads back as that code; other bytes read back as the first
  // code that shows them; bytes no code shows read back unchanged.
  std::array<bool, 256> taken{};
  for (std::size_t b = 0; b < 256; ++b) inverse_[b] = static_cast<unsigned char>(b);
  for (std::size_t k = 1; k < 256; ++k) {
    if (entries_[k] == k) taken[k] = true;
  }
  for (std::size_t k = 1; k < 256; ++k) {
    const unsigned char b = entries_[k];
    if (b != k && !taken[b]) {
      inverse_[b] = static_cast<unsigned char>(k);
      taken[b] = true;
    }
  }
  // Control characters show as blanks, the line end (the end of a record) as itself; on a
  // screen without UTF-8 the codes 0x80-0x9F are control characters as well (0x9B introduces a
  // control sequence on many terminals).
  for (const bool utf8 : {false, true}) {
    auto& shown = shown_[utf8 ? 1 : 0];
    for (std::size_t k = 0; k < 256; ++k) {
      unsigned char b = k < ' ' || k == 0x7f ? entries_[' '] : entries_[k];
      if (!utf8 && b >= 0x80 && b <= 0x9F) b = ' ';
      shown[k] = b;
    }
    shown['\n'] = '\n';
    bool itself = true;
    for (std::size_t k = ' '; k < 0x7f; ++k) itself = itself && shown[k] == k;
    shows_printable_as_itself_[utf8 ? 1 : 0] = itself;
  }
}

unsigned char CharacterTable::show_in_place(std::string& text, bool utf8) const {
  const auto& shown = shown_[utf8 ? 1 : 0];
  const bool skip_printable = shows_printable_as_itself_[utf8 ? 1 : 0];
  unsigned char any = 0;
  const auto show = [&](char& c) {
    const unsigned char b = shown[static_cast<unsigned char>(c)];
    c = static_cast<char>(b);
    any |= b;
  };
  // Eight codes at a time: a run of printable ASCII, the bulk of most text, is shown as it
  // stands when the table leaves those codes alone.
  char* c = text.data();
  char* const words_end = c + text.size() / 8 * 8;
  for (; c != words_end; c += 8) {
    if (skip_printable && all_printable(c)) continue;
    std::for_each(c, c + 8, show);
  }
  std::for_each(c, text.data() + text.size(), show);
  return any;
}

std::string CharacterTable::to_external(std::string_view text) const {
  std::string out(text);
  for (char& c : out) {
    // A line end is the end of a record, not a character of the table.
    if (c != '\n') c = static_cast<char>(entries_[static_cast<unsigned char>(c)]);
  }
  return out;
}

std::string CharacterTable::to_internal(std::string_view text) const {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(inverse_[static_cast<unsigned char>(c)]);
  return out;
}

bool read_definition_file(Session& session) {
  TextReader file;
  if (!open_checked_definition(session, file)) return false;
  next_line(file);  // title
  const std::string low = next_line(file);
  const std::string high = next_line(file);
  for (int k = 1; k <= 127; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    session.characters.set_entry(k, static_cast<unsigned char>(i < low.size() ? low[i] : ' '));
  }
  for (int k = 128; k <= 255; ++k) {
    const auto i = static_cast<std::size_t>(k - 128);
    session.characters.set_entry(k, static_cast<unsigned char>(i < high.size() ? high[i] : ' '));
  }
  session.characters.finish();
  next_line(file);  // comment
  const std::vector<int> first = read_codes(file, 32, 30);
  const std::vector<int> second = read_codes(file, 32, 30);
  for (std::size_t i = 0; i < first.size(); ++i) {
    session.drawing.sets[i + 1] = code_byte(first[i]);
    session.drawing.active[i + 1] = code_byte(first[i]);
  }
  for (std::size_t i = 0; i < second.size(); ++i)
    session.drawing.sets[i + 31] = code_byte(second[i]);
  // A locale that shows only ASCII cannot show the line graphics: graphs and tables draw with
  // the second set from the start, as CHARACTERS GENERAL would have them.
  if (session.ascii_text) {
    std::copy_n(session.drawing.sets.begin() + 31, 30, session.drawing.active.begin() + 1);
  }
  next_line(file);  // comment
  // The definition file is read on the input-data channel, which loses its file.
  close_data_channel(session.input_data);
  read_terminal_lines(session, file);
  file.close();

  session.sentence = SentenceState();
  return read_menu_file(session);
}

bool read_terminal_definition(Session& session) {
  // The definition file is read on the input-data channel, which loses its file.
  close_data_channel(session.input_data);
  TextReader file;
  if (!open_definition(session, file)) return false;
  for (int line = 1; line <= 7; ++line) next_line(file);
  read_terminal_lines(session, file);
  return true;
}

namespace {

// The terminal sequences, from the line after the terminal comment (line 8) on.
void read_terminal_lines(Session& session, TextReader& file) {
  TerminalDefinition def;
  const std::vector<int> column = read_integers(file, 25);
  const std::vector<int> row = read_integers(file, 25);
  // A width of 0 means one character; two digits is the widest field a coordinate needs.
  def.column_width = std::clamp(column[0], 1, 2);
  def.column_offset = column[1];
  def.row_width = std::clamp(row[0], 1, 2);
  def.row_offset = row[1];
  const bool column_before = column[2] == 1;
  const bool row_before = row[2] == 1;

  // The cursor sequence: lead-in, the fields placed before the middle part, the middle part,
  // the fields placed after it, the end. A field's position is where its first character goes.
  constexpr int kCursorLimit = 11;
  int length = append_codes(def, 1, kCursorLimit, read_codes(file, 25, kCursorLimit)) - 1;
  const auto place_fields = [&](bool before) {
    if (column_before == before) def.column_position = length + 1;
    if (row_before == before) def.row_position = length + 1;
    if (column_before == before) length += def.column_width;
    if (row_before == before) length += def.row_width;
  };
  place_fields(true);
  length = append_codes(def, length + 1, kCursorLimit, read_codes(file, 25, kCursorLimit)) - 1;
  place_fields(false);
  length = append_codes(def, length + 1, kCursorLimit, read_codes(file, 25, kCursorLimit)) - 1;
  def.cursor_length = std::min(length, kCursorLimit);

  constexpr int kFixedLimit = 12;
  const auto fixed = [&](int from, int& count) {
    const std::vector<int> codes = read_codes(file, 25, kFixedLimit);
    append_codes(def, from, from + kFixedLimit - 1, codes);
    count = static_cast<int>(codes.size());
  };
  fixed(12, def.clear_length);
  fixed(24, def.emphasis_on_length);
  fixed(36, def.emphasis_off_length);
  session.terminal_definition = def;
}

}  // namespace

std::string TerminalDefinition::sequence_text(int from, int length) const {
  std::string text;
  for (int i = 0; i < length && from + i < static_cast<int>(sequence.size()); ++i) {
    text += static_cast<char>(sequence[static_cast<std::size_t>(from + i)]);
  }
  return text;
}

bool send_definition_section(Session& session, DefinitionSection section) {
  close_data_channel(session.input_data);
  TextReader file;
  if (!open_definition(session, file)) return false;
  const int wanted = static_cast<int>(section);
  int dollars = 0;
  std::optional<std::string> line;
  while (dollars < wanted && (line = file.read_line())) {
    if (!line->empty() && (*line)[0] == '$') ++dollars;
  }
  while ((line = file.read_line())) {
    if (!line->empty() && (*line)[0] == '$') break;
    std::string text = session.characters.to_internal(line->substr(0, 20));
    text.resize(20, ' ');
    console_control(session, " (1X,80A1)", TemplateItems().chars(std::string(1, '\x1b') + text));
  }
  return true;
}

}  // namespace korvel
