// Line editing and history of the command line, through libedit.
#include "terminal/line_editor.h"

#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <fstream>
#include <system_error>

#include "datafile/file_replacement.h"
#include "terminal/signal_flags.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_folder(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path folder(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The C library's character handling for the terminal's characters: the environment's locale
// when it agrees with the program about UTF-8, else the plain UTF-8 or C locale. libedit decodes
// what is typed, measures and shows it through this locale.
locale_t terminal_locale(bool utf8) {
  if (locale_t environment = ::newlocale(LC_CTYPE_MASK, "", nullptr)) {
    if ((std::string_view(::nl_langinfo_l(CODESET, environment)) == "UTF-8") == utf8) {
      return environment;
    }
    ::freelocale(environment);
  }
  return ::newlocale(LC_CTYPE_MASK, utf8 ? "C.UTF-8" : "C", nullptr);
}

// The locale of this thread is `locale` while the scope lasts.
class LocaleScope {
 public:
  explicit LocaleScope(locale_t locale) : previous_(::uselocale(locale)) {}
  ~LocaleScope() { ::uselocale(previous_); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::optional<fs::path> history_file_path(const char* xdg_state_home, const char* home) {
  if (const auto state = absolute_folder(xdg_state_home)) return *state / "korvel" / "history";
  if (const auto folder = absolute_folder(home)) {
    return *folder / ".local" / "state" / "korvel" / "history";
  }
  return std::nullopt;
}

CommandHistory::CommandHistory(std::optional<fs::path> file, int capacity)
    : history_(::history_init()), file_(std::move(file)) {
  HistEvent event;
  ::history(history_, &event, H_SETSIZE, capacity);
  ::history(history_, &event, H_SETUNIQUE, 1);
  if (!file_) return;
  std::ifstream in(*file_);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!is_blank(line)) ::history(history_, &event, H_ENTER, line.c_str());
  }
}

CommandHistory::~CommandHistory() {
  ::history_end(history_);
}

void CommandHistory::add(std::string_view line) {
  if (is_blank(line)) return;
  HistEvent event;
  if (::history(history_, &event, H_FIRST) != -1 && line == event.str) return;
  ::history(history_, &event, H_ENTER, std::string(line).c_str());
  save();
}

std::vector<std::string> CommandHistory::entries() const {
  std::vector<std::string> lines;
  HistEvent event;
  for (int found = ::history(history_, &event, H_LAST); found != -1;
       found = ::history(history_, &event, H_PREV)) {
    lines.emplace_back(event.str);
  }
  return lines;
}

void CommandHistory::save() const {
  if (!file_) return;
  std::error_code ec;
  fs::create_directories(file_->parent_path(), ec);
  const bool existed = fs::exists(*file_, ec);
  std::string text;
  for (const std::string& line : entries()) text += line + '\n';
  FileReplacement out;
  if (!out.begin(*file_) || !out.write(text) || !out.commit()) return;
  // The commands typed may name private files: a new history is for its owner's eyes only.
  if (!existed) fs::permissions(*file_, fs::perms::owner_read | fs::perms::owner_write, ec);
}

struct LineEditor::State {
  explicit State(std::optional<fs::path> file) : history(std::move(file)) {}
  ~State() {
    if (editor != nullptr) ::el_end(editor);
    if (errors != nullptr) std::fclose(errors);
    if (locale != nullptr) ::freelocale(locale);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  CommandHistory history;
  locale_t locale = nullptr;
  std::FILE* errors = nullptr;  // libedit's complaints (an unknown terminal type) go nowhere
  EditLine* editor = nullptr;
  std::FILE* out = nullptr;
  int fd = -1;
  bool utf8 = false;
  std::string prompt;        // the row the prompt stands on, up to the cursor
  bool interrupted = false;  // Ctrl-C ended the line being read
  CompletionSource completion;
  std::string after_tab;  // the line and the cursor as the last Tab left them
};

namespace {

LineEditor::State& state_of(EditLine* editor) {
  void* data = nullptr;
  ::el_get(editor, EL_CLIENTDATA, &data);
  return *static_cast<LineEditor::State*>(data);
}

char* prompt_of(EditLine* editor) {
  return state_of(editor).prompt.data();
}

// Reads one character typed at the keyboard. A signal ends the wait: SIGTERM or SIGHUP ends the
// keyboard; Ctrl-C ends the line as Enter would, and the line is then discarded. Bytes that are
// no character of the locale are dropped, as libedit itself does.
int read_character(EditLine* editor, wchar_t* out) {
  LineEditor::State& state = state_of(editor);
  char bytes[MB_LEN_MAX];
  std::size_t count = 0;
  for (;;) {
    char byte = 0;
    const ssize_t got = ::read(state.fd, &byte, 1);
    if (got < 0 && errno == EINTR) {
      if (end_requested()) return -1;
      if (interrupt_pending()) {
        state.interrupted = true;
        *out = L'\n';
        return 1;
      }
      continue;
    }
    if (got <= 0) return static_cast<int>(got);
    bytes[count++] = byte;
    std::mbstate_t shift{};
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, bytes, count, &shift);
    if (used == static_cast<std::size_t>(-2) && count < sizeof bytes) continue;
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      count = 0;
      continue;
    }
    *out = character;
    return 1;
  }
}

// The number of characters of UTF-8 or single-byte text (continuation bytes are not counted).
int character_count(std::string_view text, bool utf8) {
  if (!utf8) return static_cast<int>(text.size());
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The longest start that all the words share.
std::string common_start(const std::vector<std::string>& words) {
  std::string start = words.front();
  for (const std::string& word : words) {
    const auto differ = std::mismatch(start.begin(), start.end(), word.begin(), word.end());
    start.erase(differ.first, start.end());
  }
  return start;
}

// The width of the screen in columns, 80 when it does not tell.
std::size_t screen_columns(std::FILE* out) {
  winsize window{};
  if (::ioctl(::fileno(out), TIOCGWINSZ, &window) != 0 || window.ws_col == 0) return 80;
  return window.ws_col;
}

// The words in columns below the line being typed, across the screen.
void list_words(std::FILE* out, const std::vector<std::string>& words) {
  std::size_t widest = 0;
  for (const std::string& word : words) widest = std::max(widest, word.size());
  const std::size_t column = widest + 2;
  const std::size_t per_row = std::max<std::size_t>(1, (screen_columns(out) - 1) / column);
  std::string text = "\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += words[i];
    const bool row_ends = (i + 1) % per_row == 0 || i + 1 == words.size();
    text += row_ends ? std::string("\n") : std::string(column - words[i].size(), ' ');
  }
  std::fputs(text.c_str(), out);
  std::fflush(out);
}

// The line being edited and the place of the cursor in it, as one text.
std::string place_of(EditLine* editor) {
  const LineInfo* info = ::el_line(editor);
  return std::string(info->buffer, static_cast<std::size_t>(info->lastchar - info->buffer)) + '\0' +
         std::to_string(info->cursor - info->buffer);
}

// Tab: completes the word before the cursor from the completion source.
unsigned char complete_word(EditLine* editor, int) {
  LineEditor::State& state = state_of(editor);
  const LineInfo* info = ::el_line(editor);
  const std::string line(info->buffer, static_cast<std::size_t>(info->lastchar - info->buffer));
  const auto cursor = static_cast<std::size_t>(info->cursor - info->buffer);
  const Completions found = state.completion(std::string_view(line).substr(0, cursor));
  const bool second_tab = place_of(editor) == state.after_tab;
  state.after_tab = place_of(editor);
  if (found.words.empty() || found.word_start > cursor) return CC_REFRESH_BEEP;
  const std::string typed = line.substr(found.word_start, cursor - found.word_start);
  const std::string start =
      found.words.size() == 1 ? found.words.front() + ' ' : common_start(found.words);
  if (start.size() > typed.size()) {
    ::el_deletestr(editor, character_count(typed, state.utf8));
    ::el_insertstr(editor, start.c_str());
    state.after_tab = place_of(editor);
    return CC_REFRESH;
  }
  if (!second_tab) return CC_REFRESH_BEEP;
  list_words(state.out, found.words);
  return CC_REDISPLAY;
}

void bind(EditLine* editor, const char* keys, const char* command) {
  ::el_set(editor, EL_BIND, keys, command, static_cast<const char*>(nullptr));
}

}  // namespace

LineEditor::LineEditor(std::unique_ptr<State> state) : state_(std::move(state)) {}

LineEditor::~LineEditor() = default;

std::unique_ptr<LineEditor> LineEditor::open(std::FILE* in, std::FILE* out, bool utf8,
                                             std::optional<fs::path> history_file) {
  auto state = std::make_unique<State>(std::move(history_file));
  state->locale = terminal_locale(utf8);
  if (state->locale == nullptr) return nullptr;
  state->errors = std::fopen("/dev/null", "w");
  state->out = out;
  state->fd = ::fileno(in);
  state->utf8 = utf8;
  // libedit learns at the start whether the characters are UTF-8.
  const LocaleScope scope(state->locale);
  EditLine* editor =
      ::el_init("korvel", in, out, state->errors != nullptr ? state->errors : stderr);
  if (editor == nullptr) return nullptr;
  state->editor = editor;
  ::el_set(editor, EL_CLIENTDATA, state.get());
  ::el_set(editor, EL_EDITOR, "emacs");
  ::el_set(editor, EL_PROMPT, prompt_of);
  ::el_set(editor, EL_HIST, ::history, state->history.handle());
  ::el_set(editor, EL_GETCFN, read_character);
  // Home, End and Delete as the common terminals send them.
  for (const char* keys : {"\\e[1~", "\\e[7~", "\\e[H", "\\eOH"})
    bind(editor, keys, "ed-move-to-beg");
  for (const char* keys : {"\\e[4~", "\\e[8~", "\\e[F", "\\eOF"})
    bind(editor, keys, "ed-move-to-end");
  bind(editor, "\\e[3~", "ed-delete-next-char");
  // Clearing the screen would lose the menu screen: Ctrl-L draws the line again where it is.
  bind(editor, "^L", "ed-redisplay");
  // A tab is typed into the line, as the terminal's own line mode does (it separates words).
  bind(editor, "^I", "ed-insert");
  // The user's own key bindings (~/.editrc) have the last word.
  ::el_source(editor, nullptr);
  return std::unique_ptr<LineEditor>(new LineEditor(std::move(state)));
}

std::optional<std::string> LineEditor::read_line(std::string_view row) {
  State& state = *state_;
  state.prompt.assign(row);
  state.interrupted = false;
  state.after_tab.clear();
  // The editor draws its prompt from the row's first column: the row as it stands is drawn again
  // over itself.
  std::fputs("\r", state.out);
  std::fflush(state.out);
  const LocaleScope scope(state.locale);
  int count = 0;
  const char* text = ::el_gets(state.editor, &count);
  if (state.interrupted) {
    // Ctrl-C in the middle of a key's sequence ends the reading without its line end.
    if (text == nullptr) {
      std::fputs("\n", state.out);
      std::fflush(state.out);
    }
    return std::string();
  }
  if (text == nullptr) return std::nullopt;
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  state.history.add(line);
  return line;
}

void LineEditor::remember(std::string_view line) {
  state_->history.add(line);
}

void LineEditor::set_completion(CompletionSource source) {
  state_->completion = std::move(source);
  const LocaleScope scope(state_->locale);
  // The wide form keeps the two names as given; the narrow one copies them and never frees the
  // copies.
  ::el_wset(state_->editor, EL_ADDFN, L"korvel-complete", L"Complete the word before the cursor",
            complete_word);
  bind(state_->editor, "^I", "korvel-complete");
}

}  // namespace korvel
