// Test support: data files written by the program's own writer from a literal table of values.
//
// Exports: Cell, write_data_file.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "datafile/case_io.h"

namespace korvel::testing {

// One value of a case: a number (MISSING for a missing value) or a string.
using Cell = std::variant<double, std::string>;

// Writes a data file with the program's own writer. Names are plain ("AGE"), a trailing "$"
// makes a string variable ("REGION$").
void write_data_file(const std::filesystem::path& path, const std::vector<std::string>& names,
                     const std::vector<std::vector<Cell>>& rows,
                     Precision precision = Precision::Double);

}  // namespace korvel::testing
