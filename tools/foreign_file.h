// Data files of other statistics packages (SPSS .sav and .por, Stata .dta, SAS .sas7bdat and
// .xpt) converted to and from KORVEL data files, through the ReadStat library.
//
// Exports: ForeignFormat, foreign_format, import_foreign_file, export_foreign_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

enum class ForeignFormat { Sav, Por, Dta, Sas7bdat, Xpt };

// The format a file name's extension (any case) names, or nothing for any other extension.
std::optional<ForeignFormat> foreign_format(const std::filesystem::path& file);

// Reads a foreign file and writes its cases as a double-precision data file at target.
// selected, when not empty, names the columns to keep (any case), in the order given;
// otherwise every column is kept. Lost on the way, each with a warning: names made valid and
// unique (old and new named), strings cut to 12 characters, user-missing values (made
// MISSING, as system-missing values are), date and time formats (the numbers are kept), value
// labels, and the columns left out by selected. False with a message, and target
// untouched, for a file that cannot be read, more than 50 columns kept, more than 32000 cases,
// or a selected name the file does not hold.
bool import_foreign_file(const std::filesystem::path& source, ForeignFormat format,
                         const std::filesystem::path& target,
                         const std::vector<std::string>& selected,
                         std::vector<std::string>& warnings, std::string& error);

// Writes the data file source as a foreign file at target (not .sas7bdat, which is read only).
// Missing values become system-missing values; NaN and infinities too, with a warning per
// variable, and in a .por file numbers of 9.2E18 or more in size, and in a .xpt file numbers
// beyond the 16^-65 to 16^63 its reals hold (0 excepted), which they cannot hold; a
// subscripted name X(3) becomes X_3 with a warning. False with a message, and
// target untouched, when source is not a readable data file or target cannot be written.
bool export_foreign_file(const std::filesystem::path& source, const std::filesystem::path& target,
                         ForeignFormat format, std::vector<std::string>& warnings,
                         std::string& error);

}  // namespace korvel
