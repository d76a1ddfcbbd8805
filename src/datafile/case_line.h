// One case as a line of comma-separated values, as the text copy of a data file writes it.
//
// Exports: case_lines.
#pragma once

#include <string>

#include "datafile/case_io.h"

namespace korvel {

// Appends the case as text to `text`: numbers through format_number (width, decimals), strings
// between double quotes with all their characters (a quote among them doubled), separated by
// commas; variables whose name has "?" in its last position are left out. A line that grows past
// 984 characters is ended (keeping its comma) and the case goes on on the next line. Every line
// ends with '\n'.
void case_lines(const DataFileHeader& header, const CaseValues& values, int width, int decimals,
                bool exponent_for_small, std::string& text);

}  // namespace korvel
