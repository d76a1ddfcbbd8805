// Whole sessions of the program: the command loop, messages at the keyboard and in command
// files, help topics, notes, output routing and the end-of-job listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/session_runner.h"

namespace korvel {
namespace {

using testing::has_lines;
using testing::Lines;
using testing::SessionRunner;
using testing::trimmed_lines_of;

// A session with the menu screen switched off, so that reports follow each other plainly.
std::vector<std::string> plain_session(SessionRunner& runner, std::vector<std::string> commands) {
  commands.insert(commands.begin(), {"", "ME OFF"});
  return trimmed_lines_of(runner.run(commands));
}

// The error report repeats the line only up to and including the word it could not read, so XYZ is
// shown and BAR is neither shown nor run; the note before XYZ has already run by then.
TEST(CommandLoop, UnknownWordShowsLineUpToItAndDropsTheRest) {
  SessionRunner runner;
  const auto lines = plain_session(runner, {"NO 'a' XYZ BAR", "NO 'after'", "QU"});
  // Traced order: the note's blank line and " a", two blank lines, the error with the line cut
  // after XYZ, then the next command echoed after the ">" prompt, and its own note.
  EXPECT_TRUE(
      has_lines(lines, {"", " a", "", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:",
                        " NO 'a' XYZ", " >NO 'after'", "", " after"}));
  // A decoding error at the keyboard only drops the rest of the line; the session still ends with
  // status 0.
  EXPECT_EQ(runner.exit_status(), 0);
}

TEST(CommandLoop, TildeLineIsIgnoredWithoutError) {
  SessionRunner runner;
  const std::string screen = runner.run({"", "ME OFF", "~", "QU"});
  // The whole screen is searched, so no message with ERROR may appear anywhere for a line holding
  // only a tilde.
  EXPECT_EQ(screen.find("ERROR"), std::string::npos);
}

TEST(CommandLoop, DispatchChecksRaiseTheirMessages) {
  struct Case {
    const char* command;
    // The lines that must be found on the screen after that single command, with no data file in
    // use.
    std::vector<std::string> expected;
  } cases[] = {
      // Only the first two letters count; ST alone is statistics, which needs a data file.
      {"ST",
       {" ERROR: YOU ARE NOT READY TO READ DATA.",
        " BE SURE YOU HAVE CORRECTLY ENTERED USE SENTENCES."}},
      {"STATISTICS A", {" ERROR: YOU ARE NOT READY TO READ DATA."}},
      {"SORT", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " SORT"}},
      {"SORT A", {" ERROR: YOU MUST FIRST ENTER A SAVE COMMAND."}},
      {"RANK", {" ERROR: YOU MUST FIRST ENTER A SAVE COMMAND."}},
      {"USE", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " USE"}},
      {"FO -2", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " FO -"}},
      {"ME SIDEWAYS", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " ME SIDEWAYS"}},
      {"CH = GX", {" ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " CH = GX"}},
  };
  // Each command gets a fresh runner, so no data file, SAVE or USE from one case reaches the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SessionRunner runner;
    // "SORT" alone fails to decode while "SORT A" reaches the SAVE check, and "FO -2" is cut after
    // the minus sign, which shows how far decoding got.
    const auto lines = plain_session(runner, {c.command, "QU"});
    EXPECT_TRUE(has_lines(lines, c.expected));
  }
}

TEST(CommandLoop, StemWordIsTheStemAndLeafDisplay) {
  // Without a data file each command says so in its own words: the graphs name the USE
  // command, descriptive statistics is not ready to read data.
  struct Case {
    const char* word;
    bool stem;
  } cases[] = {{"STEM", true}, {"STE", true}, {"ST", false}, {"STATISTICS", false}};
  // STEM and STE pick the stem-and-leaf display although ST is also the start of STATISTICS, which
  // takes only its first two letters.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    SessionRunner runner;
    const std::string screen = runner.run({"", "ME OFF", c.word, "QU"});
    // Only the graph commands name the USE command in their message, so this finding tells the
    // display apart from descriptive statistics.
    EXPECT_EQ(screen.find("YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND") != std::string::npos,
              c.stem);
    EXPECT_EQ(screen.find("YOU ARE NOT READY TO READ DATA") != std::string::npos, !c.stem);
  }
}

TEST(CommandFiles, ErrorAbandonsTheFileAndReturnsToTheKeyboard) {
  SessionRunner runner;
  // The bad line XYZ sits between two notes, so the test can see where reading of the file
  // stopped.
  runner.folder().write("JOB.CMD", "NO 'one'\nXYZ\nNO 'two'\n");
  const auto lines = plain_session(runner, {"SU JOB", "NO 'three'", "QU"});
  // After the error the file is dropped with its own message and the next prompt reads the
  // keyboard again, so NO 'three' runs.
  EXPECT_TRUE(has_lines(
      lines, {"", " one", "", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " XYZ",
              " SOMETHING IS WRONG IN YOUR FILE.  RETURNING CONTROL TO KEYBOARD.", " >NO 'three'",
              "", " three"}));
  // NO 'two', after the bad line, is never read.
  EXPECT_FALSE(has_lines(lines, {" two"}));
  // The end-of-job listing holds the file's lines that were read, including XYZ, mixed in order
  // with the typed ones; the opening blank line is not listed.
  EXPECT_TRUE(has_lines(lines, {" INPUT STATEMENTS FOR THIS JOB:", "", "", "", " ME OFF", " SU JOB",
                                " NO 'one'", " XYZ", " NO 'three'"}));
}

TEST(CommandFiles, ControlCharactersNeverReachTheTerminal) {
  SessionRunner runner;
  // The file's first note holds an ESC-started title sequence ended by BEL, and its second line is
  // a bare clear-screen sequence.
  runner.folder().write("JOB.CMD",
                        "NO 'a\x1b]0;title\x07"
                        "b'\n\x1b[2J\n");
  runner.run({"", "ME OFF", "SU JOB", "", "QU"});
  const std::string& raw = runner.raw_screen();
  // ESC and BEL are each shown as one blank, so the note reads "a ]0;title b" and the terminal
  // never receives either byte.
  EXPECT_NE(raw.find("\n a ]0;title b\n"), std::string::npos);
  EXPECT_EQ(raw.find("\x07"), std::string::npos);
  EXPECT_EQ(raw.find("\x1b]"), std::string::npos);
}

TEST(CommandFiles, EndOfFilePausesAndReturnsToTheKeyboard) {
  SessionRunner runner;
  runner.folder().write("JOB.CMD", "NO 'from the file'\n");
  // The blank line after SU JOB answers the pause at the end of the command file, before NO
  // 'typed' is read.
  const std::string screen = runner.run({"", "ME OFF", "SU JOB", "", "NO 'typed'", "QU"});
  const auto note = screen.find("\n from the file\n");
  ASSERT_NE(note, std::string::npos);
  const auto pause = screen.find("\n Press ENTER <-' or RETURN", note);
  ASSERT_NE(pause, std::string::npos);
  // The typed note appears only after that pause.
  EXPECT_GT(screen.find("\n typed\n"), pause);
}

TEST(CommandFiles, DemoWithoutItsFileIsAMissingCommandFile) {
  SessionRunner runner;
  runner.run({"", "ME OFF", "DEMO", "NO 'next'", "QU"});
  const std::string& raw = runner.raw_screen();
  const auto error = raw.find(" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.");
  ASSERT_NE(error, std::string::npos);
  // The demonstration is over: the note that follows does not clear the screen for itself.
  const auto note = raw.find(" next", error);
  ASSERT_NE(note, std::string::npos);
  // Between the missing-file error and the next note, no clear-screen sequence is sent.
  EXPECT_EQ(raw.substr(error, note - error).find("\x1b[2J"), std::string::npos);
}

TEST(FileNames, NamesAreAssembledAndCheckedBeforeOpening) {
  struct Case {
    const char* sentence;
    // For refused names the file is still written, so a name wrongly accepted would show "ran".
    const char* file;     // the command file that holds NO 'ran'
    const char* message;  // the message expected instead, if any
  } cases[] = {
      {"SU JOB", "JOB.CMD", nullptr},
      {"SU = JOB", "JOB.CMD", nullptr},
      {"SU job", "JOB.CMD", nullptr},
      {"SU 'job.txt'", "job.txt", nullptr},
      {"SU A:JOB", "JOB.CMD", nullptr},
      {"SU JOB.", "JOB.CMD", nullptr},
      {"SU MY_JOB", "MY_JOB.CMD", " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"SU ABCDEFGHI", "ABCDEFGHI.CMD", " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"SU B:", "B.CMD", " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"SU 1:JOB", "JOB.CMD", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:"},
      {"SU *", "JOB.CMD", " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."},
      {"SU OTHER", "JOB.CMD", " ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    SessionRunner runner;
    runner.folder().write(c.file, "NO 'ran'\n");
    // The blank line answers the pause at the end of the command file; when the name is refused it
    // reaches the prompt, where a blank line does nothing.
    const std::string screen = runner.run({"", "ME OFF", c.sentence, "", "QU"});
    if (c.message == nullptr) {
      // Accepted forms include an equals sign, lower case, a one-letter drive, a quoted full name
      // and a trailing dot, all reaching JOB.CMD except the quoted job.txt.
      EXPECT_NE(screen.find("\n ran\n"), std::string::npos);
      EXPECT_EQ(screen.find("ERROR"), std::string::npos);
    } else {
      EXPECT_NE(screen.find(c.message), std::string::npos);
      EXPECT_EQ(screen.find("\n ran\n"), std::string::npos);
    }
  }
}

TEST(FileNames, DigitDriveGivesBothMessages) {
  SessionRunner runner;
  const std::string screen = runner.run({"", "ME OFF", "SU 1:JOB", "QU"});
  // The table case checks only the first message; a digit before the colon gives both.
  EXPECT_NE(screen.find("UNABLE TO DECIPHER"), std::string::npos);
  EXPECT_NE(screen.find("INCORRECT FILE ASSIGNMENT"), std::string::npos);
}

TEST(FileNames, CommandFileCannotStartItself) {
  SessionRunner runner;
  // The command file names itself, so running it would have to open the file it is reading.
  runner.folder().write("JOB.CMD", "SU JOB\n");
  const std::string screen = runner.run({"", "ME OFF", "SU JOB", "QU"});
  EXPECT_NE(screen.find(" ERROR: YOU CANNOT WRITE TO A FILE YOU ARE READING FROM."),
            std::string::npos);
}

TEST(OutputRouting, ReportsGoToAFileAndBack) {
  SessionRunner runner;
  const auto lines =
      plain_session(runner, {"OU RESULTS", "NO 'in the file'", "OU *", "NO 'on the screen'", "QU"});
  // Each note in a report file is a blank line followed by the text indented by one blank, the
  // same shape it has on the screen.
  EXPECT_EQ(runner.folder().read("RESULTS.DAT"), "\n in the file\n");
  EXPECT_TRUE(has_lines(lines, {"", " on the screen"}));
  EXPECT_FALSE(has_lines(lines, {" in the file"}));
}

TEST(OutputRouting, ExistingFileIsOverwrittenOnlyWhenTheUserSaysSo) {
  // The lower-case y checks that the answer is read in either case.
  for (const char* answer : {"N", "y"}) {
    SCOPED_TRACE(answer);
    SessionRunner runner;
    runner.folder().write("RESULTS.DAT", "old\n");
    const std::string screen =
        runner.run({"", "ME OFF", "OU RESULTS", answer, "NO 'new'", "OU *", "QU"});
    EXPECT_NE(screen.find(" ***WARNING*** THE FILE YOU HAVE NAMED ALREADY EXISTS.\n"
                          " DO YOU WANT TO WRITE OVER IT? (Y OR N)"),
              std::string::npos);
    const bool overwrite = answer[0] == 'y';
    EXPECT_EQ(runner.folder().read("RESULTS.DAT"), overwrite ? "\n new\n" : "old\n");
    // When the user refuses, no file is open for output, so the note goes to the screen and the
    // old file is left as it was.
    EXPECT_EQ(screen.find("\n new\n") != std::string::npos, !overwrite);
  }
}

TEST(OutputRouting, CommandFileOverwritesWithoutAQuestion) {
  SessionRunner runner;
  runner.folder().write("RESULTS.DAT", "old\n");
  // The same routing as the keyboard test, but from a file: the existing RESULTS.DAT is replaced
  // with no warning asked or shown.
  runner.folder().write("JOB.CMD", "OU RESULTS\nNO 'new'\nOU *\n");
  const std::string screen = runner.run({"", "ME OFF", "SU JOB", "", "QU"});
  EXPECT_EQ(screen.find("WARNING"), std::string::npos);
  EXPECT_EQ(runner.folder().read("RESULTS.DAT"), "\n new\n");
}

TEST(OutputRouting, PrinterWithoutAPrintingCommandFillsAFile) {
  SessionRunner runner;
  const std::string path = std::getenv("PATH");
  // With PATH pointing at a directory that does not exist, no printing command can be found, so OU
  // @ falls back to writing PRN.DAT.
  setenv("PATH", "/nonexistent", 1);
  plain_session(runner, {"OU @", "NO 'printed'", "OU *", "QU"});
  // PATH is restored before the check, so a failed expectation cannot leave later tests with the
  // altered search path.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(runner.folder().read("PRN.DAT"), "\n printed\n");
}

TEST(Notes, QuotedTextIsPrintedAsTypedAndAPlainNoteTakesOneWord) {
  SessionRunner runner;
  // The quoted note keeps its case and comma, while the unquoted note after an equals sign is one
  // word, shown in capitals.
  const auto lines = plain_session(runner, {"NO 'Mixed Case, too'", "NO = plain", "QU"});
  EXPECT_TRUE(has_lines(lines, {"", " Mixed Case, too"}));
  EXPECT_TRUE(has_lines(lines, {"", " PLAIN"}));
}

TEST(Help, TopicsFollowTheCommandCodes) {
  struct Case {
    const char* command;
    const char* topic;
  } cases[] = {
      {"HE", "TOPIC ZERO"},        {"HELP XYZ", "TOPIC ZERO"}, {"HELP ST", "TOPIC ELEVEN"},
      {"HELP STEM", "TOPIC FOUR"}, {"PR", "TOPIC FORTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SessionRunner runner;
    // Each topic begins with an at sign and a four-column code and runs to the next at sign; code
    // 9999 closes the file.
    runner.folder().write("KORVEL.HLP",
                          "@   0\nTOPIC ZERO\n@   4\nTOPIC FOUR\n@  11\nTOPIC ELEVEN\n"
                          "SECOND LINE\n@  40\nTOPIC FORTY\n@9999\n");
    const std::string screen = runner.run({"", "ME OFF", c.command, "QU"});
    // A topic line is shown after one blank and padded to 79 columns, e.g. "TOPIC ZERO" is 10
    // characters plus 69 blanks.
    EXPECT_NE(screen.find(std::string("\n ") + c.topic +
                          std::string(79 - std::strlen(c.topic), ' ') + "\n"),
              std::string::npos);
    // Only the chosen topic is printed: an unknown word such as XYZ falls back to topic 0, and
    // STEM gets topic 4 rather than ST's 11.
    for (const char* other : {"TOPIC ZERO", "TOPIC FOUR", "TOPIC ELEVEN", "TOPIC FORTY"}) {
      if (std::string(other) != c.topic) {
        EXPECT_EQ(screen.find(other), std::string::npos);
      }
    }
  }
}

TEST(Help, MissingHelpFileIsReported) {
  SessionRunner runner;
  std::filesystem::remove(runner.folder().path() / "KORVEL.HLP");
  const std::string screen = runner.run({"", "ME OFF", "HELP", "QU"});
  EXPECT_NE(screen.find(" HELP FILE IS NOT IN YOUR DIRECTORY"), std::string::npos);
}

TEST(Help, ShippedFileHasAReadableTopicForEveryCommand) {
  SessionRunner runner;
  const auto lines = trimmed_lines_of(runner.folder().read("KORVEL.HLP"));
  std::vector<int> topics;
  int length = 0;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '@') {
      // A topic's length is checked when the next at-sign line starts it over; lines before the
      // first at sign are reported as topic -1.
      EXPECT_LE(length, 21) << "topic " << (topics.empty() ? -1 : topics.back());
      // The four columns after the at sign hold the code, e.g. "@  11" gives 11.
      topics.push_back(std::stoi(line.substr(1, 4)));
      length = 0;
      continue;
    }
    // Every text line must fit the 79 columns a topic line is padded to.
    EXPECT_LE(line.size(), 79u) << line;
    ++length;
  }
  // Codes missing from this list, such as 5 and 8, are not required to have a topic.
  for (int code : {0,  1,  2,  3,  4,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                   21, 22, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 38, 39, 40, 41, 42, 43}) {
    EXPECT_NE(std::find(topics.begin(), topics.end(), code), topics.end()) << code;
  }
}

TEST(EndOfJob, ListsEveryLineButTheQuitLine) {
  SessionRunner runner;
  const std::string wide(80, 'X');
  // The note is "NO '", 75 X's and a closing quote: 4 + 75 + 1 = 80 characters, a full screen row.
  const std::string wide_note = "NO '" + wide.substr(0, 75) + "'";
  ASSERT_EQ(wide_note.size(), 80u);
  const auto lines = trimmed_lines_of(runner.run({"", "ME OFF", wide_note, "QU"}));
  // The last ten trimmed lines cover the closing message and the whole listing.
  const std::vector<std::string> tail(lines.end() - 10, lines.end());
  // The listing ends with the wide note: QU itself is not listed, and the opening blank line is
  // not listed either.
  EXPECT_EQ(tail, (std::vector<std::string>{"", "", " KORVEL PROCESSING FINISHED", "",
                                            " INPUT STATEMENTS FOR THIS JOB:", "", "", "",
                                            " ME OFF", " " + wide_note}));
  // A line typed to column 80 is listed with all its 80 characters.
  const std::string screen = runner.run({"", "ME OFF", wide_note, "NO 'x'", "QU"});
  EXPECT_NE(screen.find("\n " + wide_note + "\n"), std::string::npos);
  // A shorter line is padded in the listing to 80 columns, e.g. NO 'x' is 7 characters plus 73
  // blanks.
  EXPECT_NE(screen.find("\n NO 'x'" + std::string(73, ' ') + "\n"), std::string::npos);
}

TEST(EndOfJob, EndOfKeyboardInputEndsTheRunAsQuitDoes) {
  SessionRunner runner;
  // No QU is typed; input simply runs out after the note.
  const std::string screen = runner.run({"", "ME OFF", "NO 'last'"});
  EXPECT_NE(screen.find(" KORVEL PROCESSING FINISHED"), std::string::npos);
  // The last typed line is listed, as it would be before a QU.
  EXPECT_NE(screen.find("\n NO 'last'"), std::string::npos);
  EXPECT_EQ(runner.exit_status(), 0);
}

TEST(StartUp, MissingCompanionFilesStopTheProgram) {
  for (const char* name : {"KORVEL.DEF", "KORVEL.MEN"}) {
    SCOPED_TRACE(name);
    SessionRunner runner;
    std::filesystem::remove(runner.folder().path() / name);
    const std::string screen = runner.run({"", "QU"});
    // Each missing file is named in the message, and the run stops with status 1 before any
    // closing message.
    EXPECT_NE(screen.find(std::string(" ") + name + " FILE IS MISSING"), std::string::npos);
    EXPECT_EQ(screen.find("PROCESSING FINISHED"), std::string::npos);
    EXPECT_EQ(runner.exit_status(), 1);
  }
}

// A definition file emptied or cut short would give blank screens and make every data file
// look empty: the program refuses it at start-up, naming the file and what is wrong.
TEST(StartUp, ADamagedDefinitionFileStopsTheProgram) {
  struct Case {
    // Whole lines copied from the shipped file, counted from its start.
    int whole_lines;          // lines of the shipped file kept whole
    std::size_t extra_bytes;  // and this many bytes of the next line
    const char* fault;
  } cases[] = {
      {0, 0, " KORVEL.DEF FILE IS DAMAGED: IT IS EMPTY."},
      {2, 10, " KORVEL.DEF FILE IS DAMAGED: IT ENDS AT LINE 3 OF THE 15 IT NEEDS."},
      {14, 0, " KORVEL.DEF FILE IS DAMAGED: IT ENDS AT LINE 14 OF THE 15 IT NEEDS."},
      {14, 8, " KORVEL.DEF FILE IS DAMAGED: LINE 15 HOLDS FEWER CODES THAN ITS COUNT."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    SessionRunner runner;
    const std::string whole = runner.folder().read("KORVEL.DEF");
    std::size_t keep = 0;
    for (int line = 1; line <= c.whole_lines; ++line) keep = whole.find('\n', keep) + 1;
    runner.folder().write("KORVEL.DEF", whole.substr(0, keep + c.extra_bytes));
    const Lines lines = trimmed_lines_of(runner.run({"", "QU"}));
    // The fault is followed by the full path of the damaged file.
    EXPECT_TRUE(
        has_lines(lines, {c.fault, " " + (runner.folder().path() / "KORVEL.DEF").string()}));
    EXPECT_TRUE(testing::lines_with(lines, "PROCESSING FINISHED").empty());
    EXPECT_EQ(runner.exit_status(), 1);
  }
}

TEST(MenuScreen, PromptSitsOnTheCommandRowAndErrorsAreErasedAfterwards) {
  SessionRunner runner;
  runner.run({"", "XYZ", "QU"});
  const std::string& raw = runner.raw_screen();
  // The prompt is placed with a cursor move to row 12, column 4 of the menu screen.
  const auto prompt = raw.find("\x1b[12;04H >");
  ASSERT_NE(prompt, std::string::npos);
  const auto error = raw.find("ERROR:", prompt);
  ASSERT_NE(error, std::string::npos);
  // The next command word clears the message area, rows 14 to 17.
  for (const char* row : {"\x1b[14;01H", "\x1b[17;01H"}) {
    EXPECT_NE(raw.find(row, error), std::string::npos) << row;
  }
  // The banner is drawn at row 1 in reverse video.
  EXPECT_NE(raw.find("\x1b[01;01H\x1b[7m KORVEL   A Personal Version of PRAXON"),
            std::string::npos);
}

TEST(MenuScreen, ReportsClearTheMenuAndPauseBeforeItComesBack) {
  for (const char* command : {"ST A", "TT A B", "NO 'note'", "HELP"}) {
    SCOPED_TRACE(command);
    SessionRunner runner;
    // A small file is used so that both statistics and the two-variable t-test have data.
    testing::write_data_file(runner.folder().path() / "X.PRX", {"A", "B"},
                             {{1.0, 2.0}, {2.0, 4.0}, {4.0, 5.0}});
    // The blank line answers the pause after the report, which brings the menu back.
    runner.run({"", "USE X", command, "", "QU"});
    const std::string& raw = runner.raw_screen();
    const auto typed = raw.find(std::string(command) + "\n");
    ASSERT_NE(typed, std::string::npos);
    const auto cleared = raw.find("\x1b[H\x1b[2J", typed);
    const auto pause = raw.find("Press ENTER <-' or RETURN", typed);
    const auto menu = raw.find("If you are a new user", typed);
    ASSERT_NE(cleared, std::string::npos);
    // The order on the raw screen is: cursor home and clear, then the report with its pause, then
    // the menu text again.
    EXPECT_LT(cleared, pause);
    EXPECT_LT(pause, menu);
    EXPECT_NE(menu, std::string::npos);
  }
}

}  // namespace
}  // namespace korvel
