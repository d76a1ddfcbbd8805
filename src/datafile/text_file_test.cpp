// Line readers of text files and of the keyboard: a line longer than the input line is cut, so
// that a file without line ends cannot fill the memory, but keeps a mark of text beyond the cut.
#include "datafile/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

// Past the limit only the first byte that is not blank is kept: a line with text that far out
// still reads as longer than the input line, to be refused, while trailing blanks are dropped.
TEST(LineReaders, KeepTheFirstBytesOfALongLineAndMarkTextBeyondThem) {
  const std::string blanks(10000, ' ');
  const struct {
    const char* what;
    std::string line;
    std::string kept;
  } cases[] = {
      {"text to the end", std::string(100000, 'x'), std::string(MAX_LINE_BYTES + 1, 'x')},
      {"blanks beyond the limit", "y" + blanks, "y" + std::string(MAX_LINE_BYTES - 1, ' ')},
      {"a word after the blanks", "y" + blanks + "zz\r",
       "y" + std::string(MAX_LINE_BYTES - 1, ' ') + "z"},
      {"a line within the limit", "short", "short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    folder.write("LONG.CMD", c.line + "\nnext\n");
    const auto path = folder.path() / "LONG.CMD";

    TextReader file;
    ASSERT_TRUE(file.open(path));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    StdioTerminal keyboard(in, stdout, TextEncoding::CodePage, {});
    ScriptedTerminal scripted({c.line, "next"}, {false, false});

    for (auto read :
         {std::function<std::optional<std::string>()>([&] { return file.read_line(); }),
          std::function<std::optional<std::string>()>([&] { return keyboard.read_line(); }),
          std::function<std::optional<std::string>()>([&] { return scripted.read_line(); })}) {
      const auto first = read();
      ASSERT_TRUE(first.has_value());
      EXPECT_EQ(*first, c.kept);
      EXPECT_EQ(read(), std::optional<std::string>("next"));
      EXPECT_EQ(read(), std::nullopt);
    }
    std::fclose(in);
  }
}

}  // namespace
}  // namespace korvel
