// Text files of the program: command files, companion files, reports, the text copy and the
// printer. Lines are read whole (a trailing carriage return is dropped) and written with '\n'.
//
// Exports: MAX_LINE_BYTES, add_line_byte, cut_line, TextReader, TextWriter.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "datafile/file_replacement.h"

namespace korvel {

// The longest line kept from the keyboard or a text file, in bytes: the 999 columns of the
// input line, each up to four bytes of UTF-8. The rest of a longer line is read and dropped, so
// that a file without line ends cannot fill the memory.
inline constexpr std::size_t MAX_LINE_BYTES = 4 * 999;

// Adds a byte read to a line. Past MAX_LINE_BYTES bytes only the first one that is not blank is
// kept: a line with text that far out still shows that it is longer than the input line holds,
// and is refused instead of being run cut short.
inline void add_line_byte(std::string& line, char c) {
  if (line.size() < MAX_LINE_BYTES ||
      (line.size() == MAX_LINE_BYTES && static_cast<unsigned char>(c) > ' ')) {
    line += c;
  }
}

// A whole line cut as add_line_byte cuts it.
inline void cut_line(std::string& line) {
  if (line.size() <= MAX_LINE_BYTES) return;
  std::string kept;
  kept.reserve(MAX_LINE_BYTES + 1);
  for (const char c : line) add_line_byte(kept, c);
  line = std::move(kept);
}

// Reads an existing text file line by line.
class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader() { close(); }

  bool open(const std::filesystem::path& path);
  bool is_open() const { return file_ != nullptr; }
  // The next line without its line end, cut by add_line_byte; nullopt at the end of the file.
  std::optional<std::string> read_line();
  void close();
  const std::filesystem::path& path() const { return path_; }
  // The number (from 1) of the line read last; 0 before the first.
  std::size_t line_number() const { return line_number_; }
  // Exchanges the files of two readers, each with its path and its place in the file.
  void swap(TextReader& other) noexcept {
    std::swap(file_, other.file_);
    std::swap(path_, other.path_);
    std::swap(line_number_, other.line_number_);
  }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::size_t line_number_ = 0;
};

// Writes a text file, or replaces one whole (FileReplacement), or feeds a printing command
// through a pipe.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter() { close(); }

  // Creates (or truncates) the file; append keeps what it holds.
  bool open(const std::filesystem::path& path, bool append = false);
  // Begins replacing the file: what is written reaches it only when close succeeds.
  bool open_replacing(const std::filesystem::path& path);
  // Starts `command` (found on PATH, run without a shell) with its standard input as this file.
  bool open_pipe(const char* command);
  bool is_open() const { return file_ != nullptr || replacement_.is_open(); }
  void write(std::string_view text);
  // Sends what is buffered on to the file; false when any write so far failed.
  bool flush();
  // False when any write or the close failed (a replaced file is then left as it was). A file
  // being replaced is withdrawn instead when withdraw answers true just before the rename.
  bool close(WithdrawTest withdraw = nullptr);
  // Closes without completing a replacement: the file replaced is left as it was.
  void abandon();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  FileReplacement replacement_;  // open instead of file_ while a file is replaced
  std::string pending_;          // text not yet handed to the replacement
  int child_ = -1;               // process id of the printing command
  bool failed_ = false;
  std::filesystem::path path_;
};

}  // namespace korvel
