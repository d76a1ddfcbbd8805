// Tests of the names made from headings: one heading at a time, and a file's columns made
// unique.
#include "variable_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

// One heading made into a name: its name field as a numeric column, and whether it marks a
// string column. A heading that keeps nothing is named by its column.
TEST(NameColumns, MakesValidNames) {
  struct Case {
    std::string heading;
    std::string field_if_numeric;  // the name field of a numeric column
    bool marked_string;
  };
  const Case cases[] = {
      {"age", "     AGE    ", false},
      {"  Score 1 ", " SCORE_1    ", false},
      {"income ($)", "  INCOME    ", false},
      {"a--b..c", "   A_B_C    ", false},
      {"VeryLongHeading", "VERYLONG    ", false},
      {"2nd", "    V2ND    ", false},
      {"first_name", "FIRST_NA    ", false},
      {"REGION$", "  REGION    ", true},
      {"b $", "       B    ", true},
      {"X(2)", "       X(2) ", false},
      {"score(12)", "   SCORE(12)", false},
      {"X(123)", "   X_123    ", false},  // three digits are no subscript
      {"X(0)", "     X_0    ", false},
      // Nothing of these makes a name.
      {"", "      V1    ", false},
      {"   ", "      V1    ", false},
      {"$", "      V1    ", true},
      {"(%)", "      V1    ", false},
      {"é", "      V1    ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    std::vector<std::string> warnings;
    const auto columns = name_columns({c.heading}, true, "heading", warnings);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(name_field(columns[0], false), c.field_if_numeric);
    EXPECT_EQ(columns[0].marked_string, c.marked_string);
  }
  std::vector<std::string> warnings;
  EXPECT_EQ(name_field(name_columns({"city"}, true, "heading", warnings)[0], true), "    CITY$   ");
}

// A file's headings made into names: clashes after the cut get numbers within 8 characters,
// a heading that makes no name is named by its column, and every change is a warning. Case
// alone, a "$" and a subscript are no change.
TEST(NameColumns, MakesNamesUniqueAndReportsEveryChange) {
  struct Case {
    const char* what;
    std::vector<std::string> headings;
    bool subscripts;
    std::vector<std::string> names;  // name(subscript)
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"unchanged", {"id", "City$", "X(2)", "X(3)"}, true, {"ID", "CITY", "X(2)", "X(3)"}, {}},
      {"clash after the cut",
       {"Population total", "Population density", "VERYLONGNAME"},
       true,
       {"POPULATI", "POPULAT1", "VERYLONG"},
       {"heading \"Population total\" renamed POPULATI",
        "heading \"Population density\" renamed POPULAT1",
        "heading VERYLONGNAME renamed VERYLONG"}},
      {"tenth clash",
       {"A", "a", "A", "A", "A", "A", "A", "A", "A", "A", "A"},
       true,
       {"A", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
       {"heading a renamed A1", "heading A renamed A2", "heading A renamed A3",
        "heading A renamed A4", "heading A renamed A5", "heading A renamed A6",
        "heading A renamed A7", "heading A renamed A8", "heading A renamed A9",
        "heading A renamed A10"}},
      {"a number is kept within 8",
       {"abcdefgh", "abcdefghi", "abcdefghij"},
       true,
       {"ABCDEFGH", "ABCDEFG1", "ABCDEFG2"},
       {"heading abcdefghi renamed ABCDEFG1", "heading abcdefghij renamed ABCDEFG2"}},
      {"no name in a heading",
       {"A", "", "%"},
       true,
       {"A", "V2", "V3"},
       {"heading \"\" renamed V2", "heading \"%\" renamed V3"}},
      {"a heading taking a made name",
       {"", "V1"},
       true,
       {"V1", "V11"},
       {"heading \"\" renamed V1", "heading V1 renamed V11"}},
      {"same name, other subscripts",
       {"X(1)", "X(1)", "X"},
       true,
       {"X(1)", "X1(1)", "X"},
       {"heading \"X(1)\" renamed X1"}},
      {"no markers in another package's names",
       {"a$b", "x(2)"},
       false,
       {"A_B", "X_2"},
       {"variable \"a$b\" renamed A_B", "variable \"x(2)\" renamed X_2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> warnings;
    const auto columns =
        name_columns(c.headings, c.subscripts, c.subscripts ? "heading" : "variable", warnings);
    std::vector<std::string> names;
    for (const ColumnName& column : columns) {
      names.push_back(column.name + (column.subscript > 0
                                         ? "(" + std::to_string(column.subscript) + ")"
                                         : std::string()));
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(warnings, c.warnings);
  }
}

}  // namespace
}  // namespace korvel
