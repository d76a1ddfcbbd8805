// The editor's command table: every key finds its own row, and a command runs only where the
// cursor may be for it.
#include "editor/editor_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editor_test_support.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"

namespace korvel {
namespace {

using namespace editor_testing;

// The code of the row a word finds, 0 for none.
int code_of(Session& session, std::string_view word, bool window_mode) {
  const EditorCommandRow* row = find_editor_command(session, word, window_mode);
  return row == nullptr ? 0 : row->code;
}

TEST(EditorCommandTable, EveryKeyFindsItsOwnRow) {
  testing::TempFolder folder;
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  startup_tables(session);
  const auto& table = editor_command_table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const EditorCommandRow& row = table[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.code, static_cast<int>(i + 1));
    const std::string word(row.key.substr(0, row.key.find(' ')));
    EXPECT_EQ(find_editor_command(session, word, row.mode != EditorMode::CommandLine), &row);
  }
  struct Case {
    const char* word;
    bool window_mode;
    int code;
  } cases[] = {
      // A one-letter key matches the one-letter word alone.
      {"E", true, 1},
      {"EX", true, 0},
      {"F", true, 8},
      {"FI", false, 11},
      {"FIND", false, 11},
      {"FORMAT", false, 14},
      {"ENOUGH", false, 17},
      {"Q", true, 18},
      {"Q", false, 18},
      // On the command line QUIT, and every word beginning QU, is END; in the window none.
      {"QUIT", false, 17},
      {"QUX", false, 17},
      {"QUIT", true, 0},
      {"USE", true, 20},
      {"", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(code_of(session, c.word, c.window_mode), c.code);
  }
  // Every two-letter word in the window: the row of its key, or none.
  for (char first = 'A'; first <= 'Z'; ++first) {
    for (char second = 'A'; second <= 'Z'; ++second) {
      const std::string word{first, second};
      const auto row = std::find_if(table.begin(), table.end(),
                                    [&](const EditorCommandRow& r) { return r.key == word; });
      EXPECT_EQ(code_of(session, word, true), row == table.end() ? 0 : row->code) << word;
    }
  }
}

TEST(EditorCommandTable, ACommandRunsOnlyWhereTheCursorMayBeForIt) {
  const std::string below = " ERROR: YOU CAN ENTER COMMANDS ONLY ON LINE";
  const std::string outside = " ERROR: YOU CAN MOVE CURSOR";
  const std::string undecipherable = " ERROR: UNABLE TO DECIPHER TEXT";
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // after naming AGE and going home
    std::string message;            // the message area's first line; empty for none
  } cases[] = {
      {"a cursor command in the window", {"X"}, ""},
      {"a cursor command on the command line", {"Q", "W"}, outside},
      {"the toggle on the command line goes back to the window", {"Q", "Q", "W"}, ""},
      {"a command of the command line there", {"Q", "REPEAT 3"}, ""},
      {"a command of the command line in the window", {"REPEAT"}, below},
      {"END in the window", {"END"}, below},
      {"QUIT in the window", {"QUIT"}, undecipherable},
      {"a longer word for a cursor command", {"XX"}, undecipherable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    std::vector<std::string> keys = {"'age'", "W"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    const Lines rows = editor_screen(runner, keys);
    const std::string shown = rows[20] + "\n" + rows[21] + "\n" + rows[22];
    if (c.message.empty()) {
      EXPECT_FALSE(message_shows(rows, " ERROR")) << shown;
    } else {
      EXPECT_TRUE(message_shows(rows, c.message)) << shown;
    }
  }
}

}  // namespace
}  // namespace korvel
