// The command history: where its file is, what it keeps, its bound, and a file it cannot use.
#include "terminal/line_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using Lines = std::vector<std::string>;

std::string file_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HistoryFilePath, StateFolderThenHomeAndOnlyAbsoluteFolders) {
  struct Case {
    const char* state;
    const char* home;
    std::optional<fs::path> expected;
  } cases[] = {
      {"/s", "/h", fs::path("/s/korvel/history")},
      {nullptr, "/h", fs::path("/h/.local/state/korvel/history")},
      {"", "/h", fs::path("/h/.local/state/korvel/history")},
      // A relative folder in either variable is not used.
      {"state", "/h", fs::path("/h/.local/state/korvel/history")},
      {"state", "home", std::nullopt},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state ? c.state : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(history_file_path(c.state, c.home), c.expected);
  }
}

TEST(CommandHistory, KeepsCommandsAcrossRunsButNoBlankLinesOrRepeats) {
  TempFolder folder;
  const fs::path file = folder.path() / "state" / "korvel" / "history";
  {
    CommandHistory history(file);
    for (const char* line :
         {"USE SURVEY", "", "   ", "ST AGE", "ST AGE", "NOTE 'a \\ b'", "USE SURVEY"}) {
      history.add(line);
    }
    EXPECT_EQ(history.entries(), (Lines{"USE SURVEY", "ST AGE", "NOTE 'a \\ b'", "USE SURVEY"}));
  }
  // The folder was made; the file holds one command a line, oldest first, for its owner only.
  EXPECT_EQ(file_text(file), "USE SURVEY\nST AGE\nNOTE 'a \\ b'\nUSE SURVEY\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  CommandHistory next_run(file);
  EXPECT_EQ(next_run.entries(), (Lines{"USE SURVEY", "ST AGE", "NOTE 'a \\ b'", "USE SURVEY"}));
  // The newest line of the last run is not repeated by the same command in the next.
  next_run.add("USE SURVEY");
  EXPECT_EQ(next_run.entries().size(), 4U);
}

TEST(CommandHistory, KeepsOnlyTheNewestLinesUpToItsCapacity) {
  TempFolder folder;
  const fs::path file = folder.path() / "history";
  // A file longer than the capacity (written elsewhere) is read for its newest lines.
  {
    std::ofstream out(file);
    for (int i = 1; i <= HISTORY_ENTRIES + 20; ++i) out << "NOTE " << i << "\n";
  }
  CommandHistory history(file);
  Lines entries = history.entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(HISTORY_ENTRIES));
  EXPECT_EQ(entries.front(), "NOTE 21");
  EXPECT_EQ(entries.back(), "NOTE 520");
  history.add("NOTE 521");
  entries = history.entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(HISTORY_ENTRIES));
  EXPECT_EQ(entries.front(), "NOTE 22");
  EXPECT_EQ(entries.back(), "NOTE 521");
  // The file is rewritten with what is kept.
  EXPECT_TRUE(file_text(file).starts_with("NOTE 22\n"));
  EXPECT_EQ(CommandHistory(file).entries(), entries);
}

TEST(CommandHistory, FileThatCannotBeReadOrWrittenLeavesTheHistoryInMemory) {
  TempFolder folder;
  folder.write("plain", "not a folder\n");
  fs::create_directories(folder.path() / "folder");
  const fs::path unusable[] = {
      folder.path() / "plain" / "korvel" / "history",  // its folder cannot be made
      folder.path() / "folder",                        // a folder where the file should be
  };
  for (const fs::path& file : unusable) {
    SCOPED_TRACE(file.string());
    CommandHistory history(file);
    EXPECT_TRUE(history.entries().empty());
    history.add("USE SURVEY");
    history.add("ST AGE");
    EXPECT_EQ(history.entries(), (Lines{"USE SURVEY", "ST AGE"}));
  }
  EXPECT_EQ(folder.read("plain"), "not a folder\n");
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder"));
}

}  // namespace
}  // namespace korvel
