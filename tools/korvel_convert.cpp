// korvel-convert: converts data files to and from CSV tables and the data files of other
// statistics packages, the format chosen by each file's extension.
//
//   korvel-convert [--vars A,B,...] [--single] SOURCE TARGET
//
// Called as korvel-csv it also takes the older form "import TABLE.csv DATA.PRX [--single]" and
// "export DATA.PRX TABLE.csv"; korvel-csv is the same program under a second name.
//
// A CSV table's text is the locale's: in a UTF-8 locale it is UTF-8, converted to and from the
// code page 437 of data files; otherwise its bytes are copied as they are.
//
// Exit status: 0 done, 1 bad input or a file that cannot be read or written (the output file
// is then left as it was), 2 a command line that cannot be understood.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "csv_table.h"
#include "datafile/code_page.h"
#include "datafile/file_replacement.h"
#include "foreign_file.h"

namespace {

constexpr const char* USAGE =
    "usage: korvel-convert [--vars NAME,NAME,...] [--single] SOURCE TARGET\n"
    "       korvel-convert --help\n";

// The older form korvel-csv also takes.
constexpr const char* CSV_USAGE =
    "       korvel-csv import TABLE.csv DATA.PRX [--single]\n"
    "       korvel-csv export DATA.PRX TABLE.csv\n";

constexpr const char* HELP =
    "\n"
    "Converts a KORVEL data file to or from another format, chosen by the other file's\n"
    "extension (any case):\n"
    "  .csv       CSV table                read and write\n"
    "  .sav       SPSS system file         read and write\n"
    "  .dta       Stata                    read and write\n"
    "  .sas7bdat  SAS data set             read only\n"
    "  .xpt       SAS transport            read and write\n"
    "Any other extension is a KORVEL data file; one of the two files must be one.\n"
    "Portable files (.por) are not converted: write or read .sav instead.\n"
    "\n"
    "Reading into a data file, what it cannot hold is reported on standard error:\n"
    "names are made valid and unique (8 capital letters, digits or \"_\"), characters the\n"
    "data file's code page 437 lacks become \"?\", strings are cut to 12 characters,\n"
    "system- and user-missing values become MISSING, dates and times\n"
    "become plain numbers, value labels are dropped. More than 50 variables or 32000 cases\n"
    "are refused; --vars keeps only the named columns (the others are listed).\n"
    "--single stores a CSV table's numbers in single precision. A CSV table's text is\n"
    "UTF-8 in a UTF-8 locale; \"NA\", \"NaN\", \".\" and empty cells are missing numbers.\n"
    "\n"
    "The output file is replaced only when the whole conversion succeeds.\n"
    "Exit status: 0 done, 1 failed (message on standard error), 2 usage error.\n";

const char* program = "korvel-convert";

// An interrupt (SIGINT, SIGTERM, SIGHUP, SIGQUIT) leaves no temporary file behind; the program
// then ends as the signal would have ended it. A closed pipe or the file size limit makes the
// write fail instead (SIGPIPE and SIGXFSZ are ignored), which is reported as a failed write.
extern "C" void on_signal(int signal) {
  korvel::remove_temporary_files();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int usage_error() {
  std::fputs(USAGE, stderr);
  return 2;
}

int finish(bool ok, const std::vector<std::string>& warnings, const std::string& error) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%s: warning: %s\n", program, warning.c_str());
  }
  if (ok) return 0;
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return 1;
}

bool has_extension(const std::filesystem::path& file, std::string_view lower) {
  std::string extension = file.extension().string();
  for (char& ch : extension) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return extension == lower;
}

bool is_csv(const std::filesystem::path& file) {
  return has_extension(file, ".csv");
}

// A portable file is refused by name, before it could be taken for a data file.
bool refuse_portable_file(const std::filesystem::path& file) {
  if (!has_extension(file, ".por")) return false;
  std::fprintf(stderr,
               "%s: %s: portable files (.por) are not converted: the library behind the\n"
               "converter cannot exchange them with other programs (it reads none that PSPP\n"
               "writes, and writes strings other programs misread); use .sav instead\n",
               program, file.string().c_str());
  return true;
}

std::vector<std::string> split_names(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    if (comma > 0) names.emplace_back(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return names;
}

int convert(const std::vector<std::string_view>& arguments) {
  std::vector<std::filesystem::path> files;
  std::vector<std::string> selected;
  bool single = false;
  bool vars_given = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    std::string_view argument = arguments[k];
    if (argument == "--single") {
      single = true;
    } else if (argument == "--vars" && k + 1 < arguments.size()) {
      selected = split_names(arguments[++k]);
      vars_given = true;
    } else if (argument.starts_with("--vars=")) {
      selected = split_names(argument.substr(7));
      vars_given = true;
    } else if (argument.starts_with("-") && argument.size() > 1) {
      return usage_error();
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() != 2 || (vars_given && selected.empty())) return usage_error();
  const auto& [source, target] = std::pair(files[0], files[1]);
  if (refuse_portable_file(source) || refuse_portable_file(target)) return 2;
  auto source_format = korvel::foreign_format(source);
  auto target_format = korvel::foreign_format(target);
  bool source_data = !source_format && !is_csv(source);
  bool target_data = !target_format && !is_csv(target);
  if (!source_data && !target_data) {
    std::fprintf(stderr, "%s: one of the two files must be a KORVEL data file\n", program);
    return 2;
  }
  if (vars_given && !source_format) {
    std::fprintf(stderr, "%s: --vars selects columns of a foreign file being read\n", program);
    return 2;
  }
  if (single && !is_csv(source)) {
    std::fprintf(stderr, "%s: --single applies to a CSV table being read\n", program);
    return 2;
  }
  std::vector<std::string> warnings;
  std::string error;
  bool ok = false;
  if (is_csv(source)) {
    ok = korvel::import_csv_file(source, target,
                                 single ? korvel::Precision::Single : korvel::Precision::Double,
                                 korvel::locale_is_utf8(), warnings, error);
  } else if (source_format) {
    ok = korvel::import_foreign_file(source, *source_format, target, selected, warnings, error);
  } else if (is_csv(target)) {
    ok = korvel::export_data_file(source, target, korvel::locale_is_utf8(), warnings, error);
  } else if (target_format) {
    ok = korvel::export_foreign_file(source, target, *target_format, warnings, error);
  } else {
    std::fprintf(stderr, "%s: both files are KORVEL data files; nothing to convert\n", program);
    return 2;
  }
  return finish(ok, warnings, error);
}

// korvel-csv's older form: "import TABLE DATA [--single]" or "export DATA TABLE", the
// direction named whatever the extensions are.
int convert_csv(std::string_view direction, const std::vector<std::string_view>& arguments) {
  std::vector<std::filesystem::path> files;
  bool single = false;
  for (std::string_view argument : arguments) {
    if (argument == "--single" && direction == "import") {
      single = true;
    } else if (argument.starts_with("-") && argument.size() > 1) {
      return usage_error();
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() != 2) return usage_error();
  std::vector<std::string> warnings;
  std::string error;
  const bool utf8 = korvel::locale_is_utf8();
  bool ok =
      direction == "import"
          ? korvel::import_csv_file(files[0], files[1],
                                    single ? korvel::Precision::Single : korvel::Precision::Double,
                                    utf8, warnings, error)
          : korvel::export_data_file(files[0], files[1], utf8, warnings, error);
  return finish(ok, warnings, error);
}

}  // namespace

int main(int argc, char** argv) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, on_signal);
  for (int signal : {SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_IGN);
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (argc > 0 && std::filesystem::path(argv[0]).filename() == "korvel-csv") {
    program = "korvel-csv";
    if (!arguments.empty() && (arguments[0] == "import" || arguments[0] == "export")) {
      std::string_view direction = arguments[0];
      arguments.erase(arguments.begin());
      return convert_csv(direction, arguments);
    }
  }
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(USAGE, stdout);
    if (program == std::string_view("korvel-csv")) std::fputs(CSV_USAGE, stdout);
    std::fputs(HELP, stdout);
    return 0;
  }
  return convert(arguments);
}
