// The model family's message table and its error routine.
#include "procedures/linear_models/model_errors.h"

#include <string_view>

#include "session/messages.h"
#include "session/session.h"

namespace korvel {
namespace {

// Maps each error number to its format template. The switch has one case for each of the eleven
// enumerators, so the empty view after it is reached only for a value outside them, such as an
// integer cast to ModelError.
std::string_view model_message(ModelError number) {
  switch (number) {
    case ModelError::Multivariate:
      return " (' MULTIVARIATE MODELS NOT ALLOWED IN THIS VERSION.')";
    case ModelError::Singular:
      // The long texts are joined from adjacent literals into one template. Each slash starts a
      // new printed line, so this message runs over several lines.
      return " (37H A MATRIX IN YOUR SYSTEM IS SINGULAR./                  "
             "53H THIS ERROR HAPPENS TYPICALLY IN THE FOLLOWING CASES://        "
             "25H 1. TOO FEW OBSERVATIONS./                                     "
             "45H 2. A VARIABLE IS CONSTANT (HAS NO VARIANCE)./                 "
             "46H 3. A VARIABLE IS MISCODED OR FORMAT IS WRONG./                "
             "43H 4. A CLASS VARIABLE HAS ONLY ONE CATEGORY./                   "
             "56H 5. 'A' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM./      "
             "56H 6. 'C' MATRIX HAS TOO MANY ROWS FOR DEGREES OF FREEDOM./      "
             "51H 7. TOO MANY MISSING CELLS IN ANALYSIS OF VARIANCE./           "
             "61H 8. MULTICOLLINEARITY (A VARIABLE IS WEIGHTED SUM OF OTHERS).)";
    case ModelError::IllegalLevel:
      // The I4 field takes the single integer item that raise_model_error supplies for this
      // number, the offending case number.
      return " (41H ILLEGAL FACTOR LEVEL CODE ON CASE NUMBER,I4/            "
             "53H FACTOR LEVELS MUST BE CODED AS INTEGERS FROM 1 TO K,/         "
             "49H WHERE K IS THE NUMBER OF LEVELS FOR THAT FACTOR.)";
    case ModelError::TooManyColumns:
      return " (' OUT OF MEMORY.  REDUCE SIZE OF PROBLEM.')";
    case ModelError::ConstantNotFirst:
      return " (50H IF YOU USE A CONSTANT, IT MUST BE FIRST IN MODEL.)";
    case ModelError::TooManyFactors:
      // Its I4 field takes the limit passed as the argument, MAX_FACTORS in store_factor.
      return " (' YOU HAVE REQUESTED TOO MANY INTERACTIONS.'/               "
             "20H PROGRAM ALLOWS ONLY,I4)";
    case ModelError::NoVariation:
      return " (' THERE IS NO VARIATION IN YOUR DEPENDENT VARIABLE(S).')";
    case ModelError::SubscriptRange:
      return " (' SUBSCRIPT RANGES NOT PERMITTED FOR INDEPENDENT',                "
             "' VARIABLES IN MODEL SENTENCE.')";
    case ModelError::CharacterData:
      return " (' YOU ARE TRYING TO PROCESS CHARACTER DATA')";
    case ModelError::NoModel:
      return " (' YOU HAVE NOT SPECIFIED A MODEL.')";
    case ModelError::NoInputFile:
      return " (' YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND.')";
  }
  // Here format_record receives an empty template for an unknown number.
  return {};
}

}  // namespace

void raise_model_error(Session& session, ModelError number, std::int32_t argument) {
  TemplateItems items;
  // Only these two templates have an integer field. Every other number formats with no items, and
  // its argument is ignored.
  if (number == ModelError::IllegalLevel || number == ModelError::TooManyFactors) {
    items.integer(argument);
  }
  RaisedMessage message;
  // The leading slash of this heading template prints the empty line before " ***ERROR***".
  message.heading = " (/12H ***ERROR***)";
  message.text = format_record(model_message(number), items.items());
  message.name = "error";
  // Recovery happens inside raise_message. The callers in this family return false right after it,
  // so no further output follows the message.
  raise_message(session, message);
}

}  // namespace korvel
