// The option sentence of the series command, read from real input lines.
#include <gtest/gtest.h>

#include <string>

#include "procedures/series/series_copy.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"
#include "testing/temp_folder.h"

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
    testing::load_sentence(session, c.line);
    EXPECT_EQ(read_series_options(session).lags, c.lags);
  }
}

}  // namespace
}  // namespace korvel
