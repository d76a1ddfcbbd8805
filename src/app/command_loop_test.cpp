// The command table and the switches the loop carries out itself.
#include "app/command_loop.h"

#include <gtest/gtest.h>

#include "app/loop_commands.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

TEST(CommandTable, EveryCodeSitsAtItsOwnRowWithItsKey) {
  const auto& table = command_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(table[i].code, static_cast<int>(i + 1));
    EXPECT_EQ(table[i].key, COMMAND_KEYS.substr(2 * i, 2));
    if (table[i].key == "  ") {
      EXPECT_EQ(table[i].procedure, nullptr);
    }
  }
}

TEST(DrawingSetSwitch, CopiesEitherSetIntoTheActiveSet) {
  testing::TempFolder folder;
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  startup_tables(session);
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
    EXPECT_EQ(session.run.error_flag, text[text.size() - 1] == 'X' || text == "G");
  }
}

}  // namespace
}  // namespace korvel
