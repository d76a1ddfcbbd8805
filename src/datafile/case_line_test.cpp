// Tests of the text form of cases: the fields of numbers and strings, quotes doubled, missing
// values, left-out variables and long cases that go on on a second line.
#include "datafile/case_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "format/number_format.h"

namespace korvel {
namespace {

// Name fields of 12 characters: "$" in position 9 marks a string, "?" in position 12 a variable
// left out.
const std::string kNumber = "       X    ";
const std::string kString = "       S$   ";
const std::string kLeftOut = "       L   ?";

struct Value {
  double number;
  std::string text;
};

std::string case_text(const std::vector<std::string>& names, const std::vector<Value>& values) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(names.size());
  header.names = names;
  CaseValues record;
  for (const Value& value : values) {
    record.numeric.push_back(value.number);
    record.strings.push_back(value.text);
  }
  std::string text = "before\n";
  CaseLineWriter(header, NAME_LENGTH, 3, false).append(record, text);
  return text.substr(7);
}

TEST(CaseLineWriter, Fields) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    std::vector<std::string> names;
    std::vector<Value> values;
    std::string text;
  } cases[] = {
      {"numbers and a string with its quotes doubled",
       {kNumber, kString, kNumber},
       {{1.5, ""}, {0.0, "say \"hi\"    "}, {-2.0, ""}},
       "       1.500,\"say \"\"hi\"\"    \",      -2.000\n"},
      {"missing values, a NaN among them",
       {kNumber, kNumber},
       {{MISSING, ""}, {nan, ""}},
       "        .   ,        .   \n"},
      {"a left-out last variable takes the comma with it",
       {kNumber, kLeftOut},
       {{1.0, ""}, {2.0, ""}},
       "       1.000\n"},
      {"a left-out first variable",
       {kLeftOut, kString},
       {{1.0, ""}, {0.0, "AB          "}},
       "\"AB          \"\n"},
      {"nothing written still ends its line", {kLeftOut}, {{1.0, ""}}, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(case_text(c.names, c.values), c.text);
  }
}

// Fifty strings of twelve quotes take 27 characters each with their comma: the line ends after
// the 37th (999 characters, past 984) and the case goes on on a second line.
TEST(CaseLineWriter, LongCaseGoesOnOnTheNextLine) {
  const std::vector<std::string> names(50, kString);
  const std::vector<Value> values(50, Value{0.0, std::string(12, '"')});
  const std::string field = "\"" + std::string(24, '"') + "\"";
  std::string expected;
  for (int k = 0; k < 37; ++k) expected += field + ",";
  expected += "\n";
  for (int k = 0; k < 12; ++k) expected += field + ",";
  expected += field + "\n";
  EXPECT_EQ(case_text(names, values), expected);
}

}  // namespace
}  // namespace korvel
