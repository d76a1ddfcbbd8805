// The definition file and the menu file: terminal sequences built from their fields, sections
// sent to the terminal, character tables, and the menu entries on the menu screen.
#include "session/definition_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/menu_file.h"
#include "session/screen_control.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

std::string i4(const std::vector<int>& numbers) {
  std::string line;
  for (const int n : numbers) {
    const std::string digits = std::to_string(n);
    line += std::string(4 - digits.size(), ' ') + digits;
  }
  return line;
}

// A definition file with the standard table and the given terminal lines 8-15 and free text.
std::string definition(const std::vector<std::vector<int>>& terminal, const std::string& text) {
  std::string low;
  for (int k = 1; k <= 127; ++k) low += static_cast<char>(k == 10 || k == 13 ? ' ' : k);
  std::string high;
  for (int k = 128; k <= 255; ++k) high += static_cast<char>(k);
  std::string file = "TITLE\n" + low + "\n" + high + "\nCOMMENT\n" + i4({2, 45, 124}) + "\n" +
                     i4({1, 42}) + "\nCOMMENT\n";
  for (const auto& line : terminal) file += i4(line) + "\n";
  return file + text;
}

class DefinitionFile : public ::testing::Test {
 protected:
  Session& session() {
    startup_tables(session_);
    return session_;
  }
  testing::TempFolder folder_;
  ScriptedTerminal terminal_;
  Session session_{terminal_, folder_.path()};
};

TEST_F(DefinitionFile, CursorSequencesFollowTheFieldsAndTheirPlaces) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> lines;  // lines 8-15
    int column, row;
    std::string expected;  // what move_cursor writes
  } cases[] = {
      {"ANSI: row before the middle part, column after it, two digits each",
       {{2, 0, 0}, {2, 0, 1}, {2, 27, 91}, {1, 59}, {1, 72}, {0}, {0}, {0}},
       4,
       12,
       " \x1b[12;04H"},
      {"one character each, offsets 31, row first",
       {{1, 31, 0}, {1, 31, 1}, {2, 27, 89}, {0}, {0}, {0}, {0}, {0}},
       4,
       12,
       std::string(" \x1bY") + static_cast<char>(12 + 31) + static_cast<char>(4 + 31)},
      {"a width of 0 is one character",
       {{0, 31, 0}, {0, 31, 1}, {2, 27, 89}, {0}, {0}, {0}, {0}, {0}},
       1,
       1,
       std::string(" \x1bY") + static_cast<char>(32) + static_cast<char>(32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.write("KORVEL.DEF", definition(c.lines, ""));
    Session& s = session();
    ASSERT_TRUE(read_terminal_definition(s));
    terminal_.clear_screen_text();
    move_cursor(s, c.column, c.row);
    EXPECT_EQ(terminal_.screen(), c.expected);
  }
}

TEST_F(DefinitionFile, AnsiDefinitionGivesAnEightCharacterCursorSequence) {
  folder_.write("KORVEL.DEF", definition({{2, 0, 0},
                                          {2, 0, 1},
                                          {2, 27, 91},
                                          {1, 59},
                                          {1, 72},
                                          {7, 27, 91, 72, 27, 91, 50, 74},
                                          {4, 27, 91, 55, 109},
                                          {4, 27, 91, 48, 109}},
                                         ""));
  Session& s = session();
  ASSERT_TRUE(read_terminal_definition(s));
  const TerminalDefinition& def = s.terminal_definition;
  EXPECT_EQ(def.cursor_length, 8);
  EXPECT_EQ(def.row_position, 3);
  EXPECT_EQ(def.column_position, 6);
  EXPECT_EQ(def.clear_length, 7);
  terminal_.clear_screen_text();
  clear_screen(s);
  set_highlight(s, Highlight::On);
  set_highlight(s, Highlight::Off);
  EXPECT_EQ(terminal_.screen(), " \x1b[H\x1b[2J\n\x1b[7m\x1b[0m");
  EXPECT_TRUE(s.run.screen_cleared);
}

TEST_F(DefinitionFile, SectionsAreSentLineByLineAfterAnEscape) {
  const std::string text =
      "$ 1\n$ 2\n$ 3\n$ 4\n[1mKEYS ON AND MORE THAN TWENTY\nSECOND\n$ 5\n[0m\n";
  folder_.write("KORVEL.DEF",
                definition({{2, 0, 0}, {2, 0, 1}, {0}, {0}, {0}, {0}, {0}, {0}}, text));
  Session& s = session();
  terminal_.clear_screen_text();
  ASSERT_TRUE(send_definition_section(s, DefinitionSection::FullScreenStarts));
  EXPECT_EQ(terminal_.screen(),
            " \x1b[1mKEYS ON AND MORE \n \x1bSECOND" + std::string(14, ' ') + "\n");
  terminal_.clear_screen_text();
  // The last section has no "$" line after it: it runs to the end of the file.
  ASSERT_TRUE(send_definition_section(s, DefinitionSection::FullScreenEnds));
  EXPECT_EQ(terminal_.screen(), " \x1b[0m" + std::string(17, ' ') + "\n");
}

TEST_F(DefinitionFile, TableEntriesMapCodesBothWays) {
  CharacterTable table;
  table.set_entry('A', 'a');  // a table that swaps the two letters
  table.set_entry('a', 'A');
  table.set_entry(10, ' ');  // a code that no line can hold is shown as a blank
  table.finish();
  EXPECT_EQ(table.to_external("Aa B\n"), "aA B\n");  // a line end is not a character
  EXPECT_EQ(table.to_internal("aA B"), "Aa B");      // a blank still reads back as a blank
}

// Text is shown a word of eight codes at a time where the table leaves printable ASCII alone,
// so the cases put the codes to change inside a whole word and in the short end.
TEST(CharacterTableShown, EveryCodeIsShownInPlace) {
  CharacterTable swapped;
  swapped.set_entry('A', 'a');
  swapped.set_entry('a', 'A');
  swapped.finish();
  const CharacterTable standard;
  struct Case {
    const CharacterTable& table;
    bool utf8;
    std::string text;
    std::string shown;
    bool plain;  // every byte shown below 0x80
  } cases[] = {
      {standard, false, "ABCDEFGHIJ\x01LMNOPQR\x9B", "ABCDEFGHIJ LMNOPQR ", true},
      {standard, true, "ABCDEFGHIJ\x01LMNOPQR\x9B\n", "ABCDEFGHIJ LMNOPQR\x9B\n", false},
      {standard, false, "ABCDEFGH\xA4", "ABCDEFGH\xA4", false},
      {swapped, false, "xxxxxxxxAxxxxxxxaA", "xxxxxxxxaxxxxxxxAa", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::string text = c.text;
    const unsigned char any = c.table.show_in_place(text, c.utf8);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(any < 0x80, c.plain);
  }
}

TEST_F(DefinitionFile, MenuEntriesFillTheMenuRowsSixARow) {
  folder_.write(
      "KORVEL.DEF",
      definition({{2, 0, 0}, {2, 0, 1}, {2, 27, 91}, {1, 59}, {1, 72}, {0}, {0}, {0}}, ""));
  std::string menu = "a comment line without the mark\n";
  for (int i = 1; i <= 8; ++i) menu += "@E" + std::to_string(i) + "\n";
  folder_.write("KORVEL.MEN", menu);
  Session& s = session();
  ASSERT_TRUE(read_terminal_definition(s));
  ASSERT_TRUE(read_menu_file(s));
  terminal_.clear_screen_text();
  show_banner_menu(s);
  const std::string entry = std::string(8, ' ') + " ";  // the rest of a ten-character entry
  EXPECT_NE(terminal_.screen().find(" \x1b[03;03H E1" + entry + " E2" + entry + " E3" + entry +
                                    " E4" + entry + " E5" + entry + " E6" + entry +
                                    " \x1b[04;03H E7" + entry + " E8" + entry + " \x1b[23;09H"),
            std::string::npos);

  // A 61st entry and later ones overwrite the 60th.
  menu.clear();
  for (int i = 1; i <= 65; ++i) menu += "@E" + std::to_string(i) + "\n";
  folder_.write("KORVEL.MEN", menu);
  ASSERT_TRUE(read_menu_file(s));
  EXPECT_EQ(s.menu[58], "E59       ");
  EXPECT_EQ(s.menu[59], "E65       ");
}

TEST_F(DefinitionFile, MissingFilesAreReportedWithTheFoldersSearched) {
  Session& s = session();
  EXPECT_FALSE(read_terminal_definition(s));
  EXPECT_FALSE(read_menu_file(s));
  // Each message is followed by the folders looked in: the current one first, the installed
  // companion files last.
  const std::string where = " DOES NOT EXIST IN " + folder_.path().string() + ", /PRAXON OR /";
  const std::string& screen = terminal_.screen();
  const auto def = screen.find(" KORVEL.DEF FILE IS MISSING\n KORVEL.DEF" + where);
  const auto men = screen.find(" KORVEL.MEN FILE IS MISSING\n KORVEL.MEN" + where);
  ASSERT_EQ(def, 0u) << screen;
  ASSERT_NE(men, std::string::npos) << screen;
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 4);
  EXPECT_EQ(screen.substr(men - 2, 2), ".\n");
}

}  // namespace
}  // namespace korvel
