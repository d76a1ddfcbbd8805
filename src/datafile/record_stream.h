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
// The writer always repeats the length byte after the data, so the reader compares the two: a
// block whose trailing byte differs is damage, not a record of another length.
//
// Reading and writing go through a buffer: no system call per record.
//
// Exports: RecordStatus, RecordReader, RecordWriter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/file_replacement.h"

namespace korvel {

enum class RecordStatus {
  Ok,
  EndOfFile,  // the 0x82 mark at the physical end of the file, or the physical end of a file
              // that was never closed, met where a record would start (end_mark_missing tells
              // the two apart)
  Malformed,  // a length byte above 0x82, a trailing byte that differs from its length byte,
              // a block or record cut short (by the physical end or by an 0x82 mark), bytes
              // after the 0x82 mark, a record of another length than wanted, or a failure of
              // the operating system while reading
};

// Sequential reader of the records of an existing data file.
//
// Once a read has returned EndOfFile or Malformed, every later read returns the same until the
// next rewind, so a caller that reads past the end keeps meeting the end.
class RecordReader {
 public:
  RecordReader() = default;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  // Opens the file; false when it cannot be opened, is empty or does not start with 0x4B.
  bool open(const std::filesystem::path& path);
  // Reads the records of a data file held in memory; bytes must outlive the reader's use of
  // them (until close or the next open). False when bytes is empty or does not start with 0x4B.
  bool open_memory(std::span<const std::uint8_t> bytes);
  bool is_open() const;
  // Back to the first record.
  void rewind();
  // Reads the next logical record into bytes (resized to the record's length). The record can
  // be as long as the file allows; readers with a known length use the overloads below.
  RecordStatus read_record(std::vector<std::uint8_t>& bytes);
  // Reads the next logical record into wanted, whose size is the length the record must have.
  // A record shorter or longer is Malformed (a damaged length byte that still frames a record
  // must not be read as one): the reader stops there as for any damage. Allocates nothing.
  RecordStatus read_record(std::span<std::uint8_t> wanted);
  // As the overload above, but gives a view of the record instead of a copy: into the reader's
  // buffer when the record is one block (a record of up to 128 bytes always is), else into a
  // copy the reader keeps. The view is valid until the next read, rewind or close; into a file
  // held in memory (hold_file), until release_file.
  RecordStatus read_record_view(std::size_t wanted, std::span<const std::uint8_t>& view);
  // Maps the whole of an opened file into memory, read-only, and reads on from the same place
  // there: one-block records are then read without a copy, and their views stay valid until
  // release_file, close or the next open. False (reading goes on through the buffer) when the
  // file cannot be mapped or the reader reads bytes in memory already. A program that cuts the
  // file short while it is held ends this one (SIGBUS): hold a file only for one command.
  bool hold_file();
  // True when view lies in the held file.
  bool holds(std::span<const std::uint8_t> view) const;
  // Unmaps a held file; reading goes on through the buffer from the same place.
  void release_file();
  void close();
  // Ok until a read has stopped; then the status every later read returns until a rewind.
  RecordStatus status() const { return stuck_; }
  // True when reading stopped at the physical end of a file that lacks its 0x82 end mark (a
  // file cut short at a record boundary, or never closed): its records may not all be there.
  bool end_mark_missing() const { return stuck_ == RecordStatus::EndOfFile && !end_marked_; }
  // Records read whole since the file was opened or rewound.
  std::uint64_t records_read() const { return records_read_; }
  // Byte offset and reason of the last Malformed result, for tests and diagnostics; 0 and ""
  // when none was met since the file was opened or rewound.
  std::uint64_t failure_offset() const;
  std::string_view failure_reason() const;

 private:
  static constexpr std::size_t BUFFER_SIZE = 64 * 1024;

  RecordStatus next_piece(std::span<const std::uint8_t>& piece, bool& last, bool first);
  bool ensure(std::size_t count);
  RecordStatus stop(RecordStatus status, const char* reason);
  RecordStatus stop_at(std::uint64_t offset, const char* reason);
  RecordStatus too_long(std::uint64_t start);
  void reset_position();

  int fd_ = -1;
  bool in_memory_ = false;
  const std::uint8_t* held_ = nullptr;  // the mapping of a held file
  std::size_t held_size_ = 0;
  std::vector<std::uint8_t> buffer_;    // file mode: BUFFER_SIZE bytes read ahead
  std::vector<std::uint8_t> gathered_;  // a record of several blocks, for read_record_view
  const std::uint8_t* data_ = nullptr;  // buffer_.data(), or the caller's bytes in memory mode
  std::size_t position_ = 0;            // next unread byte of data_
  std::size_t end_ = 0;                 // bytes of data_ that hold file content
  std::uint64_t data_offset_ = 0;       // file offset of data_[0]
  bool read_failed_ = false;            // the last refill met a read error, not the end
  RecordStatus stuck_ = RecordStatus::Ok;
  bool end_marked_ = false;  // the EndOfFile met was the 0x82 mark
  std::uint64_t records_read_ = 0;
  std::uint64_t failure_offset_ = 0;
  const char* failure_reason_ = "";
};

// Writer of a new data file. The file replaces its target through a FileReplacement: written
// beside it under a temporary name and renamed over it only by close_keep, so an interrupted
// run leaves the old file whole.
class RecordWriter {
 public:
  RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;
  ~RecordWriter();  // an open writer is closed with delete

  // Begins replacing the file at path and writes 0x4B; false when that cannot be begun.
  bool create(const std::filesystem::path& path);
  bool is_open() const;
  // Appends one logical record; false after a write failure (the failure sticks).
  bool write_record(std::span<const std::uint8_t> bytes);
  // Writes 0x82 and commits the replacement; false when any write failed or withdraw answered
  // true just before the rename (the target is then left untouched and the temporary file
  // removed).
  bool close_keep(WithdrawTest withdraw = nullptr);
  // Removes the temporary file; the target is left untouched.
  void close_delete();
  const std::filesystem::path& path() const;

 private:
  static constexpr std::size_t BUFFER_SIZE = 64 * 1024;

  void put_block(std::uint8_t length_byte, const std::uint8_t* data, std::size_t count);
  bool flush();

  FileReplacement file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace korvel
