// Help topics from the help file "KORVEL.HLP".
//
// The file holds topics, each introduced by a line "@" with the topic number right-aligned in
// columns 2-5 and ended by the next line that begins with "@". Topics are numbered by command
// code; topic 0 is the overview and topic 40 the one the PR command shows.
//
// Exports: show_help, help_topic_lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel {

struct Session;

// Shows one topic on the screen and returns true. A missing file gives a message and a missing
// topic shows nothing; both return false.
bool show_help(Session& session, int topic);

// The lines of one topic as the help file holds them, without its header line; nullopt when the
// file or the topic is missing.
std::optional<std::vector<std::string>> help_topic_lines(const Session& session, int topic);

}  // namespace korvel
