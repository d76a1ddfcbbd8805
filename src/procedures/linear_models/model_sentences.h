// The sentences of the categorical-variables command (CA) and the model command (MO), which
// fill the model tables for estimation.
//
// Exports: categorical_command, model_command.
#pragma once

namespace korvel {

struct Session;

// CA name [(i-j)] {=} K ...: every variable of a group becomes a factor of K levels. Raises
// model error 35 without an input data file, error 1 for an unknown name or a bad number and
// error 30 for a bad range; any error sets every entry of the category table back to 0.
void categorical_command(Session& session);

// MO dependent = term {+ term}, term = factor {* factor}: states the model. Raises model
// errors 2, 18, 20, 24, 32 and 35, error 1 for an unknown name (and for CONSTANT in a file of
// type 2 or more) and error 30 for a bad subscript; any error leaves no model.
void model_command(Session& session);

}  // namespace korvel
