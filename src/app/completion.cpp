// Tab completion of the command line from the command table, the help topics, the variables of
// the file in use and the files of the folder.
#include "app/completion.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_loop.h"
#include "session/help_file.h"
#include "session/session.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// What ends a word of a command line for completion: a variable name holds none of these.
constexpr std::string_view kSeparators = " \t/*=,";

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool all_capitals(std::string_view word) {
  return word.size() >= 2 &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::vector<std::string> words_of(std::string_view text, std::string_view separators) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(separators, at)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The command word a topic's heading gives (" HI  -  HISTOGRAM", " US  -  USE: NAME THE ...",
// " STEM  -  STEM-AND-LEAF DISPLAY"): the word before the dash when it is more than the key,
// else the title up to its colon, else the title's first word; the key itself when the word
// found does not begin with it.
std::string command_word(const CommandRow& row,
                         const std::optional<std::vector<std::string>>& topic) {
  const std::string key(row.key);
  if (!topic || topic->empty()) return key;
  const std::string& heading = topic->front();
  const std::size_t dash = heading.find("  -  ");
  if (dash == std::string::npos) return key;
  const std::vector<std::string> before = words_of(heading.substr(0, dash), " ");
  std::string word;
  if (before.size() == 1 && before.front().size() > 2) {
    word = before.front();
  } else {
    const std::string title = heading.substr(dash + 5);
    const std::vector<std::string> words = words_of(title.substr(0, title.find(':')), " ");
    if (!words.empty()) word = words.front();
  }
  return all_capitals(word) && word.starts_with(key) ? word : key;
}

// The capital words of a text, leaving out those in parentheses or quotes (which explain);
// `depth` carries an open parenthesis on to the next line.
void add_capital_words(std::string_view text, int& depth, std::vector<std::string>& words) {
  std::string word;
  bool quoted = false;
  const auto take = [&] {
    if (depth == 0 && !quoted && all_capitals(word)) words.push_back(word);
    word.clear();
  };
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '_') {
      word += c;
      continue;
    }
    take();
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == '\'') quoted = !quoted;
  }
  take();
}

// The words a command's help topic shows for it, from its syntax lines (at the start of a line
// the command word, then its words up to the explanation after two blanks) and its list of
// options (the indented lines after "Options"). Before the "/", a capital word that follows the
// command word, "[" or "|" (MENU ON | OFF, MODEL depvar = [CONSTANT + ...]); after it, every
// capital word of the syntax and of the list.
struct CommandWords {
  std::vector<std::string> before_slash;
  std::vector<std::string> after_slash;
};

// The capital words that follow the command word, "[" or "|" in the part of a syntax line before
// its "/".
void add_leading_words(std::string_view syntax, std::vector<std::string>& words) {
  const std::vector<std::string> tokens = words_of(syntax, " ");
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    std::string word = tokens[i];
    const std::string& previous = tokens[i - 1];
    if (word.starts_with('[')) {
      word.erase(0, 1);
    } else if (i != 1 && previous != "|" && previous != "[") {
      continue;
    }
    while (!word.empty() && (word.back() == ']' || word.back() == ',')) word.pop_back();
    if (all_capitals(word)) words.push_back(word);
  }
}

CommandWords command_words_of(const std::vector<std::string>& topic, const std::string& command) {
  CommandWords words;
  bool in_options = false;
  int depth = 0;
  for (const std::string& line : topic) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
      in_options = false;
    } else if (first == 1 && line.compare(first, command.size() + 1, command + ' ') == 0) {
      const std::string_view syntax =
          std::string_view(line).substr(0, line.find("  ", first + command.size() + 1));
      const std::size_t slash = syntax.find('/');
      add_leading_words(syntax.substr(0, slash), words.before_slash);
      if (slash != std::string_view::npos) {
        int syntax_depth = 0;
        add_capital_words(syntax.substr(slash + 1), syntax_depth, words.after_slash);
      }
    } else if (line.compare(first, 7, "Options") == 0) {
      in_options = true;
      depth = 0;
    } else if (in_options && first >= 3) {
      add_capital_words(line, depth, words.after_slash);
    } else {
      in_options = false;
    }
  }
  return words;
}

std::vector<std::string> command_words(const Session& session) {
  std::vector<std::string> words;
  for (const CommandRow& row : command_table()) {
    if (row.key == "  ") continue;
    words.push_back(command_word(row, help_topic_lines(session, row.code)));
  }
  return words;
}

// The names of the variables of the file in use, as they are typed ("AGE", "REGION$", "X(3)").
std::vector<std::string> variable_names(const Session& session) {
  std::vector<std::string> names;
  if (session.run.input_data_file == Channel::None) return names;
  for (const std::string& field : session.file_header.names) {
    std::string name;
    for (const char c : field) {
      if (c != ' ') name += c;
    }
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// The plain names (1-8 capitals and digits) of the folder's files with the extension.
std::vector<std::string> file_names(const fs::path& folder, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(extension) || !it->is_regular_file(ec)) continue;
    const std::string plain = name.substr(0, name.size() - extension.size());
    if (plain.empty() || plain.size() > 8 || !std::all_of(plain.begin(), plain.end(), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        })) {
      continue;
    }
    names.push_back(plain);
  }
  return names;
}

// The words that may follow the command's words `before` (the command word first).
std::vector<std::string> words_after(Session& session, const std::vector<std::string>& before,
                                     bool after_slash) {
  const int code = find_command(session, upper(before.front()), false);
  if (code == 0) return {};
  const CommandRow& row = command_table()[static_cast<std::size_t>(code - 1)];
  if (before.size() == 1 && !after_slash) {
    if (!row.file_extension.empty()) return file_names(session.folder, row.file_extension);
    if (row.names_command) return command_words(session);
  }
  std::vector<std::string> words = variable_names(session);
  if (const auto topic = help_topic_lines(session, code)) {
    const CommandWords own = command_words_of(*topic, command_word(row, topic));
    const std::vector<std::string>& offered = after_slash ? own.after_slash : own.before_slash;
    words.insert(words.end(), offered.begin(), offered.end());
  }
  return words;
}

}  // namespace

Completions completion_candidates(Session& session, std::string_view before_cursor) {
  Completions found;
  found.word_start = before_cursor.size();
  // Inside a quoted text nothing is offered.
  if (std::count(before_cursor.begin(), before_cursor.end(), '\'') % 2 != 0 ||
      std::count(before_cursor.begin(), before_cursor.end(), '"') % 2 != 0) {
    return found;
  }
  const std::size_t separator = before_cursor.find_last_of(kSeparators);
  found.word_start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::string typed = upper(before_cursor.substr(found.word_start));
  const std::string_view head = before_cursor.substr(0, found.word_start);
  const std::vector<std::string> before = words_of(head, kSeparators);
  const std::vector<std::string> pool =
      before.empty() ? command_words(session)
                     : words_after(session, before, head.find('/') != std::string_view::npos);
  for (const std::string& word : pool) {
    if (word.starts_with(typed)) found.words.push_back(word);
  }
  std::sort(found.words.begin(), found.words.end());
  found.words.erase(std::unique(found.words.begin(), found.words.end()), found.words.end());
  return found;
}

}  // namespace korvel
