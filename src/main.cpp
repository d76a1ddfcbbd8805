// The korvel program: an interactive statistics package for a character terminal.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "data1x/command_loop.h"
#include "data1x/interrupts.h"
#include "data1x/session.h"
#include "data1x/terminal.h"

namespace {

// Printed whole to stdout for --help, and to stderr after the error line for any other argument.
constexpr const char* kUsage =
    "usage: korvel [--help | --version]\n"
    "\n"
    "Starts the interactive statistics program in the current folder. Commands are typed at\n"
    "the prompt (type HELP for the list, INTRO for the tutorial, DEMO for a demonstration,\n"
    "QUIT to leave). The files KORVEL.DEF, KORVEL.MEN, KORVEL.HLP and KORVEL.TXT are looked\n"
    "up in the current folder, then in /PRAXON/, then among the installed files of the\n"
    "program (share/korvel beside its folder). See korvel(1).\n";

}  // namespace

// Arguments are checked before any signal handler or terminal is set up; anything other than a
// lone --help or --version exits with status 2.
int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("korvel %s\n", KORVEL_VERSION);
      return 0;
    }
    // Only argv[1] is named, so "korvel --help x" reports --help as unknown.
    std::fprintf(stderr, "korvel: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  korvel::install_signal_handlers();
  const bool utf8 = korvel::locale_is_utf8();
  // Whether the keyboard and the screen are terminals is decided here, once.
  korvel::StdioTerminal terminal(stdin, stdout, utf8, korvel::detect_terminal_kind());
  // With ec, current_path does not throw; on failure it gives an empty path.
  std::error_code ec;
  korvel::Session session(terminal, std::filesystem::current_path(ec));
  // One locale check serves both the terminal and the session.
  session.utf8_text = utf8;
  return korvel::run_program(session);
}
