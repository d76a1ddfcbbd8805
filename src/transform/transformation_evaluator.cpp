// The transformation evaluator (see transformation_evaluator.h): a precedence-climbing walk
// over the infix tokens of one expression.
//
//   or_and     -> comparison { (AND | OR) comparison }           class 5
//   comparison -> sum { ("<" | "=" | ">" | "<=" | "<>" | ">=") sum }  class 4
//   sum        -> product { ("+" | "-") product }                 class 3
//   product    -> power { ("*" | "/") power }                     class 2
//   power      -> signed { "^" signed }                           class 1
//   signed     -> "-" power | primary
//   primary    -> constant | variable [ "(" or_and ")" ] | CASE | URAN | NRAN
//               | function "(" or_and ")" | "(" or_and ")" | string comparison string
#include "transform/transformation_evaluator.h"

#include <cmath>

#include "format/number_format.h"
#include "transform/transformation_arithmetic.h"

namespace korvel {
namespace {

// The precedence class of each operator number; ORDER: Operator.
constexpr int kOperatorClass[] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5};
constexpr int kLoosestClass = 5;

// The variable NAME(k) for the variable whose name field gives NAME, k in 1..99; 0 when none.
int subscripted(const WorksheetNames& worksheet, int variable, int k) {
  std::string field = worksheet.names[static_cast<std::size_t>(variable - 1)].substr(0, 8);
  field += '(';
  field += std::to_string(k);
  field += ')';
  field.resize(NAME_FIELD, ' ');
  for (int i = 1; i <= worksheet.variable_count; ++i) {
    if (worksheet.names[static_cast<std::size_t>(i - 1)] == field) return i;
  }
  return 0;
}

class Evaluator {
 public:
  Evaluator(const TokenArea& area, const WorksheetNames& worksheet, CaseContext& values,
            RandomState& random, EvaluationReport& report)
      : slots_(area.slots),
        worksheet_(worksheet),
        values_(values),
        random_(random),
        report_(report) {}

  // The expression from position on; the position is left after its end token.
  double expression(std::size_t& position);
  // The run-time subscript "(" expression ")" at the position: k, or 0 when it is missing or
  // outside 1..99 (error 16 is then the caller's to report).
  int target_subscript(std::size_t& position);

 private:
  const TokenSlot& at() const {
    static const TokenSlot end{};
    return position_ < slots_.size() ? slots_[position_] : end;
  }
  double illegal(int error) {
    if (!failed_) report_.add(error);
    failed_ = true;
    return MISSING;
  }
  double level(int operator_class);
  double signed_operand();
  double primary();
  double variable(int number);
  double string_comparison();
  const std::string& string_value(const TokenSlot& slot) const;

  const std::vector<TokenSlot>& slots_;
  const WorksheetNames& worksheet_;
  CaseContext& values_;
  RandomState& random_;
  EvaluationReport& report_;
  std::size_t position_ = 0;
  bool failed_ = false;  // an illegal value was met: the rest gives MISSING
};

double Evaluator::expression(std::size_t& position) {
  position_ = position;
  failed_ = false;
  const double value = level(kLoosestClass);
  while (at().code != Token::End) ++position_;  // a malformed area: skip to its end
  position = position_ + 1;
  return failed_ ? MISSING : value;
}

double Evaluator::level(int operator_class) {
  double left = operator_class == 1 ? signed_operand() : level(operator_class - 1);
  for (;;) {
    const TokenSlot& slot = at();
    if (slot.code != Token::Binary) return left;
    const int op = static_cast<int>(slot.value);
    if (op < 1 || op > 13 || kOperatorClass[op] != operator_class) return left;
    ++position_;
    const double right = operator_class == 1 ? signed_operand() : level(operator_class - 1);
    if (failed_) continue;
    const std::optional<double> result = apply_operator(static_cast<Operator>(op), left, right);
    left = result ? *result : illegal(12);
  }
}

double Evaluator::signed_operand() {
  if (at().code == Token::Call && at().value == static_cast<double>(Function::Negate)) {
    ++position_;
    const double value = level(1);
    return failed_ ? MISSING : *apply_function(Function::Negate, value);
  }
  return primary();
}

double Evaluator::primary() {
  const TokenSlot slot = at();
  ++position_;
  switch (slot.code) {
    case Token::Constant:
      return slot.value;
    case Token::Variable:
      return variable(static_cast<int>(slot.value));
    case Token::Case:
      return static_cast<double>(values_.case_number);
    case Token::Uran:
      return failed_ ? MISSING : uniform_random(random_);
    case Token::Nran:
      return failed_ ? MISSING : normal_random(random_);
    case Token::StringVariable:
    case Token::Literal:
      --position_;
      return string_comparison();
    case Token::Call: {
      const double argument = primary();
      if (failed_) return MISSING;
      const std::optional<double> result =
          apply_function(static_cast<Function>(slot.value), argument);
      return result ? *result : illegal(12);
    }
    case Token::Open: {
      const double value = level(kLoosestClass);
      if (at().code == Token::Close) ++position_;
      return value;
    }
    default:
      --position_;
      return illegal(12);  // a malformed area
  }
}

// A numeric variable, or NAME(k) when a parenthesis follows: k = INT(v + 1.0E-15); a missing v
// gives MISSING, a k outside 1..99 or naming no variable is error 16.
double Evaluator::variable(int number) {
  if (at().code != Token::Open) return values_.numbers[static_cast<std::size_t>(number - 1)];
  const double v = primary();
  if (failed_ || is_missing(v)) return MISSING;
  const double k = v + TOLERANCE;
  if (!(k >= 1.0 && k < 100.0)) return illegal(16);
  const int target = subscripted(worksheet_, number, static_cast<int>(k));
  if (target == 0) return illegal(16);
  return values_.numbers[static_cast<std::size_t>(target - 1)];
}

const std::string& Evaluator::string_value(const TokenSlot& slot) const {
  const auto index = static_cast<std::size_t>(slot.value) - 1;
  return slot.code == Token::Literal ? worksheet_.literals[index] : values_.strings[index];
}

// string comparison string: "<>" is 1 when the 12 characters differ, every other comparison is
// 1 when they are equal.
double Evaluator::string_comparison() {
  const TokenSlot first = at();
  const TokenSlot op = position_ + 1 < slots_.size() ? slots_[position_ + 1] : TokenSlot{};
  const TokenSlot second = position_ + 2 < slots_.size() ? slots_[position_ + 2] : TokenSlot{};
  if (op.code != Token::Binary ||
      (second.code != Token::StringVariable && second.code != Token::Literal)) {
    ++position_;
    return illegal(12);  // an unpaired string operand: the compiler refuses it
  }
  position_ += 3;
  const bool equal = string_value(first) == string_value(second);
  return op.value == static_cast<double>(Operator::NotEqual) ? !equal : equal;
}

int Evaluator::target_subscript(std::size_t& position) {
  position_ = position;
  failed_ = false;
  const double v = primary();
  position = position_;
  if (failed_ || is_missing(v) || !(v >= 1.0 && v < 100.0)) return 0;
  return static_cast<int>(v);
}

}  // namespace

double evaluate_expression(const TokenArea& area, std::size_t position,
                           const WorksheetNames& worksheet, CaseContext& values,
                           RandomState& random, EvaluationReport& report) {
  Evaluator evaluator(area, worksheet, values, random, report);
  return evaluator.expression(position);
}

void run_statement(const TokenArea& area, const WorksheetNames& worksheet, CaseContext& values,
                   RandomState& random, EvaluationReport& report) {
  if (area.kind != AreaKind::Statement) return;
  const auto& slots = area.slots;
  Evaluator evaluator(area, worksheet, values, random, report);
  std::size_t position = 0;
  while (slots[position].code == Token::If) {
    const double condition = evaluator.expression(++position);
    if (is_missing(condition)) return report.add(12);
    if (std::fabs(condition) <= TOLERANCE) return;
  }
  const TokenSlot target = slots[position + 1];
  position += 2;
  auto index = static_cast<std::size_t>(target.value) - 1;
  if (target.code == Token::StringVariable) {
    const TokenSlot source = slots[position + 1];
    const auto from = static_cast<std::size_t>(source.value) - 1;
    values.strings[index] =
        source.code == Token::Literal ? worksheet.literals[from] : values.strings[from];
    return;
  }
  if (slots[position].code == Token::Open) {
    const int k = evaluator.target_subscript(position);
    const int variable = k == 0 ? 0 : subscripted(worksheet, static_cast<int>(index) + 1, k);
    if (variable == 0) return report.add(16);
    index = static_cast<std::size_t>(variable - 1);
  }
  ++position;  // the end of the target
  values.numbers[index] = evaluator.expression(position);
}

bool case_found(const TokenArea& area, const WorksheetNames& worksheet, CaseContext& values,
                RandomState& random, EvaluationReport& report) {
  if (area.kind != AreaKind::Find || area.string_expression) return false;
  return evaluate_expression(area, 0, worksheet, values, random, report) != 0.0;
}

}  // namespace korvel
