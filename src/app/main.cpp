// The korvel program: an interactive statistics package for a character terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/command_loop.h"
#include "app/completion.h"
#include "session/interrupts.h"
#include "session/session.h"
#include "terminal/line_editor.h"
#include "terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: korvel [--help | --version]\n"
    "       korvel [--quiet] JOB.CMD | -\n"
    "\n"
    "Starts the interactive statistics program in the current folder. Commands are typed at\n"
    "the prompt (type HELP for the list, INTRO for the tutorial, DEMO for a demonstration,\n"
    "QUIT to leave).\n"
    "\n"
    "Given a command file (or - for commands on standard input), runs it as a job: no\n"
    "banner, no menu screen, no pauses; reports go to standard output and end with the\n"
    "listing of the job's commands (left out with --quiet). Each error message is also\n"
    "written to standard error with the line it refers to, and the job goes on with its\n"
    "next line. SUBMIT in a job runs the named file and then goes on with the job's next\n"
    "line; a file that is already running in that chain is refused. Exit status: 0 when\n"
    "no error was raised, 1 when one was or standard output could not be written, 2 for a\n"
    "usage error or a command file that cannot be read.\n"
    "\n"
    "The files KORVEL.DEF, KORVEL.MEN, KORVEL.HLP and KORVEL.TXT are looked\n"
    "up in the current folder, then in /PRAXON/, then among the installed files of the\n"
    "program (share/korvel beside its folder). See korvel(1).\n";

int usage_error(const char* what, const char* argument) {
  std::fprintf(stderr, "korvel: %s '%s'\n%s", what, argument, kUsage);
  return 2;
}

// A job's file is a regular file: a folder would read as an empty job, and a device or a pipe
// is read through "-". A file that does not exist is reported when the job opens it.
bool is_job_file(std::string_view name) {
  std::error_code ec;
  const auto status = std::filesystem::status(std::filesystem::path(name), ec);
  return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("korvel %s\n", KORVEL_VERSION);
    return 0;
  }
  std::optional<korvel::Job> job;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--quiet") {
      quiet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown argument", argv[i]);
    } else if (job) {
      return usage_error("more than one command file:", argv[i]);
    } else if (arg != "-" && !is_job_file(arg)) {
      return usage_error("not a regular file:", argv[i]);
    } else {
      job = korvel::Job{arg == "-" ? "/dev/stdin" : std::filesystem::path(arg), false};
    }
  }
  if (quiet && !job) return usage_error("no command file for", "--quiet");
  if (job) job->quiet = quiet;
  korvel::install_signal_handlers();
  const korvel::TextEncoding encoding = korvel::locale_encoding();
  const bool utf8 = encoding == korvel::TextEncoding::Utf8;
  // Whether the keyboard and the screen are terminals is decided here, once. A job has no
  // keyboard (nothing it runs waits for one) and writes plain text without control sequences.
  std::FILE* keyboard = job ? std::fopen("/dev/null", "rb") : stdin;
  if (keyboard == nullptr) keyboard = stdin;
  const korvel::TerminalKind kind =
      job ? korvel::TerminalKind{false, false} : korvel::detect_terminal_kind();
  korvel::StdioTerminal terminal(keyboard, stdout, encoding, kind);
  // The command line is edited and recalled where a person types it and sees it.
  korvel::LineEditor* line_editor = nullptr;
  if (kind.keyboard_is_terminal && kind.screen_is_terminal) {
    auto editor = korvel::LineEditor::open(
        keyboard, stdout, utf8,
        korvel::history_file_path(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    line_editor = editor.get();
    terminal.set_line_editor(std::move(editor));
  }
  std::error_code ec;
  korvel::Session session(terminal, std::filesystem::current_path(ec));
  session.utf8_text = utf8;
  session.ascii_text = encoding == korvel::TextEncoding::Ascii;
  if (line_editor != nullptr) {
    line_editor->set_completion([&session](std::string_view before_cursor) {
      return korvel::completion_candidates(session, before_cursor);
    });
  }
  const int status = korvel::run_program(session, job);
  if (!terminal.output_lost()) return status;
  // The run ended as at the end of its input because nobody could be shown its results.
  std::fprintf(stderr, "korvel: standard output: %s\n", std::strerror(terminal.output_error()));
  return status == 0 ? 1 : status;
}
