// The numbered messages of the program and their recovery.
//
// raise_error prints the heading " ERROR:" and the message of its number on the screen, sets
// error_flag, discards the rest of the input line and, when commands come from a command file,
// abandons the file and returns control to the keyboard. Callers test error_flag and return.
//
// Exports: Error, raise_error.
#pragma once

#include <cstdint>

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
  Interrupted = 44,  // Ctrl-C, SIGTERM or SIGHUP stopped the work under way
};

// Prints the message of `number` and recovers. The argument is the case number of error 12 and
// of a damaged record (error 10), and for error 1 the width of an input line that a line read
// was longer than.
void raise_error(Session& session, Error number, int argument = 0);

}  // namespace korvel
