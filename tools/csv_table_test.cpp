// Tests of the CSV companion: parsing, number text, and conversions between CSV tables and data
// files in both directions.
#include "csv_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "format/number_format.h"
#include "testing/data_file_builder.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ParseCsv, ReadsFieldsLinesAndQuotes) {
  struct Case {
    const char* what;
    std::string_view text;
    std::vector<std::string> header;
    Rows rows;
  };
  const Case cases[] = {
      {"plain", "A,B\n1,2\n", {"A", "B"}, {{"1", "2"}}},
      {"no final line end", "A,B\n1,2", {"A", "B"}, {{"1", "2"}}},
      {"CR LF line ends", "A,B\r\n1,2\r\n3,4\r\n", {"A", "B"}, {{"1", "2"}, {"3", "4"}}},
      {"lone CR line ends", "A,B\r1,2\r", {"A", "B"}, {{"1", "2"}}},
      {"empty fields", "A,B,C\n,,\n", {"A", "B", "C"}, {{"", "", ""}}},
      {"empty lines skipped", "\nA\n\n1\n\n\n2\n", {"A"}, {{"1"}, {"2"}}},
      {"quoted empty field", "A\n\"\"\n", {"A"}, {{""}}},
      {"comma inside quotes", "A,B\n\"x,y\",2\n", {"A", "B"}, {{"x,y", "2"}}},
      {"doubled quotes", "A\n\"say \"\"hi\"\"\"\n", {"A"}, {{"say \"hi\""}}},
      {"line end inside quotes", "A,B\n\"two\nlines\",3\n", {"A", "B"}, {{"two\nlines", "3"}}},
      {"quote inside an unquoted field is kept", "A\n5\"\n", {"A"}, {{"5\""}}},
      {"blanks kept", "A, B \n 1 ,x\n", {"A", " B "}, {{" 1 ", "x"}}},
      {"byte order mark dropped", "\xEF\xBB\xBFID\n7\n", {"ID"}, {{"7"}}},
      {"heading only", "A,B\n", {"A", "B"}, {}},
      {"a lone byte that only begins a byte order mark",
       "\xEF,B\n1,2\n",
       {"\xEF", "B"},
       {{"1", "2"}}},
      // No line at all is a table of no columns.
      {"empty text", "", {}, {}},
      {"only line ends", "\n\r\n\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CsvTable table;
    std::string error;
    ASSERT_TRUE(parse_csv(c.text, table, error)) << error;
    EXPECT_EQ(table.header, c.header);
    EXPECT_EQ(table.rows, c.rows);
  }
}

// Row line numbers count the line ends inside quoted fields.
TEST(ParseCsv, RowLinesCountQuotedLineEnds) {
  CsvTable table;
  std::string error;
  ASSERT_TRUE(parse_csv("A\n\"a\nb\r\nc\"\n\nx\n", table, error));
  EXPECT_EQ(table.row_lines, (std::vector<int>{2, 6}));
}

TEST(ParseCsv, RefusesMalformedText) {
  struct Case {
    const char* what;
    std::string_view text;
    std::string error;
  };
  const Case cases[] = {
      {"quote not closed", "A,B\n1,2\n\"open,3\n4,5\n", "line 3: a quoted field is not closed"},
      {"text after a closing quote", "A\n\"x\"y\n", "line 2: characters follow a closing quote"},
      {"row too wide", "A,B\n1,2\n1,2,3\n", "line 3: the line has 3 fields, the heading line 2"},
      {"row too narrow", "A,B\n1\n", "line 2: the line has 1 fields, the heading line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CsvTable table;
    std::string error;
    EXPECT_FALSE(parse_csv(c.text, table, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(CsvLine, QuotesOnlyWhenNeeded) {
  EXPECT_EQ(csv_line({"a", "", "b c"}), "a,,b c\n");
  EXPECT_EQ(csv_line({"x,y", "say \"hi\"", "two\nlines"}),
            "\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\"\n");
  EXPECT_EQ(csv_line({""}), "\"\"\n");  // a lone empty field must not make an empty line
}

TEST(ExportNumber, ShortestTextThatReadsBack) {
  struct Case {
    double value;
    Precision precision;
    std::string text;
  };
  const Case cases[] = {
      {MISSING, Precision::Double, ""},
      {MISSING, Precision::Single, ""},
      {3.0, Precision::Double, "3"},
      {-42.0, Precision::Single, "-42"},
      {100000.0, Precision::Double, "100000"},
      {123456789012.0, Precision::Double, "123456789012"},
      {0.1, Precision::Double, "0.1"},
      {static_cast<double>(0.1f), Precision::Single, "0.1"},
      {-0.25, Precision::Double, "-0.25"},
      {1e20, Precision::Double, "1e+20"},
      {1.5e-7, Precision::Double, "1.5e-07"},
      {123456.5, Precision::Double, "123456.5"},
      {0.0, Precision::Double, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(export_number(c.value, c.precision), c.text);
  }
  // Awkward doubles come back bit for bit.
  for (double value :
       {1.0 / 3.0, 2.0 / 3.0 * 1e-300, 1e308 / 7.0, 0.1 + 0.2, -1.0e36 * 1.0000001}) {
    std::string text = export_number(value, Precision::Double);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, value) << text;
  }
}

// A temporary folder for the conversions between files.
class CsvFileTest : public ::testing::Test {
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

  std::size_t folder_size() const {
    auto entries = std::filesystem::directory_iterator(folder_.path());
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
  }

  testing::TempFolder folder_;
};

// Import then export gives the same table back, in either precision, and the data file in
// between holds the right variables and values.
TEST_F(CsvFileTest, ImportThenExportGivesSameTable) {
  const std::string table =
      "ID,REGION$,SCORE,CODE$,X(2)\n"
      "1,North,12.5,007,3\n"
      "2,\"South, east\",,12,-0.25\n"
      "3,\"a \"\"q\"\"\",1e+20,,\n"
      "4,\"two\nlines\",-7,x,100000\n";
  for (Precision precision : {Precision::Single, Precision::Double}) {
    SCOPED_TRACE(static_cast<int>(precision));
    write_text(file("in.csv"), table);
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(import_csv_file(file("in.csv"), file("T.PRX"), precision, true, warnings, error))
        << error;
    EXPECT_TRUE(warnings.empty());

    RecordReader reader;
    ASSERT_TRUE(reader.open(file("T.PRX")));
    DataFileHeader header;
    ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
    EXPECT_EQ(header.file_precision, precision);
    EXPECT_EQ(header.names,
              (std::vector<std::string>{"      ID    ", "  REGION$   ", "   SCORE    ",
                                        "    CODE$   ", "       X(2) "}));
    CaseValues values;
    ASSERT_TRUE(read_case(reader, header, values));
    ASSERT_TRUE(read_case(reader, header, values));
    EXPECT_EQ(values.strings[1], "South, east ");
    EXPECT_EQ(values.numeric[2], MISSING);
    EXPECT_EQ(values.strings[3], "12          ");

    ASSERT_TRUE(export_data_file(file("T.PRX"), file("out.csv"), true, warnings, error)) << error;
    EXPECT_EQ(read_text(file("out.csv")), table);
    EXPECT_EQ(folder_size(), 3u);
  }
}

// Strings are cut at 12 characters of the code page, however many bytes their UTF-8 takes; a
// character the code page lacks becomes "?", counted per column.
TEST_F(CsvFileTest, LongStringsAreCutWithWarning) {
  write_text(file("in.csv"),
             "NAME,N,SIGN\nabcdefghijklmnop,1,€5\nGrößenordnung,2,≠ €\nÄÖÜäöüÄÖÜäöü,3,\n");
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(
      import_csv_file(file("in.csv"), file("T.PRX"), Precision::Double, true, warnings, error))
      << error;
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "column SIGN$: 3 character(s) the code page lacks became \"?\"",
                          "column NAME$: 2 value(s) cut to 12 characters"}));
  ASSERT_TRUE(export_data_file(file("T.PRX"), file("out.csv"), true, warnings, error)) << error;
  EXPECT_EQ(read_text(file("out.csv")),
            "NAME$,N,SIGN$\nabcdefghijkl,1,?5\nGrößenordnun,2,? ?\nÄÖÜäöüÄÖÜäöü,3,\n");
}

// "NA", "NaN", "." and empty cells among numbers are missing numbers: the column stays numeric.
// Anything else that is no number makes it a string column.
TEST_F(CsvFileTest, MissingWordsKeepAColumnNumeric) {
  struct Case {
    const char* cell;
    const char* names;  // the heading line the table exports with
    const char* row;    // its second row as exported
  };
  const Case cases[] = {
      {"NA", "POP", ""},      {"na", "POP", ""},        {" NaN ", "POP", ""},
      {"nan", "POP", ""},     {".", "POP", ""},         {"", "POP", ""},
      {"N/A", "POP$", "N/A"}, {"NAN2", "POP$", "NAN2"}, {"-", "POP$", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    write_text(file("in.csv"), std::string("Pop,N\n12,1\n") + c.cell + ",2\n");
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(
        import_csv_file(file("in.csv"), file("T.PRX"), Precision::Double, true, warnings, error))
        << error;
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(export_data_file(file("T.PRX"), file("out.csv"), true, warnings, error)) << error;
    EXPECT_EQ(read_text(file("out.csv")), std::string(c.names) + ",N\n12,1\n" + c.row + ",2\n");
  }
}

// Tables that cannot become a data file; the file already at the target stays as it was.
TEST_F(CsvFileTest, ImportRefusesBadTables) {
  std::string wide;
  for (int k = 1; k <= 51; ++k) wide += (k > 1 ? ",V" : "V") + std::to_string(k);
  struct Case {
    const char* what;
    std::string text;
    Precision precision;
    std::string error;  // the message after "in.csv, " for parse errors
  };
  const Case cases[] = {
      {"51 columns", wide + "\n", Precision::Double,
       "the table has 51 columns; a data file holds at most 50 variables"},
      {"quote not closed", "A,B\n\"1,2\n", Precision::Double,
       "in.csv, line 2: a quoted field is not closed"},
      {"ragged row", "A,B\n1,2\n3\n", Precision::Double,
       "in.csv, line 3: the line has 1 fields, the heading line 2"},
      {"subscripted string column", "X(1)\nabc\n", Precision::Double,
       "column 1 (\"X(1)\"): a subscripted name cannot hold strings"},
      {"number out of range", "A\n1\n1e999\n", Precision::Double,
       "line 3: the number 1e999 in column A is out of range"},
      {"too large for single precision", "A\n1e39\n", Precision::Single,
       "line 2: the number 1e39 in column A is out of range"},
      {"too small for single precision", "A\n1\n-1e-50\n", Precision::Single,
       "line 3: the number -1e-50 in column A is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_text(file("T.PRX"), "old contents");
    write_text(file("in.csv"), c.text);
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(
        import_csv_file(file("in.csv"), file("T.PRX"), c.precision, true, warnings, error));
    EXPECT_EQ(error.substr(error.find("in.csv") == std::string::npos ? 0 : error.find("in.csv")),
              c.error);
    EXPECT_EQ(read_text(file("T.PRX")), "old contents");
    EXPECT_EQ(folder_size(), 2u);
  }
}

TEST_F(CsvFileTest, ExportRefusesBadDataFiles) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    std::string error_start;
  };
  // A one-variable file: 4B, the header 1, 1, 2 (8 bytes), the name X (14 bytes), then the case
  // records of 10 bytes each, so the first byte after one case is at offset 33.
  const std::string head =
      std::string("\x4B\x06\x01\x00\x01\x00\x02\x00\x06", 9) + "\x0C       X    \x0C";
  const std::string one = std::string("\x08\0\0\0\0\0\0\xF0\x3F\x08", 10);
  const Case cases[] = {
      {"no such file", "", "cannot open "},
      {"not a data file", "ID,X\n1,2\n", "not a data file"},
      {"header cut short", head.substr(0, 12), "not a readable data file"},
      {"damaged after a case", head + one + "\xC0", "damaged at byte 33 (bad length byte), case 2"},
      // 07 <7> 3F : a length byte one short frames a block whose trailing byte is a value's
      {"length byte one short", head + "\x07" + one.substr(1) + one,
       "damaged at byte 23 (the trailing byte differs from the length byte), case 1"},
      // 09 <8> 00 09 : a record one byte longer than its value
      {"case record too long", head + "\x09" + one.substr(1, 8) + std::string(1, '\0') + "\x09",
       "damaged at byte 23 (the record is longer than its values), case 1"},
      // A length byte damaged into the end mark, with cases still after it.
      {"end mark before the last case", head + one + "\x82" + one.substr(1),
       "damaged at byte 33 (bytes follow the end mark), case 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file("IN.PRX"));
    if (!c.bytes.empty()) write_text(file("IN.PRX"), c.bytes);
    write_text(file("out.csv"), "old");
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(export_data_file(file("IN.PRX"), file("out.csv"), true, warnings, error));
    EXPECT_NE(error.find(c.error_start), std::string::npos) << error;
    EXPECT_EQ(read_text(file("out.csv")), "old");
  }
  // The same file cut at a record boundary (never closed) is exported with the cases it holds,
  // and a warning.
  write_text(file("IN.PRX"), head + one + one);
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(export_data_file(file("IN.PRX"), file("out.csv"), true, warnings, error)) << error;
  EXPECT_EQ(read_text(file("out.csv")), "X\n1\n1\n");
  EXPECT_EQ(warnings,
            std::vector<std::string>{file("IN.PRX").string() +
                                     " has no end mark (cut short?): 2 case(s) were read"});
}

// Values a CSV number cannot carry, or that the data file cannot keep, are converted with a
// warning; a file of no variables makes a table that imports back.
TEST_F(CsvFileTest, ValuesThatChangeOnTheWayAreWarnedAbout) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  testing::write_data_file(file("ODD.PRX"), {"A", "B"}, {{nan, 1.0}, {inf, -inf}, {2.0, 3.0}});
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(export_data_file(file("ODD.PRX"), file("odd.csv"), true, warnings, error)) << error;
  EXPECT_EQ(read_text(file("odd.csv")), "A,B\n,1\n,\n2,3\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "column A: 2 value(s) not finite (NaN or infinite) written as missing",
                          "column B: 1 value(s) not finite (NaN or infinite) written as missing"}));
  // The round trip keeps the columns numeric.
  warnings.clear();
  ASSERT_TRUE(
      import_csv_file(file("odd.csv"), file("BACK.PRX"), Precision::Double, true, warnings, error))
      << error;
  EXPECT_TRUE(warnings.empty());
  RecordReader reader;
  ASSERT_TRUE(reader.open(file("BACK.PRX")));
  DataFileHeader header;
  ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
  EXPECT_EQ(header.numeric_count, 2);

  // Numbers that become the missing-value code once stored.
  struct Case {
    const char* text;
    Precision precision;
    std::size_t warnings;
  } cases[] = {
      {"A\n-1e36\n5\n", Precision::Double, 1},
      {"A\n-9.99999999e35\n", Precision::Single, 1},
      {"A\n-9.99999999e35\n", Precision::Double, 0},
      {"A\n-1e35\n", Precision::Single, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_text(file("m.csv"), c.text);
    warnings.clear();
    ASSERT_TRUE(import_csv_file(file("m.csv"), file("M.PRX"), c.precision, true, warnings, error));
    ASSERT_EQ(warnings.size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(warnings[0],
                "column A: 1 value(s) became the missing-value code -1.0E36 by "
                "rounding and read back as missing");
    }
  }

  // No variables: an empty table, which imports back as a file of no variables.
  // 4B | 06 (0, 1, 2) 06 | 00 00 | 00 00 | 82 : two empty cases
  write_text(file("NONE.PRX"), std::string("\x4B\x06\0\0\x01\0\x02\0\x06\0\0\0\0\x82", 14));
  warnings.clear();
  ASSERT_TRUE(export_data_file(file("NONE.PRX"), file("none.csv"), true, warnings, error)) << error;
  EXPECT_EQ(read_text(file("none.csv")), "");
  EXPECT_EQ(warnings, std::vector<std::string>{"2 case(s) without variables are not written"});
  ASSERT_TRUE(import_csv_file(file("none.csv"), file("NONE2.PRX"), Precision::Double, true,
                              warnings, error))
      << error;
  ASSERT_TRUE(reader.open(file("NONE2.PRX")));
  ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
  EXPECT_EQ(header.variable_count, 0);
}

}  // namespace
}  // namespace korvel
