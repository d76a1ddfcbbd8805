// Tests of the free-format number reader: the value and status, and where the next reader
// starts, for numbers typed in commands, on the editor's command line and in editor cells.
#include "language/number_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"

namespace korvel {
namespace {

// A session whose input line holds `text` from column 1, scanning position before it, and
// whose keyboard holds `keyboard`.
struct LineFixture {
  explicit LineFixture(std::string_view text, std::vector<std::string> keyboard = {"END"})
      : terminal(std::move(keyboard)), session(terminal, std::filesystem::temp_directory_path()) {
    startup_tables(session);
    testing::load_sentence(session, text);
  }
  std::string next_word() {
    read_word(session, 12);
    return session.sentence.word;
  }

  ScriptedTerminal terminal;
  Session session;
};

void expect_value(double expected, double actual) {
  if (expected == MISSING) {
    EXPECT_EQ(MISSING, actual);
  } else {
    EXPECT_DOUBLE_EQ(expected, actual);
  }
}

struct CommandCase {
  std::string_view text;
  int status;
  double value;
  std::string_view next;  // the word the next reader gets ("END" comes from the next line)
  bool exhausted;         // line_exhausted after a success
};

TEST(ReadNumber, CommandContext) {
  const CommandCase cases[] = {
      // Plain numbers.
      {"12", 0, 12, "END", true},
      {"-3.5", 0, -3.5, "END", true},
      {".5", 0, 0.5, "END", true},
      {"5.", 0, 5, "END", true},
      {"  007", 0, 7, "END", true},
      // Exponents, E or D, either case; the exponent's fraction is cut off.
      {"1.5E3", 0, 1500, "END", true},
      {"1.5D3", 0, 1500, "END", true},
      {"1.5e3", 0, 1500, "END", true},
      {"1.5d3", 0, 1500, "END", true},
      {"2e-2", 0, 0.02, "END", true},
      {"1E 5", 0, 1e5, "END", true},
      {"1E, +5", 0, 1e5, "END", true},
      {"1.5E3.9", 0, 1500, "END", true},
      {"1E35", 0, 1e35, "END", true},
      {"1E-35", 0, 1e-35, "END", true},
      {"1E36", 1, MISSING, "1E36", false},
      {"1E-36", 1, MISSING, "1E", false},
      {"1E3E4", 1, MISSING, "1E3E4", false},
      {"1E", 1, MISSING, "1E", false},
      {"E5", 1, MISSING, "E5", false},
      // A point without digits is the missing value, also as the exponent.
      {".", 0, MISSING, "END", true},
      {"-.", 0, MISSING, "END", true},
      {"1E.", 0, MISSING, "END", true},
      {"1.2.3", 1, MISSING, "1", false},
      // Passed over before the number: blanks, commas, "+" and "=".
      {"+7", 0, 7, "END", true},
      {"= 7", 0, 7, "END", true},
      {" , =+ 7", 0, 7, "END", true},
      // Signs.
      {"- 5", 1, MISSING, "-", false},
      {"--5", 1, MISSING, "-", false},
      {"-", 1, MISSING, "-", false},
      {"3-4", 0, 3, "-", false},
      {"1+2", 0, 1, "+", false},
      // The character that ends a number is left for the next reader.
      {"5,6", 0, 5, "6", false},
      {"7X", 0, 7, "X", false},
      {"8/OPT", 0, 8, "/", false},
      {"9 'Q'", 0, 9, "Q", false},
      {"'5'", 1, MISSING, "5", false},
      {"X", 1, MISSING, "X", false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    LineFixture f(c.text);
    f.session.run.error_flag = true;
    f.session.sentence.line_exhausted = false;
    int status = -1;
    const double value = read_number(f.session, 400, status);
    EXPECT_EQ(c.status, status);
    expect_value(c.value, value);
    EXPECT_FALSE(f.session.run.error_flag);
    if (c.status != 0) {
      EXPECT_EQ(0, f.session.sentence.position);
    }
    EXPECT_EQ(c.exhausted, f.session.sentence.line_exhausted);
    EXPECT_EQ(c.next, f.next_word());
  }
}

TEST(ReadNumber, FailureKeepsPositionAndLineExhausted) {
  LineFixture f("AB E5 7");
  EXPECT_EQ("AB", f.next_word());
  ASSERT_FALSE(f.session.sentence.line_exhausted);
  int status = 0;
  EXPECT_EQ(MISSING, read_number(f.session, 12, status));
  EXPECT_EQ(1, status);
  EXPECT_EQ(2, f.session.sentence.position);
  EXPECT_FALSE(f.session.sentence.line_exhausted);
  EXPECT_EQ("E5", f.next_word());
  EXPECT_EQ(7, read_number(f.session, 12, status));
  EXPECT_EQ(0, status);
  EXPECT_TRUE(f.session.sentence.line_exhausted);
}

struct EditorCase {
  bool window_mode;  // an editor cell; otherwise the editor's command line
  std::string text;
  int status;
  double value;
};

TEST(ReadNumber, EditorContexts) {
  const EditorCase cases[] = {
      // The command line: a sign before the number is the caller's, "=" is not passed over.
      {false, "-5", 1, MISSING},
      {false, "+5", 1, MISSING},
      {false, "= 5", 1, MISSING},
      {false, "5-", 0, 5},
      {false, "1E-5", 0, 1e-5},
      {false, "1E+5", 0, 1e5},
      // A cell: signs are read, "=" is not passed over, the scanned area ends at column 80, so
      // that a typed entry is read whole.
      {true, "+5", 0, 5},
      {true, "-5", 0, -5},
      {true, "= 5", 1, MISSING},
      {true, std::string(79, ' ') + "-", 1, MISSING},
      {true, "123456789012345678", 0, 123456789012345678.0},
      {true, "0.000000000000000123", 0, 1.23e-16},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.text);
    LineFixture f(c.text);
    f.session.sentence.editor_active = true;
    f.session.sentence.window_mode = c.window_mode;
    int status = -1;
    expect_value(c.value, read_number(f.session, 81, status));
    EXPECT_EQ(c.status, status);
  }
}

TEST(ReadNumber, MinusInLastColumnFails) {
  LineFixture f(std::string(998, ' ') + "-");
  int status = 0;
  EXPECT_EQ(MISSING, read_number(f.session, 999, status));
  EXPECT_EQ(1, status);
  EXPECT_EQ(0, f.session.sentence.position);
}

TEST(ReadNumber, NumberEndingAtEndOfCellLeavesPositionBeyond) {
  LineFixture f(std::string(62, ' ') + "123456789012345678");
  f.session.sentence.editor_active = true;
  f.session.sentence.window_mode = true;
  int status = -1;
  read_number(f.session, 81, status);
  EXPECT_EQ(81, f.session.sentence.position);
  EXPECT_TRUE(f.session.sentence.line_exhausted);
}

struct WidthCase {
  std::string_view text;
  int w;
  int status;
  double value;
  std::string_view next;
};

// Leading blanks count against the width; what is cut off is left for the next reader.
TEST(ReadNumber, WidthLimit) {
  const WidthCase cases[] = {
      {"1234567890123456", 12, 0, 123456789012, "3456"},
      {"   12345678901234", 12, 0, 123456789, "01234"},
      {"123456789012", 12, 0, 123456789012, "END"},
      {"1.5E3", 3, 0, 1.5, "E3"},
      {"1E", 2, 1, MISSING, "1E"},
      // The blanks to the end of the line use up the width: the next line is not read.
      {"", 12, 1, MISSING, "END"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    LineFixture f(c.text);
    int status = -1;
    expect_value(c.value, read_number(f.session, c.w, status));
    EXPECT_EQ(c.status, status);
    EXPECT_EQ(c.next, f.next_word());
  }
}

TEST(ReadNumber, SeeksTheNumberOnTheNextLine) {
  LineFixture f("LIMIT", {"", " ,", "  3.5 REST"});
  EXPECT_EQ("LIMIT", f.next_word());
  const std::size_t logged = f.session.echo_log.size();
  int status = -1;
  EXPECT_DOUBLE_EQ(3.5, read_number(f.session, 999, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(logged, f.session.echo_log.size());
  EXPECT_FALSE(f.session.sentence.line_exhausted);
  EXPECT_EQ("REST", f.next_word());
}

TEST(ReadNumber, SeeksTheNumberOnTheNextEditorLine) {
  LineFixture f("LIMIT", {"-2"});
  f.session.sentence.editor_active = true;
  EXPECT_EQ("LIMIT", f.next_word());
  int status = -1;
  // The sign belongs to the caller on the editor's command line; the new line is kept.
  EXPECT_EQ(MISSING, read_number(f.session, 81, status));
  EXPECT_EQ(1, status);
  EXPECT_EQ(0, f.session.sentence.position);
  EXPECT_EQ("-", f.next_word());
  EXPECT_EQ("2", f.next_word());
}

TEST(ReadNumber, EndOfKeyboardWhileSeekingFails) {
  LineFixture f("LIMIT", {});
  EXPECT_EQ("LIMIT", f.next_word());
  int status = -1;
  EXPECT_EQ(MISSING, read_number(f.session, 999, status));
  EXPECT_EQ(1, status);
  EXPECT_EQ(5, f.session.sentence.position);
  EXPECT_TRUE(f.session.sentence.input_ended);
}

TEST(ReadNumber, ControlCharacterEndsNumber) {
  for (const char control : {'\t', '\x01', '\x7f', '\xc8'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(control)));
    LineFixture f(std::string("12") + control + "5");
    int status = -1;
    EXPECT_DOUBLE_EQ(12, read_number(f.session, 12, status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(' ', f.session.sentence.at(3));
    EXPECT_EQ("5", f.next_word());
  }
}

}  // namespace
}  // namespace korvel
