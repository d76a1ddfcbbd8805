// Tests of the format-template interpreter: output records of the program's own templates, the
// value descriptors at their limits, the stop and resume rules, and reading fixed-layout lines.
#include "format/format_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace korvel {
namespace {

struct WriteCase {
  std::string tmpl;
  TemplateItems items;
  std::string written;
};

void expect_written(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(format_record(c.tmpl, c.items.items()), c.written);
  }
}

TEST(FormatRecord, LiteralsAndRecordEnds) {
  expect_written({
      {" (//' ERROR:'\\)", {}, "\n\n ERROR:"},
      {" (' ERROR:'\\)", {}, " ERROR:"},
      {" (/)", {}, "\n\n"},
      {" (1H )", {}, " \n"},
      {" (2H >\\)", {}, " >"},
      {" (' ')", {}, " \n"},
      {"(A1)", {}, "\n"},
      {" (51H UNMATCHED PARENTHESES IN TRANSFORMATION STATEMENT.)",
       {},
       " UNMATCHED PARENTHESES IN TRANSFORMATION STATEMENT.\n"},
      // Two literals without a comma, a run of blanks between them, a doubled apostrophe.
      {" (' YOU ENTERED DATA WHICH DO NOT MATCH THE '                       "
       "'VARIABLE''S DATA TYPE.')",
       {},
       " YOU ENTERED DATA WHICH DO NOT MATCH THE VARIABLE'S DATA TYPE.\n"},
      {" ('Press ENTER <-'' or RETURN'\\)", {}, "Press ENTER <-' or RETURN"},
      // A slash then a comma, and a slash at the end giving an empty line.
      {" (' A VARIABLE LABEL MUST BEGIN WITH A LETTER.'/,                   "
       "' IT CAN CONTAIN ONLY LETTERS AND NUMBERS.')",
       {},
       " A VARIABLE LABEL MUST BEGIN WITH A LETTER.\n"
       " IT CAN CONTAIN ONLY LETTERS AND NUMBERS.\n"},
      {" (' MAXIMUM IS: ',12A1/)", TemplateItems().chars("       9.000"),
       " MAXIMUM IS:        9.000\n\n"},
      // nH literals that hold blanks, apostrophes, parentheses and a comma.
      {" (37H A MATRIX IN YOUR SYSTEM IS SINGULAR./                  "
       "53H THIS ERROR HAPPENS TYPICALLY IN THE FOLLOWING CASES://        "
       "25H 1. TOO FEW OBSERVATIONS./                                     "
       "56H 5. 'A' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM./      "
       "61H 8. MULTICOLLINEARITY (A VARIABLE IS WEIGHTED SUM OF OTHERS).)",
       {},
       " A MATRIX IN YOUR SYSTEM IS SINGULAR.\n"
       " THIS ERROR HAPPENS TYPICALLY IN THE FOLLOWING CASES:\n"
       "\n"
       " 1. TOO FEW OBSERVATIONS.\n"
       " 5. 'A' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM.\n"
       " 8. MULTICOLLINEARITY (A VARIABLE IS WEIGHTED SUM OF OTHERS).\n"},
      {" (41H ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER,I4/            "
       "53H FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,/         "
       "49H WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.)",
       TemplateItems().integer(17),
       " ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER  17\n"
       " FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,\n"
       " WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.\n"},
      {" (1X,12A1,' IS PLOTTED WITH AN ',1H',A1,1H')",
       TemplateItems().chars("HEIGHT      ").chars("*"), " HEIGHT       IS PLOTTED WITH AN '*'\n"},
      // A comma before the closing parenthesis and before the backslash.
      {" ('   PHI                             ',F8.4,F20.5,)",
       TemplateItems().real(0.25).real(0.03125),
       "   PHI                                .2500              .03125\n"},
      {" (1X,4A1,\\)", TemplateItems().chars("ABCD"), " ABCD"},
  });
}

TEST(FormatRecord, StopsWhereTheItemsEnd) {
  const char* t_line = " (' T =',F12.3,' DF =',I5,' PROB =',F5.3)";
  expect_written({
      // Literals before the first value descriptor are still written.
      {t_line, {}, " T =\n"},
      {t_line, TemplateItems().real(2.5), " T =       2.500 DF =\n"},
      // Literals after the last item are written up to the closing parenthesis.
      {" (' WARNING: CASE',I6,' IS AN OUTLIER',                             "
       "' (STUDENTIZED RESIDUAL =',F12.3,')')",
       TemplateItems().integer(12).real(-3.25),
       " WARNING: CASE    12 IS AN OUTLIER (STUDENTIZED RESIDUAL =      -3.250)\n"},
      // A backslash that the walk never reaches leaves the record to be ended.
      {" (' KORVEL   A Personal Version of PRAXON',4A1,\\)", TemplateItems().chars("AB"),
       " KORVEL   A Personal Version of PRAXONAB\n"},
      // A template that takes no item stops at its closing parenthesis whatever is left.
      {" (' ')", TemplateItems().integer(1).integer(2), " \n"},
  });
}

TEST(FormatRecord, ResumesAtTheLastTopLevelGroup) {
  expect_written({
      {" (5(3X,12A1))",
       TemplateItems()
           .chars("AGE         ")
           .chars("HEIGHT      ")
           .chars("WEIGHT      ")
           .chars("INCOME      ")
           .chars("SEX$        ")
           .chars("REGION      ")
           .chars("SCORE       "),
       "   AGE            HEIGHT         WEIGHT         INCOME         SEX$        \n"
       "   REGION         SCORE          \n"},
      // No group: the walk starts again from the beginning.
      {" (1X,3A1)", TemplateItems().chars("ABCDEFG"), " ABC\n DEF\n G\n"},
      // The group keeps its repeat count; the descriptors before it are not repeated.
      {" (1X,'TOTAL ',2(I3,1X))",
       TemplateItems().integer(1).integer(2).integer(3).integer(4).integer(5),
       " TOTAL   1   2 \n  3   4 \n  5 \n"},
      {" (/(1X,999A1))", TemplateItems().chars("XYZ"), "\n XYZ\n"},
      // The last top-level group, not a nested one, is where the walk resumes.
      {" (1X,I2,2(A1,(I2)))",
       TemplateItems().integer(1).text("a").integer(2).text("b").integer(3).text("c").integer(4),
       "  1a 2b 3\nc 4\n"},
      {" (1X,I9,1X,I9,2F6.1,2(1X,3A1))",
       TemplateItems().integer(10).integer(-20).real(1.25).real(-7.0).chars("ABCDEFGHI"),
       "        10       -20   1.3  -7.0 ABC DEF\n GHI \n"},
  });
}

TEST(FormatRecord, ValueDescriptors) {
  expect_written({
      // F: rounding half away from zero, no leading zero below 1 when d > 0, asterisks.
      {"(F12.3)", TemplateItems().real(1.0e12), "************\n"},
      {"(F5.3)", TemplateItems().real(0.03), " .030\n"},
      {"(F5.3)", TemplateItems().real(1.0), "1.000\n"},
      {"(F5.3)", TemplateItems().real(-0.5), "-.500\n"},
      {"(F5.3)", TemplateItems().real(-1.0), "*****\n"},
      {"(F5.3)", TemplateItems().real(0.0), " .000\n"},
      {"(F5.3)", TemplateItems().real(-0.0004), " .000\n"},
      {"(F5.3)", TemplateItems().real(0.9996), "1.000\n"},
      {"(F4.3)", TemplateItems().real(0.5), ".500\n"},
      {"(F3.3)", TemplateItems().real(0.5), "***\n"},
      {"(F5.2)", TemplateItems().real(0.125), "  .13\n"},
      {"(F5.2)", TemplateItems().real(-0.125), " -.13\n"},
      {"(F5.0)", TemplateItems().real(0.3), "   0.\n"},
      {"(F5.0)", TemplateItems().real(2.5), "   3.\n"},
      {"(F5.0)", TemplateItems().real(-2.5), "  -3.\n"},
      {"(F5.1)", TemplateItems().real(99.96), "100.0\n"},
      {"(F5.1)", TemplateItems().real(999.96), "*****\n"},
      {"(F6.1)", TemplateItems().real(17.25), "  17.3\n"},
      {"(F7.2)", TemplateItems().real(1.0e300), "*******\n"},
      {"(F7.2)", TemplateItems().real(std::numeric_limits<double>::quiet_NaN()), "*******\n"},
      {"(F7.2)", TemplateItems().real(-std::numeric_limits<double>::infinity()), "*******\n"},
      {"(F9.3)", TemplateItems().real(-12345.678), "*********\n"},
      {"(F10.3)", TemplateItems().real(-12345.678), "-12345.678\n"},
      // I: right-aligned, minus sign, asterisks when it does not fit.
      {"(I5)", TemplateItems().integer(-12), "  -12\n"},
      {"(I5)", TemplateItems().integer(123456), "*****\n"},
      {"(I4)", TemplateItems().integer(-1234), "****\n"},
      {"(I4)", TemplateItems().integer(0), "   0\n"},
      {"(I12)", TemplateItems().integer(std::numeric_limits<std::int32_t>::min()),
       " -2147483648\n"},
      // A: blanks before a short item, a long item cut to its first w characters.
      {"(A5)", TemplateItems().text("AB"), "   AB\n"},
      {"(A3)", TemplateItems().text("ABCDEFG"), "ABC\n"},
      {"(A)", TemplateItems().text("HELLO THERE"), "HELLO THERE\n"},
      {"(1X,A79)", TemplateItems().text("short line"), std::string(70, ' ') + "short line\n"},
      {"(A1)", TemplateItems().text(""), " \n"},
      {"(3I3,2F5.1)", TemplateItems().integer(1).integer(2).integer(3).real(1.5).real(2.5),
       "  1  2  3  1.5  2.5\n"},
  });
}

TEST(FormatRecord, ItemsOfAnotherKindAreWrittenSensibly) {
  expect_written({
      {"(A4)", TemplateItems().integer(42), "  42\n"},
      {"(A)", TemplateItems().real(1.5), "1.5\n"},
      {"(I5)", TemplateItems().real(2.5), "    3\n"},
      {"(I5)", TemplateItems().real(-2.5), "   -3\n"},
      {"(I5)", TemplateItems().real(1.0e30), "*****\n"},
      {"(I5)", TemplateItems().real(std::numeric_limits<double>::quiet_NaN()), "*****\n"},
      {"(I5)", TemplateItems().text("AB"), "   AB\n"},
      {"(F6.2)", TemplateItems().integer(3), "  3.00\n"},
      {"(F6.2)", TemplateItems().text("N/A"), "   N/A\n"},
  });
}

TEST(FormatRecord, MalformedTemplatesNeverFail) {
  expect_written({
      {"", {}, "\n"},
      {"I3", TemplateItems().integer(7), "  7\n"},
      {"(1X,Q,'ABC", {}, " ABC\n"},
      {"(5HAB)", {}, "AB)\n"},
      {"((((1X", {}, " \n"},
      {"(0(I3),I2)", TemplateItems().integer(5), " 5\n"},
      {"(1 X,2 I2)", TemplateItems().integer(1).integer(2), "  1 2\n"},
      {std::string(1000, '(') + "1X" + std::string(1000, ')'), {}, " \n"},
  });
  // Every cut of a template without a backslash, with and without items, ends its last record.
  const std::string full = " (1X,I9,1X,I9,2F6.1,8(1X,12A1)/' A''B',3H(,),//'text')";
  const TemplateItems items = TemplateItems().integer(1).real(2.0).chars("ABCDEFGHIJKLMNOPQRST");
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(full.substr(0, n));
    for (std::span<const TemplateItem> given : {items.items(), std::span<const TemplateItem>()}) {
      const std::string written = format_record(full.substr(0, n), given);
      ASSERT_FALSE(written.empty());
      EXPECT_EQ(written.back(), '\n');
    }
  }
}

TEST(TemplateItems, CharsGivesOneItemPerCharacter) {
  const TemplateItems items = TemplateItems().chars("AB").text("CD").integer(3).real(0.5);
  ASSERT_EQ(items.items().size(), 5u);
  EXPECT_EQ(std::get<std::string>(items.items()[0]), "A");
  EXPECT_EQ(std::get<std::string>(items.items()[1]), "B");
  EXPECT_EQ(std::get<std::string>(items.items()[2]), "CD");
  EXPECT_EQ(std::get<std::int32_t>(items.items()[3]), 3);
  EXPECT_EQ(std::get<double>(items.items()[4]), 0.5);
}

// Lines handed out one at a time, counting how many were asked for.
class Lines {
 public:
  explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::function<std::optional<std::string>()> source() {
    return [this]() -> std::optional<std::string> {
      ++asked_;
      if (next_ >= lines_.size()) return std::nullopt;
      return lines_[next_++];
    };
  }
  std::size_t taken() const { return next_; }
  std::size_t asked() const { return asked_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::size_t asked_ = 0;
};

// One-line dump of items read: integers as they are, reals with a trailing "r", strings quoted.
std::string dump(const std::vector<TemplateItem>& items) {
  std::string text;
  for (const TemplateItem& item : items) {
    if (!text.empty()) text += ' ';
    if (const auto* s = std::get_if<std::string>(&item)) {
      text += '[' + *s + ']';
    } else if (const auto* i = std::get_if<std::int32_t>(&item)) {
      text += std::to_string(*i);
    } else {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%gr", std::get<double>(item));
      text += buffer;
    }
  }
  return text;
}

struct ReadCase {
  const char* tmpl;
  std::vector<std::string> lines;
  std::size_t count;
  std::string items;
  std::size_t lines_taken;
};

TEST(ReadRecord, Fields) {
  const std::string twenty_four_zeros = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const ReadCase cases[] = {
      // Integer fields: blank reads 0, blanks inside a number are ignored, a sign may lead.
      {" (25I4)", {"  12"}, 25, "12" + twenty_four_zeros, 1},
      {" (32I4)", {"   3  65  66  67"}, 4, "3 65 66 67", 1},
      {" (1X,I4)", {"@  12 trailing"}, 1, "12", 1},
      {" (1X,I3,I3)", {"@  2 15"}, 2, "2 15", 1},
      {"(I4)", {" 1 2"}, 1, "12", 1},
      {"(I4)", {"-  5"}, 1, "-5", 1},
      {"(I4)", {"+7  "}, 1, "7", 1},
      {"(I4)", {"12x4"}, 1, "12", 1},
      {"(I4)", {"  --"}, 1, "0", 1},
      {"(I12)", {"999999999999"}, 1, "2147483647", 1},
      {"(I12)", {"-99999999999"}, 1, "-2147483648", 1},
      // Text fields: a short line is padded with blanks; "A" takes the rest of the line.
      {" (A79)", {"HELLO"}, 1, "[HELLO" + std::string(74, ' ') + "]", 1},
      {" (128A1)", {"ab"}, 4, "[a] [b] [ ] [ ]", 1},
      {" (A)", {"yes please"}, 1, "[yes please]", 1},
      {" (1X,A3,2X,A2)", {"@abc  de"}, 2, "[abc] [de]", 1},
      {"(A5)", {"ab\r"}, 1, "[ab   ]", 1},
      // Real fields: implied decimals when the field has no point.
      {"(F6.2)", {"  1234"}, 1, "12.34r", 1},
      {"(F6.2)", {"  -1.5"}, 1, "-1.5r", 1},
      {"(F6.2)", {"      "}, 1, "0r", 1},
      // Literals skip their columns on input.
      {"('AB',I2)", {"xx42"}, 1, "42", 1},
      // Slashes and the return to the start take the next lines; only the lines needed are read.
      {"(I4/I4)", {"   1", "   2", "   3"}, 2, "1 2", 2},
      {"(2I4)", {"   1   2", "   3   4", "   5"}, 5, "1 2 3 4 5", 3},
      {"(1X,(I2))", {"x 1 2", " 3", " 4"}, 3, "1 3 4", 3},
      {"(25I4)", {"   1   2   3", "   9"}, 3, "1 2 3", 1},
      // Past the end of the text, fields read as blanks and zeros.
      {"(I4/I4,A2)", {"   1"}, 3, "1 0 [  ]", 1},
      {"(I4)", {"   1"}, 3, "1 0 0", 1},
      // A template that takes no item reads none.
      {"('AB')", {"line"}, 2, "", 1},
      {"(1X)", {"line"}, 0, "", 1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tmpl << " <- " << testing::PrintToString(c.lines));
    Lines lines(c.lines);
    const auto items = read_record(c.tmpl, lines.source(), c.count);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(dump(*items), c.items);
    EXPECT_EQ(lines.taken(), c.lines_taken);
  }
}

TEST(ReadRecord, EndOfTextBeforeTheFirstLine) {
  Lines lines({});
  EXPECT_FALSE(read_record(" (25I4)", lines.source(), 25).has_value());
  EXPECT_EQ(lines.asked(), 1u);
}

TEST(ReadRecord, EndOfTextIsAskedForOnlyOnce) {
  Lines lines({"   1"});
  const auto items = read_record("(I4/I4/I4/I4)", lines.source(), 4);
  ASSERT_TRUE(items.has_value());
  EXPECT_EQ(dump(*items), "1 0 0 0");
  EXPECT_EQ(lines.asked(), 2u);
}

}  // namespace
}  // namespace korvel
