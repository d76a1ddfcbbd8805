// One case as a line of comma-separated values, as the text copy of a data file writes it.
//
// Exports: CaseLineWriter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "format/number_format.h"

namespace korvel {

// Writes cases as text: numbers through format_number (width, decimals), strings between double
// quotes with all their characters (a quote among them doubled), separated by commas; variables
// whose name has "?" in its last position are left out. A line that grows past 984 characters is
// ended (keeping its comma) and the case goes on on the next line. Every line ends with '\n'.
class CaseLineWriter {
 public:
  // What is written of each variable is settled once, from the file's header.
  CaseLineWriter(const DataFileHeader& header, int width, int decimals, bool exponent_for_small);
  // Appends the case's lines to `text`.
  void append(const CaseValues& values, std::string& text) const;

 private:
  struct Column {
    std::size_t variable;  // index (from 0) in CaseValues
    bool is_string;
    bool comma;  // a comma follows the value
  };
  std::vector<Column> columns_;   // the variables written, in file order
  NumberField number_;            // the layout of every number
  std::size_t numbers_room_ = 0;  // characters the numbers of a case take
};

}  // namespace korvel
