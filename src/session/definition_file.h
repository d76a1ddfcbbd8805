// The definition file "KORVEL.DEF": the character table, the two drawing sets, the terminal's
// control sequences and the text sections sent to the terminal on request.
//
// Layout, line by line: 1 title; 2 table entries 1-127 (one per column); 3 entries 128-255;
// 4 comment; 5 and 6 the drawing sets ("(32I4)": a count and codes); 7 comment; 8 and 9 width,
// offset and before-flag of the column and row fields ("(25I4)"); 10-12 the lead-in, middle and
// end of the cursor sequence; 13-15 clear screen, emphasis on, emphasis off (a count and codes);
// then free text divided into sections by lines beginning with "$".
//
// Exports: CharacterTable, DrawingSet, TerminalDefinition, read_definition_file,
// read_terminal_definition, DefinitionSection, send_definition_section.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvel {

struct Session;

// Entry k is the byte shown wherever the program means the character with code k. The program
// works in codes; the table is applied where text leaves for the screen or a report, and read
// back (inverted) where text comes in from the keyboard or a command file.
class CharacterTable {
 public:
  CharacterTable();  // the standard table: entry k holds code k
  void set_entry(int code, unsigned char shown);
  // Rebuilds the inverse after entries were changed.
  void finish();
  unsigned char entry(int code) const { return entries_[static_cast<std::size_t>(code & 0xFF)]; }
  std::string to_external(std::string_view text) const;
  std::string to_internal(std::string_view text) const;
  // The byte shown on a screen or in a text file for each code: the entry, with control
  // characters shown as blanks.
  const std::array<unsigned char, 256>& shown(bool utf8) const { return shown_[utf8 ? 1 : 0]; }
  // Replaces each code of text by the byte shown for it; returns the bitwise or of the bytes
  // shown (a result below 0x80: plain ASCII).
  unsigned char show_in_place(std::string& text, bool utf8) const;

 private:
  std::array<unsigned char, 256> entries_{};
  std::array<unsigned char, 256> inverse_{};
  std::array<std::array<unsigned char, 256>, 2> shown_{};
  std::array<bool, 2> shows_printable_as_itself_{};  // every code 0x20-0x7E, by shown_
};

// Two sets of 30 drawing characters (codes) and the active set, all indexed from 1.
struct DrawingSet {
  std::array<unsigned char, 61> sets{};    // first set 1-30, second set 31-60
  std::array<unsigned char, 31> active{};  // the set graphs draw with
};

// The terminal's control sequences, held as character codes.
struct TerminalDefinition {
  int column_position = 0;
  int row_position = 0;
  int column_width = 1;
  int row_width = 1;
  int column_offset = 0;
  int row_offset = 0;
  int cursor_length = 0;
  int clear_length = 0;
  int emphasis_on_length = 0;
  int emphasis_off_length = 0;
  // The cursor sequence in 1-11, clear screen from 12, emphasis on from 24, emphasis off from 36.
  std::array<unsigned char, 49> sequence{};

  // The sequence characters from position `from`, `length` of them.
  std::string sequence_text(int from, int length) const;
};

// Reads the table and the drawing sets, then the terminal definition and the menu file. False
// when the definition or the menu file is missing, or the definition file lacks some of its 15
// fixed lines or codes (the message has been written, naming the file and what is wrong; the
// program must stop).
[[nodiscard]] bool read_definition_file(Session& session);

// Reads lines 8-15 into the session's TerminalDefinition. False when the file is missing.
[[nodiscard]] bool read_terminal_definition(Session& session);

// The sections of free text sent to the terminal around a full-screen display.
enum class DefinitionSection {
  FullScreenStarts = 4,  // sent when the tutorial or the editor starts
  FullScreenEnds = 5,    // sent when the tutorial or the editor ends
};

// Sends a section to the terminal, each line as a blank,
// the escape character and the line's first 20 characters. False when the file is missing.
[[nodiscard]] bool send_definition_section(Session& session, DefinitionSection section);

}  // namespace korvel
