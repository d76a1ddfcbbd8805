// Text files: line reading, writing, and the pipe to a printing command.
#include "datafile/text_file.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

// Handed to posix_spawnp so that the printing command gets this process's environment.
extern char** environ;

namespace korvel {

bool TextReader::open(const std::filesystem::path& path) {
  // Any file still open is closed first, so a reader holds only one file at a time and counts its
  // lines from zero again.
  close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ != nullptr) path_ = path;
  line_number_ = 0;
  return file_ != nullptr;
}

std::optional<std::string> TextReader::read_line() {
  if (file_ == nullptr) return std::nullopt;
  std::string line;
  int c = 0;
  bool any = false;
  // The loop goes on to the line end even after add_line_byte stops keeping bytes, so the rest of
  // an overlong line is read and dropped.
  while ((c = std::getc(file_)) != EOF && c != '\n') {
    any = true;
    add_line_byte(line, static_cast<char>(c));
  }
  // Only an end of file with no bytes read ends the lines: a last line without '\n' is still
  // returned, and an empty line ("\n") gives an empty string.
  if (c == EOF && !any) return std::nullopt;
  ++line_number_;
  // Lines ended with "\r\n" come back without the carriage return.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TextReader::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

bool TextWriter::open(const std::filesystem::path& path, bool append) {
  close();
  failed_ = false;
  file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (file_ != nullptr) path_ = path;
  return file_ != nullptr;
}

bool TextWriter::open_replacing(const std::filesystem::path& path) {
  close();
  failed_ = false;
  if (!replacement_.begin(path)) return false;
  path_ = path;
  return true;
}

bool TextWriter::open_pipe(const char* command) {
  close();
  failed_ = false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The command reads the pipe as its standard input; its copy of the write end is closed so it
  // sees the end of input when this side closes.
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The signals this program ignores are the printing command's own to act on.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF));
  char* argv[] = {const_cast<char*>(command), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, command, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return false;
  }
  file_ = fdopen(fds[1], "wb");
  child_ = pid;
  path_ = command;
  return file_ != nullptr;
}

void TextWriter::write(std::string_view text) {
  if (text.empty()) return;
  if (replacement_.is_open()) {
    // Handed on in large pieces: no system call per line.
    pending_ += text;
    // Text gathers up to 64 KiB before one write to the replacement.
    if (pending_.size() >= 64 * 1024) flush();
    return;
  }
  if (file_ == nullptr) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool TextWriter::flush() {
  if (replacement_.is_open()) {
    // A failed write sets failed_, which stays set until the next open.
    if (!pending_.empty() && !replacement_.write(pending_)) failed_ = true;
    pending_.clear();
  } else if (file_ != nullptr && std::fflush(file_) != 0) {
    failed_ = true;
  }
  return !failed_;
}

void TextWriter::abandon() {
  pending_.clear();
  replacement_.abandon();
  close();
}

bool TextWriter::close(WithdrawTest withdraw) {
  if (replacement_.is_open()) {
    // If buffered text could not be written, the replacement is abandoned and the old file stays
    // as it was.
    if (!flush()) {
      replacement_.abandon();
    } else if (!replacement_.commit(withdraw)) {
      failed_ = true;
    }
    path_.clear();
    return !failed_;
  }
  if (file_ == nullptr) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (child_ > 0) {
    int status = 0;
    // Waiting is retried when a signal interrupts it.
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    // A command that ends by a signal or with a nonzero status makes close report failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed_ = true;
    child_ = -1;
  }
  path_.clear();
  return !failed_;
}

}  // namespace korvel
