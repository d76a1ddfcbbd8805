// Replacing a file through a temporary file and a rename, and the list of temporary files that
// an interrupt removes.
#include "datafile/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The temporary files under way, by name, so that a signal handler can remove them. A slot is
// taken with `used`, filled, then published with `ready`; the handler reads only ready slots.
struct TemporarySlot {
  std::atomic<bool> used{false};
  std::atomic<bool> ready{false};
  std::array<char, 4096> name{};
};
std::array<TemporarySlot, 16> temporary_slots;

// Enters a name in the list; -1 when the list is full or the name too long (the file is then
// still written and renamed, only an interrupt would leave it behind).
int register_temporary(const fs::path& name) {
  const std::string& text = name.native();
  if (text.size() >= TemporarySlot{}.name.size()) return -1;
  for (std::size_t k = 0; k < temporary_slots.size(); ++k) {
    TemporarySlot& slot = temporary_slots[k];
    bool expected = false;
    if (!slot.used.compare_exchange_strong(expected, true)) continue;
    std::memcpy(slot.name.data(), text.c_str(), text.size() + 1);
    slot.ready.store(true);
    return static_cast<int>(k);
  }
  return -1;
}

void unregister_temporary(int k) {
  if (k < 0) return;
  TemporarySlot& slot = temporary_slots[static_cast<std::size_t>(k)];
  slot.ready.store(false);
  slot.used.store(false);
}

// The file a name finally stands for once its symbolic links are followed (at most 40, as the
// system itself allows). A link whose target does not exist yet names that target.
fs::path follow_links(fs::path name) {
  std::error_code ec;
  for (int hops = 0; hops < 40; ++hops) {
    if (!fs::is_symlink(fs::symlink_status(name, ec))) return name;
    const fs::path link = fs::read_symlink(name, ec);
    if (ec) return name;
    name = link.is_absolute() ? link : name.parent_path() / link;
  }
  return name;
}

// Creates a new temporary file beside name: unique within the process by a counter, across
// processes by the process id, and O_EXCL guards against a stray file holding the same name.
int create_beside(const fs::path& name, fs::path& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = name.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = name;
    temporary.replace_filename(stem + std::to_string(counter++));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes a rename in the folder durable; a failure here loses nothing already renamed.
void sync_folder(const fs::path& name) {
  const fs::path folder = name.has_parent_path() ? name.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool FileReplacement::begin(const fs::path& target) {
  abandon();
  target_ = target;
  written_ = follow_links(target);
  failed_ = false;
  struct stat old {};
  const bool exists = ::stat(written_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, a FIFO (or anything else that is not a plain file) is written where it stands.
    fd_ = ::open(written_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd_ >= 0;
  }
  fd_ = create_beside(written_, temporary_);
  if (fd_ < 0) {
    temporary_.clear();
    return false;
  }
  slot_ = register_temporary(temporary_);
  if (exists) {
    // The new file keeps what the user had: the permission bits, and the owner where the
    // system allows it.
    ::fchmod(fd_, old.st_mode & 07777);
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) errno = 0;
  }
  return true;
}

bool FileReplacement::write(std::span<const std::byte> bytes) {
  if (fd_ < 0 || failed_) return false;
  const auto* from = reinterpret_cast<const char*>(bytes.data());
  std::size_t count = bytes.size();
  while (count > 0) {
    const ssize_t put = ::write(fd_, from, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed_ = true;
      return false;
    }
    from += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

bool FileReplacement::write(std::string_view text) {
  return write(std::as_bytes(std::span<const char>(text.data(), text.size())));
}

bool FileReplacement::commit(WithdrawTest withdraw) {
  if (fd_ < 0) return false;
  if (temporary_.empty()) {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !failed_;
  }
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  // The last moment the work can still be stopped without a trace: after the rename it has
  // finished.
  if (ok && withdraw != nullptr && withdraw()) {
    ok = false;
    errno = ECANCELED;
  }
  if (ok) ok = ::rename(temporary_.c_str(), written_.c_str()) == 0;
  const int saved = errno;
  if (ok) {
    sync_folder(written_);
  } else {
    ::unlink(temporary_.c_str());
  }
  unregister_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  errno = saved;
  return ok;
}

void FileReplacement::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  unregister_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
}

void remove_temporary_files() {
  for (TemporarySlot& slot : temporary_slots) {
    if (slot.ready.load()) ::unlink(slot.name.data());
  }
}

}  // namespace korvel
