// Tests of the worksheet, its work file and the editor's store and move rules at their limits
// (slot counts, literal slots, the case capacity, the last page of variables).
#include "editor/worksheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/cursor_moves.h"
#include "editor/data_entry.h"
#include "format/number_format.h"
#include "session/session.h"
#include "testing/scripted_terminal.h"

namespace korvel {
namespace {

TEST(WorkFile, SlotCountsAreTheCountsPlusSpareLoweredToFifty) {
  struct Case {
    int numeric, string, numeric_slots, string_slots;
  } cases[] = {
      {0, 0, 5, 5},     {3, 2, 8, 7},   {40, 0, 45, 5},
      {46, 2, 47, 3},   {49, 0, 49, 0},  // the file exists with no string slot at all
      {25, 25, 25, 25},
  };
  for (const Case& c : cases) {
    WorkFile file;
    ASSERT_TRUE(file.create(c.numeric, c.string));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(c.numeric_slots, file.numeric_slots()) << c.numeric << " " << c.string;
    EXPECT_EQ(c.string_slots, file.string_slots()) << c.numeric << " " << c.string;
  }
}

TEST(Worksheet, CasesGoToSlotsInVariableOrderAndSpareSlotsHoldNoStaleValues) {
  Worksheet sheet;
  sheet.names[0] = "     AGE    ";
  sheet.names[1] = "    NAME$   ";
  sheet.names[2] = "       X    ";
  sheet.numeric_count = 2;
  sheet.string_count = 1;
  ASSERT_TRUE(sheet.ensure_work_file());
  sheet.numbers[0] = 34.0;
  sheet.texts[1] = "Bob         ";
  sheet.numbers[2] = -1.5;
  ASSERT_TRUE(sheet.write_case(2));
  // A variable named after the case was written finds its slot empty.
  sheet.names[3] = "       Y    ";
  sheet.names[4] = "       S$   ";
  sheet.numeric_count = 3;
  sheet.string_count = 2;
  ASSERT_TRUE(sheet.read_case(2));
  EXPECT_EQ(34.0, sheet.numbers[0]);
  EXPECT_EQ("Bob         ", sheet.texts[1]);
  EXPECT_EQ(-1.5, sheet.numbers[2]);
  EXPECT_EQ(MISSING, sheet.numbers[3]);
  EXPECT_EQ(std::string(12, ' '), sheet.texts[4]);
  EXPECT_EQ("         Bob", sheet.cell_text(2, 3, false));
  EXPECT_EQ("      -1.500", sheet.cell_text(3, 3, false));
  EXPECT_EQ(std::string(12, ' '), sheet.cell_text(6, 3, false));
}

// An editor on a scripted terminal, its screen output ignored.
struct EditorFixture : ::testing::Test {
  EditorFixture() : session(terminal, std::filesystem::temp_directory_path()), editor(session) {
    session.sentence.editor_active = true;
  }
  void name_numeric(int count) {
    for (int v = 1; v <= count; ++v) {
      editor.sheet.names[static_cast<std::size_t>(v - 1)] = "        V" + std::to_string(v);
      editor.sheet.names[static_cast<std::size_t>(v - 1)].resize(12, ' ');
    }
    editor.sheet.numeric_count = count;
  }
  void store(const Entry& entry) {
    session.run.error_flag = false;
    store_entry(editor, entry);
  }
  ScriptedTerminal terminal;
  Session session;
  Editor editor;
};

TEST_F(EditorFixture, NamingStopsAtALiteralSlotAndWritesTheKindMarkAlways) {
  name_numeric(1);
  EditorWindow& w = editor.window;
  w.current_case = 0;
  w.current_variable = 2;
  // Slot 2 once held a literal: its mark must not make the new numeric variable a string one.
  editor.sheet.names[1] = "         'x$";
  editor.sheet.names[1][8] = '$';
  store(Entry{true, 0.0, "B"});
  EXPECT_FALSE(session.run.error_flag);
  EXPECT_FALSE(editor.sheet.is_string(2));
  EXPECT_EQ(2, editor.sheet.numeric_count);
  EXPECT_EQ(0, editor.sheet.string_count);
  // A slot still held by a literal cannot become a variable.
  editor.sheet.literal_floor = 3;
  w.current_variable = 3;
  store(Entry{true, 0.0, "C"});
  EXPECT_TRUE(session.run.error_flag);
  EXPECT_EQ(2, editor.sheet.variable_count());
}

TEST_F(EditorFixture, NoFreeSlotOfTheKindIsErrorThirtyFourEvenWithZeroSlots) {
  name_numeric(49);
  ASSERT_TRUE(editor.sheet.ensure_work_file());
  ASSERT_EQ(0, editor.sheet.work_file.string_slots());
  editor.window.current_case = 0;
  editor.window.left = 46;
  editor.window.current_variable = 50;
  store(Entry{true, 0.0, "S$"});
  EXPECT_TRUE(session.run.error_flag);
  EXPECT_EQ(std::string(12, ' '), editor.sheet.names[49]);
  EXPECT_EQ(49, editor.sheet.variable_count());
}

TEST_F(EditorFixture, AfterAStoreTheCursorNeverLandsOnACellPassed) {
  name_numeric(50);
  EditorWindow& w = editor.window;
  // The last window column with the page clamped at variable 46.
  editor.sheet.case_count = 0;
  w.top = 1;
  w.current_case = 1;
  w.left = 44;
  w.current_variable = 48;
  store(Entry{false, 1.0, {}});
  ASSERT_FALSE(session.run.error_flag);
  advance_after_store(editor);
  EXPECT_EQ(46, w.left);
  EXPECT_EQ(49, w.current_variable);
  // Page down near the case capacity moves on, never back.
  editor.sheet.case_count = EDITOR_CASE_CAPACITY;
  w.top = 31985;
  w.current_case = 31999;
  w.left = 1;
  w.current_variable = 50;
  move_cursor_cell(editor, CursorMove::PageDown);
  EXPECT_EQ(32000, w.current_case);
}

TEST_F(EditorFixture, TheEntryRowRefusesACaseBeyondTheCapacity) {
  name_numeric(1);
  ASSERT_TRUE(editor.sheet.ensure_work_file());
  editor.sheet.case_count = EDITOR_CASE_CAPACITY;
  editor.window.top = EDITOR_CASE_CAPACITY;
  editor.window.current_case = EDITOR_CASE_CAPACITY + 1;
  store(Entry{false, 5.0, {}});
  EXPECT_TRUE(session.run.error_flag);
  EXPECT_EQ(EDITOR_CASE_CAPACITY, editor.sheet.case_count);
  EXPECT_NE(std::string::npos, terminal.screen().find("OUT OF MEMORY"));
}

}  // namespace
}  // namespace korvel
