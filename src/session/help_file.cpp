// Showing a topic of the help file.
#include "session/help_file.h"

#include <optional>

#include "session/companion_files.h"
#include "session/session.h"

namespace korvel {
namespace {

// The topic number of a header line ("(1X,I4)": columns 2-5).
int topic_number(const std::string& line) {
  // The reader hands over this one line once and then reports the end, so read_record sees a
  // single record.
  std::optional<std::string> once = line;
  const auto values = read_record(
      " (1X,I4)",
      [&once]() {
        std::optional<std::string> taken;
        taken.swap(once);
        return taken;
      },
      1);
  // A header whose columns 2-5 give no readable number yields -1.
  if (!values || values->empty()) return -1;
  const auto* number = std::get_if<std::int32_t>(&values->front());
  return number != nullptr ? *number : -1;
}

bool is_header(const std::string& line) {
  return !line.empty() && line[0] == '@';
}

// Reads the file up to the header line of the topic; false when the topic is not there.
bool find_topic(TextReader& file, int topic) {
  while (const std::optional<std::string> line = file.read_line()) {
    // On success the reader stands just past the header, so the next read gives the topic's first
    // line.
    if (is_header(*line) && topic_number(*line) == topic) return true;
  }
  return false;
}

}  // namespace

bool show_help(Session& session, int topic) {
  TextReader file;
  const auto path = find_companion_file(session, "KORVEL.HLP");
  if (!path || !file.open(*path)) {
    console_template(session, " (' HELP FILE IS NOT IN YOUR DIRECTORY')");
    return false;
  }
  // A missing topic returns false without any message.
  if (!find_topic(file, topic)) return false;
  std::optional<std::string> line;
  while ((line = file.read_line()) && !is_header(*line)) {
    // Each line is turned into codes through the character table before with_sample_folder sees
    // it.
    std::string text = with_sample_folder(session, session.characters.to_internal(*line));
    // This pads a short line with blanks and cuts a long one, so "ABC" gets 76 blanks and fills
    // the A79 field.
    text.resize(79, ' ');
    console_template(session, " (1X,A79)", TemplateItems().text(text));
  }
  return true;
}

std::optional<std::vector<std::string>> help_topic_lines(const Session& session, int topic) {
  TextReader file;
  const auto path = find_companion_file(session, "KORVEL.HLP");
  if (!path || !file.open(*path) || !find_topic(file, topic)) return std::nullopt;
  std::vector<std::string> lines;
  std::optional<std::string> line;
  while ((line = file.read_line()) && !is_header(*line)) lines.push_back(std::move(*line));
  return lines;
}

}  // namespace korvel
