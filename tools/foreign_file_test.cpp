// Tests of the converter's foreign files: round trips through every writable format, a file
// written by PSPP read with its labels, missing values, date and long string, and every
// refusal leaving the target as it was.
#include "foreign_file.h"

#include <gtest/gtest.h>
#include <readstat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "csv_table.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

class ForeignFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  static void write_text(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  static std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A data file made from CSV text.
  std::filesystem::path data_file(const std::string& name, std::string_view table) {
    write_text(file(name + ".csv"), table);
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(import_csv_file(file(name + ".csv"), file(name + ".PRX"), Precision::Double, true,
                                warnings, error))
        << error;
    return file(name + ".PRX");
  }

  // The data file as CSV text.
  std::string table_of(const std::filesystem::path& data) {
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(export_data_file(data, file("out.csv"), true, warnings, error)) << error;
    return read_text(file("out.csv"));
  }

  testing::TempFolder folder_;
};

// A UTF-8 table to a data file, then to each format and back to a UTF-8 table: letters outside
// ASCII (one or two bytes in UTF-8, one in the data file), a string whose UTF-8 is twice its 12
// characters, quotes, "NA" and "NaN" among numbers, headings alike in their first 8
// characters, reals and large numbers all survive.
TEST_F(ForeignFileTest, RoundTripsThroughEveryWritableFormat) {
  write_text(file("source.csv"),
             "ID,City,Population total,Population density,Note\n"
             "1,Zürich,NA,4.5,\"rainy \"\"wet\"\" \"\n"
             "2,Müller,1200,NaN,naïve\n"
             "3,£5,.,1e+20,äöüÄÖÜäöüÄÖÜ\n"
             "4,,-0.25,,\n");
  const std::string expected =
      "ID,CITY$,POPULATI,POPULAT1,NOTE$\n"
      "1,Zürich,,4.5,\"rainy \"\"wet\"\"\"\n"
      "2,Müller,1200,,naïve\n"
      "3,£5,,1e+20,äöüÄÖÜäöüÄÖÜ\n"
      "4,,-0.25,,\n";
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(import_csv_file(file("source.csv"), file("SOURCE.PRX"), Precision::Double, true,
                              warnings, error))
      << error;
  EXPECT_EQ(warnings,
            (std::vector<std::string>{"heading \"Population total\" renamed POPULATI",
                                      "heading \"Population density\" renamed POPULAT1"}));
  // The data file holds the code page: "ü" is the one byte 0x81.
  EXPECT_NE(read_text(file("SOURCE.PRX")).find("Z\x81rich"), std::string::npos);
  EXPECT_EQ(table_of(file("SOURCE.PRX")), expected);
  for (const char* extension : {"sav", "dta", "xpt"}) {
    SCOPED_TRACE(extension);
    auto foreign = file(std::string("round.") + extension);
    auto format = foreign_format(foreign);
    ASSERT_TRUE(format);
    warnings.clear();
    ASSERT_TRUE(export_foreign_file(file("SOURCE.PRX"), foreign, *format, warnings, error))
        << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_TRUE(import_foreign_file(foreign, *format, file("BACK.PRX"), {}, warnings, error))
        << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(table_of(file("BACK.PRX")), expected);
  }
  // Portable files are not among the formats.
  EXPECT_FALSE(foreign_format("old.por"));
}

// A transport file's reals hold magnitudes from 16^-65 to 16^63: the values beyond them are
// written as missing and counted in a warning, never turned into 0 without a word.
TEST_F(ForeignFileTest, TransportFileSaysWhichValuesItCannotHold) {
  auto source = data_file("SOURCE", "A,B\n1e300,1\n-1e300,2\n1e-300,3\n2.5,4\n0,5\n");
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(export_foreign_file(source, file("t.xpt"), ForeignFormat::Xpt, warnings, error))
      << error;
  EXPECT_EQ(warnings,
            std::vector<std::string>{
                "A: 3 value(s) outside the range of a transport file written as missing"});
  warnings.clear();
  ASSERT_TRUE(
      import_foreign_file(file("t.xpt"), ForeignFormat::Xpt, file("B.PRX"), {}, warnings, error))
      << error;
  EXPECT_EQ(table_of(file("B.PRX")), "A,B\n,1\n,2\n,3\n2.5,4\n0,5\n");
}

TEST_F(ForeignFileTest, SubscriptedNameIsRenamedWithAWarning) {
  auto source = data_file("SOURCE", "X(2),Y\n1,2\n");
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(export_foreign_file(source, file("s.sav"), ForeignFormat::Sav, warnings, error));
  ASSERT_EQ(warnings, std::vector<std::string>{"X(2) renamed X_2"});
  ASSERT_TRUE(
      import_foreign_file(file("s.sav"), ForeignFormat::Sav, file("B.PRX"), {}, warnings, error));
  EXPECT_EQ(table_of(file("B.PRX")), "X_2,Y\n1,2\n");
}

// labelled.sav, written by PSPP from labelled.sps: a lower-case long name, value labels and
// user-missing values 99 and -1 on SCORE, a 19-character string and a date.
TEST_F(ForeignFileTest, ReadsAFileWrittenByPspp) {
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(import_foreign_file(KORVEL_TEST_DATA "/labelled.sav", ForeignFormat::Sav,
                                  file("L.PRX"), {}, warnings, error))
      << error;
  EXPECT_EQ(table_of(file("L.PRX")),
            "ID,SCORE,CITY$,LONGVARI,WHEN\n"
            "1,10.5,Springfield,7,13797216000\n"
            "2,,Oslo,8,13797302400\n"
            "3,,Lima,9,13797388800\n");
  const std::vector<std::string> expected = {
      "variable longvariablename renamed LONGVARI",  "CITY: 1 string value(s) cut to 12 characters",
      "SCORE: 2 user-missing value(s) made MISSING", "SCORE: value labels not kept",
      "WHEN: dates and times kept as plain numbers",
  };
  EXPECT_EQ(warnings, expected);
}

// text_utf8.sav and text_1252.sav, written by PSPP from text.sps: the same cases in UTF-8 and in
// windows-1252, each declaring its encoding; both read alike into the code page, the euro sign
// it lacks made "?".
TEST_F(ForeignFileTest, ReadsTextInTheEncodingAFileDeclares) {
  for (const char* name : {"/text_utf8.sav", "/text_1252.sav"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(import_foreign_file(std::string(KORVEL_TEST_DATA) + name, ForeignFormat::Sav,
                                    file("T.PRX"), {}, warnings, error))
        << error;
    EXPECT_EQ(table_of(file("T.PRX")),
              "ID,CITY$,POPULATI,POPULAT1,NOTE$\n"
              "1,Zürich,,4.5,\"rainy \"\"wet\"\"\"\n"
              "2,Müller,1200,,naïve\n"
              "3,£5,7,1.25,5 ?\n");
    EXPECT_NE(read_text(file("T.PRX")).find("M\x81ller"), std::string::npos);
    const std::vector<std::string> expected = {
        "variable population_total renamed POPULATI",
        "variable population_density renamed POPULAT1",
        "NOTE: 1 character(s) the code page lacks became \"?\""};
    EXPECT_EQ(warnings, expected);
  }
}

TEST_F(ForeignFileTest, VarsKeepsTheNamedColumnsAndListsTheOthers) {
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(import_foreign_file(KORVEL_TEST_DATA "/labelled.sav", ForeignFormat::Sav,
                                  file("L.PRX"), {"City", "ID"}, warnings, error))
      << error;
  EXPECT_EQ(table_of(file("L.PRX")), "CITY$,ID\nSpringfield,1\nOslo,2\nLima,3\n");
  EXPECT_EQ(warnings.back(), "left out: score longvariablename when");
}

// A Stata file of numeric columns with the given names and rows cases of 1s, written
// through ReadStat directly (a data file cannot hold what the refusals need).
void write_dta(const std::filesystem::path& path, const std::vector<std::string>& names,
               long rows) {
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  readstat_writer_t* writer = readstat_writer_init();
  readstat_set_data_writer(writer, [](const void* data, size_t length, void* context) {
    return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<FILE*>(context)));
  });
  std::vector<readstat_variable_t*> variables;
  for (const std::string& name : names) {
    variables.push_back(readstat_add_variable(writer, name.c_str(), READSTAT_TYPE_DOUBLE, 0));
  }
  ASSERT_EQ(readstat_begin_writing_dta(writer, out, rows), READSTAT_OK);
  for (long row = 0; row < rows; ++row) {
    readstat_begin_row(writer);
    for (readstat_variable_t* variable : variables) {
      readstat_insert_double_value(writer, variable, 1.0);
    }
    readstat_end_row(writer);
  }
  ASSERT_EQ(readstat_end_writing(writer), READSTAT_OK);
  readstat_writer_free(writer);
  std::fclose(out);
}

// Names made valid clash: the later ones get a number at the end, within 8 characters.
TEST_F(ForeignFileTest, NamesMadeValidAndUnique) {
  write_dta(file("names.dta"), {"abcdefghij", "abcdefghik", "x_1", "X_1b", "_9lives"}, 1);
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(import_foreign_file(file("names.dta"), ForeignFormat::Dta, file("N.PRX"), {},
                                  warnings, error))
      << error;
  EXPECT_EQ(table_of(file("N.PRX")), "ABCDEFGH,ABCDEFG1,X_1,X_1B,_9LIVES\n1,1,1,1,1\n");
  const std::vector<std::string> expected = {"variable abcdefghij renamed ABCDEFGH",
                                             "variable abcdefghik renamed ABCDEFG1"};
  EXPECT_EQ(warnings, expected);
}

// Every refusal: the message says why and the target is left as it was.
TEST_F(ForeignFileTest, RefusalsLeaveTheTargetAlone) {
  std::vector<std::string> names;
  for (int k = 1; k <= 51; ++k) names.push_back("v" + std::to_string(k));
  write_dta(file("wide.dta"), names, 2);
  write_dta(file("long.dta"), {"x"}, 32001);
  write_dta(file("enough.dta"), {"x"}, 32000);
  auto data = data_file("DATA", "A\n1\n");
  write_text(file("KEEP.PRX"), "old");
  write_text(file("keep.dta"), "old");
  write_text(file("junk.sav"), "not a system file");
  std::vector<std::string> warnings;
  std::string error;
  // At the limits, and with --vars choosing 50 of 51 columns, the file is read.
  ASSERT_TRUE(import_foreign_file(file("enough.dta"), ForeignFormat::Dta, file("E.PRX"), {},
                                  warnings, error))
      << error;
  std::vector<std::string> fifty(names.begin() + 1, names.end());
  ASSERT_TRUE(import_foreign_file(file("wide.dta"), ForeignFormat::Dta, file("W.PRX"), fifty,
                                  warnings, error))
      << error;
  EXPECT_EQ(warnings.back(), "left out: v1");

  struct Case {
    const char* what;
    const char* source;
    std::vector<std::string> selected;
    const char* message;
  };
  const Case imports[] = {
      {"too many variables", "wide.dta", {}, "51 variables; a data file holds at most 50"},
      {"too many cases", "long.dta", {}, "more than 32000 cases"},
      {"a name --vars does not find", "wide.dta", {"v1", "nope"}, "holds no variable nope"},
      {"an unreadable file", "junk.sav", {}, "cannot read"},
      {"a missing file", "none.sav", {}, "cannot read"},
  };
  for (const Case& c : imports) {
    SCOPED_TRACE(c.what);
    auto format = foreign_format(c.source);
    EXPECT_FALSE(import_foreign_file(file(c.source), *format, file("KEEP.PRX"), c.selected,
                                     warnings, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(read_text(file("KEEP.PRX")), "old");
  }
  EXPECT_FALSE(
      export_foreign_file(data, file("keep.sas7bdat"), ForeignFormat::Sas7bdat, warnings, error));
  EXPECT_NE(error.find("read, not written"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file("keep.sas7bdat")));
  EXPECT_FALSE(
      export_foreign_file(file("junk.sav"), file("keep.dta"), ForeignFormat::Dta, warnings, error));
  EXPECT_NE(error.find("not a readable data file"), std::string::npos) << error;
  EXPECT_EQ(read_text(file("keep.dta")), "old");
}

// A data file damaged in its cases is refused, naming the case, and the target stays; one cut at
// a case without its end mark is converted with the cases it holds, and a warning.
TEST_F(ForeignFileTest, DamagedOrCutDataFilesAreRefusedOrWarnedAbout) {
  const std::string good = read_text(data_file("GOOD", "A\n1\n2\n3\n"));
  // The last case's block is the 10 bytes before the end mark: 08, the value, 08.
  std::string damaged = good;
  damaged[good.size() - 11] = '\x37';
  write_text(file("BAD.PRX"), damaged);
  write_text(file("CUT.PRX"), good.substr(0, good.size() - 11));
  write_text(file("keep.dta"), "old");
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_FALSE(
      export_foreign_file(file("BAD.PRX"), file("keep.dta"), ForeignFormat::Dta, warnings, error));
  EXPECT_NE(error.find("damaged at case 3"), std::string::npos) << error;
  EXPECT_EQ(read_text(file("keep.dta")), "old");
  warnings.clear();
  ASSERT_TRUE(
      export_foreign_file(file("CUT.PRX"), file("cut.dta"), ForeignFormat::Dta, warnings, error))
      << error;
  EXPECT_EQ(warnings,
            std::vector<std::string>{file("CUT.PRX").string() +
                                     " has no end mark (cut short?): 2 case(s) were read"});
  std::vector<std::string> ignored;
  ASSERT_TRUE(import_foreign_file(file("cut.dta"), ForeignFormat::Dta, file("BACK.PRX"), {},
                                  ignored, error))
      << error;
  EXPECT_EQ(table_of(file("BACK.PRX")), "A\n1\n2\n");
}

}  // namespace
}  // namespace korvel
