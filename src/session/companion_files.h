// The companion files of the program (definition, menu, help, tutorial and demonstration
// files, and the sample data): where they are found.
//
// Exports: find_companion_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvel {

struct Session;

// Looks for a companion file in the current folder, then in /PRAXON/, then among the installed
// files of the program.
std::optional<std::filesystem::path> find_companion_file(const Session& session,
                                                         std::string_view name);

}  // namespace korvel
