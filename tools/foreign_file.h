// Data files of other statistics packages (SPSS .sav, Stata .dta, SAS .sas7bdat and .xpt)
// converted to and from KORVEL data files, through the ReadStat library. Strings pass through
// the library as UTF-8 (read from the encoding the file declares) and are held in data files in
// code page 437.
//
// Portable files (.por) are not among them: the library reads none of those PSPP writes (it
// lets the later entries of the file's character table override the earlier ones, so PSPP's
// table turns every digit into a superscript), and it cannot write a character outside the
// portable character set, while PSPP writes UTF-8 into them.
//
// Exports: ForeignFormat, foreign_format, import_foreign_file, export_foreign_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

enum class ForeignFormat { Sav, Dta, Sas7bdat, Xpt };

// The format a file name's extension (any case) names, or nothing for any other extension.
std::optional<ForeignFormat> foreign_format(const std::filesystem::path& file);

// Reads a foreign file and writes its cases as a double-precision data file at target.
// selected, when not empty, names the columns to keep (any case), in the order given;
// otherwise every column is kept. Lost on the way, each with a warning: names made valid and
// unique by name_columns (old and new named), characters code page 437 lacks (made "?", counted
// per variable), strings cut to 12 characters, user-missing values (made
// MISSING, as system-missing values are), date and time formats (the numbers are kept), value
// labels, and the columns left out by selected. False with a message, and target
// untouched, for a file that cannot be read, more than 50 columns kept, more than 32000 cases,
// or a selected name the file does not hold.
bool import_foreign_file(const std::filesystem::path& source, ForeignFormat format,
                         const std::filesystem::path& target,
                         const std::vector<std::string>& selected,
                         std::vector<std::string>& warnings, std::string& error);

// Writes the data file source as a foreign file at target (not .sas7bdat, which is read only).
// Strings are written in UTF-8, each string variable as wide as its longest value needs (12
// bytes at least). Missing values become system-missing values; NaN and infinities too, with a
// warning per variable, and in a .xpt file numbers beyond the 16^-65 to 16^63 its reals hold
// (0 excepted), which they cannot hold; a subscripted name X(3) becomes X_3 with a warning.
// False with a message, and target untouched, when source is not a readable data file or
// target cannot be written.
bool export_foreign_file(const std::filesystem::path& source, const std::filesystem::path& target,
                         ForeignFormat format, std::vector<std::string>& warnings,
                         std::string& error);

}  // namespace korvel
