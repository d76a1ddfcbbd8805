// Tests of the record framing: exact bytes written, records read back across block and buffer
// boundaries, malformed files, and a writer that never damages its target.
#include "datafile/record_stream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace korvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A temporary folder removed with everything in it at the end of the test.
class RecordStreamTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  static void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::TempFolder folder_;
};

// Record of n bytes 1, 2, 3, ... (mod 256), so a misplaced piece shows.
Bytes pattern(std::size_t n, std::uint8_t start = 1) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(start + i);
  return bytes;
}

// The block of the last piece of a record: m, the data, m.
Bytes last_block(const Bytes& data) {
  Bytes block{static_cast<std::uint8_t>(data.size())};
  block.insert(block.end(), data.begin(), data.end());
  block.push_back(static_cast<std::uint8_t>(data.size()));
  return block;
}

Bytes full_block(const Bytes& data) {
  Bytes block{0x81};
  block.insert(block.end(), data.begin(), data.end());
  block.push_back(0x81);
  return block;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST_F(RecordStreamTest, WriterFramesRecordsIntoBlocks) {
  struct Case {
    std::size_t length;
    Bytes expected_blocks;
  };
  const Bytes r129 = pattern(129);
  const Bytes r256 = pattern(256);
  const Case cases[] = {
      {0, {0x00, 0x00}},  // an empty record is one empty last block
      {1, last_block(pattern(1))},
      {128, last_block(pattern(128))},  // exactly one piece: 0x80, never 0x81
      {129, concat({full_block(slice(r129, 0, 128)), last_block(slice(r129, 128, 1))})},
      {256, concat({full_block(slice(r256, 0, 128)), last_block(slice(r256, 128, 128))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    RecordWriter writer;
    ASSERT_TRUE(writer.create(file("F.PRX")));
    ASSERT_TRUE(writer.write_record(pattern(c.length)));
    ASSERT_TRUE(writer.close_keep());
    EXPECT_EQ(read_file(file("F.PRX")), concat({{0x4B}, c.expected_blocks, {0x82}}));
  }
}

// Every length around the block size, read back through both read_record overloads, from a
// file and from memory.
TEST_F(RecordStreamTest, RecordsReadBackAsWritten) {
  const std::size_t lengths[] = {0, 1, 2, 127, 128, 129, 255, 256, 257, 600, 1000};
  RecordWriter writer;
  ASSERT_TRUE(writer.create(file("R.PRX")));
  for (std::size_t n : lengths)
    ASSERT_TRUE(writer.write_record(pattern(n, static_cast<std::uint8_t>(n))));
  ASSERT_TRUE(writer.close_keep());
  const Bytes image = read_file(file("R.PRX"));

  RecordReader from_file;
  RecordReader from_memory;
  ASSERT_TRUE(from_file.open(file("R.PRX")));
  ASSERT_TRUE(from_memory.open_memory(image));
  for (RecordReader* reader : {&from_file, &from_memory}) {
    Bytes record;
    for (std::size_t n : lengths) {
      SCOPED_TRACE(n);
      ASSERT_EQ(reader->read_record(record), RecordStatus::Ok);
      EXPECT_EQ(record, pattern(n, static_cast<std::uint8_t>(n)));
    }
    EXPECT_EQ(reader->read_record(record), RecordStatus::EndOfFile);
    EXPECT_TRUE(record.empty());

    reader->rewind();
    std::array<std::uint8_t, 1000> buffer{};
    for (std::size_t n : lengths) {
      std::span<std::uint8_t> wanted(buffer.data(), n);
      ASSERT_EQ(reader->read_record(wanted), RecordStatus::Ok);
      EXPECT_EQ(Bytes(wanted.begin(), wanted.end()), pattern(n, static_cast<std::uint8_t>(n)));
    }
    EXPECT_EQ(reader->failure_offset(), 0u);
  }
}

// A reader knows the length of the record it reads (a header, a name, a case): a record of any
// other length is damage, found at the record's first byte, however many continuation blocks it
// has; the reader then stays stopped. Both the copying read and the view read.
TEST_F(RecordStreamTest, RecordOfAnotherLengthThanWantedIsDamage) {
  // 4B | 81 <128> 81 | 81 <128> 81 | 05 <5> 05 | 02 07 08 02 | 82
  const Bytes image = concat({{0x4B},
                              full_block(pattern(128)),
                              full_block(pattern(128, 9)),
                              last_block(pattern(5)),
                              last_block({7, 8}),
                              {0x82}});
  struct Case {
    const char* what;
    std::vector<std::size_t> wanted;  // the lengths read, one after another
    std::size_t whole;                // reads that succeed before the damage
    std::uint64_t failure_offset;     // 0: no damage, the end of the file follows
  };
  const Case cases[] = {
      {"exact lengths", {261, 2}, 2, 0},
      {"fewer bytes than a record of three blocks", {3}, 0, 1},
      {"fewer bytes than its first block", {128}, 0, 1},
      {"more bytes than a record of three blocks", {262}, 0, 1},
      {"fewer bytes than a one-block record", {261, 1}, 1, 268},
      {"more bytes than a one-block record", {261, 3}, 1, 268},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool view : {false, true}) {
      SCOPED_TRACE(view ? "view" : "copy");
      RecordReader reader;
      ASSERT_TRUE(reader.open_memory(image));
      std::array<std::uint8_t, 300> buffer{};
      std::size_t whole = 0;
      RecordStatus last = RecordStatus::Ok;
      for (std::size_t n : c.wanted) {
        std::span<const std::uint8_t> seen;
        last = view ? reader.read_record_view(n, seen)
                    : reader.read_record(std::span(buffer).first(n));
        if (last != RecordStatus::Ok) break;
        ++whole;
        if (view) {
          EXPECT_EQ(seen.size(), n);
        }
      }
      EXPECT_EQ(whole, c.whole);
      EXPECT_EQ(reader.failure_offset(), c.failure_offset);
      if (c.failure_offset == 0) {
        EXPECT_EQ(reader.read_record(std::span(buffer).first(2)), RecordStatus::EndOfFile);
        EXPECT_FALSE(reader.end_mark_missing());
      } else {
        EXPECT_EQ(last, RecordStatus::Malformed);
        std::array<std::uint8_t, 0> none{};
        EXPECT_EQ(reader.read_record(none), RecordStatus::Malformed);
      }
    }
  }
}

// Views of one-block records of a known length, the case of nearly every case record: each byte
// of the framing is still checked, from a file and from memory.
TEST_F(RecordStreamTest, ViewsOfOneBlockRecordsCheckTheirFraming) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t whole;             // views of 4 bytes read before the reads stop
    RecordStatus end;              // the status that stops them
    std::uint64_t failure_offset;  // 0 unless Malformed
  };
  using S = RecordStatus;
  const Bytes good = last_block(pattern(4));
  const Case cases[] = {
      {"two records", concat({{0x4B}, good, last_block(pattern(4, 9)), {0x82}}), 2, S::EndOfFile,
       0},
      {"trailing byte differs", concat({{0x4B}, good, {0x04, 1, 2, 3, 4, 0x05}}), 1, S::Malformed,
       7},
      {"a shorter record", concat({{0x4B}, good, last_block(pattern(3))}), 1, S::Malformed, 7},
      {"a longer record", concat({{0x4B}, last_block(pattern(5))}), 0, S::Malformed, 1},
      {"block cut short", concat({{0x4B}, good, {0x04, 1, 2}}), 1, S::Malformed, 7},
      {"trailing byte missing", concat({{0x4B}, good, {0x04, 1, 2, 3, 4}}), 1, S::Malformed, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(file("D.PRX"), c.bytes);
    RecordReader from_file;
    RecordReader from_memory;
    ASSERT_TRUE(from_file.open(file("D.PRX")));
    ASSERT_TRUE(from_memory.open_memory(c.bytes));
    for (RecordReader* reader : {&from_file, &from_memory}) {
      std::size_t whole = 0;
      std::span<const std::uint8_t> view;
      RecordStatus status = S::Ok;
      while ((status = reader->read_record_view(4, view)) == S::Ok) {
        EXPECT_EQ(Bytes(view.begin(), view.end()), pattern(4, whole == 0 ? 1 : 9));
        ++whole;
      }
      EXPECT_EQ(whole, c.whole);
      EXPECT_EQ(status, c.end);
      EXPECT_EQ(reader->failure_offset(), c.failure_offset);
      // A stopped reader stays stopped.
      EXPECT_EQ(reader->read_record_view(4, view), c.end);
    }
  }
}

// Files that are not data files, or whose framing is damaged. Each row lists the statuses of
// successive reads; the last status must repeat on every later read.
TEST_F(RecordStreamTest, DamagedFramingIsReported) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool opens;
    std::vector<RecordStatus> reads;
    std::uint64_t failure_offset;
  };
  using S = RecordStatus;
  const Case cases[] = {
      {"empty file", {}, false, {}, 0},
      {"first byte not 0x4B", {0x4A, 0x00, 0x00, 0x82}, false, {}, 0},
      {"closed file without records", {0x4B, 0x82}, true, {S::EndOfFile}, 0},
      {"never closed, no records", {0x4B}, true, {S::EndOfFile}, 0},
      {"never closed after a record", {0x4B, 0x01, 0x05, 0x01}, true, {S::Ok, S::EndOfFile}, 0},
      // 4B | 02 61 62 07 : the trailing byte differs from the leading one
      {"trailing byte differs", {0x4B, 0x02, 0x61, 0x62, 0x07, 0x82}, true, {S::Malformed}, 1},
      // 4B | 01 05 01 | 37 <8> 08 ... : a length byte 08 damaged into 37 frames 55 bytes, whose
      // last byte (data of a later block) is no trailing 37
      {"length byte damaged, the framing falling back into step",
       concat({{0x4B, 0x01, 0x05, 0x01, 0x37},
               pattern(8),
               {0x08},
               last_block(pattern(8)),
               last_block(pattern(8)),
               last_block(pattern(8)),
               last_block(pattern(8)),
               last_block(pattern(8)),
               last_block(pattern(8)),
               {0x82}}),
       true,
       {S::Ok, S::Malformed},
       4},
      // 4B | 81 <128> 80 | ... : a full block must end with 0x81
      {"trailing byte of a full block",
       concat({{0x4B, 0x81}, pattern(128), {0x80}, last_block(pattern(1)), {0x82}}),
       true,
       {S::Malformed},
       1},
      // 4B | 01 05 01 | 90 ... : 0x90 is no length byte
      {"length byte 0x90",
       {0x4B, 0x01, 0x05, 0x01, 0x90, 0x00, 0x90},
       true,
       {S::Ok, S::Malformed},
       4},
      {"length byte 0xFF", {0x4B, 0xFF}, true, {S::Malformed}, 1},
      // 4B | 03 61 62 : the block lacks a data byte and its trailing byte
      {"block cut short", {0x4B, 0x03, 0x61, 0x62}, true, {S::Malformed}, 1},
      {"trailing byte missing", {0x4B, 0x01, 0x61}, true, {S::Malformed}, 1},
      // 4B | 81 <128> 81 : the continuation block announces a piece that never comes
      {"file ends after a continued piece",
       concat({{0x4B}, full_block(pattern(128))}),
       true,
       {S::Malformed},
       131},
      // 4B | 81 <128> 81 | 82 : the end mark cuts the record short
      {"end mark inside a record",
       concat({{0x4B}, full_block(pattern(128)), {0x82}}),
       true,
       {S::Malformed},
       131},
      // 4B | 01 05 01 | 82 08 ... : a length byte damaged into the end mark, the cases after it
      // still in the file
      {"bytes after the end mark",
       {0x4B, 0x01, 0x05, 0x01, 0x82, 0x01, 0x06, 0x01, 0x82},
       true,
       {S::Ok, S::Malformed},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(file("D.PRX"), c.bytes);
    RecordReader from_file;
    RecordReader from_memory;
    ASSERT_EQ(from_file.open(file("D.PRX")), c.opens);
    ASSERT_EQ(from_memory.open_memory(c.bytes), c.opens);
    EXPECT_FALSE(from_file.is_open() && !c.opens);
    if (!c.opens) continue;
    for (RecordReader* reader : {&from_file, &from_memory}) {
      Bytes record;
      for (RecordStatus expected : c.reads) EXPECT_EQ(reader->read_record(record), expected);
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(reader->read_record(record), c.reads.back());
      }
      EXPECT_EQ(reader->failure_offset(), c.failure_offset);
      EXPECT_EQ(reader->failure_reason().empty(), c.failure_offset == 0);
      // Rewinding clears the failure and reads the same again.
      reader->rewind();
      EXPECT_EQ(reader->failure_offset(), 0u);
      EXPECT_EQ(reader->read_record(record), c.reads.front());
    }
  }
}

// The end of the cases with the end mark, and the physical end of a file without it (cut short
// at a record boundary): both end the records, only the second is told by end_mark_missing,
// from a file and from memory, until the next rewind.
TEST_F(RecordStreamTest, EndOfFileTellsWhetherTheEndMarkWasThere) {
  struct Case {
    const char* what;
    Bytes bytes;
    int records;
    bool mark_missing;
  };
  const Case cases[] = {
      {"closed, no records", {0x4B, 0x82}, 0, false},
      {"closed after two records", {0x4B, 0x01, 0x05, 0x01, 0x00, 0x00, 0x82}, 2, false},
      {"never closed, no records", {0x4B}, 0, true},
      {"cut after the first record", {0x4B, 0x01, 0x05, 0x01}, 1, true},
      {"cut after a record of two blocks",
       concat({{0x4B}, full_block(pattern(128)), last_block(pattern(3))}), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(file("E.PRX"), c.bytes);
    RecordReader from_file;
    RecordReader from_memory;
    ASSERT_TRUE(from_file.open(file("E.PRX")));
    ASSERT_TRUE(from_memory.open_memory(c.bytes));
    for (RecordReader* reader : {&from_file, &from_memory}) {
      Bytes record;
      for (int i = 0; i < c.records; ++i) ASSERT_EQ(reader->read_record(record), RecordStatus::Ok);
      EXPECT_FALSE(reader->end_mark_missing());
      EXPECT_EQ(reader->read_record(record), RecordStatus::EndOfFile);
      EXPECT_EQ(reader->end_mark_missing(), c.mark_missing);
      EXPECT_EQ(reader->read_record(record), RecordStatus::EndOfFile);
      EXPECT_EQ(reader->end_mark_missing(), c.mark_missing);
      reader->rewind();
      EXPECT_FALSE(reader->end_mark_missing());
    }
  }
}

TEST_F(RecordStreamTest, OpenFailsForMissingFile) {
  RecordReader reader;
  EXPECT_FALSE(reader.open(file("NONE.PRX")));
  EXPECT_FALSE(reader.is_open());
  Bytes record;
  EXPECT_EQ(reader.read_record(record), RecordStatus::EndOfFile);
}

// Enough records to cross the read buffer several times, and rewinds from the far side of the
// first buffer (where the start of the file must be read again).
TEST_F(RecordStreamTest, LargeFileCrossesBufferBoundaries) {
  constexpr int kRecords = 5000;
  RecordWriter writer;
  ASSERT_TRUE(writer.create(file("BIG.PRX")));
  for (int i = 0; i < kRecords; ++i) {
    ASSERT_TRUE(writer.write_record(
        pattern(static_cast<std::size_t>(i % 300), static_cast<std::uint8_t>(i))));
  }
  ASSERT_TRUE(writer.close_keep());
  ASSERT_GT(std::filesystem::file_size(file("BIG.PRX")), 8u * 64 * 1024);

  RecordReader reader;
  ASSERT_TRUE(reader.open(file("BIG.PRX")));
  Bytes record;
  // The copying read, then views of the same records (one block up to 128 bytes, whole in the
  // buffer or not, and records of several blocks).
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (int i = 0; i < kRecords; ++i) {
      const Bytes expected =
          pattern(static_cast<std::size_t>(i % 300), static_cast<std::uint8_t>(i));
      if (pass == 0) {
        ASSERT_EQ(reader.read_record(record), RecordStatus::Ok) << "record " << i;
      } else {
        std::span<const std::uint8_t> view;
        ASSERT_EQ(reader.read_record_view(expected.size(), view), RecordStatus::Ok)
            << "record " << i;
        record.assign(view.begin(), view.end());
      }
      ASSERT_EQ(record, expected);
    }
    EXPECT_EQ(reader.read_record(record), RecordStatus::EndOfFile);
    reader.rewind();
  }
}

// A file held in memory part way through is read on from the same record; the views it gives
// stay valid over later reads and a rewind until the file is released, and reading then goes
// on through the buffer from where it stood.
TEST_F(RecordStreamTest, HeldFileGivesLastingViewsAndHandsBackItsPlace) {
  constexpr std::size_t kRecords = 3000;  // of 102 bytes: the buffer refills many times
  RecordWriter writer;
  ASSERT_TRUE(writer.create(file("HELD.PRX")));
  for (std::size_t i = 0; i < kRecords; ++i) {
    ASSERT_TRUE(writer.write_record(pattern(100, static_cast<std::uint8_t>(i))));
  }
  ASSERT_TRUE(writer.close_keep());

  RecordReader reader;
  ASSERT_TRUE(reader.open(file("HELD.PRX")));
  Bytes record;
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(reader.read_record(record), RecordStatus::Ok);
  ASSERT_TRUE(reader.hold_file());
  EXPECT_FALSE(reader.hold_file());  // already held
  std::vector<std::span<const std::uint8_t>> views;
  for (std::size_t i = 1000; i < 2000; ++i) {
    std::span<const std::uint8_t> view;
    ASSERT_EQ(reader.read_record_view(100, view), RecordStatus::Ok) << "record " << i;
    views.push_back(view);
  }
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_TRUE(reader.holds(views[i]));
    ASSERT_EQ(Bytes(views[i].begin(), views[i].end()),
              pattern(100, static_cast<std::uint8_t>(1000 + i)))
        << "record " << 1000 + i;
  }
  EXPECT_FALSE(reader.holds(record));
  reader.release_file();
  EXPECT_FALSE(reader.holds(views[0]));
  for (std::size_t i = 2000; i < kRecords; ++i) {
    ASSERT_EQ(reader.read_record(record), RecordStatus::Ok) << "record " << i;
    ASSERT_EQ(record, pattern(100, static_cast<std::uint8_t>(i))) << "record " << i;
  }
  EXPECT_EQ(reader.read_record(record), RecordStatus::EndOfFile);
  EXPECT_FALSE(reader.end_mark_missing());
  EXPECT_EQ(reader.records_read(), kRecords);

  // Held from the start, rewound while held, and closed without a release.
  reader.rewind();
  ASSERT_TRUE(reader.hold_file());
  std::span<const std::uint8_t> first;
  ASSERT_EQ(reader.read_record_view(100, first), RecordStatus::Ok);
  reader.rewind();
  std::span<const std::uint8_t> again;
  ASSERT_EQ(reader.read_record_view(100, again), RecordStatus::Ok);
  EXPECT_EQ(again.data(), first.data());
  EXPECT_EQ(Bytes(first.begin(), first.end()), pattern(100, 0));
  reader.close();
  EXPECT_FALSE(reader.is_open());

  // Bytes already in memory are not held again.
  const Bytes bytes = read_file(file("HELD.PRX"));
  ASSERT_TRUE(reader.open_memory(bytes));
  EXPECT_FALSE(reader.hold_file());
}

TEST_F(RecordStreamTest, CloseKeepReplacesTargetAndLeavesNoTemporaryFile) {
  write_file(file("T.PRX"), {0x4B, 0x01, 0x01, 0x01, 0x82});
  RecordWriter writer;
  ASSERT_TRUE(writer.create(file("T.PRX")));
  EXPECT_TRUE(writer.is_open());
  EXPECT_EQ(writer.path(), file("T.PRX"));
  EXPECT_EQ(folder_entries().size(), 2u);  // the target and the temporary file beside it
  ASSERT_TRUE(writer.write_record(Bytes{2}));
  ASSERT_TRUE(writer.close_keep());
  EXPECT_FALSE(writer.is_open());
  EXPECT_FALSE(writer.write_record(Bytes{3}));
  EXPECT_FALSE(writer.close_keep());
  EXPECT_EQ(read_file(file("T.PRX")), (Bytes{0x4B, 0x01, 0x02, 0x01, 0x82}));
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"T.PRX"});
}

// A writer given up (close_delete, its destructor, or a second create) leaves the old target
// untouched and no temporary file behind.
TEST_F(RecordStreamTest, AbandonedWriterLeavesOldFileWhole) {
  const Bytes old_file{0x4B, 0x01, 0x01, 0x01, 0x82};
  write_file(file("T.PRX"), old_file);
  {
    RecordWriter writer;
    ASSERT_TRUE(writer.create(file("T.PRX")));
    ASSERT_TRUE(writer.write_record(pattern(500)));
  }
  EXPECT_EQ(read_file(file("T.PRX")), old_file);
  {
    RecordWriter writer;
    ASSERT_TRUE(writer.create(file("T.PRX")));
    writer.close_delete();
    EXPECT_FALSE(writer.is_open());
    ASSERT_TRUE(writer.create(file("U.PRX")));
    ASSERT_TRUE(writer.create(file("V.PRX")));
  }
  EXPECT_EQ(read_file(file("T.PRX")), old_file);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"T.PRX"});
}

TEST_F(RecordStreamTest, CreateFailsInMissingFolder) {
  RecordWriter writer;
  EXPECT_FALSE(writer.create(file("nowhere") / "T.PRX"));
  EXPECT_FALSE(writer.is_open());
  EXPECT_FALSE(writer.write_record(Bytes{1}));
}

// A process killed while writing (after several buffers went to disk) leaves the old file.
TEST_F(RecordStreamTest, KilledWriterLeavesOldFileWhole) {
  const Bytes old_file{0x4B, 0x01, 0x01, 0x01, 0x82};
  write_file(file("T.PRX"), old_file);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RecordWriter writer;
    if (!writer.create(file("T.PRX"))) ::_exit(1);
    for (int i = 0; i < 2000; ++i) writer.write_record(pattern(200));
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read_file(file("T.PRX")), old_file);
}

// A write failure (here the file size limit) sticks: close_keep reports it, removes the
// temporary file and leaves the target as it was. Run in a child so the limit stays there.
TEST_F(RecordStreamTest, WriteFailureSticksAndKeepsTarget) {
  const Bytes old_file{0x4B, 0x01, 0x01, 0x01, 0x82};
  write_file(file("T.PRX"), old_file);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    RecordWriter writer;
    if (!writer.create(file("T.PRX"))) ::_exit(11);
    bool failed = false;
    for (int i = 0; i < 5000 && !failed; ++i) failed = !writer.write_record(pattern(200));
    if (!failed) ::_exit(12);
    if (writer.write_record(Bytes{1})) ::_exit(13);
    if (writer.close_keep()) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(file("T.PRX")), old_file);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"T.PRX"});
}

}  // namespace
}  // namespace korvel
