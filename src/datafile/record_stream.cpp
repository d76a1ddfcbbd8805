// Record framing of data files: the buffered reader and the writer that replaces its target
// only when the new file is complete.
#include "datafile/record_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace korvel {

namespace {

constexpr std::uint8_t FILE_START = 0x4B;
constexpr std::uint8_t FILE_END = 0x82;
constexpr std::uint8_t CONTINUED = 0x81;
constexpr std::size_t PIECE = 128;

// Asks mmap to map every page at once, where the system knows how.
#ifdef MAP_POPULATE
constexpr int POPULATE = MAP_POPULATE;
#else
constexpr int POPULATE = 0;
#endif

// Reads up to count bytes, retrying after signals; the count read, 0 at the end, -1 on error.
ssize_t read_some(int fd, std::uint8_t* into, std::size_t count) {
  for (;;) {
    ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RecordReader

RecordReader::~RecordReader() {
  close();
}

bool RecordReader::open(const std::filesystem::path& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  buffer_.resize(BUFFER_SIZE);
  data_ = buffer_.data();
  reset_position();
  if (!ensure(1) || data_[0] != FILE_START) {
    close();
    return false;
  }
  position_ = 1;
  return true;
}

bool RecordReader::open_memory(std::span<const std::uint8_t> bytes) {
  close();
  if (bytes.empty() || bytes[0] != FILE_START) return false;
  in_memory_ = true;
  data_ = bytes.data();
  reset_position();
  end_ = bytes.size();
  position_ = 1;
  return true;
}

bool RecordReader::is_open() const {
  return fd_ >= 0 || in_memory_;
}

void RecordReader::rewind() {
  if (!is_open()) return;
  stuck_ = RecordStatus::Ok;
  end_marked_ = false;
  records_read_ = 0;
  failure_offset_ = 0;
  failure_reason_ = "";
  read_failed_ = false;
  // While the buffer still holds the start of the file (always so for a file shorter than the
  // buffer, and in memory mode), rewinding costs no system call.
  if (in_memory_ || data_offset_ == 0) {
    position_ = 1;
    return;
  }
  if (::lseek(fd_, 0, SEEK_SET) != 0) {
    stop(RecordStatus::Malformed, "the file cannot be rewound");
    return;
  }
  reset_position();
  if (!ensure(1) || data_[0] != FILE_START) {
    stop(RecordStatus::Malformed, "the file no longer starts with 0x4B");
    return;
  }
  position_ = 1;
}

bool RecordReader::hold_file() {
  if (fd_ < 0 || in_memory_) return false;
  struct stat file {};
  if (::fstat(fd_, &file) != 0 || file.st_size <= 0) return false;
  const auto size = static_cast<std::size_t>(file.st_size);
  const std::uint64_t offset = data_offset_ + position_;
  // A file that shrank under the buffer is left to buffered reading, which meets its end.
  if (offset > size) return false;
  // Populated at once: the pages of a file just read are in the cache, and mapping them all in
  // one call costs less than a fault for each.
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | POPULATE, fd_, 0);
  if (mapped == MAP_FAILED) return false;
  held_ = static_cast<const std::uint8_t*>(mapped);
  held_size_ = size;
  in_memory_ = true;
  data_ = held_;
  data_offset_ = 0;
  position_ = static_cast<std::size_t>(offset);
  end_ = size;
  return true;
}

bool RecordReader::holds(std::span<const std::uint8_t> view) const {
  if (held_ == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(view.data());
  const auto start = reinterpret_cast<std::uintptr_t>(held_);
  return at >= start && at - start <= held_size_ && view.size() <= held_size_ - (at - start);
}

void RecordReader::release_file() {
  if (held_ == nullptr) return;
  const std::size_t offset = position_;
  ::munmap(const_cast<std::uint8_t*>(held_), held_size_);
  held_ = nullptr;
  held_size_ = 0;
  in_memory_ = false;
  data_ = buffer_.data();
  data_offset_ = offset;
  position_ = 0;
  end_ = 0;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    stop(RecordStatus::Malformed, "the file cannot be read");
  }
}

void RecordReader::close() {
  release_file();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_memory_ = false;
  data_ = nullptr;
  buffer_.clear();
  buffer_.shrink_to_fit();
  reset_position();
}

void RecordReader::reset_position() {
  position_ = 0;
  end_ = 0;
  data_offset_ = 0;
  read_failed_ = false;
  stuck_ = RecordStatus::Ok;
  end_marked_ = false;
  records_read_ = 0;
  failure_offset_ = 0;
  failure_reason_ = "";
}

std::uint64_t RecordReader::failure_offset() const {
  return failure_offset_;
}

std::string_view RecordReader::failure_reason() const {
  return failure_reason_;
}

// Makes count bytes from position_ available in data_; false when the file ends (or cannot be
// read) first. Bytes already consumed are dropped from the front of the buffer to make room.
bool RecordReader::ensure(std::size_t count) {
  if (end_ - position_ >= count) return true;
  if (in_memory_ || fd_ < 0) return false;
  std::size_t kept = end_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, kept);
  data_offset_ += position_;
  position_ = 0;
  end_ = kept;
  while (end_ < count) {
    ssize_t got = read_some(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got <= 0) {
      read_failed_ = got < 0;
      return false;
    }
    end_ += static_cast<std::size_t>(got);
  }
  return true;
}

// Records a final status: every later read returns it until the next rewind. A Malformed
// result keeps the offset of the byte where reading failed.
RecordStatus RecordReader::stop(RecordStatus status, const char* reason) {
  if (status == RecordStatus::Malformed) return stop_at(data_offset_ + position_, reason);
  stuck_ = status;
  return status;
}

RecordStatus RecordReader::stop_at(std::uint64_t offset, const char* reason) {
  stuck_ = RecordStatus::Malformed;
  failure_offset_ = offset;
  failure_reason_ = reason;
  return stuck_;
}

// Reads one block and returns a view of its data bytes, valid until the next read. first tells
// whether the block starts a record: the physical end of the file there is the end of the file,
// anywhere else a record cut short.
RecordStatus RecordReader::next_piece(std::span<const std::uint8_t>& piece, bool& last,
                                      bool first) {
  if (!ensure(1)) {
    if (read_failed_) return stop(RecordStatus::Malformed, "the file cannot be read");
    return first ? stop(RecordStatus::EndOfFile, "")
                 : stop(RecordStatus::Malformed, "the file ends inside a record");
  }
  std::uint8_t length_byte = data_[position_];
  if (length_byte == FILE_END) {
    // The end mark ends the cases only where a record would start and only as the last byte:
    // a damaged length byte that happens to read 0x82 must not end the cases quietly.
    if (!first) return stop(RecordStatus::Malformed, "the end mark cuts a record short");
    if (ensure(2)) return stop(RecordStatus::Malformed, "bytes follow the end mark");
    if (read_failed_) return stop(RecordStatus::Malformed, "the file cannot be read");
    end_marked_ = true;
    return stop(RecordStatus::EndOfFile, "");
  }
  if (length_byte > FILE_END) return stop(RecordStatus::Malformed, "bad length byte");
  last = length_byte != CONTINUED;
  std::size_t count = last ? length_byte : PIECE;
  // The block is the length byte, the data and the length byte again.
  if (!ensure(count + 2)) return stop(RecordStatus::Malformed, "the file ends inside a block");
  if (data_[position_ + count + 1] != length_byte) {
    return stop(RecordStatus::Malformed, "the trailing byte differs from the length byte");
  }
  piece = std::span<const std::uint8_t>(data_ + position_ + 1, count);
  position_ += count + 2;
  return RecordStatus::Ok;
}

RecordStatus RecordReader::read_record(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!is_open()) return RecordStatus::EndOfFile;
  if (stuck_ != RecordStatus::Ok) return stuck_;
  bool last = false;
  for (bool first = true; !last; first = false) {
    std::span<const std::uint8_t> piece;
    RecordStatus status = next_piece(piece, last, first);
    if (status != RecordStatus::Ok) {
      bytes.clear();
      return status;
    }
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  }
  ++records_read_;
  return RecordStatus::Ok;
}

RecordStatus RecordReader::read_record(std::span<std::uint8_t> wanted) {
  if (!is_open()) return RecordStatus::EndOfFile;
  if (stuck_ != RecordStatus::Ok) return stuck_;
  const std::uint64_t start = data_offset_ + position_;
  std::size_t length = 0;
  bool last = false;
  for (bool first = true; !last; first = false) {
    std::span<const std::uint8_t> piece;
    RecordStatus status = next_piece(piece, last, first);
    if (status != RecordStatus::Ok) return status;
    if (piece.size() > wanted.size() - length) return too_long(start);
    if (!piece.empty()) std::memcpy(wanted.data() + length, piece.data(), piece.size());
    length += piece.size();
  }
  if (length < wanted.size()) return stop_at(start, "the record is shorter than its values");
  ++records_read_;
  return RecordStatus::Ok;
}

RecordStatus RecordReader::too_long(std::uint64_t start) {
  return stop_at(start, "the record is longer than its values");
}

RecordStatus RecordReader::read_record_view(std::size_t wanted,
                                            std::span<const std::uint8_t>& view) {
  // The usual record: one block of exactly the wanted length, whole in the buffer, its
  // trailing byte equal to its length byte. Anything else takes the checks of next_piece.
  if (stuck_ == RecordStatus::Ok && wanted <= PIECE && end_ - position_ >= wanted + 2 &&
      data_[position_] == wanted && data_[position_ + wanted + 1] == wanted) {
    view = std::span<const std::uint8_t>(data_ + position_ + 1, wanted);
    position_ += wanted + 2;
    ++records_read_;
    return RecordStatus::Ok;
  }
  if (!is_open()) return RecordStatus::EndOfFile;
  if (stuck_ != RecordStatus::Ok) return stuck_;
  const std::uint64_t start = data_offset_ + position_;
  std::span<const std::uint8_t> piece;
  bool last = false;
  RecordStatus status = next_piece(piece, last, true);
  if (status != RecordStatus::Ok) return status;
  if (piece.size() > wanted) return too_long(start);
  if (piece.size() == wanted && last) {
    view = piece;
    ++records_read_;
    return RecordStatus::Ok;
  }
  // The record runs into later blocks: gather it.
  gathered_.resize(wanted);
  std::size_t length = piece.size();
  if (length > 0) std::memcpy(gathered_.data(), piece.data(), length);
  while (!last) {
    status = next_piece(piece, last, false);
    if (status != RecordStatus::Ok) return status;
    if (piece.size() > wanted - length) return too_long(start);
    if (!piece.empty()) std::memcpy(gathered_.data() + length, piece.data(), piece.size());
    length += piece.size();
  }
  if (length < wanted) return stop_at(start, "the record is shorter than its values");
  view = gathered_;
  ++records_read_;
  return RecordStatus::Ok;
}

// ---------------------------------------------------------------------------------------------
// RecordWriter

RecordWriter::~RecordWriter() {
  close_delete();
}

bool RecordWriter::create(const std::filesystem::path& path) {
  close_delete();
  if (!file_.begin(path)) return false;
  buffer_.resize(BUFFER_SIZE);
  used_ = 0;
  failed_ = false;
  buffer_[used_++] = FILE_START;
  return true;
}

bool RecordWriter::is_open() const {
  return file_.is_open();
}

bool RecordWriter::flush() {
  if (!failed_ && used_ > 0 &&
      !file_.write(std::as_bytes(std::span<const std::uint8_t>(buffer_.data(), used_)))) {
    failed_ = true;
  }
  used_ = 0;
  return !failed_;
}

void RecordWriter::put_block(std::uint8_t length_byte, const std::uint8_t* data,
                             std::size_t count) {
  if (buffer_.size() - used_ < count + 2) flush();
  buffer_[used_++] = length_byte;
  if (count > 0) std::memcpy(buffer_.data() + used_, data, count);
  used_ += count;
  buffer_[used_++] = length_byte;
}

bool RecordWriter::write_record(std::span<const std::uint8_t> bytes) {
  if (!file_.is_open() || failed_) return false;
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > PIECE) {
    put_block(CONTINUED, data, PIECE);
    data += PIECE;
    left -= PIECE;
  }
  put_block(static_cast<std::uint8_t>(left), data, left);
  return !failed_;
}

bool RecordWriter::close_keep(WithdrawTest withdraw) {
  if (!file_.is_open()) return false;
  if (used_ == buffer_.size()) flush();
  buffer_[used_++] = FILE_END;
  bool ok = flush();
  if (ok) {
    ok = file_.commit(withdraw);
  } else {
    file_.abandon();
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  return ok;
}

void RecordWriter::close_delete() {
  if (!file_.is_open()) return;
  file_.abandon();
  buffer_.clear();
  buffer_.shrink_to_fit();
}

const std::filesystem::path& RecordWriter::path() const {
  return file_.target();
}

}  // namespace korvel
