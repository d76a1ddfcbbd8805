// Finding the companion files.
//
// Exports: find_companion_file (declared in companion_files.h).
#include "session/companion_files.h"

#include <system_error>

#include "session/session.h"

#ifndef KORVEL_SHARE_DIR
#define KORVEL_SHARE_DIR "/usr/local/share/korvel"
#endif

namespace korvel {
namespace {

namespace fs = std::filesystem;

// The folder of the installed companion files: share/korvel beside the folder of the program
// (so that an installed tree works wherever it was unpacked), else the folder chosen when the
// program was built.
const fs::path& installed_folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path beside = program.parent_path().parent_path() / "share" / "korvel";
    if (!ec && fs::is_directory(beside, ec)) return beside;
    return fs::path(KORVEL_SHARE_DIR);
  }();
  return folder;
}

}  // namespace

std::optional<fs::path> find_companion_file(const Session& session, std::string_view name) {
  const fs::path candidates[] = {session.folder / name, fs::path("/PRAXON") / name,
                                 installed_folder() / name};
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace korvel
