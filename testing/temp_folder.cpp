// Test support: temporary folders.
#include "testing/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace korvel::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  // The process id and a shared counter give each folder its own name, as "korvel-test-4242-0",
  // then "-1".
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("korvel-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  // Clears a leftover folder of the same name before creating it.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

void TempFolder::write(std::string_view name, std::string_view content) const {
  // Binary mode writes the bytes without newline translation; a file that cannot be opened is left
  // unwritten.
  std::ofstream out(path_ / name, std::ios::binary);
  out << content;
}

std::string TempFolder::read(std::string_view name) const {
  // A missing file reads as an empty string.
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempFolder::exists(std::string_view name) const {
  return fs::exists(path_ / name);
}

}  // namespace korvel::testing
