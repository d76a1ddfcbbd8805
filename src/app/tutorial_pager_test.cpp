// The tutorial pager in whole sessions: paging forward and back, the centring of pages, the
// end mark, and tutorial files that are missing, damaged or cut short.
#include "app/tutorial_pager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/session_runner.h"

namespace korvel {
namespace {

using testing::SessionRunner;

// A page header: back count in columns 2-4, line count in columns 5-7.
std::string header(char mark, int back, int lines) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%3d%3d", mark, back, lines);
  return text;
}

// A tutorial of pages with the given line counts; line k of page p reads "PAGE p LINE k".
std::string tutorial_of(const std::vector<int>& pages) {
  std::string text = header(' ', 0, pages[0]) + "\n";
  int back = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (int k = 1; k <= pages[p]; ++k) {
      text += "PAGE " + std::to_string(p + 1) + " LINE " + std::to_string(k) + "\n";
    }
    back = pages[p] + 1;
    const int following = p + 1 < pages.size() ? pages[p + 1] : 0;
    text += header('@', back, following) + "\n";
  }
  return text;
}

// The pages shown, in order, by the first line of each.
std::vector<int> pages_shown(const std::string& screen) {
  std::vector<int> pages;
  for (std::size_t at = 0; (at = screen.find(" LINE 1 ", at)) != std::string::npos; ++at) {
    const std::size_t start = screen.rfind("PAGE ", at);
    pages.push_back(std::stoi(screen.substr(start + 5, at - start - 5)));
  }
  return pages;
}

TEST(Tutorial, PagesForwardBackAndToTheEndMark) {
  SessionRunner runner;
  runner.folder().write("KORVEL.TXT", tutorial_of({5, 20, 2}));
  // C next, R back (twice: the first page shows again), a digit only repeats the prompt,
  // lower case works, and C on the last page reaches the end mark.
  const std::string screen =
      runner.run({"", "ME OFF", "INTRO", "C", "R", "R", "1", "c", "C", "C", "NO 'after'", "QU"});
  EXPECT_EQ(pages_shown(screen), (std::vector<int>{1, 2, 1, 1, 2, 3}));
  EXPECT_NE(screen.find(" after"), std::string::npos);
  EXPECT_EQ(runner.exit_status(), 0);
}

TEST(Tutorial, PagesAreCentredAndThePromptIsOnTheBottomRow) {
  SessionRunner runner;
  runner.folder().write("KORVEL.TXT", tutorial_of({5, 20, 23}));
  runner.run({"", "ME OFF", "IN", "C", "C", "Q", "QU"});
  const std::string& raw = runner.raw_screen();
  // The cursor sequence is ESC [ row ; column H with two digits each.
  for (const char* page :
       {"\x1b[10;01H PAGE 1 LINE 1", "\x1b[02;01H PAGE 2 LINE 1", "\x1b[01;01H PAGE 3 LINE 1"}) {
    EXPECT_NE(raw.find(page), std::string::npos) << page;
  }
  EXPECT_NE(raw.find("\x1b[24;01H\x1b[7m PgDn  to go on      PgUp  to go back      Esc  to quit"
                     "\x1b[0m \x1b[24;56H"),
            std::string::npos);
}

TEST(Tutorial, EscapeEndsAndNoDataFileIsAssignedAfterwards) {
  SessionRunner runner;
  runner.folder().write("KORVEL.TXT", tutorial_of({3, 3}));
  testing::write_data_file(runner.folder().path() / "D.PRX", {"X"}, {{1.0}});
  const std::string screen = runner.run({"", "ME OFF", "USE D", "IN", "Q", "NAMES", "QU"});
  EXPECT_EQ(pages_shown(screen), (std::vector<int>{1}));
  EXPECT_NE(screen.find(" ERROR: YOU ARE NOT READY TO READ DATA."), std::string::npos);
}

TEST(Tutorial, FaultyFilesEndWithAMessage) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> keys;
    std::string message;
    std::vector<int> pages;
  } cases[] = {
      {"missing", "", {}, " KORVEL.TXT FILE IS NOT IN YOUR DIRECTORY", {}},
      // A blank first header reads as the end mark: the tutorial ends at once.
      {"end mark first", "\n", {}, "", {}},
      {"no lines at all", "", {}, " KORVEL.TXT ENDS BEFORE ITS END MARK; THE TUTORIAL STOPS", {}},
      {"letters in a header",
       header(' ', 0, 2) + "\nPAGE 1 LINE 1\nPAGE 1 LINE 2\n@ x  2\n",
       {"C"},
       " KORVEL.TXT IS DAMAGED: A PAGE HEADER IS MISSING OR WRONG AT LINE     4",
       {1}},
      {"a page too long for the screen",
       header(' ', 0, 30) + "\n",
       {},
       " KORVEL.TXT IS DAMAGED: A PAGE HEADER IS MISSING OR WRONG AT LINE     1",
       {}},
      {"cut inside a page",
       header(' ', 0, 3) + "\nPAGE 1 LINE 1\n",
       {},
       " KORVEL.TXT ENDS BEFORE ITS END MARK; THE TUTORIAL STOPS",
       {1}},
      // A back count far larger than the file steps back to its first line, not before it.
      {"back count past the start",
       header(' ', 0, 1) + "\nPAGE 1 LINE 1\n" + header('@', 99, 1) + "\nPAGE 2 LINE 1\n" +
           header('@', 2, 0) + "\n",
       {"R", "C", "C", "C"},
       "",
       {1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRunner runner;
    if (c.name != std::string("missing")) runner.folder().write("KORVEL.TXT", c.text);
    std::vector<std::string> lines = {"", "ME OFF", "INTRO"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.insert(lines.end(), {"NO 'after'", "QU"});
    const std::string screen = runner.run(lines);
    if (!c.message.empty()) {
      EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    }
    EXPECT_EQ(pages_shown(screen), c.pages);
    EXPECT_NE(screen.find(" after"), std::string::npos);
  }
}

TEST(Tutorial, DoesNothingInACommandFile) {
  SessionRunner runner;
  runner.folder().write("KORVEL.TXT", tutorial_of({2}));
  runner.folder().write("JOB.CMD", "INTRO\nNO 'done'\n");
  const std::string screen = runner.run({"", "ME OFF", "SU JOB", "QU"});
  EXPECT_TRUE(pages_shown(screen).empty());
  EXPECT_NE(screen.find(" done"), std::string::npos);
}

// The shipped tutorial obeys the page format: each header's back count is the previous page's
// line count plus one, each line count matches the page, every page fits above the prompt and
// every line in 79 columns, and the last header is the end mark.
TEST(Tutorial, ShippedFileKeepsThePageFormat) {
  std::ifstream file(std::string(KORVEL_SOURCE_SHARE) + "/KORVEL.TXT");
  ASSERT_TRUE(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  int expected_back = 0;
  int pages = 0;
  std::size_t at = 0;
  for (;;) {
    ASSERT_LT(at, lines.size()) << "the file ends before its end mark";
    const std::string& head = lines[at];
    ASSERT_EQ(head.size(), 7U) << "header at line " << at + 1;
    EXPECT_EQ(head[0], pages == 0 ? ' ' : '@');
    EXPECT_EQ(std::stoi(head.substr(1, 3)), expected_back) << "header at line " << at + 1;
    const int count = std::stoi(head.substr(4, 3));
    if (count == 0) break;
    ++pages;
    EXPECT_LE(count, 23) << "page " << pages;
    std::size_t end = at + 1;
    while (end < lines.size() && (lines[end].empty() || lines[end][0] != '@')) {
      EXPECT_LE(lines[end].size(), 79U) << "line " << end + 1;
      ++end;
    }
    EXPECT_EQ(static_cast<int>(end - at - 1), count) << "page " << pages;
    expected_back = count + 1;
    at = end;
  }
  EXPECT_EQ(at + 1, lines.size()) << "lines after the end mark";
  EXPECT_GE(pages, 5);

  // Paged through to the end mark in a session, every page shows once and nothing fails.
  SessionRunner runner;
  std::ostringstream text;
  for (const std::string& line : lines) text << line << "\n";
  runner.folder().write("KORVEL.TXT", text.str());
  std::vector<std::string> keys = {"", "ME OFF", "INTRO"};
  keys.insert(keys.end(), static_cast<std::size_t>(pages), "C");
  keys.push_back("QU");
  const std::string screen = runner.run(keys);
  EXPECT_EQ(screen.find("KORVEL.TXT"), std::string::npos);
  EXPECT_EQ(screen.find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace korvel
