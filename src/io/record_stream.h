// Record framing of data files.
//
// A data file starts with the byte 0x4B and ends, once closed after writing, with 0x82. Every
// logical record of n bytes is cut into 128-byte pieces, each written as a block:
//
//   +------+------------------+------+
//   | 0x81 | 128 data bytes   | 0x81 |   a full piece followed by another piece
//   +------+------------------+------+
//   |  m   | m data bytes     |  m   |   the last piece, 0 <= m <= 128
//   +------+------------------+------+
//
// Reading and writing go through a buffer: no system call per record.
//
// Exports: RecordStatus, RecordReader, RecordWriter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace korvel {

enum class RecordStatus {
  Ok,
  EndOfFile,  // the 0x82 mark, or the physical end of a file that was never closed
  Malformed,  // a length byte above 0x82 other than 0x81, or a block cut short
};

// Sequential reader of the records of an existing data file.
class RecordReader {
 public:
  RecordReader() = default;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  // Opens the file; false when it cannot be opened, is empty or does not start with 0x4B.
  bool open(const std::filesystem::path& path);
  bool is_open() const;
  // Back to the first record.
  void rewind();
  // Reads the next logical record into bytes (resized to the record's length).
  RecordStatus read_record(std::vector<std::uint8_t>& bytes);
  void close();
  // Byte offset and reason of the last Malformed result, for tests and diagnostics.
  std::uint64_t failure_offset() const;

 private:
  // ... buffered state: file handle, buffer, positions
};

// Writer of a new data file. The file is written beside the target under a temporary name and
// renamed over the target only by close_keep, so an interrupted run leaves the old file whole.
class RecordWriter {
 public:
  RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  ~RecordWriter();  // an open writer is closed with delete

  // Creates the temporary file and writes 0x4B; false when it cannot be created.
  bool create(const std::filesystem::path& path);
  bool is_open() const;
  // Appends one logical record; false after a write failure (the failure sticks).
  bool write_record(std::span<const std::uint8_t> bytes);
  // Writes 0x82, flushes, closes and renames the temporary file over the target; false when any
  // write failed (the target is then left untouched and the temporary file removed).
  bool close_keep();
  // Removes the temporary file; the target is left untouched.
  void close_delete();
  const std::filesystem::path& path() const;
};

}  // namespace korvel
