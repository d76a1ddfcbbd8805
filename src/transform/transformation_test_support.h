// A small worksheet for the transformation tests: X, A, B, C, NAME$, Y(1), Y(2), K as
// variables 1-8.
#pragma once

#include <string>
#include <vector>

#include "transform/transformation_compiler.h"

namespace korvel::testing_support {

// The name field of a typed name: "NAME$" and "Y(2)" give their marks and subscripts.
inline std::string name_field(const std::string& typed) {
  const std::size_t mark = typed.find_first_of("$(");
  const std::string name = typed.substr(0, mark);
  std::string field = std::string(8 - name.size(), ' ') + name;
  if (mark != std::string::npos) field += typed.substr(mark);
  field.resize(NAME_FIELD, ' ');
  return field;
}

inline WorksheetNames make_worksheet(const std::vector<std::string>& names) {
  WorksheetNames worksheet;
  for (const std::string& typed : names) {
    worksheet.names[static_cast<std::size_t>(worksheet.variable_count++)] = name_field(typed);
    ++(typed.find('$') != std::string::npos ? worksheet.string_count : worksheet.numeric_count);
  }
  return worksheet;
}

inline WorksheetNames small_worksheet() {
  return make_worksheet({"X", "A", "B", "C", "NAME$", "Y(1)", "Y(2)", "K"});
}

}  // namespace korvel::testing_support
