// Line readers of text files and of the keyboard: a line longer than the input line is cut, so
// that a file without line ends cannot fill the memory.
#include "data1x/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "data1x/terminal.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

TEST(LineReaders, KeepTheFirstBytesOfALongLine) {
  testing::TempFolder folder;
  folder.write("LONG.CMD", std::string(100000, 'x') + "\nnext\n");
  const auto path = folder.path() / "LONG.CMD";

  TextReader file;
  ASSERT_TRUE(file.open(path));
  std::FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  StdioTerminal keyboard(in, stdout, false, {});

  for (auto read :
       {std::function<std::optional<std::string>()>([&] { return file.read_line(); }),
        std::function<std::optional<std::string>()>([&] { return keyboard.read_line(); })}) {
    const auto first = read();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, std::string(MAX_LINE_BYTES, 'x'));
    EXPECT_EQ(read(), std::optional<std::string>("next"));
    EXPECT_EQ(read(), std::nullopt);
  }
  std::fclose(in);
}

}  // namespace
}  // namespace korvel
