// The sentence reader: words, keywords and integers read from real input lines.
#include "language/sentence_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

class SentenceReader : public ::testing::Test {
 protected:
  // Puts text on the input line, scanning from its first column.
  Session& with_line(const std::string& text, std::vector<std::string> keyboard = {}) {
    startup_tables(session_);
    for (auto& line : keyboard) terminal_.add_line(line);
    session_.run.menu_mode = false;
    testing::load_sentence(session_, text);
    return session_;
  }
  // Every word of the line, each with its quoted mark, until the line is used up.
  std::vector<std::string> words(const std::string& text, int n = 12) {
    Session& s = with_line(text);
    std::vector<std::string> result;
    do {
      read_word(s, n);
      result.push_back(s.sentence.quoted ? "'" + s.sentence.word + "'" : s.sentence.word);
    } while (!line_exhausted(s) && result.size() < 20);
    return result;
  }
  testing::TempFolder folder_;
  ScriptedTerminal terminal_;
  Session session_{terminal_, folder_.path()};
};

TEST_F(SentenceReader, SplitsLinesIntoWords) {
  struct Case {
    const char* line;
    int n;
    std::vector<std::string> words;
  } cases[] = {
      {"PL  a,b/cd", 12, {"PL", "A", "B", "/", "CD"}},
      {"NO 'Mixed Case, too'", 600, {"NO", "'Mixed Case, too'"}},
      {"X1.5", 12, {"X1", ".", "5"}},
      {"A\tB", 12, {"A", "B"}},                          // a tab is read as a blank
      {"ABCDEFGHIJKLMNO", 12, {"ABCDEFGHIJKL", "MNO"}},  // cut after n characters
      {", , ,X", 12, {"X"}},                             // commas before a word only separate
      {"USE = 'my file.prx' /", 600, {"USE", "=", "'my file.prx'", "/"}},
      {"\"double\"quotes", 12, {"'double'", "QUOTES"}},
      {"'unclosed text  ", 12, {"'unclosed tex'", "T"}},
      {"'exactly twelve'X", 14, {"'exactly twelve'", "X"}},  // the buffer fills at the quote
      {"'abcdefghijkl'X", 12, {"'abcdefghijkl'", "X"}},
      {"$ -(3)", 12, {"$", "-", "(", "3", ")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(words(c.line, c.n), c.words);
  }
}

TEST_F(SentenceReader, LineExhaustedAfterTheLastWord) {
  Session& s = with_line("NO  X   ");
  read_word(s, 12);
  EXPECT_FALSE(line_exhausted(s));
  read_word(s, 12);
  EXPECT_TRUE(line_exhausted(s));
  EXPECT_EQ(s.sentence.position, 5);
}

TEST_F(SentenceReader, UsedUpLinesAreLoggedAndTheNextOneIsRead) {
  Session& s = with_line("FIRST", {"second line"});
  read_word(s, 12);
  read_word(s, 12);
  EXPECT_EQ(s.sentence.word, "SECOND");
  ASSERT_EQ(s.echo_log.size(), 1u);
  EXPECT_EQ(s.echo_log[0], "FIRST" + std::string(75, ' '));
  // The keyboard has ended: the word is empty and the input is marked as ended.
  read_word(s, 12);
  read_word(s, 12);
  EXPECT_TRUE(s.sentence.input_ended);
  EXPECT_EQ(s.sentence.word, "");
}

TEST_F(SentenceReader, MatchKeywordComparesTheFirstLCharacters) {
  constexpr std::string_view keys = "PLST  STNA";
  constexpr std::string_view editor = "E X S FILE";
  constexpr std::string_view names =
      "      AB    "
      "      AB$   "
      "       X(2) ";
  struct Case {
    const char* word;
    std::string_view table;
    int length, count, width;
    int result;
  } cases[] = {
      // keys of two letters, five entries
      {"PLOT", keys, 2, 5, 2, 1},
      {"PL", keys, 2, 5, 2, 1},
      {"PLX", keys, 2, 5, 2, 1},
      {"STEM", keys, 2, 5, 2, 2},  // the first matching entry wins
      {"NA", keys, 2, 5, 2, 5},
      {"ZZ", keys, 2, 5, 2, 0},
      {"P", keys, 2, 5, 2, 0},
      {"", keys, 2, 5, 2, 0},  // blank entries never match
      // the editor's keys: a one-letter key ends in a blank
      {"E", editor, 2, 5, 2, 1},   // "E " matches E ...
      {"EX", editor, 2, 5, 2, 0},  // ... but not EX
      {"FI", editor, 2, 5, 2, 4},
      // entries of twelve characters, compared over their whole width
      {"AB", names, 12, 3, 12, 1},
      {"AB$", names, 12, 3, 12, 2},
      {"X(2)", names, 12, 3, 12, 3},
      {"A", names, 12, 3, 12, 0},
      {"ABC", names, 12, 3, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Session& s = with_line("");
    const KeywordTable table{c.table, c.length, c.count, c.width};
    EXPECT_EQ(match_keyword(s, false, c.word, table).value_or(0), c.result);
    EXPECT_FALSE(s.run.error_flag);
  }
  EXPECT_EQ(terminal_.screen(), "");  // nothing is reported without report set
}

// A lookup says whether it matched by its result: it leaves an error standing from before it,
// and sets the flag only when it reports error 1.
TEST_F(SentenceReader, LookupsLeaveTheErrorFlagToTheCaller) {
  const KeywordTable keys{"PLST", 2, 2, 2};
  Session& s = with_line("");
  s.run.error_flag = true;
  EXPECT_EQ(match_keyword(s, false, "ST", keys), 2);
  EXPECT_EQ(read_integer(s, false, "12"), 12);
  EXPECT_TRUE(s.run.error_flag);
  s.run.error_flag = false;
  EXPECT_EQ(match_keyword(s, true, "ZZ", keys), std::nullopt);
  EXPECT_TRUE(s.run.error_flag);
  EXPECT_NE(terminal_.screen(), "");
}

TEST_F(SentenceReader, ReadIntegerTakesDigitsOnly) {
  struct Case {
    const char* word;
    std::optional<std::int16_t> value;
  } cases[] = {
      {"00042", 42}, {"32000", 32000},     {"40000", 32000},
      {"0", 0},      {"4A", std::nullopt}, {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Session& s = with_line("");
    EXPECT_EQ(read_integer(s, false, c.word), c.value);
    EXPECT_FALSE(s.run.error_flag);
  }
}

}  // namespace
}  // namespace korvel
