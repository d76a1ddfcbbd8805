// Finding the companion files.
#include "session/companion_files.h"

#include <array>
#include <string>
#include <system_error>

#include "session/session.h"
#include "terminal/terminal.h"

#ifndef KORVEL_SHARE_DIR
#define KORVEL_SHARE_DIR "/usr/local/share/korvel"
#endif

namespace korvel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSampleFolderMark = "%SAMPLES%";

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

// The folders searched, in order: the current folder, /PRAXON, the installed files.
std::array<fs::path, 3> companion_folders(const Session& session) {
  return {session.folder, fs::path("/PRAXON"), installed_folder()};
}

// A folder's name as the screen shows it: in the program's code page, as typed names are held.
std::string shown(const Session& session, const std::string& text) {
  return session.characters.to_internal(session.utf8_text ? utf8_to_cp437(text) : text);
}

}  // namespace

std::optional<fs::path> find_companion_file(const Session& session, std::string_view name) {
  for (const fs::path& folder : companion_folders(session)) {
    const fs::path candidate = folder / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void say_where_companion_was_sought(Session& session, std::string_view name) {
  const std::array<fs::path, 3> folders = companion_folders(session);
  std::string text(name);
  text += " DOES NOT EXIST IN ";
  for (std::size_t k = 0; k < folders.size(); ++k) {
    if (k > 0) text += k + 1 < folders.size() ? ", " : " OR ";
    text += folders[k].string();
  }
  text += '.';
  console_template(session, " (' ',A)", TemplateItems().text(shown(session, text)));
}

std::string with_sample_folder(const Session& session, std::string line) {
  // The sample data files are installed with the other companion files.
  const std::string folder = shown(session, installed_folder().string());
  for (std::size_t at = line.find(kSampleFolderMark); at != std::string::npos;
       at = line.find(kSampleFolderMark, at + folder.size())) {
    line.replace(at, kSampleFolderMark.size(), folder);
  }
  return line;
}

}  // namespace korvel
