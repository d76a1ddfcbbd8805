// The numbered messages of the program and their recovery.
//
// raise_error prints the heading " ERROR:" and the message of its number on the screen, sets
// error_flag, discards the rest of the input line and, when commands come from a command file,
// abandons the file and returns control to the keyboard. Callers test error_flag and return.
//
// raise_message is that recovery for every message table of the program (the graph and model
// messages have tables and headings of their own): a job's copy on standard error, the copy in
// a report file, the exit status, the discarded line and the abandoned command file are the
// same whichever table the message comes from.
//
// Exports: Error, raise_error, raise_error_detailed, RaisedMessage, raise_message,
// copy_warning_to_job_log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

struct Session;

enum class Error : std::int16_t {
  Undecipherable = 1,
  LogOfNegative = 2,
  InsufficientDegreesOfFreedom = 3,
  IncorrectFileAssignment = 4,
  WrongKindOfData = 5,
  NotReadyToReadData = 6,
  NoSaveCommand = 7,
  NeedTwoVariables = 8,
  NotTwoGroups = 9,
  EmptyFile = 10,
  ByGroupNotSorted = 11,
  TransformationIllegalValue = 12,
  UnmatchedParentheses = 13,
  TransformationMemory = 14,
  OutOfMemory = 15,
  IllegalSubscript = 16,
  FileNameCharacters = 26,
  BadSubscriptRange = 30,
  TooManyCasesToRank = 31,
  DuplicateNames = 32,
  UninitializedVariable = 33,  // a warning: no heading, the command goes on
  EditorSpaceUsed = 34,
  DataTypeMismatch = 37,
  DefineVariablesFirst = 38,
  BadVariableLabel = 39,
  OutsideWindow = 40,
  CommandsBelowWindow = 41,
  WritingFileBeingRead = 42,
  NoDataLeft = 43,
  Interrupted = 44,         // Ctrl-C, SIGTERM or SIGHUP stopped the work under way
  CommandFileRunning = 45,  // a job's SUBMIT names a file of the chain that submitted it
};

// Prints the message of `number` and recovers. The argument is the case number of error 12 and
// of a damaged record (error 10), and for error 1 the width of an input line that a line read
// was longer than.
void raise_error(Session& session, Error number, int argument = 0);
// Prints the message of `number` that names a file (`name`, as shown to the user) and recovers.
void raise_error(Session& session, Error number, std::string_view name);
// Prints the message of `number` and, on the line under it, what the user's sentence met that the
// message alone does not say (`detail`, without its leading blank and in the program's code
// page: "REGION$ IS A STRING VARIABLE."); then recovers.
void raise_error_detailed(Session& session, Error number, std::string_view detail);

// A message of any table, formatted, with what raise_message needs to report it.
struct RaisedMessage {
  std::string_view heading;   // the template of the heading printed before the message
  std::string text;           // the message as formatted (records ending in line ends)
  std::string name;           // how the copy on standard error names it: "error 10", "error"
  bool discard_line = true;   // false for a message that lets the command go on with its line
  bool interruption = false;  // the user stopped the work: a demonstration ends without blame
};

// Prints the heading and the message on the screen, and in the report file when reports go to
// one; sets error_flag and error_raised; in a job copies it to standard error with the file,
// the line number and the line; discards the rest of the input line; and, when commands come
// from a command file outside a job, abandons the file and returns control to the keyboard.
void raise_message(Session& session, const RaisedMessage& message);

// In a job, copies a warning (a message that is no error: the run goes on, the status stays) to
// standard error as "korvel: FILE:LINE: warning: TEXT"; nothing outside a job.
void copy_warning_to_job_log(const Session& session, std::string_view text);

}  // namespace korvel
