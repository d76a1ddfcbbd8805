// The command table and the switches the loop carries out itself.
#include "app/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/loop_commands.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

// Row k - 1 must hold code k, because completion turns a code from find_command into a row by
// indexing the table with code - 1.
TEST(CommandTable, EveryCodeSitsAtItsOwnRow) {
  const auto& table = command_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(table[i].code, static_cast<int>(i + 1));
    // A row without a key can never be selected, so it has nothing to run.
    if (table[i].key == "  ") {
      EXPECT_EQ(table[i].procedure, nullptr);
    }
  }
}

TEST(CommandTable, WordsFindTheirCommands) {
  testing::TempFolder folder;
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  startup_tables(session);
  struct Case {
    const char* word;
    int code;
  } cases[] = {
      {"PLOT", 1},      {"PL", 1},          {"HISTOGRAM", 2}, {"STEM", 4},        {"STE", 4},
      {"ST", 11},       {"STATISTICS", 11}, {"STX", 11},      {"S", 0},           {"SAVE", 7},
      {"TTEST", 10},    {"TABLE", 12},      {"SORT", 13},     {"SUBMIT", 17},     {"HELP", 22},
      {"ESTIMATE", 34}, {"TPLOT", 38},      {"NAMES", 43},    {"CHARACTERS", 42}, {"ZZ", 0},
      {"", 0},
  };
  // "STE" reaches row 4 through that row's third letter, while "ST" and "STX" fall through to row
  // 11. A single letter such as "S", an unknown word and an empty word all give 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The flag is cleared before each lookup so that no case starts with a flag left by an earlier
    // one.
    session.run.error_flag = false;
    EXPECT_EQ(find_command(session, c.word, false), c.code);
  }
  // Every two-letter word: the first row of its key, or none.
  const auto& table = command_table();
  for (char first = 'A'; first <= 'Z'; ++first) {
    for (char second = 'A'; second <= 'Z'; ++second) {
      const std::string word{first, second};
      // A row that needs a third letter can never match a two-letter word. The expected code is
      // therefore the first keyed row without one, or 0.
      const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) {
        return r.key == word && r.third_letter == 0;
      });
      EXPECT_EQ(find_command(session, word, false), row == table.end() ? 0 : row->code) << word;
    }
  }
}

TEST(DrawingSetSwitch, CopiesEitherSetIntoTheActiveSet) {
  testing::TempFolder folder;
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  startup_tables(session);
  // Element 1 of the first set becomes 'b', and element 31 (the second set's first) becomes 'B',
  // so active[1] shows which set was copied.
  for (std::size_t i = 1; i <= 30; ++i) {
    session.drawing.sets[i] = static_cast<unsigned char>('a' + i % 26);
    session.drawing.sets[i + 30] = static_cast<unsigned char>('A' + i % 26);
  }
  struct Case {
    const char* sentence;
    char first;  // the active set's first element afterwards
  } cases[] = {{"= GENERAL", 'B'}, {"GRAPHIC", 'b'}, {"GE", 'B'}, {"GX", 'B'}, {"G", 'B'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const std::string text = c.sentence;
    testing::load_sentence(session, text);
    session.run.error_flag = false;
    drawing_set_switch(session);
    EXPECT_EQ(session.drawing.active[1], c.first);
    // "GX" and "G" must raise an error. Their expected 'B' is simply what "GE" left in the active
    // set, so the order of the cases matters.
    EXPECT_EQ(session.run.error_flag, text[text.size() - 1] == 'X' || text == "G");
  }
}

}  // namespace
}  // namespace korvel
