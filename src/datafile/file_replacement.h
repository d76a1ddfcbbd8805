// Replacing a file without losing the old one.
//
// A FileReplacement writes the new contents of a named file so that the old contents survive
// anything short of a completed commit:
//   - a regular target (or one that does not exist yet) is written to a temporary file beside
//     it, which commit flushes to the disk and renames over the target, giving it the old
//     file's permission bits;
//   - a symbolic link is followed to the file it names, which is then replaced as above (the
//     link itself stays);
//   - a device or FIFO is written directly (it cannot be replaced, and must not be).
// Abandoning, destroying the object, or an interrupt (remove_temporary_files) removes the
// temporary file and leaves the target as it was.
//
// Exports: WithdrawTest, FileReplacement, remove_temporary_files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace korvel {

// Asked by a commit once the new contents are on the disk, just before the rename: true when
// the work that wrote them has been told to stop since, so that the replacement is withdrawn.
using WithdrawTest = bool (*)();

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement() { abandon(); }

  // Starts replacing target; false (errno set) when the temporary file, or the device, cannot
  // be opened. A replacement already under way is abandoned first.
  bool begin(const std::filesystem::path& target);
  bool is_open() const { return fd_ >= 0; }
  // Writes all the bytes, retrying after signals and short writes; false after any failure,
  // and every later write and the commit fail too.
  bool write(std::span<const std::byte> bytes);
  bool write(std::string_view text);
  // Completes the replacement: flush to the disk, the old permission bits, rename over the
  // target. False when any write, the flush or the rename failed, or when withdraw (if given)
  // answers true just before the rename; the target is then left as it was (a device has
  // received what was written).
  bool commit(WithdrawTest withdraw = nullptr);
  // Removes the temporary file; the target is left as it was.
  void abandon();
  // The file the user named (before any symbolic link is followed).
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;     // as named
  std::filesystem::path written_;    // the file that receives the contents: the link followed
  std::filesystem::path temporary_;  // beside written_; empty when writing directly
  int fd_ = -1;
  int slot_ = -1;  // the entry of the temporary file in the list removed on an interrupt
  bool failed_ = false;
};

// Removes every temporary file of a replacement under way. Safe to call from a signal handler
// (it only calls unlink on names prepared in advance).
void remove_temporary_files();

}  // namespace korvel
