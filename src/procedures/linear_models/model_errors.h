// The messages of the model family and their recovery.
//
// raise_model_error prints the heading " ***ERROR***" after an empty line and then the message
// of its number, and recovers through raise_message as the general messages do: error_flag set,
// the rest of the input line discarded, a command file abandoned outside a job, a job's copy on
// standard error and its exit status 1.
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
