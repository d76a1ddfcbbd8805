// The categorical-variables and model sentences: every error of the model family that a
// sentence can raise, and what a failed sentence leaves behind.
#include "procedures/linear_models/model_sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

using testing::Lines;

// A data file with the name fields as given (subscripted names included) and nine cases.
void write_fields(const std::filesystem::path& path, const std::vector<std::string>& fields) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(fields.size());
  header.names = fields;
  for (const std::string& f : fields) ++(f[8] == '$' ? header.string_count : header.numeric_count);
  RecordWriter writer;
  ASSERT_TRUE(writer.create(path));
  write_format_marker(writer);
  write_end_of_comments(writer);
  write_header_and_names(writer, header);
  CaseValues values;
  values.strings.assign(fields.size(), std::string(NAME_LENGTH, 'S'));
  // Every numeric variable but Y and Y(2) takes the levels 1 to 3; X(1) and X(2) are crossed.
  values.numeric.assign(fields.size(), 0.0);
  for (int k = 0; k < 9; ++k) {
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const int level = (i % 2 != 0 ? k : k / 3) + static_cast<int>(i);
      values.numeric[i] = 1.0 + static_cast<double>(level % 3);
    }
    values.numeric[0] = k * k;
    values.numeric[5] = 0.3 * k * k + k;
    write_case(writer, header, values, true);
  }
  ASSERT_TRUE(writer.close_keep());
}

const std::vector<std::string> kFields = {"       Y    ", "       X    ", "       A    ",
                                          "       S$   ", "       Y(1) ", "       Y(2) ",
                                          "       X(1) ", "       X(2) "};

Lines session_lines(const std::vector<std::string>& commands) {
  testing::SessionRunner runner;
  write_fields(runner.folder().path() / "X.PRX", kFields);
  std::vector<std::string> lines = {"", "ME OFF", "USE X"};
  lines.insert(lines.end(), commands.begin(), commands.end());
  lines.push_back("QU");
  return testing::trimmed_lines_of(runner.run(lines));
}

const Lines kNoModel = {"", " ***ERROR***", " YOU HAVE NOT SPECIFIED A MODEL."};

TEST(ModelSentences, ErrorsAndTheirMessages) {
  std::string factors = "MO Y = CONSTANT + X";
  for (int k = 0; k < 17; ++k) factors += "*A";
  struct Case {
    const char* sentence;
    Lines expected;
  } cases[] = {
      {"MO Y X = CONSTANT + A",
       {"", " ***ERROR***", " MULTIVARIATE MODELS NOT ALLOWED IN THIS VERSION."}},
      {"MO Y(1-2) = CONSTANT + A",
       {"", " ***ERROR***", " MULTIVARIATE MODELS NOT ALLOWED IN THIS VERSION."}},
      {"MO Y = A + CONSTANT",
       {"", " ***ERROR***", " IF YOU USE A CONSTANT, IT MUST BE FIRST IN MODEL."}},
      // CONSTANT is a term of its own, and names no variable.
      {"MO Y = CONSTANT*A",
       {"", " ***ERROR***", " IF YOU USE A CONSTANT, IT MUST BE FIRST IN MODEL."}},
      {"MO Y = A*CONSTANT",
       {"", " ***ERROR***", " IF YOU USE A CONSTANT, IT MUST BE FIRST IN MODEL."}},
      {"MO CONSTANT = A",
       {"", " ***ERROR***", " IF YOU USE A CONSTANT, IT MUST BE FIRST IN MODEL."}},
      {factors.c_str(),
       {"", " ***ERROR***", " YOU HAVE REQUESTED TOO MANY INTERACTIONS.",
        " PROGRAM ALLOWS ONLY  17"}},
      {"MO Y = CONSTANT + X(1-2)",
       {"", " ***ERROR***",
        " SUBSCRIPT RANGES NOT PERMITTED FOR INDEPENDENT VARIABLES IN MODEL SENTENCE."}},
      {"MO Y = CONSTANT + S$", {"", " ***ERROR***", " YOU ARE TRYING TO PROCESS CHARACTER DATA"}},
      {"MO S $ = CONSTANT + A", {"", " ***ERROR***", " YOU ARE TRYING TO PROCESS CHARACTER DATA"}},
      {"MO Y = CONSTANT + B",
       {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " MO Y = CONSTANT + B",
        " NO VARIABLE NAMED B IN X.PRX."}},
      {"MO Y = CONSTANT + X(3)",
       {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " MO Y = CONSTANT + X(3)",
        " NO VARIABLE NAMED X(3) IN X.PRX."}},
      // Error 30 prints its heading only, and the prompt follows it on the same line.
      {"MO Y = CONSTANT + X(0)", {}},
      {"CA B = 2",
       {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " CA B =",
        " NO VARIABLE NAMED B IN X.PRX."}},
      {"CA A = X", {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " CA A = X"}},
      {"CA A", {"", "", " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:", " CA A"}},
      {"CA X(2-1) = 2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    const Lines lines = session_lines({c.sentence, "ES"});
    if (c.expected.empty()) {
      EXPECT_TRUE(
          testing::has_lines(lines, {" >" + std::string(c.sentence), "", "", " ERROR: >ES"}));
    } else {
      EXPECT_EQ(testing::report_after(lines, c.sentence), c.expected);
    }
    // A failed model sentence leaves no model.
    if (std::string(c.sentence).starts_with("MO")) {
      EXPECT_TRUE(testing::has_lines(lines, kNoModel));
    }
  }
}

// A failed categorical sentence sets every factor back to a continuous variable, so the
// model is a regression on A (its coefficient table is printed).
TEST(ModelSentences, FailedCategoriesAreAllCleared) {
  const Lines lines =
      session_lines({"CA A = 3", "CA X(1-2) = 2 B = 2", "MO Y = CONSTANT + A", "ES"});
  const Lines report = testing::report_after(lines, "ES");
  EXPECT_TRUE(testing::has_lines(
      report,
      {"   VARIABLE    COEFFICIENT    STD ERROR     STD COEF TOLERANCE    T    P(2 TAIL)"}));
}

// A range of subscripted names declares each of them; the model reads single subscripts.
TEST(ModelSentences, SubscriptedNames) {
  const Lines lines = session_lines({"CA X(1-2) = 3", "MO Y(2) = CONSTANT + X(1) + X(2)", "ES"});
  const Lines report = testing::report_after(lines, "ES");
  ASSERT_GE(report.size(), 2U);
  EXPECT_EQ(report[1].substr(0, 21), " DEP VAR:       Y(2) ");
  EXPECT_TRUE(testing::has_lines(
      report, {"    SOURCE   SUM-OF-SQUARES    DF  MEAN-SQUARE     F-RATIO       P"}));
}

}  // namespace
}  // namespace korvel
