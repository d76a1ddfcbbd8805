// Fuzz target of the transformation compiler and evaluator: each line of the input is compiled
// as a statement (or, when it begins with "?", as a FIND expression) against a small worksheet
// and run on three cases, one of them all missing. Nothing may crash, and the evaluator must
// keep its promises: every numeric value it stores is finite (never an infinity or a NaN), the
// worksheet's counts stay consistent, and a failed compile leaves an empty area.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/number_format.h"
#include "math/random_numbers.h"
#include "transform/transformation_compiler.h"
#include "transform/transformation_evaluator.h"

namespace {

using namespace korvel;

constexpr std::size_t MAX_LINES = 40;

WorksheetNames small_worksheet() {
  WorksheetNames worksheet;
  const char* names[] = {"       X    ", "       A    ", "     NAME$  ", "       Y(1) ",
                         "       Y(2) ", "      Y(99) ", "     LOG    ", "       K    "};
  for (const char* name : names) {
    worksheet.names[static_cast<std::size_t>(worksheet.variable_count++)] = name;
  }
  worksheet.numeric_count = 7;
  worksheet.string_count = 1;
  return worksheet;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void check_values(const std::array<double, WORKSHEET_SLOTS>& numbers,
                  const std::array<double, WORKSHEET_SLOTS>& before) {
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] == before[i]) continue;
    check(std::isfinite(numbers[i]));
  }
}

void run_line(std::string_view line, WorksheetNames& worksheet, TokenArea& area,
              RandomState& random) {
  const bool find = !line.empty() && line[0] == '?';
  const CompileResult result = find ? compile_find(line.substr(1), worksheet, area)
                                    : compile_statement(line, worksheet, area);
  check(worksheet.variable_count < worksheet.literal_floor);
  check(worksheet.numeric_count + worksheet.string_count == worksheet.variable_count);
  if (!result.ok()) {
    check(area.kind == AreaKind::Empty && area.slots.size() == 1);
    return;
  }
  check(area.slots.size() <= static_cast<std::size_t>(TOKEN_SLOTS));
  const std::array<double, 3> fills = {MISSING, 2.0, 1.0e35};
  for (std::size_t c = 0; c < fills.size(); ++c) {
    std::array<double, WORKSHEET_SLOTS> numbers;
    numbers.fill(fills[c]);
    numbers[1] = c == 2 ? -7.5 : fills[c];
    std::array<std::string, WORKSHEET_SLOTS> strings;
    strings.fill(std::string(NAME_FIELD, c == 0 ? ' ' : 'A'));
    const std::array<double, WORKSHEET_SLOTS> before = numbers;
    CaseContext values{numbers, strings, static_cast<std::int32_t>(c + 1)};
    EvaluationReport report;
    if (find) {
      case_found(area, worksheet, values, random, report);
    } else {
      run_statement(area, worksheet, values, random, report);
    }
    check_values(numbers, before);
    for (const std::string& text : strings) check(text.size() == NAME_FIELD);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  WorksheetNames worksheet = small_worksheet();
  TokenArea area;
  RandomState random;
  std::size_t start = 0;
  for (std::size_t lines = 0; start <= input.size() && lines < MAX_LINES; ++lines) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    run_line(input.substr(start, end - start), worksheet, area, random);
    start = end + 1;
  }
  return 0;
}
