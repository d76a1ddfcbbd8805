// Tab completion of the command line: commands, options, variables and files in their places.
#include "app/completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/data_commands.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/scripted_terminal.h"
#include "testing/sentence_input.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

using Words = std::vector<std::string>;

// A session in a folder with the help file, SURVEY.PRX in use (a string and a subscripted
// variable among its names) and a few other files of each kind.
class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& folder = runner_.folder();
    testing::write_data_file(folder.path() / "SURVEY.PRX", {"AGE", "INCOME", "INCOME2", "REGION$"},
                             {{30.0, 100.0, 200.0, std::string("N")}});
    testing::write_data_file(folder.path() / "SURVSEX.PRX", {"AGE"}, {{1.0}});
    folder.write("GROWTH.PRX", "");
    folder.write("SETUP.CMD", "");
    folder.write("SURVEY.DAT", "");
    folder.write("survey2.PRX", "");     // not a plain name: never offered
    folder.write("LONGNAME12.PRX", "");  // nor is this
    startup_tables(session_);
    testing::load_sentence(session_, "SURVEY");
    use_command(session_);
    ASSERT_FALSE(session_.run.error_flag);
  }

  Completions complete(const std::string& line) { return completion_candidates(session_, line); }

  testing::SessionRunner runner_;
  ScriptedTerminal terminal_;
  Session session_{terminal_, runner_.folder().path()};
};

TEST_F(Completion, OffersTheWordsOfEachPlace) {
  struct Case {
    const char* line;
    std::size_t word_start;
    Words words;
  } cases[] = {
      // Command words, from the help topics, in either case of letters.
      {"HIS", 0, {"HISTOGRAM"}},
      {"his", 0, {"HISTOGRAM"}},
      {"  ST", 2, {"STATISTICS", "STEM"}},
      {"KS", 0, {"KS"}},
      {"HELP PE", 5, {"PEARSON"}},
      // Files of the command's kind, by their plain names.
      {"USE SUR", 4, {"SURVEY", "SURVSEX"}},
      {"USE ", 4, {"GROWTH", "SURVEY", "SURVSEX"}},
      {"EDIT G", 5, {"GROWTH"}},
      {"SUBMIT S", 7, {"SETUP"}},
      {"PUT S", 4, {"SURVEY"}},
      // Variables of the file in use, after any separator.
      {"ST INC", 3, {"INCOME", "INCOME2"}},
      {"TABLE AGE*REG", 10, {"REGION$"}},
      {"PLOT AGE * INCOME2,A", 19, {"AGE"}},
      // After the "/": the command's options and the variables.
      {"ST INCOME / SK", 12, {"SKEWNESS"}},
      {"ST INCOME / MEAN B", 17, {"BY"}},
      {"HISTOGRAM AGE / BA", 16, {"BARS"}},
      {"PEARSON AGE INCOME / PA", 21, {"PAIRWISE"}},
      {"SAVE X / DO", 9, {"DOUBLE"}},
      {"TABLE AGE * REGION$ / R", 22, {"REGION$", "ROW"}},
      // Before the "/": the words the command's syntax shows, not those of its explanation.
      {"MENU O", 5, {"OFF", "ON"}},
      {"CH G", 3, {"GENERAL", "GRAPHICS"}},
      {"MODEL AGE = C", 12, {"CONSTANT"}},
      {"RANK S", 5, {}},
      {"TTEST AGE / T", 12, {}},
      // Nothing: an unknown command, a quoted text, a word that matches nothing.
      {"ZZ A", 3, {}},
      {"NOTE 'A", 7, {}},
      {"ST XYZ", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Completions found = complete(c.line);
    EXPECT_EQ(found.word_start, c.word_start);
    EXPECT_EQ(found.words, c.words);
  }
}

// Explanations in the help text are not options: words in parentheses (HELP SO), after the
// syntax's own columns (DF), or in the text after the list (LISTWISE is an option, ALONE none).
TEST_F(Completion, OptionWordsLeaveTheExplanationsOut) {
  struct Case {
    const char* line;
    Words absent;
  } cases[] = {
      {"ST AGE / ", {"HELP", "SO", "AGE2"}},
      {"KS AGE / ", {"DF", "EACH"}},
      {"PLOT AGE * INCOME / ", {"NAME", "Y", "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Words words = complete(c.line).words;
    for (const std::string& word : c.absent) {
      EXPECT_EQ(std::find(words.begin(), words.end(), word), words.end()) << word;
    }
  }
}

// Without a file in use there are no variables; without the help file the command words are
// the two-letter keys.
TEST(CompletionWithout, FileInUseOrHelpFile) {
  testing::TempFolder folder;
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  startup_tables(session);
  EXPECT_EQ(completion_candidates(session, "ST A").words, Words{});
  EXPECT_EQ(completion_candidates(session, "HI").words, Words{"HI"});
}

}  // namespace
}  // namespace korvel
