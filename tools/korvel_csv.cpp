// korvel-csv: converts CSV tables to data files and data files to CSV tables.
//
//   korvel-csv import data.csv DATA.PRX [--single]
//   korvel-csv export DATA.PRX data.csv
//
// Exit status: 0 done, 1 bad input or a file that cannot be read or written (the output file
// is then left as it was), 2 a command line that cannot be understood.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "csv_table.h"
#include "io/file_replacement.h"

namespace {

// Printed on standard error by usage_error, and on standard output ahead of HELP when --help is
// asked for.
constexpr const char* USAGE =
    "usage: korvel-csv import TABLE.csv DATA.PRX [--single]\n"
    "       korvel-csv export DATA.PRX TABLE.csv\n"
    "       korvel-csv --help\n";

// Printed only for a lone --help or -h.
constexpr const char* HELP =
    "\n"
    "import  reads a CSV table and writes it as a data file.\n"
    "        The first line holds the column headings. Each heading becomes a variable name:\n"
    "        letters are capitalised, other characters become \"_\", the name is cut to 8\n"
    "        characters; two headings giving the same name are refused. A column is a string\n"
    "        variable when its heading ends in \"$\" or any cell holds something other than a\n"
    "        number; string values are cut to 12 characters. An empty cell or \".\" is a\n"
    "        missing value. Quoted fields may hold commas, quotes (doubled) and line ends.\n"
    "        At most 50 columns. Values are stored in double precision, or in single\n"
    "        precision with --single.\n"
    "\n"
    "export  writes a data file as a CSV table: a heading line of names (NAME$ for a\n"
    "        string variable), then one line per case, missing values as empty cells.\n"
    "        NaN and infinities are written as empty cells too, with a warning.\n"
    "\n"
    "The output file is replaced only when the whole conversion succeeds.\n";

// An interrupt leaves no temporary file behind; the program then ends as the signal would
// have ended it.
extern "C" void on_signal(int signal) {
  korvel::remove_temporary_files();
  // Restoring the default action before raising the signal again makes the process end with that
  // signal's own status, rather than entering this handler a second time.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Every command line that cannot be understood ends here with status 2, set apart from a failed
// conversion's 1.
int usage_error() {
  std::fputs(USAGE, stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "korvel-csv: %s\n", message.c_str());
  return 1;
}

void print_warnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "korvel-csv: warning: %s\n", warning.c_str());
  }
}

// "--single" may stand anywhere after "import", and exactly two file names must remain, the table
// first: "a.csv --single B.PRX" reads a.csv into B.PRX in single precision.
int run_import(const std::vector<std::string_view>& arguments) {
  std::vector<std::string_view> files;
  bool single = false;
  for (std::string_view argument : arguments) {
    if (argument == "--single") {
      single = true;
    } else if (argument.starts_with("-") && argument.size() > 1) {
      return usage_error();
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) return usage_error();
  std::vector<std::string> warnings;
  std::string error;
  bool ok = korvel::import_csv_file(files[0], files[1], single ? 1 : 2, warnings, error);
  // Warnings are printed even when the import fails, so the error message always comes after them.
  print_warnings(warnings);
  return ok ? 0 : fail(error);
}

int run_export(const std::vector<std::string_view>& arguments) {
  // export takes no options, so exactly two arguments are needed, and neither may look like an
  // option.
  if (arguments.size() != 2) return usage_error();
  for (std::string_view argument : arguments) {
    if (argument.starts_with("-") && argument.size() > 1) return usage_error();
  }
  std::vector<std::string> warnings;
  std::string error;
  bool ok = korvel::export_data_file(arguments[0], arguments[1], warnings, error);
  print_warnings(warnings);
  return ok ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  // The handlers are installed before any command runs, so an interrupt at any point of a
  // conversion still removes its temporary files.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, on_signal);
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage_error();
  std::string_view command = arguments.front();
  arguments.erase(arguments.begin());
  // --help must stand alone: "--help x" is a usage error.
  if (command == "--help" || command == "-h") {
    if (!arguments.empty()) return usage_error();
    std::fputs(USAGE, stdout);
    std::fputs(HELP, stdout);
    return 0;
  }
  if (command == "import") return run_import(arguments);
  if (command == "export") return run_export(arguments);
  // Any other first word, including an option given before the command, is a usage error.
  return usage_error();
}
