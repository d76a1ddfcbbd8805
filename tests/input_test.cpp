// Whole sessions of the program's input and screen under conditions a new user meets: errors on
// long lines, pauses with typed-ahead or piped commands, names typed with their extension or in
// a UTF-8 locale, files that are not regular files, the menu screen's rows, screens that are not
// terminals, and the shipped demonstration on the sample data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "format/number_format.h"
#include "testing/screen_grid.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::Cell;
using testing::error_lines;
using testing::has_lines;
using testing::Lines;
using testing::lines_with;
using testing::SessionRunner;
using testing::trimmed_lines_of;
using testing::write_data_file;

constexpr const char* kEmptyFile = " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.";
constexpr const char* kIncorrectAssignment =
    " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE.";
constexpr const char* kVariables = " VARIABLES IN KORVEL FILE ARE:";

// The line padded with blanks so that what is appended begins at `column`.
std::string pad_to(std::string line, std::size_t column) {
  line.resize(column - 1, ' ');
  return line;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// X.PRX: a measure A and a group G, two cases in each group.
void write_small_file(const SessionRunner& runner, const std::string& name = "X.PRX") {
  write_data_file(runner.folder().path() / name, {"A", "G"},
                  {{1.0, 1.0}, {2.0, 1.0}, {4.0, 2.0}, {7.0, 2.0}});
}

TEST(ErrorRecovery, AnErrorDropsTheWholeRestOfItsLine) {
  struct Case {
    std::string line;
    const char* never;  // text that must not appear: the rest of the line did not run
  } cases[] = {
      // DEMO beyond column 80 once wrote itself over columns 1-4 ("DEMO_": error 4), went back
      // to column 1 and met the same error forever.
      {pad_to("XX  _", 86) + "DEMO", " demo ran"},
      {pad_to("XX", 86) + "USE X", kVariables},
      {pad_to("XX", 86) + "NO 'tail'", " tail"},
      // A plain note takes 600 characters; the rest of the line once gave one error a word.
      {"NO " + std::string(1100, 'X'), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 12) + "..." + c.line.substr(c.line.find_last_of(' ') + 1, 12));
    SessionRunner runner;
    write_small_file(runner);
    runner.folder().write("DEMO.CMD", "NO 'demo ran'\n");
    const std::string screen = runner.run({"", "ME OFF", c.line, "NO 'next'", "QU"});
    EXPECT_EQ(count_of(screen, " ERROR:"), 1u);
    if (c.never != nullptr) {
      EXPECT_EQ(screen.find(c.never), std::string::npos);
    }
    EXPECT_NE(screen.find("\n next\n"), std::string::npos);
  }
}

// A line longer than the 999 columns of the input line is refused whole, from the keyboard (a
// terminal or a pipe) and from a command file; blanks beyond the last column are no text.
TEST(LongLines, AreRefusedWholeNeverRunCutShort) {
  const std::string kRefused = " THE LINE IS LONGER THAN 999 COLUMNS: NOTHING OF IT WAS RUN.";
  const struct {
    const char* what;
    std::string line;
    bool refused;
  } cases[] = {
      {"AB beyond column 999 was once read as A", "ST" + std::string(996, ' ') + "AB", true},
      {"a word beyond the bytes a line keeps", "ST A" + std::string(5000, ' ') + "B", true},
      {"AB ending at column 999", "ST" + std::string(995, ' ') + "AB", false},
      {"trailing blanks", "ST AB" + std::string(2000, ' '), false},
  };
  enum class Source { Terminal, Pipe, CommandFile };
  for (const auto& c : cases) {
    for (const Source source : {Source::Terminal, Source::Pipe, Source::CommandFile}) {
      SCOPED_TRACE(std::string(c.what) + ", source " + std::to_string(static_cast<int>(source)));
      SessionRunner runner;
      write_data_file(runner.folder().path() / "X.PRX", {"A", "AB"},
                      {{1.0, 1000.0}, {2.0, 1000.0}, {3.0, 1000.0}});
      runner.folder().write("JOB.CMD", c.line + "\nNO 'in the file'\n");
      if (source == Source::Pipe) runner.set_terminal({false, false});
      const std::string typed = source == Source::CommandFile ? "SU JOB" : c.line;
      const std::string screen = runner.run({"", "ME OFF", "USE X", typed, "", "NO 'next'", "QU"});
      EXPECT_EQ(count_of(screen, kRefused), c.refused ? 1u : 0u);
      EXPECT_EQ(count_of(screen, " ERROR:"), c.refused ? 1u : 0u);
      // Only AB's statistics are shown, or none.
      EXPECT_EQ(screen.find("1000.000") != std::string::npos, !c.refused);
      EXPECT_EQ(screen.find("2.000"), std::string::npos);
      if (source == Source::CommandFile) {
        EXPECT_EQ(screen.find(" in the file") == std::string::npos, c.refused);
      }
      EXPECT_NE(screen.find("\n next\n"), std::string::npos);
    }
  }
}

TEST(Pauses, NeverSwallowACommand) {
  const TerminalKind pipe{false, false};
  const TerminalKind terminal{true, true};
  struct Case {
    const char* what;
    TerminalKind kind;
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  } cases[] = {
      {"piped: the pause after ST once ate TT, and the next one QU",
       pipe,
       {"", "USE X", "ST A", "TT A / G", "NO 'after'", "QU"},
       {" INDEPENDENT SAMPLES T-TEST ON", " after"}},
      {"piped: the end of a command file", pipe, {"SU JOB", "NO 'after'", "QU"}, {" after"}},
      {"piped: no banner line", pipe, {"NO 'first'", "QU"}, {" first"}},
      {"typed at the pause after a report",
       terminal,
       {"", "USE X", "ST A", "NO 'after'", "QU"},
       {" TOTAL OBSERVATIONS:", " after"}},
      {"typed at the end of a command file",
       terminal,
       {"", "SU JOB", "NO 'after'", "QU"},
       {" after"}},
      {"typed at the banner", terminal, {"NO 'first'", "QU"}, {" first"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    write_small_file(runner);
    runner.folder().write("JOB.CMD", "NO 'in the file'\n");
    runner.set_terminal(c.kind);
    const std::string screen = runner.run(c.lines);
    for (const std::string& text : c.shown) EXPECT_NE(screen.find(text), std::string::npos) << text;
    // From a pipe nobody is asked to press Enter.
    EXPECT_EQ(screen.find("Press ENTER") != std::string::npos, c.kind.keyboard_is_terminal);
    EXPECT_EQ(runner.exit_status(), 0);
  }
}

TEST(Pauses, QuestionsStillReadTheirAnswerFromAPipe) {
  SessionRunner runner;
  runner.folder().write("RES.DAT", "old\n");
  runner.set_terminal({false, false});
  runner.run({"ME OFF", "OU RES", "Y", "NO 'new'", "OU *", "QU"});
  EXPECT_EQ(runner.folder().read("RES.DAT"), "\n new\n");
}

TEST(FileNames, AnExtensionTypedWithTheNameBelongsToIt) {
  struct Case {
    std::vector<std::string> lines;
    const char* shown;  // on the screen, or the name of a file that must exist
    bool file = false;
  } cases[] = {
      {{"USE MYDATA.PRX"}, kVariables},
      {{"USE mydata.prx"}, kVariables},
      {{"USE A:MYDATA.PRX"}, kVariables},
      {{"SU JOB.CMD", ""}, "\n ran\n"},
      {{"OU RES.DAT", "NO 'x'", "OU *"}, "RES.DAT", true},
      // Any other extension, or a name quoted or extended twice, is refused whole.
      {{"USE MYDATA.CSV"}, kIncorrectAssignment},
      {{"SU JOB.PRX"}, kIncorrectAssignment},
      {{"USE MYDATA.PRX.PRX"}, kIncorrectAssignment},
      {{"USE 'MYDATA.PRX'.PRX"}, kIncorrectAssignment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    SessionRunner runner;
    write_small_file(runner, "MYDATA.PRX");
    runner.folder().write("JOB.CMD", "NO 'ran'\n");
    // "PRX" left on the line would run as PR and show topic 40; "CMD" or "DAT" give error 1.
    runner.folder().write("KORVEL.HLP", "@  40\nTOPIC FORTY\n@9999\n");
    std::vector<std::string> lines = {"", "ME OFF"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("QU");
    const std::string screen = runner.run(lines);
    if (c.file) {
      EXPECT_TRUE(runner.folder().exists(c.shown));
    } else {
      EXPECT_NE(screen.find(c.shown), std::string::npos);
    }
    EXPECT_EQ(screen.find("TOPIC FORTY"), std::string::npos);
    EXPECT_EQ(count_of(screen, " ERROR:"), c.shown == kIncorrectAssignment ? 1u : 0u);
  }
}

TEST(FileNames, QuotedNamesAreThePathsTypedInAUtf8Locale) {
  SessionRunner runner;
  runner.set_terminal({true, true}, true);
  write_small_file(runner, "données.prx");
  runner.folder().write("tâche.cmd", "NO 'café'\n");
  const auto lines =
      trimmed_lines_of(runner.run({"", "ME OFF", "USE 'données.prx'", "OU 'résumé.txt'",
                                   "NO 'écrit'", "OU *", "SU 'tâche.cmd'", "", "QU"}));
  EXPECT_TRUE(has_lines(lines, {kVariables, "          A              G"}));
  EXPECT_TRUE(has_lines(lines, {"", " café"}));
  EXPECT_EQ(runner.folder().read("résumé.txt"), "\n écrit\n");
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(" ERROR:")) << line;
}

TEST(CommandFiles, OnlyRegularFilesAreRead) {
  for (const char* sentence : {"SU 'SUB'", "USE 'SUB'", "SU '/dev/null'"}) {
    SCOPED_TRACE(sentence);
    SessionRunner runner;
    fs::create_directory(runner.folder().path() / "SUB");
    const std::string screen = runner.run({"", "ME OFF", sentence, "QU"});
    EXPECT_NE(screen.find(kEmptyFile), std::string::npos);
  }
}

// A FIFO once blocked USE and SUBMIT until something wrote to it. Here a writer stands ready
// with a whole command file or data file, so that a session that opens the FIFO runs it.
TEST(CommandFiles, AFifoIsNotOpened) {
  for (const char* sentence : {"SU 'PIPE'", "USE 'PIPE'"}) {
    SCOPED_TRACE(sentence);
    SessionRunner runner;
    write_small_file(runner, "SOURCE.PRX");
    const std::string content = sentence[0] == 'S' ? std::string("NO 'from the pipe'\n")
                                                   : runner.folder().read("SOURCE.PRX");
    const fs::path fifo = runner.folder().path() / "PIPE";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo, &content] {
      const int fd = open(fifo.c_str(), O_WRONLY);  // waits for a reader
      if (fd < 0) return;
      EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
      close(fd);
    });
    const std::string screen = runner.run({"", "ME OFF", sentence, "QU"});
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // releases a waiting writer
    writer.join();
    if (reader >= 0) close(reader);
    EXPECT_NE(screen.find(kEmptyFile), std::string::npos);
    EXPECT_EQ(screen.find("from the pipe"), std::string::npos);
    EXPECT_EQ(screen.find(kVariables), std::string::npos);
  }
}

TEST(Demonstration, ShippedDemoRunsOnTheSampleDataWithoutAnError) {
  SessionRunner runner;
  const fs::path folder = runner.folder().path();
  fs::copy_file(fs::path(KORVEL_SOURCE_SHARE) / "DEMO.CMD", folder / "DEMO.CMD");
  for (const auto& entry : fs::directory_iterator(KORVEL_SAMPLE_DATA)) {
    if (entry.path().extension() == ".PRX")
      fs::copy_file(entry.path(), folder / entry.path().filename());
  }
  const Lines demo = trimmed_lines_of(runner.folder().read("DEMO.CMD"));
  ASSERT_FALSE(demo.empty());
  // Enter for every pause (blank lines at the prompt do nothing), then QU.
  std::vector<std::string> keys = {"", "DEMO"};
  keys.insert(keys.end(), demo.size() + 2, "");
  keys.push_back("QU");
  const Lines lines = trimmed_lines_of(runner.run(keys));
  EXPECT_EQ(error_lines(lines), Lines{});
  EXPECT_EQ(lines_with(lines, "SOMETHING IS WRONG"), Lines{});
  // Every line of the file was read: the end-of-job listing shows each, but for the lines the
  // editor read between EDIT and its QUIT, which are not logged.
  const auto listing = std::find(lines.begin(), lines.end(), " INPUT STATEMENTS FOR THIS JOB:");
  ASSERT_NE(listing, lines.end());
  bool in_editor = false;
  for (const std::string& line : demo) {
    if (in_editor) {
      in_editor = !line.starts_with("QU");
      continue;
    }
    in_editor = line.starts_with("EDIT");
    if (line.empty()) continue;
    const std::string listed = " " + line.substr(0, 80);
    EXPECT_NE(std::find(listing, lines.end(), listed), lines.end()) << line;
  }
  EXPECT_NE(std::find(lines.begin(), listing, " Exiting editor..."), listing);
}

// The rows of the menu screen while the program waits for keyboard line `read` (the banner's
// is line 0).
Lines rows_at_read(const SessionRunner& runner, std::size_t read) {
  const auto& marks = runner.read_marks();
  EXPECT_LT(read, marks.size());
  if (read >= marks.size()) return Lines(24);
  return testing::screen_rows(std::string_view(runner.raw_screen()).substr(0, marks[read]));
}

TEST(MenuScreen, MessagesStayReadableAndRowsHoldNothingStale) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::size_t read;                 // the keyboard line whose wait is looked at
    std::map<int, std::string> rows;  // row number and its whole text at that moment
  } cases[] = {
      {"an error after a report's pause once went to row 12, under the prompt",
       {"", "note first results here", "", "QU"},
       3,
       {{12, "    >"},
        {15, " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"},
        {16, " NOTE FIRST RESULTS"}}},
      {"the question once kept the end of the listing beside it",
       {"", "USE WIDE", "OU RES", "N", "QU"},
       3,
       {{14, " ***WARNING*** THE FILE YOU HAVE NAMED ALREADY EXISTS."},
        {15, " DO YOU WANT TO WRITE OVER IT? (Y OR N)"}}},
      {"a short listing once kept the end of a longer one",
       {"", "USE WIDE", "USE X", "QU"},
       3,
       {{13, kVariables}, {14, "          A              G"}, {15, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    write_small_file(runner);
    write_data_file(runner.folder().path() / "WIDE.PRX", {"A", "B", "C", "D", "E", "F", "G"},
                    {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}});
    runner.folder().write("RES.DAT", "old\n");
    runner.run(c.lines);
    const Lines rows = rows_at_read(runner, c.read);
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)], text) << row;
  }
}

// A report longer than the screen, typed at the menu screen of a terminal, pauses before a row
// would push one not yet seen off the top: the screen then holds the report's first rows and the
// pause on its last. The answer there decides the rest of the report and the pause after it.
TEST(Pauses, LongReportPausesAtEachScreenful) {
  struct Case {
    const char* what;
    ScreenSize size;
    std::string answer;  // typed at the first pause
    std::size_t pauses;  // pauses from the command to the next command's report
    bool rest_shown;     // the last block of the report was shown
  } cases[] = {
      {"Enter: the rest, then the pause after the report", {24, 80}, "", 2, true},
      {"Q: neither the rest nor the pause after it", {24, 80}, "q", 1, false},
      {"a command typed there runs next, the rest skipped", {24, 80}, "NO 'typed'", 1, false},
      {"a screen that holds the report: one pause, after it", {40, 80}, "", 1, true},
      {"40 columns: each line of the report takes two rows", {40, 40}, "", 2, true},
  };
  // W.PRX: fifteen variables, whose statistics take three blocks and 33 lines.
  std::vector<std::string> names;
  std::vector<Cell> values;
  for (int k = 1; k <= 15; ++k) {
    names.push_back("V" + std::to_string(k));
    values.emplace_back(static_cast<double>(k));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    runner.set_screen_size(c.size);
    write_data_file(runner.folder().path() / "W.PRX", names, {values, values});
    const std::string screen = runner.run({"", "USE W", "ST", c.answer, "NO 'next'", "QU"});
    const auto from = screen.find(" >ST");
    const auto to = screen.find(c.answer.size() > 1 ? " typed\n" : " next\n");
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(count_of(screen.substr(from, to - from), "Press ENTER"), c.pauses);
    EXPECT_EQ(screen.find("15.000") != std::string::npos, c.rest_shown);
    if (c.size.rows == 24) {
      // At the first pause: the report from its first line on, nothing of it lost above.
      const Lines rows = rows_at_read(runner, 3);
      EXPECT_EQ(rows[1], " TOTAL OBSERVATIONS:    2");
      EXPECT_EQ(rows[23], " Press ENTER <-' or RETURN");
    }
  }
}

// Line editing at a terminal draws the prompt's row again from its first column with the text
// it is handed: that text must be exactly what the screen shows there, on the menu screen and
// after a report alike, or the row would change under the user's typing. The editor's command
// row and the pipe keep the plain reading.
TEST(MenuScreen, PromptRowHandedToLineEditingIsWhatTheScreenShows) {
  struct Case {
    const char* what;
    TerminalKind kind;
    std::vector<std::string> lines;
    std::vector<std::size_t> edited;  // the keyboard reads that are edited command lines
  } cases[] = {
      {"menu screen: commands, a pause, an error, a question, a command typed at a pause",
       {},
       {"", "USE X", "ST A", "", "XYZ", "OU RES", "N", "ST A", "NOTE 'at pause'", "", "QU"},
       {1, 2, 4, 5, 7, 10}},
      {"no menu: after the menu is switched off, a report, an error and a note",
       {},
       {"", "ME OFF", "USE X", "ST A", "XYZ", "NO 'plain'", "QU"},
       {1, 2, 3, 4, 5, 6}},
      {"the editor's command row reads plainly",
       {},
       {"", "ED X", "Q", "QU", "", "NO 'back'", "QU"},
       {1, 5}},
      {"a screen that is no terminal", {true, false}, {"", "USE X", "QU"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRunner runner;
    write_small_file(runner);
    runner.folder().write("RES.DAT", "old\n");
    runner.set_terminal(c.kind);
    runner.run(c.lines);
    std::vector<std::size_t> edited;
    for (const auto& [read, row] : runner.prompt_rows()) {
      edited.push_back(read);
      const std::string_view shown(runner.raw_screen());
      EXPECT_EQ(row, testing::text_before_cursor(shown.substr(0, runner.read_marks()[read])))
          << "read " << read;
    }
    EXPECT_EQ(edited, c.edited);
  }
}

TEST(Screen, NoControlSequencesWhenTheScreenIsNotATerminal) {
  for (const TerminalKind kind : {TerminalKind{true, false}, TerminalKind{false, false}}) {
    SCOPED_TRACE(kind.keyboard_is_terminal ? "keyboard a terminal" : "keyboard a pipe");
    SessionRunner runner;
    write_small_file(runner);
    runner.set_terminal(kind);
    runner.run({"", "USE X", "ST A", "", "XYZ", "ME OFF", "NO 'plain'", "", "QU"});
    const std::string& raw = runner.raw_screen();
    EXPECT_EQ(raw.find('\x1b'), std::string::npos);
    const Lines lines = trimmed_lines_of(raw);
    // Each row of the menu screen is a line of its own.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(" USE         NAMES");
    }));
    for (const char* text : {" TOTAL OBSERVATIONS:", " ERROR: UNABLE TO DECIPHER", " plain"}) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
        return line.starts_with(text);
      })) << text;
    }
  }
}

TEST(Screen, ByteThatActsAsAControlCharacterIsShownAsABlank) {
  struct Case {
    bool utf8;
    const char* screen;  // the note "a", 0x9B, "b" as shown
    const char* file;    // the note "c", 0x85, "d" as written to a report file
  } cases[] = {
      // 0x80-0x9F are control characters outside a UTF-8 locale (0x9B introduces a sequence).
      {false, "\n a b\n", "\n c d\n"},
      // In a UTF-8 locale they are code page 437 letters.
      {true,
       "\n a\xc2\xa2"
       "b\n",
       "\n c\xc3\xa0"
       "d\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8 ? "UTF-8" : "not UTF-8");
    SessionRunner runner;
    runner.set_terminal({true, true}, c.utf8);
    runner.folder().write("JOB.CMD",
                          "NO 'a\x9b"
                          "b'\nOU RES\nNO 'c\x85"
                          "d'\nOU *\n");
    runner.run({"", "ME OFF", "SU JOB", "", "QU"});
    EXPECT_NE(runner.raw_screen().find(c.screen), std::string::npos);
    EXPECT_EQ(runner.folder().read("RES.DAT"), c.file);
  }
}

}  // namespace
}  // namespace korvel
