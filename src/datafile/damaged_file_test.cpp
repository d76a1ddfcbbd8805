// Damaged data files as the session reads them: every framing and header byte of small files
// changed, every truncation, and whole sessions on a damaged or cut file.
//
// A variant of a file is acceptable when it is refused (error 10 for damage, error 5 for a file
// type byte that now names another kind of file), warned about (no end mark: exactly the clean
// file's first cases were read, and the run was told so), or read exactly as the clean file is.
// Anything else is a silent wrong answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "datafile/case_io.h"
#include "format/number_format.h"
#include "session/channel_reader.h"
#include "session/session.h"
#include "session/startup_tables.h"
#include "terminal/terminal.h"
#include "testing/data_session.h"
#include "testing/scripted_terminal.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Cell;
using testing::Lines;

constexpr const char* kNoEndMark = " THE DATA FILE HAS NO END MARK:";

Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file written by the program's own writer: marker, comments, end of comments, header, names
// and cases. Names ending in "$" are string variables.
Bytes clean_file(const std::vector<std::string>& names, const std::vector<std::vector<Cell>>& rows,
                 Precision precision, const std::vector<std::string>& comments) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(names.size());
  header.file_precision = precision;
  for (const std::string& name : names) {
    const bool is_string = name.back() == '$';
    const std::string bare = is_string ? name.substr(0, name.size() - 1) : name;
    header.names.push_back(std::string(8 - bare.size(), ' ') + bare + (is_string ? "$" : " ") +
                           "   ");
    ++(is_string ? header.string_count : header.numeric_count);
  }
  testing::TempFolder folder;
  RecordWriter writer;
  EXPECT_TRUE(writer.create(folder.path() / "F.PRX"));
  write_format_marker(writer);
  for (const std::string& comment : comments) write_comment(writer, comment);
  write_end_of_comments(writer);
  write_header_and_names(writer, header);
  CaseValues values;
  values.numeric.assign(names.size(), 0.0);
  values.strings.assign(names.size(), std::string(NAME_LENGTH, ' '));
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (const auto* number = std::get_if<double>(&row[k])) {
        values.numeric[k] = *number;
      } else {
        values.strings[k] = std::get<std::string>(row[k]);
        values.strings[k].resize(NAME_LENGTH, ' ');
      }
    }
    EXPECT_TRUE(write_case(writer, header, values, true));
  }
  EXPECT_TRUE(writer.close_keep());
  return read_bytes(folder.path() / "F.PRX");
}

// What a session gets from a file: refused (with the error USE or the case reader raises),
// warned about, or read; and the description and the cases it was given.
struct Decoded {
  enum class Outcome { Refused, Warned, Read } outcome = Outcome::Read;
  int error = 0;
  FileType file_type = FileType::Cases;
  Precision precision = Precision::Double;
  std::vector<bool> strings;  // the kind of each variable
  std::uint64_t records_before_cases = 0;
  std::vector<CaseValues> cases;
};

bool same_case(const CaseValues& a, const CaseValues& b, const std::vector<bool>& strings) {
  for (std::size_t k = 0; k < strings.size(); ++k) {
    if (strings[k] ? a.strings[k] != b.strings[k]
                   : std::bit_cast<std::uint64_t>(a.numeric[k]) !=
                         std::bit_cast<std::uint64_t>(b.numeric[k])) {
      return false;
    }
  }
  return true;
}

// Reads a file image as USE and a procedure do: the header (error 10 when unreadable, 15 for
// too many variables, 5 for another kind of file), then every case through the session's case
// reader.
class SessionDecoder {
 public:
  SessionDecoder() : session_(terminal_, folder_.path()) { startup_tables(session_); }

  Decoded decode(const Bytes& image) {
    Decoded out;
    terminal_.clear_screen_text();
    session_.run.error_flag = false;
    ChannelReader& reader = session_.input_data.reader;
    reader.resume();
    const auto refused = [&](int error) {
      out.outcome = Decoded::Outcome::Refused;
      out.error = error;
      return out;
    };
    if (!reader.open_memory(image)) return refused(10);
    DataFileHeader header;
    switch (read_file_header(reader, header)) {
      case HeaderStatus::Ok:
        break;
      case HeaderStatus::Unreadable:
        return refused(10);
      case HeaderStatus::TooManyVariables:
        return refused(15);
    }
    if (header.file_type != FileType::Cases) return refused(5);
    out.file_type = header.file_type;
    out.precision = header.file_precision;
    out.records_before_cases = header.records_before_cases;
    for (int k = 0; k < header.variable_count; ++k) out.strings.push_back(header.is_string(k));
    CaseValues values;
    while (read_case(reader, header, values)) out.cases.push_back(values);
    const std::string& screen = terminal_.screen();
    if (session_.run.error_flag) {
      EXPECT_NE(screen.find(" THE DATA FILE IS DAMAGED AT CASE"), std::string::npos);
      return refused(10);
    }
    if (screen.find(kNoEndMark) != std::string::npos) out.outcome = Decoded::Outcome::Warned;
    return out;
  }

 private:
  testing::TempFolder folder_;
  ScriptedTerminal terminal_;
  Session session_;
};

// What a byte of the sweep belongs to.
enum class Part {
  Framing,      // the first byte, a block's leading or trailing byte, the end mark
  Description,  // the marker, the header, a comment's first byte
  Name,         // a name's characters
};

// The bytes a damage sweep changes: the framing, and the bytes of the records before the cases
// other than a comment's free text (whose first byte still tells a comment from the end of the
// comments). The bytes of the values cannot be checked by the format and are left alone.
std::vector<std::pair<std::size_t, Part>> framing_and_header_bytes(
    const Bytes& image, std::uint64_t records_before_cases) {
  std::vector<std::pair<std::size_t, Part>> bytes{{0, Part::Framing}};
  std::size_t at = 1;
  std::uint64_t record = 0;
  while (at < image.size() && !(image[at] == 0x82 && at + 1 == image.size())) {
    const std::uint8_t length = image[at];
    const std::size_t count = length == 0x81 ? 128 : length;
    bytes.emplace_back(at, Part::Framing);
    if (record < records_before_cases) {
      // The marker and the header hold 6 bytes, a name 12, a comment 72.
      for (std::size_t i = 0; i < count; ++i) {
        if (count == 12) {
          bytes.emplace_back(at + 1 + i, Part::Name);
        } else if (count != 72 || i == 0) {
          bytes.emplace_back(at + 1 + i, Part::Description);
        }
      }
    }
    bytes.emplace_back(at + count + 1, Part::Framing);
    if (length != 0x81) ++record;
    at += count + 2;
  }
  bytes.emplace_back(image.size() - 1, Part::Framing);  // the end mark
  return bytes;
}

struct SweepCounts {
  int tried = 0;
  int refused = 0;
  int refused_as_other_kind = 0;  // error 5: the file type byte names another kind of file
  int warned = 0;
  int identical = 0;
  int identical_but_name = 0;  // of the identical: a name's letter changed into another
};

// Every framing and header byte set to 0x00, 0x37, 0x81, 0x82, 0xFF and to itself plus and
// minus one, and the file cut at every length: each variant is refused, warned about with
// exactly the clean file's first cases, or read exactly as the clean file.
TEST(DamagedFiles, EveryByteAndEveryCutIsRefusedWarnedOrReadExactly) {
  std::vector<std::vector<Cell>> three;
  for (int i = 1; i <= 20; ++i) {
    three.push_back({i % 7 == 0 ? MISSING : i * 1.25, "case" + std::to_string(i), -1000.0 / i});
  }
  std::vector<std::vector<Cell>> one;
  for (int i = 1; i <= 100; ++i) one.push_back({i % 9 == 0 ? MISSING : i - 50.5});
  const std::vector<std::string> comments = {"first comment", "second comment"};
  struct Fixture {
    const char* what;
    Bytes image;
    std::size_t cases;
  };
  const Fixture fixtures[] = {
      {"20 x 3 double", clean_file({"A", "S$", "C"}, three, Precision::Double, {}), 20},
      {"20 x 3 single", clean_file({"A", "S$", "C"}, three, Precision::Single, {}), 20},
      {"20 x 3 double, comments", clean_file({"A", "S$", "C"}, three, Precision::Double, comments),
       20},
      {"20 x 3 single, comments", clean_file({"A", "S$", "C"}, three, Precision::Single, comments),
       20},
      {"100 x 1 double", clean_file({"X"}, one, Precision::Double, {}), 100},
      {"100 x 1 single", clean_file({"X"}, one, Precision::Single, {}), 100},
  };
  SessionDecoder decoder;
  SweepCounts counts;
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.what);
    const Bytes& image = fixture.image;
    const Decoded clean = decoder.decode(image);
    ASSERT_EQ(clean.outcome, Decoded::Outcome::Read);
    ASSERT_EQ(clean.cases.size(), fixture.cases);
    const auto check = [&](const Bytes& variant, const std::string& what, Part part) {
      SCOPED_TRACE(what);
      const Decoded got = decoder.decode(variant);
      ++counts.tried;
      const bool same_header = got.strings == clean.strings && got.precision == clean.precision;
      const auto prefix = [&] {
        if (!same_header || got.cases.size() > clean.cases.size()) return false;
        for (std::size_t i = 0; i < got.cases.size(); ++i) {
          if (!same_case(got.cases[i], clean.cases[i], clean.strings)) return false;
        }
        return true;
      };
      switch (got.outcome) {
        case Decoded::Outcome::Refused:
          EXPECT_TRUE(got.error == 10 || got.error == 5) << got.error;
          ++(got.error == 5 ? counts.refused_as_other_kind : counts.refused);
          break;
        case Decoded::Outcome::Warned:
          EXPECT_TRUE(prefix()) << "warned, but the cases read are not the clean file's first";
          ++counts.warned;
          break;
        case Decoded::Outcome::Read:
          EXPECT_TRUE(prefix() && got.cases.size() == clean.cases.size())
              << "read without a word, but not as the clean file";
          // Every writer repeats the framing, so no change to it may pass unseen.
          EXPECT_NE(part, Part::Framing) << "a framing byte changed without a word";
          ++counts.identical;
          if (part == Part::Name) ++counts.identical_but_name;
          break;
      }
    };
    for (const auto& [at, part] : framing_and_header_bytes(image, clean.records_before_cases)) {
      const std::uint8_t was = image[at];
      const std::uint8_t values[] = {0x00,
                                     0x37,
                                     0x81,
                                     0x82,
                                     0xFF,
                                     static_cast<std::uint8_t>(was + 1),
                                     static_cast<std::uint8_t>(was - 1)};
      for (std::size_t v = 0; v < std::size(values); ++v) {
        if (values[v] == was || std::find(values, values + v, values[v]) != values + v) continue;
        Bytes variant = image;
        variant[at] = values[v];
        check(variant, "byte " + std::to_string(at) + " set to " + std::to_string(values[v]), part);
      }
    }
    for (std::size_t length = 0; length < image.size(); ++length) {
      check(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length)),
            "cut to " + std::to_string(length) + " bytes", Part::Framing);
    }
  }
  // No variant may be read as something else without a word; the counts are reported.
  EXPECT_EQ(counts.tried,
            counts.refused + counts.refused_as_other_kind + counts.warned + counts.identical);
  std::cout << "damage sweep: " << counts.tried << " variants, " << counts.refused
            << " refused with error 10, " << counts.refused_as_other_kind
            << " refused as another kind of file (error 5), " << counts.warned
            << " warned about (no end mark), " << counts.identical << " read as the clean file (in "
            << counts.identical_but_name << " of them a name's character became another)\n";
}

// ---------------------------------------------------------------------------------------------
// Whole sessions

// A session on X.PRX, damaged after it was written.
class DamagedFileSession : public testing::DataSession {
 protected:
  // 100 cases of one double X, the values 1 to 100.
  void hundred_by_one() {
    std::vector<std::vector<Cell>> rows;
    for (int i = 1; i <= 100; ++i) rows.push_back({static_cast<double>(i)});
    data({"X"}, rows);
  }
  void damage(std::size_t at, std::uint8_t byte) {
    std::string bytes = runner_.folder().read("X.PRX");
    bytes[at] = static_cast<char>(byte);
    runner_.folder().write("X.PRX", bytes);
  }
  void cut(std::size_t length) {
    std::string bytes = runner_.folder().read("X.PRX");
    bytes.resize(length);
    runner_.folder().write("X.PRX", bytes);
  }
  static long count(const Lines& lines, std::string_view start) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.starts_with(start); });
  }
};

// 0x4B, the marker (8 bytes), the end of comments (74), the header (8), the name (14): the first
// case of the 100 x 1 file is at 105, each case a block of 10 bytes.
constexpr std::size_t kFirstName = 1 + 8 + 74 + 8;
std::size_t case_at(std::size_t k) {
  return kFirstName + 14 + (k - 1) * 10;
}

// A damaged length byte that still frames something is found at its case: no statistics are
// printed for the cases around it.
TEST_F(DamagedFileSession, ADamagedLengthByteStopsTheCommandAtItsCase) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
    const char* message;
  } cases[] = {
      // 55 bytes framed from case 42 on, the framing falling back into step after it
      {"case 42 length byte 0x37", case_at(42), 0x37, " THE DATA FILE IS DAMAGED AT CASE    42."},
      // the next 128 bytes swallowed into one continued block
      {"case 87 length byte 0x81", case_at(87), 0x81, " THE DATA FILE IS DAMAGED AT CASE    87."},
      {"case 87 trailing byte 0x07", case_at(87) + 9, 0x07,
       " THE DATA FILE IS DAMAGED AT CASE    87."},
      {"the last case's trailing byte 0x82", case_at(100) + 9, 0x82,
       " THE DATA FILE IS DAMAGED AT CASE   100."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hundred_by_one();
    damage(c.at, c.byte);
    const Lines lines = run({"ST X"});
    EXPECT_TRUE(
        testing::has_lines(lines, {" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE.", c.message}));
    EXPECT_EQ(count(lines, " TOTAL OBSERVATIONS"), 0);
  }
}

// Damage before the cases refuses the file at USE, as an unreadable header does.
TEST_F(DamagedFileSession, DamageBeforeTheCasesRefusesTheFile) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
  } cases[] = {
      {"the name's length byte 0x81", kFirstName, 0x81},
      {"the name's trailing byte 0x0D", kFirstName + 13, 0x0D},
      {"a control character in the name", kFirstName + 1, 0x1F},
      {"0xFF in the name", kFirstName + 12, 0xFF},
      {"the header's length byte 0x07", kFirstName - 8, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hundred_by_one();
    damage(c.at, c.byte);
    const Lines lines = run({"ST X"});
    EXPECT_TRUE(testing::has_lines(lines, {" ERROR: YOU ARE TRYING TO READ AN EMPTY FILE."}));
    EXPECT_EQ(count(lines, " VARIABLES IN KORVEL FILE ARE"), 0);
    EXPECT_EQ(count(lines, " TOTAL OBSERVATIONS"), 0);
  }
}

// A file cut at a case boundary gives its cases with a warning, once for each USE: not again
// for a second command or a second pass, again after the file is named anew.
TEST_F(DamagedFileSession, AFileWithoutItsEndMarkIsReadWithAWarningOncePerUse) {
  hundred_by_one();
  cut(case_at(11));
  const Lines lines = run({"ST X", "ST X", "USE X", "ST X"});
  EXPECT_EQ(count(lines, " THE DATA FILE HAS NO END MARK:    10 CASES WERE READ."), 2);
  EXPECT_EQ(count(lines, " TOTAL OBSERVATIONS:   10"), 3);
  EXPECT_EQ(count(lines, " ERROR"), 0);
  // The warning belongs to the command that met the end of the file.
  EXPECT_EQ(count(report({"ST X"}), kNoEndMark), 1);
  // The whole file but its end mark: every case, and still the warning.
  hundred_by_one();
  cut(case_at(101));
  const Lines whole = report({"ST X"});
  EXPECT_EQ(count(whole, " THE DATA FILE HAS NO END MARK:   100 CASES WERE READ."), 1);
  EXPECT_EQ(count(whole, " TOTAL OBSERVATIONS:  100"), 1);
  // The sound file says nothing of it.
  hundred_by_one();
  EXPECT_EQ(count(report({"ST X"}), kNoEndMark), 0);
}

}  // namespace
}  // namespace korvel
