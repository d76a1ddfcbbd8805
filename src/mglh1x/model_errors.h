// The messages of the model family and their recovery.
//
// raise_model_error prints the heading " ***ERROR***" after an empty line and then the message
// of its number on the screen, sets error_flag, discards the rest of the input line and, when
// commands come from a command file, abandons the file and returns control to the keyboard,
// as raise_error does for the general messages.
//
// Exports: ModelError, raise_model_error.
#pragma once

#include <cstdint>

namespace korvel {

struct Session;

enum class ModelError : std::int16_t {
  Multivariate = 2,
  Singular = 6,
  IllegalLevel = 7,  // with the case number
  TooManyColumns = 11,
  ConstantNotFirst = 18,
  TooManyFactors = 20,  // with the limit
  NoVariation = 23,
  SubscriptRange = 24,
  CharacterData = 32,
  NoModel = 34,
  NoInputFile = 35,
};

// Prints the message of `number` (argument: the case number of 7, the limit of 20) and
// recovers.
void raise_model_error(Session& session, ModelError number, std::int32_t argument = 0);

}  // namespace korvel
