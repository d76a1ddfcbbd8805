// The command loop: reads the first word of each sentence, matches it against the 43 command
// keys, runs the checks of the command's row in the command table and calls its procedure.
//
// Exports: COMMAND_COUNT, Procedure, Check, Then, DataUse, CommandRow, command_table, find_command,
// command_loop, reset_run_state, end_of_command, Job, run_program.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace korvel {

struct Session;

// The number of command codes.
inline constexpr int COMMAND_COUNT = 43;

using Procedure = void (*)(Session&);

// The checks a row asks for, made in this order before the procedure runs.
enum Check : std::uint8_t {
  kNeedsWords = 1,   // something must follow the command word (error 1)
  kNeedsOutput = 2,  // a SAVE file must be assigned (error 7)
  kNeedsInput = 4,   // an input data file must be assigned (error 6)
  kClear = 8,        // clear the screen for the report
};

// Where a command goes when its procedure returns.
enum class Then : std::uint8_t {
  EndOfCommand,  // the pause rules of end_of_command
  Loop,          // straight back to the next command word
  LoopWhenDemo,  // back to the loop while the demonstration runs, else end_of_command
  Quit,          // leave the loop
};

// What a command does with the data that the model and series commands keep prepared from one
// command to the next.
enum class DataUse : std::uint8_t {
  Keeps,   // reads no data: what is prepared stays prepared
  Drops,   // reads the input data its own way: what is prepared is dropped
  Model,   // a model command: the model's data are prepared first
  Series,  // the series command: the series data are prepared first
};

struct CommandRow {
  int code;
  std::string_view key;
  char third_letter;  // not 0: only words with this third letter; others go to the next row
  std::uint8_t checks;
  Procedure procedure;  // nullptr only in a row without a key, which no word selects
  Then then;
  DataUse data;
  // For Tab completion: the extension of the kind of file the command's first word names
  // (empty when it names none), and whether its first word is a command word.
  std::string_view file_extension = {};
  bool names_command = false;
};

// The command table; row k - 1 is command code k.
const std::array<CommandRow, COMMAND_COUNT>& command_table();

// The code of the command that word names, 0 for none (error 1 is raised when report is set).
int find_command(Session& session, std::string_view word, bool report);

// Runs commands until the quit command (or the end of keyboard input).
void command_loop(Session& session);

void reset_run_state(Session& session);
void end_of_command(Session& session);

// A job: a run whose commands come from one command file and from nothing else. No banner, no
// menu screen, and nothing waits for a keyboard; an error is reported and the file goes on.
struct Job {
  std::filesystem::path command_file;  // /dev/stdin for commands on standard input
  bool quiet = false;                  // no end-of-job listing
};

// The whole program on a session: start-up, the command loop and the end-of-job listing; with
// a job, the session takes its commands from the job's file. Returns the process exit status:
// 1 when a companion file is missing or a job raised a numbered message, 2 when the job's file
// cannot be read, 128 plus the signal for a run ended by SIGTERM or SIGHUP.
int run_program(Session& session, const std::optional<Job>& job = std::nullopt);

}  // namespace korvel
