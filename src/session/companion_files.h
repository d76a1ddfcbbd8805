// The companion files of the program (definition, menu, help, tutorial and demonstration
// files, and the sample data): where they are found.
//
// Exports: find_companion_file, say_where_companion_was_sought, with_sample_folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

struct Session;

// Looks for a companion file in the current folder, then in /PRAXON/, then among the installed
// files of the program.
std::optional<std::filesystem::path> find_companion_file(const Session& session,
                                                         std::string_view name);

// Writes, under the message that a companion file is missing, the line that names the folders
// it was looked for in: " KORVEL.DEF DOES NOT EXIST IN /home/ann, /PRAXON OR /usr/share/korvel."
void say_where_companion_was_sought(Session& session, std::string_view name);

// A line of the tutorial or the help file (in the program's code page) with each mark
// "%SAMPLES%" replaced by the folder of the installed sample data files, so that the texts tell
// a new user where to copy them from.
std::string with_sample_folder(const Session& session, std::string line);

}  // namespace korvel
