// Whole sessions that check what survives when things go wrong: files replaced by SAVE and the
// text copy, damaged data files, refused files, report files that reach the disk (or cannot),
// and interruptions by Ctrl-C, SIGTERM and SIGHUP raised in-process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/command_loop.h"
#include "format/number_format.h"
#include "session/interrupts.h"
#include "session/session.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::Cell;
using testing::has_lines;
using testing::Lines;
using testing::trimmed_lines_of;
using testing::write_data_file;

// What a terminal does when a given text is first written to the screen, after showing it.
struct OnText {
  std::string text;
  std::function<void()> action;
};

// A scripted keyboard that runs an action just before it hands over a given line (by its
// index in the script), as a user might look at a file at that moment; or, for a command under
// way, at the first thing written to the screen after the line was handed over; or when a given
// text is first shown.
class HookedTerminal : public ScriptedTerminal {
 public:
  using Actions = std::map<std::size_t, std::function<void()>>;
  HookedTerminal(std::vector<std::string> lines, Actions before_line, Actions while_running,
                 OnText on_text = {})
      : ScriptedTerminal(std::move(lines)),
        before_line_(std::move(before_line)),
        while_running_(std::move(while_running)),
        on_text_(std::move(on_text)) {}
  std::optional<std::string> read_line() override {
    if (const auto action = before_line_.find(next_); action != before_line_.end()) {
      action->second();
    }
    armed_ = while_running_.find(next_++);
    return ScriptedTerminal::read_line();
  }
  void write(std::string_view bytes) override {
    if (armed_ != while_running_.end()) {
      const auto action = armed_;
      armed_ = while_running_.end();
      action->second();
    }
    ScriptedTerminal::write(bytes);
    if (on_text_.action && bytes.find(on_text_.text) != std::string_view::npos) {
      const auto action = std::move(on_text_.action);
      on_text_.action = nullptr;
      action();
    }
  }

 private:
  Actions before_line_;
  Actions while_running_;
  OnText on_text_;
  Actions::iterator armed_ = while_running_.end();
  std::size_t next_ = 0;
};

// A folder with the companion files and X.PRX: A (numeric), H$ (string, not sorted).
class FileSession : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_stop_requests();
    write_data_file(path("X.PRX"), {"A", "H$"},
                    {{1.0, std::string("B")}, {2.0, std::string("C")}, {3.0, std::string("A")}});
    write_data_file(path("OLDC.PRX"), {"OLD"}, {{42.0}});
  }
  void TearDown() override { clear_stop_requests(); }

 public:
  fs::path path(const std::string& name) const { return runner_.folder().path() / name; }
  std::string read(const std::string& name) const { return runner_.folder().read(name); }

  // Runs the commands after the banner with the menu screen off, then QUIT; returns the
  // screen's lines without trailing blanks. Actions are keyed by the index in `commands`.
  Lines session(std::vector<std::string> commands, HookedTerminal::Actions before_line = {},
                HookedTerminal::Actions while_running = {}, OnText on_text = {}) {
    commands.insert(commands.begin(), {"", "ME OFF"});
    commands.push_back("QU");
    const auto shifted = [](HookedTerminal::Actions actions) {
      HookedTerminal::Actions by_line;
      for (auto& [index, action] : actions) by_line[index + 2] = std::move(action);
      return by_line;
    };
    HookedTerminal terminal(commands, shifted(std::move(before_line)),
                            shifted(std::move(while_running)), std::move(on_text));
    Session s(terminal, runner_.folder().path());
    status_ = run_program(s);
    return trimmed_lines_of(testing::strip_controls(terminal.screen()));
  }

  // True when a temporary file of a replacement is left in the folder.
  bool temporary_left() const {
    for (const auto& entry : fs::directory_iterator(runner_.folder().path())) {
      if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    }
    return false;
  }

  testing::SessionRunner runner_;
  int status_ = 0;
  std::string old_save_;  // OLDC.PRX before the session
};

std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

unsigned permission_bits(const fs::path& name) {
  struct stat st {};
  EXPECT_EQ(::stat(name.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// ---------------------------------------------------------------------------------------------
// Replacing files

TEST_F(FileSession, SaveAndTextCopyKeepWhatTheUserHad) {
  struct Case {
    const char* what;
    std::vector<std::string> commands;
    std::function<void(FileSession&)> check;
  };
  const Case cases[] = {
      {"a finished SAVE keeps the old file's permission bits",
       {"USE X", "SAVE OLDC", "y", "ST A"},
       [](FileSession& t) {
         EXPECT_NE(t.read("OLDC.PRX"), "");
         EXPECT_EQ(permission_bits(t.path("OLDC.PRX")), 0640u);
       }},
      {"a SAVE stopped by an error keeps the old file and says so",
       {"USE X", "SAVE OLDC", "y", "ST A / BY H$"},
       [](FileSession& t) { EXPECT_EQ(t.read("OLDC.PRX"), t.old_save_); }},
      {"the text copy writes through a symbolic link",
       {"USE X", "PU LINK", "y"},
       [](FileSession& t) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(t.path("LINK.DAT"))));
         EXPECT_EQ(t.read("real.txt").substr(0, 13), "       1.000,");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_data_file(path("OLDC.PRX"), {"OLD"}, {{42.0}});
    ::chmod(path("OLDC.PRX").c_str(), 0640);
    old_save_ = read("OLDC.PRX");
    fs::remove(path("LINK.DAT"));
    runner_.folder().write("real.txt", "old text\n");
    fs::create_symlink("real.txt", path("LINK.DAT"));
    const Lines lines = session(c.commands);
    c.check(*this);
    EXPECT_FALSE(temporary_left());
    const bool failed = has_lines(lines, {" ERROR: ONE OF YOUR BY-GROUP VARIABLES IS NOT SORTED.",
                                          " NOTHING HAS BEEN SAVED."});
    EXPECT_EQ(failed, c.commands.back() == "ST A / BY H$");
  }
}

// ---------------------------------------------------------------------------------------------
// Damaged data files

// The byte offset of the leading length byte of case k (from 1) in a double-precision file of
// nv numeric variables written by write_data_file: 0x4B, the marker (8 bytes), the end of
// comments (74), the header (8), the names (14 each), then blocks of 8 nv + 2 bytes.
std::size_t case_offset(std::size_t nv, std::size_t k) {
  return 1 + 8 + 74 + 8 + 14 * nv + (k - 1) * (8 * nv + 2);
}

TEST_F(FileSession, ADamagedRecordStopsEveryReaderNamingItsCase) {
  std::vector<std::vector<Cell>> rows;
  for (int i = 1; i <= 100; ++i) rows.push_back({static_cast<double>(i), 2.0 * i});
  write_data_file(path("GOOD.PRX"), {"A", "B"}, rows);
  const std::string good = read("GOOD.PRX");
  struct Case {
    const char* what;
    std::size_t damaged_case;  // 0: the file is sound
    char byte;                 // the case's leading length byte becomes this
    bool cut_end_mark;         // the 0x82 at the end is removed
  } cases[] = {
      {"a sound file", 0, 0, false},
      {"a file never closed", 0, 0, true},
      {"a length byte damaged into the end mark", 90, '\x82', false},
      {"a length byte that is none", 11, '\x90', false},
      {"a length byte one short", 11, '\x0F', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    if (c.damaged_case > 0) bytes[case_offset(2, c.damaged_case)] = c.byte;
    if (c.cut_end_mark) bytes.pop_back();
    runner_.folder().write("D.PRX", bytes);
    runner_.folder().write("OLD.DAT", "old copy\n");
    const Lines lines = session({"USE D", "ST A", "TT A B", "PU OLD", "y"});
    const std::string named =
        " THE DATA FILE IS DAMAGED AT CASE    " + std::to_string(c.damaged_case) + ".";
    const auto errors = std::count(lines.begin(), lines.end(), named);
    if (c.damaged_case == 0) {
      EXPECT_TRUE(has_lines(lines, {" TOTAL OBSERVATIONS:  100"}));
      EXPECT_EQ(read("OLD.DAT").size(), 100u * 26u);
      continue;
    }
    // Each of the three commands stops at the damaged case and reports nothing.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(has_lines(lines, {" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.", named}));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(" TOTAL OBSERVATIONS") || line.starts_with(" PAIRED SAMPLES");
    }));
    EXPECT_EQ(read("OLD.DAT"), "old copy\n");
    EXPECT_FALSE(temporary_left());
  }
}

// The contract procedures rely on: after an interruption or a damaged record, the channel's
// case reader gives no more cases for the rest of the command, even to a later pass that
// rewinds, and the error is raised once.
TEST_F(FileSession, TheCaseReaderStopsForTheRestOfTheCommand) {
  std::vector<std::vector<Cell>> rows(5, std::vector<Cell>{1.0});
  write_data_file(path("FIVE.PRX"), {"A"}, rows);
  std::string damaged = read("FIVE.PRX");
  damaged[case_offset(1, 4)] = '\x90';
  runner_.folder().write("BAD.PRX", damaged);
  struct Case {
    const char* what;
    const char* file;
    std::function<void()> before;
    int cases_first_pass;
    const char* message;
  } cases[] = {
      {"interrupted", "FIVE.PRX", [] { request_stop(SIGINT); }, 0,
       " ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED."},
      {"damaged at case 4", "BAD.PRX", [] {}, 3, " THE DATA FILE IS DAMAGED AT CASE     4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedTerminal terminal;
    Session s(terminal, runner_.folder().path());
    ASSERT_TRUE(s.input_data.reader.open(path(c.file)));
    DataFileHeader header;
    CaseValues values;
    c.before();
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_EQ(read_file_header(s.input_data.reader, header), HeaderStatus::Ok);
      int read = 0;
      while (read_case(s.input_data.reader, header, values)) ++read;
      EXPECT_EQ(read, pass == 0 ? c.cases_first_pass : 0);
      EXPECT_TRUE(s.run.error_flag);
    }
    const Lines lines = trimmed_lines_of(terminal.screen());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.message), 1);
    // The next command reads the file again.
    s.input_data.reader.resume();
    ASSERT_EQ(read_file_header(s.input_data.reader, header), HeaderStatus::Ok);
    int read = 0;
    while (read_case(s.input_data.reader, header, values)) ++read;
    EXPECT_EQ(read, c.cases_first_pass == 0 ? 5 : 3);
  }
}

TEST_F(FileSession, AfterUseRefusesAFileTheDataAreNotReady) {
  runner_.folder().write("TEXT.PRX", "this is not a data file\n");
  for (const char* refused : {"USE TEXT", "USE NOFILE"}) {
    SCOPED_TRACE(refused);
    const Lines lines = session({"USE X", refused, "ST A", "TT A"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " ERROR: YOU ARE NOT READY TO READ DATA."), 2);
    EXPECT_FALSE(has_lines(lines, {" ERROR: OUT OF MEMORY.  REDUCE SIZE OF PROBLEM."}));
  }
}

// ---------------------------------------------------------------------------------------------
// Files put in place

// The commands that fill a SAVE file put it in place only when they ran to their end, and say
// that they saved it only once it is in place: after a damaged record, Ctrl-C at any pass over
// the cases or before the rename, or a write that fails, the old file stays and no report
// follows the error.
TEST_F(FileSession, ASaveIsPutInPlaceOnlyByACommandThatFinished) {
  std::vector<std::vector<Cell>> rows;
  for (int i = 1; i <= 12; ++i) rows.push_back({static_cast<double>(i), 2.0 * i + (i % 3)});
  rows[2][1] = MISSING;  // "1 CASES DELETED" ends the first pass of ESTIMATE
  write_data_file(path("M.PRX"), {"X", "Y"}, rows);
  std::string damaged = read("M.PRX");
  damaged[case_offset(2, 8)] = '\x90';
  runner_.folder().write("BAD.PRX", damaged);
  const std::string stopped = " ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED.";
  const std::string not_written = " ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE.";
  const std::vector<std::string> model = {"MO Y = CONSTANT + X", "ES"};
  struct Case {
    const char* what;
    const char* file;
    const char* target;
    std::vector<std::string> commands;
    const char* ctrl_c_at;  // Ctrl-C when this text is shown; "" for none
    std::string error;
    std::vector<std::string> never;  // no line begins so
  };
  const Case cases[] = {
      {"ESTIMATE on a damaged file",
       "BAD",
       "OLDC",
       model,
       "",
       " THE DATA FILE IS DAMAGED AT CASE     8.",
       {" DEP VAR:", " RESIDUALS HAVE BEEN SAVED"}},
      {"Ctrl-C after ESTIMATE's first pass",
       "M",
       "OLDC",
       model,
       "CASES DELETED",
       stopped,
       {" DEP VAR:", " RESIDUALS HAVE BEEN SAVED"}},
      {"Ctrl-C as the model's report begins",
       "M",
       "OLDC",
       model,
       "MULTIPLE R",
       stopped,
       {" DURBIN-WATSON", " RESIDUALS HAVE BEEN SAVED"}},
      {"Ctrl-C once the residuals are written",
       "M",
       "OLDC",
       model,
       "DURBIN-WATSON",
       stopped,
       {" RESIDUALS HAVE BEEN SAVED"}},
      {"Ctrl-C once the statistics are written",
       "M",
       "OLDC",
       {"ST X"},
       "TOTAL OBSERVATIONS",
       stopped,
       {" STATISTICS HAVE BEEN SAVED"}},
      {"Ctrl-C once the sorted cases are written", "M", "OLDC", {"SO Y"}, "END SORT", stopped, {}},
      {"Ctrl-C once the ranks are written", "M", "OLDC", {"RA X"}, "END RANK", stopped, {}},
      {"residuals onto a full disk",
       "M",
       "'/dev/full'",
       model,
       "",
       not_written,
       {" RESIDUALS HAVE BEEN SAVED"}},
      {"statistics onto a full disk",
       "M",
       "'/dev/full'",
       {"ST X"},
       "",
       not_written,
       {" STATISTICS HAVE BEEN SAVED"}},
  };
  install_signal_handlers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.target).find("/dev/full") != std::string_view::npos &&
        !fs::exists("/dev/full")) {
      continue;
    }
    clear_stop_requests();
    const std::string old_save = read("OLDC.PRX");
    std::vector<std::string> commands = {std::string("USE ") + c.file,
                                         std::string("SAVE ") + c.target, "y"};
    commands.insert(commands.end(), c.commands.begin(), c.commands.end());
    OnText ctrl_c;
    if (*c.ctrl_c_at != '\0') ctrl_c = {c.ctrl_c_at, [] { std::raise(SIGINT); }};
    const Lines lines = session(commands, {}, {}, std::move(ctrl_c));
    EXPECT_TRUE(has_lines(lines, {c.error})) << joined(lines);
    for (const std::string& prefix : c.never) {
      EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(prefix);
      })) << prefix;
    }
    EXPECT_EQ(read("OLDC.PRX"), old_save);
    EXPECT_FALSE(temporary_left());
  }
}

// Once a command has put its file in place it has finished: Ctrl-C that arrives after the
// rename stops nothing, and a command file goes on with its next line.
TEST_F(FileSession, ACommandWhoseFileIsInPlaceHasFinished) {
  write_data_file(path("M.PRX"), {"X", "Y"}, {{1.0, 2.5}, {2.0, 3.9}, {3.0, 6.4}, {4.0, 8.1}});
  struct Case {
    const char* what;
    const char* job;
    const char* saved;
  } cases[] = {
      {"statistics", "USE M\nSAVE NEW\nST X\nNO 'NEXT'\n", "STATISTICS HAVE BEEN SAVED"},
      {"residuals", "USE M\nSAVE NEW\nMO Y = CONSTANT + X\nES\nNO 'NEXT'\n",
       "RESIDUALS HAVE BEEN SAVED"},
  };
  install_signal_handlers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_stop_requests();
    fs::remove(path("NEW.PRX"));
    runner_.folder().write("JOB.CMD", c.job);
    const Lines lines = session({"SUBMIT JOB"}, {}, {}, {c.saved, [] { std::raise(SIGINT); }});
    EXPECT_FALSE(has_lines(lines, {" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED."}));
    EXPECT_TRUE(has_lines(lines, {" NEXT"})) << joined(lines);
    EXPECT_TRUE(fs::exists(path("NEW.PRX")));
    EXPECT_FALSE(temporary_left());
  }
}

// ---------------------------------------------------------------------------------------------
// Reports

TEST_F(FileSession, ReportsReachTheDiskWhenEachCommandEnds) {
  std::string seen;
  session({"USE X", "OUTPUT RES", "ST A", "NO 'LATER'"}, {{3, [&] { seen = read("RES.DAT"); }}});
  EXPECT_NE(seen.find(" TOTAL OBSERVATIONS:    3"), std::string::npos);
  EXPECT_EQ(seen.find("LATER"), std::string::npos);
}

// A report file cut short by an error says so: the error that ended the command stands in the
// file after what the command wrote before it, and no report of the cases read before the
// damage follows it.
TEST_F(FileSession, AReportFileCutShortByAnErrorSaysSo) {
  std::vector<std::vector<Cell>> rows;
  for (int i = 1; i <= 100; ++i) {
    rows.push_back({static_cast<double>(i % 7), static_cast<double>((i * 3) % 11),
                    static_cast<double>((i * 5) % 13), static_cast<double>(1 + i % 2)});
  }
  write_data_file(path("D.PRX"), {"A", "B", "C", "G"}, rows);
  std::string bytes = read("D.PRX");
  bytes[case_offset(4, 50)] = '\x90';
  runner_.folder().write("D.PRX", bytes);
  const Lines damaged = {" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.",
                         " THE DATA FILE IS DAMAGED AT CASE    50."};
  struct Case {
    std::vector<std::string> commands;  // after OUTPUT REP
    Lines last_lines;                   // the file ends with these (blank lines left out)
  } cases[] = {
      {{"USE D", "TABLE G"}, damaged},
      {{"USE D", "TABLE A * G"}, damaged},
      {{"USE D", "HISTOGRAM A"}, damaged},
      {{"USE D", "PLOT A * B"}, damaged},
      {{"USE D", "BOXPLOT A"}, damaged},
      {{"USE D", "BOXPLOT A * G"}, damaged},
      {{"USE D", "STEM A"}, damaged},
      {{"USE D", "PEARSON"}, damaged},
      {{"USE D", "SIGN A B"}, damaged},
      {{"USE D", "WILCOXON A B"}, damaged},
      {{"USE D", "KS A B"}, damaged},
      {{"USE D", "KS A / NORMAL"}, damaged},
      {{"USE D", "TPLOT A"}, damaged},
      {{"USE D", "FRIEDMAN A B C"}, damaged},
      {{"USE D", "ST A"}, damaged},
      {{"USE D", "TTEST A B"}, damaged},
      // The messages of the graph and model tables, with their own headings.
      {{"HISTOGRAM A"}, {" ***ERROR***", " YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND."}},
      {{"USE D", "ESTIMATE"}, {" ***ERROR***", " YOU HAVE NOT SPECIFIED A MODEL."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.back());
    std::vector<std::string> commands = {"OUTPUT REP"};
    commands.insert(commands.end(), c.commands.begin(), c.commands.end());
    commands.push_back("OUTPUT *");
    fs::remove(path("REP.DAT"));
    session(commands);
    Lines written = trimmed_lines_of(read("REP.DAT"));
    std::erase(written, std::string());
    ASSERT_GE(written.size(), c.last_lines.size());
    EXPECT_EQ(
        Lines(written.end() - static_cast<std::ptrdiff_t>(c.last_lines.size()), written.end()),
        c.last_lines);
  }
}

TEST_F(FileSession, AReportFileThatCannotBeWrittenRaisesErrorFour) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const Lines lines = session({"USE X", "OUTPUT '/dev/full'", "y", "ST A", "ST A"});
  // The first report fails and is reported; reports then come back to the screen.
  EXPECT_TRUE(has_lines(lines, {" ERROR: INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE."}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " TOTAL OBSERVATIONS:    3"), 1);
}

// ---------------------------------------------------------------------------------------------
// Interruptions

TEST_F(FileSession, CtrlCStopsAProcedureAsAnErrorDoes) {
  install_signal_handlers();
  const std::string old_save = read("OLDC.PRX");
  // With the menu screen on, the statistics command clears the screen before it reads cases:
  // Ctrl-C is pressed then.
  const Lines lines = session({"USE X", "SAVE OLDC", "y", "ME ON", "ST A", "", "NO 'STILL HERE'"},
                              {}, {{4, [] { std::raise(SIGINT); }}});
  EXPECT_TRUE(has_lines(
      lines, {" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED.", " NOTHING HAS BEEN SAVED."}));
  EXPECT_FALSE(has_lines(lines, {" TOTAL OBSERVATIONS:    3"}));
  EXPECT_TRUE(has_lines(lines, {" STILL HERE"}));
  EXPECT_EQ(read("OLDC.PRX"), old_save);
  EXPECT_FALSE(temporary_left());
  EXPECT_EQ(status_, 0);
}

TEST_F(FileSession, CtrlCStopsCommandFilesThatSubmitEachOther) {
  install_signal_handlers();
  runner_.folder().write("PING.CMD", "NO 'PING'\nSUBMIT PONG\n");
  runner_.folder().write("PONG.CMD", "NO 'PONG'\nSUBMIT PING\n");
  std::thread presser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::raise(SIGINT);
  });
  const Lines lines = session({"SUBMIT PING", "NO 'BACK AT THE KEYBOARD'"});
  presser.join();
  EXPECT_TRUE(
      has_lines(lines, {" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED.",
                        " SOMETHING IS WRONG IN YOUR FILE.  RETURNING CONTROL TO KEYBOARD."}));
  EXPECT_TRUE(has_lines(lines, {" BACK AT THE KEYBOARD"}));
}

// Ctrl-C while the editor writes its worksheet: the old file stays as it was, no temporary
// file is left, and the work is still unsaved (QUIT asks).
TEST_F(FileSession, CtrlCDuringTheEditorsSaveKeepsTheOldFile) {
  install_signal_handlers();
  const std::string old_save = read("OLDC.PRX");
  const Lines lines = session({"EDIT X", "Q", "LET A = A * 10", "SAVE OLDC", "y", "QUIT", ""}, {},
                              {{4, [] { std::raise(SIGINT); }}});
  // The editor writes at places on the screen: a message is looked for inside the lines.
  const auto shows = [&lines](std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(shows(" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED."));
  EXPECT_FALSE(shows("CASES SAVED INTO KORVEL FILE"));
  EXPECT_TRUE(shows(" YOU HAVE NOT SAVED YOUR WORK."));
  EXPECT_EQ(read("OLDC.PRX"), old_save);
  EXPECT_FALSE(temporary_left());
  EXPECT_EQ(status_, 0);
}

// Ctrl-C at the pause after a demonstration command stops the demonstration, as the user asked
// and without blaming its file; at the pause after a command typed at the keyboard it only ends
// the pause.
TEST_F(FileSession, CtrlCAtAPauseStopsOnlyACommandFile) {
  install_signal_handlers();
  runner_.folder().write("DEMO.CMD", "NO 'FIRST'\nNO 'SECOND'\n");
  Lines lines = session({"DEMO", "", "NO 'AFTER'"}, {{1, [] { std::raise(SIGINT); }}});
  EXPECT_TRUE(has_lines(lines, {" FIRST"}));
  EXPECT_FALSE(has_lines(lines, {" SECOND"}));
  EXPECT_TRUE(has_lines(lines, {" DEMONSTRATION STOPPED."}));
  EXPECT_TRUE(testing::error_lines(lines).empty());
  EXPECT_TRUE(testing::lines_with(lines, "SOMETHING IS WRONG").empty());
  EXPECT_TRUE(has_lines(lines, {" AFTER"}));
  lines = session({"ME ON", "HELP", "", "NO 'AFTER'"}, {{2, [] { std::raise(SIGINT); }}});
  EXPECT_FALSE(has_lines(lines, {" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED."}));
  EXPECT_TRUE(has_lines(lines, {" AFTER"}));
}

TEST_F(FileSession, TerminationEndsTheRunCleanly) {
  install_signal_handlers();
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    clear_stop_requests();
    const std::string old_save = read("OLDC.PRX");
    const Lines lines =
        session({"USE X", "OUTPUT RES", "NO 'FIRST'", "SAVE OLDC", "y", "ST A", "NO 'NEVER'"},
                {{5, [signal] { std::raise(signal); }}});
    EXPECT_EQ(status_, 128 + signal);
    // What was reported is on the disk, with the message that stopped the command under way;
    // that command and the rest are not run.
    const Lines report = trimmed_lines_of(read("RES.DAT"));
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(Lines(report.begin(), report.begin() + 2), Lines({"", " FIRST"}));
    EXPECT_TRUE(has_lines(report, {" ERROR: INTERRUPTED.  THE COMMAND WAS STOPPED."}));
    EXPECT_FALSE(has_lines(report, {" TOTAL OBSERVATIONS:    3"}));
    EXPECT_FALSE(has_lines(lines, {" NEVER"}));
    EXPECT_EQ(read("OLDC.PRX"), old_save);
    EXPECT_FALSE(temporary_left());
  }
}

}  // namespace
}  // namespace korvel
