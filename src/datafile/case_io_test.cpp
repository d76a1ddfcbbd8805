// Tests of case input and output: the exact bytes of small files, layout recognition, refused
// files, record order, left-out variables, and files cut at every length.
#include "datafile/case_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "format/number_format.h"
#include "testing/data_file_builder.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A name field: the name right-aligned in positions 1-8, then position 9 (kind: "$" for a
// string variable) and position 12 (mark: "?" for a variable write_case leaves out).
std::string name_field(std::string_view name, char kind = ' ', char mark = ' ') {
  std::string field(8 - name.size(), ' ');
  field += name;
  field += kind;
  field += "  ";
  field += mark;
  return field;
}

DataFileHeader make_header(Precision precision, std::vector<std::string> names) {
  DataFileHeader header;
  header.file_precision = precision;
  header.variable_count = static_cast<std::int16_t>(names.size());
  header.names = std::move(names);
  for (int k = 0; k < header.variable_count; ++k) {
    ++(header.is_string(k) ? header.string_count : header.numeric_count);
  }
  return header;
}

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The values as the file stores them: little-endian bytes of Stored.
template <typename Stored, typename Value>
Bytes little_endian(std::initializer_list<Value> values) {
  using Bits =
      std::conditional_t<sizeof(Stored) == 2, std::uint16_t,
                         std::conditional_t<sizeof(Stored) == 4, std::uint32_t, std::uint64_t>>;
  Bytes bytes;
  for (const Value v : values) {
    const auto bits = std::bit_cast<Bits>(static_cast<Stored>(v));
    for (std::size_t i = 0; i < sizeof(Bits); ++i) {
      bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }
  return bytes;
}

Bytes int16s(std::initializer_list<int> values) {
  return little_endian<std::int16_t>(values);
}
Bytes doubles(std::initializer_list<double> values) {
  return little_endian<double>(values);
}
Bytes floats(std::initializer_list<float> values) {
  return little_endian<float>(values);
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Frames records of at most 128 bytes by hand, independently of RecordWriter.
Bytes frame(const std::vector<Bytes>& records, bool closed = true) {
  Bytes file{0x4B};
  for (const Bytes& record : records) {
    file.push_back(static_cast<std::uint8_t>(record.size()));
    file.insert(file.end(), record.begin(), record.end());
    file.push_back(static_cast<std::uint8_t>(record.size()));
  }
  if (closed) file.push_back(0x82);
  return file;
}

// The header record followed by count copies of one name record.
std::vector<Bytes> header_and_names(const Bytes& header, const Bytes& name, int count) {
  std::vector<Bytes> records{header};
  records.insert(records.end(), static_cast<std::size_t>(count), name);
  return records;
}

const Bytes MARKER = int16s({30, 0, -9});
const Bytes END_OF_COMMENTS = Bytes(72, '$');

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class CaseIoTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  void write_bytes(const std::filesystem::path& path, const Bytes& bytes) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Writes a whole data file as the program does: marker, comments, end of comments, header,
  // names and the cases (check_all true).
  void write_data_file(const std::filesystem::path& path, const DataFileHeader& header,
                       const std::vector<CaseValues>& cases,
                       const std::vector<std::string>& comments = {}) const {
    RecordWriter writer;
    ASSERT_TRUE(writer.create(path));
    ASSERT_TRUE(write_format_marker(writer));
    for (const std::string& comment : comments) ASSERT_TRUE(write_comment(writer, comment));
    ASSERT_TRUE(write_end_of_comments(writer));
    ASSERT_TRUE(write_header_and_names(writer, header));
    for (const CaseValues& values : cases) ASSERT_TRUE(write_case(writer, header, values, true));
    ASSERT_TRUE(writer.close_keep());
  }

  testing::TempFolder folder_;
};

// A case for the variables A (numeric), B$ (string), C (numeric).
CaseValues abc_case(double a, std::string b, double c) {
  CaseValues values;
  values.numeric = {a, 0.0, c};
  values.strings = {"", std::move(b), ""};
  return values;
}

const std::vector<std::string> ABC_NAMES = {name_field("A"), name_field("B", '$'), name_field("C")};

TEST_F(CaseIoTest, OneNumericDoubleFileByteByByte) {
  DataFileHeader header = make_header(Precision::Double, {name_field("X")});
  CaseValues first{{2.5}, {""}};
  CaseValues second{{MISSING}, {""}};
  write_data_file(file("ONE.PRX"), header, {first, second});

  const Bytes expected = concat({
      {0x4B},
      {0x06, 0x1E, 0x00, 0x00, 0x00, 0xF7, 0xFF, 0x06},  // marker 30, 0, -9
      {0x48},
      Bytes(72, '$'),
      {0x48},                                            // end of comments
      {0x06, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x06},  // header 1, 1, 2
      {0x0C},
      bytes_of("       X    "),
      {0x0C},                                                        // the name
      {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 0x08},  // 2.5
      {0x08, 0xE3, 0x20, 0x79, 0xCF, 0xF9, 0x12, 0x68, 0xC7, 0x08},  // MISSING
      {0x82},
  });
  EXPECT_EQ(read_bytes(file("ONE.PRX")), expected);

  RecordReader reader;
  ASSERT_TRUE(reader.open(file("ONE.PRX")));
  DataFileHeader read;
  ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
  EXPECT_EQ(read.variable_count, 1);
  EXPECT_EQ(read.file_type, FileType::Cases);
  EXPECT_EQ(read.file_precision, Precision::Double);
  EXPECT_EQ(read.names, header.names);
  EXPECT_EQ(read.numeric_count, 1);
  EXPECT_EQ(read.string_count, 0);
  CaseValues values;
  ASSERT_TRUE(read_case(reader, read, values));
  EXPECT_EQ(values.numeric[0], 2.5);
  ASSERT_TRUE(read_case(reader, read, values));
  EXPECT_TRUE(same_bits(values.numeric[0], MISSING));
  EXPECT_FALSE(read_case(reader, read, values));
}

TEST_F(CaseIoTest, TwentyDoublesSpanTwoBlocks) {
  std::vector<std::string> names;
  CaseValues values;
  for (int k = 0; k < 20; ++k) {
    names.push_back(name_field("V" + std::to_string(k + 1)));
    values.numeric.push_back(k + 0.5);
    values.strings.emplace_back();
  }
  DataFileHeader header = make_header(Precision::Double, names);
  write_data_file(file("TWENTY.PRX"), header, {values});

  Bytes file_bytes = read_bytes(file("TWENTY.PRX"));
  // The case is the last record: 0x81, 128 bytes, 0x81, then 0x20, 32 bytes, 0x20, then 0x82.
  ASSERT_GE(file_bytes.size(), 165u);
  std::size_t start = file_bytes.size() - 165;
  EXPECT_EQ(file_bytes[start], 0x81);
  EXPECT_EQ(file_bytes[start + 129], 0x81);
  EXPECT_EQ(file_bytes[start + 130], 0x20);
  EXPECT_EQ(file_bytes[start + 163], 0x20);
  EXPECT_EQ(file_bytes[start + 164], 0x82);
  Bytes data;
  for (std::size_t i = start + 1; i < start + 163; ++i) {
    if (i != start + 129 && i != start + 130) data.push_back(file_bytes[i]);  // skip the framing
  }
  Bytes expected_data;
  for (double v : values.numeric) expected_data = concat({expected_data, doubles({v})});
  EXPECT_EQ(data, expected_data);

  RecordReader reader;
  ASSERT_TRUE(reader.open(file("TWENTY.PRX")));
  DataFileHeader read;
  ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
  CaseValues back;
  ASSERT_TRUE(read_case(reader, read, back));
  EXPECT_EQ(back.numeric, values.numeric);
}

// The stored missing code of each precision reads back as exactly MISSING, not as a widened
// 32-bit -1.0E36; other single values come back widened from their 32-bit rounding.
TEST_F(CaseIoTest, MissingValueRoundTripsExactly) {
  struct Case {
    Precision precision;
    Bytes stored_missing;
    double other;
    double other_back;
  };
  const Case cases[] = {
      {Precision::Single, {0xCE, 0x97, 0x40, 0xFB}, 0.1, static_cast<double>(0.1f)},
      {Precision::Double, {0xE3, 0x20, 0x79, 0xCF, 0xF9, 0x12, 0x68, 0xC7}, 0.1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.precision));
    DataFileHeader header = make_header(c.precision, {name_field("M"), name_field("N")});
    write_data_file(file("MISS.PRX"), header, {CaseValues{{MISSING, c.other}, {"", ""}}});
    Bytes image = read_bytes(file("MISS.PRX"));
    Bytes tail(image.end() - static_cast<std::ptrdiff_t>(2 * c.stored_missing.size() + 2),
               image.end() - static_cast<std::ptrdiff_t>(c.stored_missing.size() + 2));
    EXPECT_EQ(tail, c.stored_missing);

    RecordReader reader;
    ASSERT_TRUE(reader.open(file("MISS.PRX")));
    DataFileHeader read;
    ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
    CaseValues back;
    ASSERT_TRUE(read_case(reader, read, back));
    EXPECT_TRUE(same_bits(back.numeric[0], MISSING));
    EXPECT_TRUE(same_bits(back.numeric[1], c.other_back));
  }
}

// Variables A, B$, C: the case record holds A, C, B$; read_case puts them back by variable.
TEST_F(CaseIoTest, CaseRecordHoldsNumericsThenStrings) {
  struct Case {
    Precision precision;
    Bytes record;
  };
  const Case cases[] = {
      {Precision::Single, concat({floats({1.5f, -2.0f}), bytes_of("hello       ")})},
      {Precision::Double, concat({doubles({1.5, -2.0}), bytes_of("hello       ")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.precision));
    DataFileHeader header = make_header(c.precision, ABC_NAMES);
    write_data_file(file("ABC.PRX"), header, {abc_case(1.5, "hello", -2.0)});
    Bytes image = read_bytes(file("ABC.PRX"));
    Bytes last_record(image.end() - static_cast<std::ptrdiff_t>(c.record.size() + 2),
                      image.end() - 2);
    EXPECT_EQ(last_record, c.record);

    RecordReader reader;
    ASSERT_TRUE(reader.open(file("ABC.PRX")));
    DataFileHeader read;
    ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
    EXPECT_EQ(read.numeric_count, 2);
    EXPECT_EQ(read.string_count, 1);
    EXPECT_TRUE(read.is_string(1));
    EXPECT_FALSE(read.is_string(0));
    CaseValues back;
    ASSERT_TRUE(read_case(reader, read, back));
    EXPECT_EQ(back.numeric[0], 1.5);
    EXPECT_EQ(back.strings[1], "hello       ");
    EXPECT_EQ(back.numeric[2], -2.0);
  }
}

// Files the reader accepts, each with its first record and what follows it.
TEST_F(CaseIoTest, LayoutRecognition) {
  const Bytes name = bytes_of("       X    ");
  struct Case {
    const char* what;
    std::vector<Bytes> records;
    int variable_count;
    Precision precision;
  };
  const Case cases[] = {
      {"header first: (3, 1, 2), no marker, no comments",
       {int16s({3, 1, 2}), name, name, name},
       3,
       Precision::Double},
      {"header first, single precision", {int16s({1, 1, 1}), name}, 1, Precision::Single},
      {"marker written by the program",
       {MARKER, END_OF_COMMENTS, int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"marker with comments",
       {MARKER, Bytes(72, 'c'), Bytes(72, ' '), END_OF_COMMENTS, int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"first value of the marker not examined",
       {int16s({-5, 0, -9}), END_OF_COMMENTS, int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"second plus third value exactly 30",
       {int16s({30, 39, -9}), END_OF_COMMENTS, int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"third value 0 also reads comments",
       {int16s({1, 1, 0}), END_OF_COMMENTS, int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"end of comments needs only a leading $",
       {MARKER, concat({{'$'}, Bytes(71, 'x')}), int16s({1, 1, 2}), name},
       1,
       Precision::Double},
      {"names of letters, digits, marks and code page 437 letters",
       {int16s({2, 1, 2}), bytes_of("   A_1(2)   "), bytes_of("\x80\x99\xFE\x20  Z9$  ?")},
       2,
       Precision::Double},
      {"file type other than 1 is left to the caller",
       {int16s({1, 7, 2}), name},
       1,
       Precision::Double},
      {"no variables", {MARKER, END_OF_COMMENTS, int16s({0, 1, 2})}, 0, Precision::Double},
      {"fifty variables", header_and_names(int16s({50, 1, 2}), name, 50), 50, Precision::Double},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes image = frame(c.records);
    RecordReader reader;
    ASSERT_TRUE(reader.open_memory(image));
    DataFileHeader header;
    ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
    EXPECT_EQ(header.variable_count, c.variable_count);
    EXPECT_EQ(header.file_precision, c.precision);
    EXPECT_EQ(header.names.size(), static_cast<std::size_t>(c.variable_count));
    EXPECT_EQ(header.numeric_count + header.string_count, c.variable_count);
  }
}

// Files that are not data files or whose description cannot be read. Each row is the file
// image; an image that does not even open counts as refused.
TEST_F(CaseIoTest, RefusedFiles) {
  const Bytes name = bytes_of("       X    ");
  using H = HeaderStatus;
  struct Case {
    const char* what;
    Bytes image;
    HeaderStatus expected;
  };
  const Case cases[] = {
      {"empty file", {}, H::Unreadable},
      {"first byte not 0x4B",
       {0x4C, 0x06, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x06},
       H::Unreadable},
      {"no records at all", {0x4B, 0x82}, H::Unreadable},
      // 4B | 90 ... : 0x90 is no length byte
      {"bad length byte 0x90",
       {0x4B, 0x90, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x90},
       H::Unreadable},
      // 4B | 06 01 00 01 : the first record stops after 3 of its 6 bytes
      {"truncated first record", {0x4B, 0x06, 0x01, 0x00, 0x01}, H::Unreadable},
      {"first record shorter than three integers", frame({int16s({1, 1})}), H::Unreadable},
      {"later format: (30, 40, -9)",
       frame({int16s({30, 40, -9}), END_OF_COMMENTS, int16s({1, 1, 2}), name}), H::Unreadable},
      {"comment shorter than 72",
       frame({MARKER, Bytes(71, 'c'), END_OF_COMMENTS, int16s({1, 1, 2}), name}), H::Unreadable},
      {"end of comments shorter than 72", frame({MARKER, Bytes(71, '$'), int16s({1, 1, 2}), name}),
       H::Unreadable},
      {"comments never end", frame({MARKER, Bytes(72, 'c'), Bytes(72, 'c')}), H::Unreadable},
      {"no header after the comments", frame({MARKER, END_OF_COMMENTS}), H::Unreadable},
      {"fewer names than variables", frame({int16s({3, 1, 2}), name, name}), H::Unreadable},
      {"name shorter than 12", frame({int16s({1, 1, 2}), bytes_of("       X")}), H::Unreadable},
      // Every record before the cases has its exact length: a longer one is damage (a length
      // byte that frames part of the next record), not a record cut to its fields.
      {"first record longer than three integers",
       frame({concat({int16s({1, 1, 2}), {9, 9}}), name}), H::Unreadable},
      {"comment longer than 72",
       frame({MARKER, Bytes(80, 'c'), END_OF_COMMENTS, int16s({1, 1, 2}), name}), H::Unreadable},
      {"end of comments longer than 72", frame({MARKER, Bytes(80, '$'), int16s({1, 1, 2}), name}),
       H::Unreadable},
      {"header after comments longer than 6",
       frame({MARKER, END_OF_COMMENTS, concat({int16s({1, 1, 2}), {0}}), name}), H::Unreadable},
      {"name longer than 12", frame({int16s({1, 1, 2}), concat({name, bytes_of("junk")})}),
       H::Unreadable},
      // 4B | 06 01 00 01 00 02 00 07 : the header's trailing byte differs from its length byte
      {"trailing byte of the header",
       {0x4B, 0x06, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x07, 0x0C, ' ',  ' ',
        ' ',  ' ',  ' ',  ' ',  ' ',  'X',  ' ',  ' ',  ' ',  ' ',  0x0C, 0x82},
       H::Unreadable},
      // Bytes that no writer puts in a name: a damaged name record, not a variable.
      {"NUL in a name", frame({int16s({1, 1, 2}), bytes_of(std::string("      \0X    ", 12))}),
       H::Unreadable},
      {"control character in a name", frame({int16s({1, 1, 2}), bytes_of("      \x1FX    ")}),
       H::Unreadable},
      {"DEL in a name", frame({int16s({1, 1, 2}), bytes_of("       X   \x7F")}), H::Unreadable},
      {"0xFF in the second name", frame({int16s({2, 1, 2}), name, bytes_of("\xFF      Y    ")}),
       H::Unreadable},
      // -8 is above -9: the first record is a header, whose precision -8 is refused, even
      // though records that would make a valid marker layout follow
      {"third value -8 read as a precision",
       frame({int16s({30, 0, -8}), END_OF_COMMENTS, int16s({1, 1, 2}), name}), H::Unreadable},
      {"negative variable count", frame({int16s({-1, 1, 2})}), H::Unreadable},
      {"precision neither 1 nor 2", frame({MARKER, END_OF_COMMENTS, int16s({1, 1, 3}), name}),
       H::Unreadable},
      {"more than 50 variables", frame(header_and_names(int16s({51, 1, 2}), name, 51)),
       H::TooManyVariables},
      // A count without its names is a damaged header (a count byte damaged into 0x37 reads
      // 55), not a file too large.
      {"huge variable count, no names", frame({int16s({32767, 1, 2})}), H::Unreadable},
      {"55 variables, three names", frame(header_and_names(int16s({55, 1, 2}), name, 3)),
       H::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(file("BAD.PRX"), c.image);
    RecordReader reader;
    if (!reader.open(file("BAD.PRX"))) {
      EXPECT_EQ(c.expected, H::Unreadable);
      continue;
    }
    DataFileHeader header;
    EXPECT_EQ(read_file_header(reader, header), c.expected);
  }
}

// A variable with "?" in position 12 of its name is left out of the case record, by the
// shortcuts too (check_all false with only numeric variables in a double file, or only strings):
// the header counts the kept variables alone, and a longer record would be read as damage.
TEST_F(CaseIoTest, WriteCaseLeavesOutMarkedVariables) {
  const std::vector<std::string> numeric_names = {name_field("A"), name_field("B", ' ', '?'),
                                                  name_field("C")};
  const std::vector<std::string> string_names = {name_field("S", '$'), name_field("T", '$', '?')};
  const CaseValues numeric_case{{1.0, 2.0, 3.0}, {"", "", ""}};
  const CaseValues string_case{{0.0, 0.0}, {"s", "t"}};
  struct Case {
    const char* what;
    Precision precision;
    std::vector<std::string> names;
    const CaseValues* values;
    bool check_all;
    Bytes record;
  };
  const Case cases[] = {
      {"double, checked", Precision::Double, numeric_names, &numeric_case, true,
       doubles({1.0, 3.0})},
      {"double, shortcut", Precision::Double, numeric_names, &numeric_case, false,
       doubles({1.0, 3.0})},
      {"double, shortcut with none left out",
       Precision::Double,
       {name_field("A"), name_field("C")},
       &numeric_case,
       false,
       doubles({1.0, 2.0})},
      {"single has no shortcut", Precision::Single, numeric_names, &numeric_case, false,
       floats({1.0f, 3.0f})},
      {"strings, checked", Precision::Double, string_names, &string_case, true,
       bytes_of("s           ")},
      {"strings, shortcut", Precision::Single, string_names, &string_case, false,
       bytes_of("s           ")},
      {"mixed, marked string",
       Precision::Double,
       {name_field("A"), name_field("S", '$', '?'), name_field("C")},
       &numeric_case,
       false,
       doubles({1.0, 3.0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileHeader header = make_header(c.precision, c.names);
    {
      RecordWriter writer;
      ASSERT_TRUE(writer.create(file("W.PRX")));
      ASSERT_TRUE(write_case(writer, header, *c.values, c.check_all));
      ASSERT_TRUE(writer.close_keep());
    }
    RecordReader reader;
    ASSERT_TRUE(reader.open(file("W.PRX")));
    Bytes record;
    ASSERT_EQ(reader.read_record(record), RecordStatus::Ok);
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(reader.read_record(record), RecordStatus::EndOfFile);
  }
}

TEST_F(CaseIoTest, HeaderLeavesOutMarkedNames) {
  DataFileHeader header = make_header(
      Precision::Single, {name_field("A"), name_field("B", ' ', '?'), name_field("C", '$')});
  write_data_file(file("H.PRX"), header, {CaseValues{{4.0, 5.0, 0.0}, {"", "y", "x"}}});
  RecordReader reader;
  ASSERT_TRUE(reader.open(file("H.PRX")));
  DataFileHeader read;
  ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
  EXPECT_EQ(read.variable_count, 2);
  EXPECT_EQ(read.names, (std::vector<std::string>{name_field("A"), name_field("C", '$')}));
  CaseValues back;
  ASSERT_TRUE(read_case(reader, read, back));
  EXPECT_EQ(back.numeric[0], 4.0);
  EXPECT_EQ(back.strings[1], "x           ");
}

// Cases written in either precision, with missing values, strings longer than 12 characters
// and more than one pass over the file.
TEST_F(CaseIoTest, RoundTripBothPrecisions) {
  const std::vector<CaseValues> cases = {
      abc_case(1.0, "North", 2.0),
      abc_case(MISSING, "a string too long", -0.25),
      abc_case(1e30, "", MISSING),
      abc_case(-7.0, "exactly12chr", 0.0),
  };
  const std::string stored[] = {"North       ", "a string too", "            ", "exactly12chr"};
  for (Precision precision : {Precision::Single, Precision::Double}) {
    SCOPED_TRACE(static_cast<int>(precision));
    DataFileHeader header = make_header(precision, ABC_NAMES);
    write_data_file(file("RT.PRX"), header, cases, {"a comment", std::string(100, 'c')});
    RecordReader reader;
    ASSERT_TRUE(reader.open(file("RT.PRX")));
    for (int pass = 0; pass < 2; ++pass) {
      DataFileHeader read;
      ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
      EXPECT_EQ(read.names, ABC_NAMES);
      CaseValues back;
      for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(read_case(reader, read, back));
        for (std::size_t k : {0u, 2u}) {
          double want = cases[i].numeric[k];
          if (precision == Precision::Single && want != MISSING)
            want = static_cast<double>(static_cast<float>(want));
          EXPECT_TRUE(same_bits(back.numeric[k], want)) << back.numeric[k] << " vs " << want;
        }
        EXPECT_EQ(back.strings[1], stored[i]);
      }
      EXPECT_FALSE(read_case(reader, read, back));
    }
  }
}

// The largest case record: fifty string variables of 12 characters.
TEST_F(CaseIoTest, FiftyStringVariables) {
  std::vector<std::string> names;
  CaseValues values;
  for (int k = 0; k < MAX_VARIABLES; ++k) {
    names.push_back(name_field("S" + std::to_string(k), '$'));
    values.numeric.push_back(0.0);
    values.strings.push_back("value" + std::to_string(k) + "       ");
    values.strings.back().resize(NAME_LENGTH);
  }
  DataFileHeader header = make_header(Precision::Double, names);
  write_data_file(file("S50.PRX"), header, {values, values});
  RecordReader reader;
  ASSERT_TRUE(reader.open(file("S50.PRX")));
  DataFileHeader read;
  ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
  CaseValues back;
  ASSERT_TRUE(read_case(reader, read, back));
  EXPECT_EQ(back.strings, values.strings);
  ASSERT_TRUE(read_case(reader, read, back));
  EXPECT_FALSE(read_case(reader, read, back));
}

// After read_case has failed, every later call fails too, whatever ended the cases.
TEST_F(CaseIoTest, ReadCaseFailsAgainAfterFailure) {
  const Bytes name = bytes_of("       X    ");
  const Bytes head = frame({int16s({1, 1, 2}), name}, false);
  const Bytes one_case = {0x08, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x08};  // 1.0
  struct Case {
    const char* what;
    Bytes image;
  };
  const Case cases[] = {
      {"end mark", concat({head, one_case, {0x82}})},
      {"file never closed", concat({head, one_case})},
      {"bad length byte", concat({head, one_case, {0xC0, 0x00}})},
      {"case cut short", concat({head, one_case, {0x08, 0, 0, 0}})},
      // 04 00 00 00 00 04 : a record too short for the 8-byte value, then a whole case that
      // must not be read
      {"case record too short", concat({head, one_case, {0x04, 0, 0, 0, 0, 0x04}, one_case})},
      // 09 <9> 09 : a record one byte longer than its value, then a whole case
      {"case record too long",
       concat({head, one_case, {0x09, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0x09}, one_case})},
      // 08 <8> 07 : the trailing byte of the second case differs from its length byte
      {"trailing byte of a case", concat({head, one_case, {0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0x07}})},
  };
  for (const Case& c : cases) {
    for (const bool selected : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (selected ? ", read_selected" : ""));
      write_bytes(file("F.PRX"), c.image);
      RecordReader reader;
      ASSERT_TRUE(reader.open(file("F.PRX")));
      DataFileHeader header;
      ASSERT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
      CaseSelection selection(header);
      selection.add(1);
      CaseValues values;
      const auto read = [&] {
        return selected ? read_selected(reader, selection, values)
                        : read_case(reader, header, values);
      };
      ASSERT_TRUE(read());
      EXPECT_EQ(values.numeric[0], 1.0);
      values.numeric[0] = 42.0;
      for (int again = 0; again < 3; ++again) EXPECT_FALSE(read());
      EXPECT_EQ(values.numeric[0], 42.0);  // a failed read leaves the values alone
    }
  }
}

// read_selected gives the chosen variables what read_case gives them, bit for bit, in either
// precision and when the values run into a second block, and leaves the others alone.
TEST_F(CaseIoTest, ReadSelectedDecodesOnlyTheChosenValues) {
  std::vector<std::string> names = ABC_NAMES;
  for (int k = 4; k <= 20; ++k) names.push_back(name_field("V" + std::to_string(k)));
  std::vector<CaseValues> cases = {abc_case(1.0, "North", 2.0), abc_case(MISSING, "x", -0.25),
                                   abc_case(1e30, "", MISSING)};
  for (CaseValues& values : cases) {
    for (int k = 4; k <= 20; ++k) values.numeric.push_back(k == 20 ? MISSING : k + 0.1);
    values.strings.resize(names.size());
  }
  struct Case {
    Precision precision;
    std::vector<std::int16_t> chosen;  // variable numbers
  } choices[] = {
      {Precision::Double, {3, 2}},  // C and B$
      {Precision::Single, {3, 2}},  // the same in 32-bit reals
      // V20 lies in the second block of the double record; A chosen twice.
      {Precision::Double, {20, 1, 1}},
      {Precision::Single, {20, 4}},
  };
  for (const Case& c : choices) {
    SCOPED_TRACE(::testing::Message()
                 << "precision " << static_cast<int>(c.precision) << ", first " << c.chosen[0]);
    const DataFileHeader header = make_header(c.precision, names);
    write_data_file(file("SEL.PRX"), header, cases);
    RecordReader whole_reader;
    RecordReader reader;
    ASSERT_TRUE(whole_reader.open(file("SEL.PRX")));
    ASSERT_TRUE(reader.open(file("SEL.PRX")));
    DataFileHeader read;
    ASSERT_EQ(read_file_header(whole_reader, read), HeaderStatus::Ok);
    ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
    CaseSelection selection(read);
    selection.add(c.chosen);
    CaseValues whole;
    CaseValues part;
    part.numeric.assign(names.size(), 42.0);
    part.strings.assign(names.size(), "untouched");
    while (read_case(whole_reader, read, whole)) {
      ASSERT_TRUE(read_selected(reader, selection, part));
      for (std::size_t k = 0; k < names.size(); ++k) {
        const bool chosen = std::find(c.chosen.begin(), c.chosen.end(), k + 1) != c.chosen.end();
        if (read.is_string(static_cast<int>(k))) {
          EXPECT_EQ(part.strings[k], chosen ? whole.strings[k] : "untouched") << k;
        } else {
          EXPECT_TRUE(same_bits(part.numeric[k], chosen ? whole.numeric[k] : 42.0)) << k;
        }
      }
    }
    EXPECT_FALSE(read_selected(reader, selection, part));
  }
}

// A valid file cut at every length, from a file on disk: the header is read exactly when all
// its records are whole, and exactly the whole case records come back, with their values.
TEST_F(CaseIoTest, TruncatedAtEveryLength) {
  DataFileHeader header = make_header(Precision::Double, ABC_NAMES);
  const std::vector<CaseValues> cases = {abc_case(1.0, "one", 10.0), abc_case(2.0, "two", MISSING),
                                         abc_case(3.0, "three", 30.0)};
  write_data_file(file("FULL.PRX"), header, cases, {"comment"});
  const Bytes image = read_bytes(file("FULL.PRX"));
  // marker 8 + comment 74 + end 74 + header 8 + names 3 x 14, then cases of 2 x 8 + 12 bytes.
  const std::size_t header_end = 1 + 8 + 74 + 74 + 8 + 3 * 14;
  const std::size_t case_size = 28 + 2;
  ASSERT_EQ(image.size(), header_end + 3 * case_size + 1);

  for (std::size_t length = 0; length <= image.size(); ++length) {
    SCOPED_TRACE(length);
    write_bytes(file("CUT.PRX"),
                Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length)));
    RecordReader reader;
    if (!reader.open(file("CUT.PRX"))) {
      EXPECT_EQ(length, 0u);
      continue;
    }
    DataFileHeader read;
    HeaderStatus status = read_file_header(reader, read);
    if (length < header_end) {
      EXPECT_EQ(status, HeaderStatus::Unreadable);
      continue;
    }
    ASSERT_EQ(status, HeaderStatus::Ok);
    std::size_t whole_cases = std::min<std::size_t>((length - header_end) / case_size, 3);
    CaseValues values;
    std::size_t read_count = 0;
    while (read_case(reader, read, values)) {
      ASSERT_LT(read_count, cases.size());
      EXPECT_EQ(values.numeric[0], cases[read_count].numeric[0]);
      EXPECT_EQ(values.numeric[2], cases[read_count].numeric[2]);
      ++read_count;
    }
    EXPECT_EQ(read_count, whole_cases);
    // Reading the chosen values alone stops at the same case.
    ASSERT_EQ(read_file_header(reader, read), HeaderStatus::Ok);
    CaseSelection selection(read);
    selection.add(3);
    read_count = 0;
    while (read_selected(reader, selection, values)) ++read_count;
    EXPECT_EQ(read_count, whole_cases);
  }
}

}  // namespace
}  // namespace korvel
