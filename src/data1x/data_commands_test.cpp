// The option sentence of the series command, read from real input lines.
#include "data1x/data_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "data1x/session.h"
#include "data1x/terminal.h"
#include "data2x/startup_tables.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

TEST(SeriesOptions, LagsAreASixteenBitCount) {
  struct Case {
    const char* line;
    int lags;
  } cases[] = {
      {"LA 20", 20},
      {"LA 7.5", 7},
      // Beyond the count's range the value is cut to its end, never converted out of range.
      {"LA 1E30", 32767},
      {"LA -1E30", -32768},
      {"ST LA 40000 MI 2", 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::TempFolder folder;
    ScriptedTerminal terminal;
    Session session{terminal, folder.path()};
    startup_tables(session);
    session.sentence.line.fill(' ');
    const std::string text = c.line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      session.sentence.set(static_cast<int>(i) + 1, text[i]);
    }
    session.sentence.position = 0;
    session.sentence.line_exhausted = false;
    EXPECT_EQ(read_series_options(session).lags, c.lags);
  }
}

}  // namespace
}  // namespace korvel
