// Test support: the data-file builder.
#include "testing/data_file_builder.h"

#include <stdexcept>

namespace korvel::testing {
namespace fs = std::filesystem;

// Each name becomes a 12-character field: the bare name right-aligned in eight columns, then "$"
// for a string or a blank, then three blanks; "B$" gives "       B$   ". An empty name counts as
// numeric.
void write_data_file(const fs::path& path, const std::vector<std::string>& names,
                     const std::vector<std::vector<Cell>>& rows, Precision precision) {
  DataFileHeader header;
  header.variable_count = static_cast<std::int16_t>(names.size());
  header.file_precision = precision;
  for (const std::string& name : names) {
    const bool is_string = !name.empty() && name.back() == '$';
    const std::string bare = is_string ? name.substr(0, name.size() - 1) : name;
    std::string field = std::string(8 - bare.size(), ' ') + bare + (is_string ? "$" : " ") + "   ";
    header.names.push_back(field);
    ++(is_string ? header.string_count : header.numeric_count);
  }
  RecordWriter writer;
  // A file that cannot be created or finished throws, so a test stops at the builder rather than
  // at a later USE.
  if (!writer.create(path)) throw std::runtime_error("cannot create " + path.string());
  // The marker, the end of comments and the header with its names are written in this order,
  // before any case.
  write_format_marker(writer);
  write_end_of_comments(writer);
  write_header_and_names(writer, header);
  CaseValues values;
  // These buffers carry over between rows: the first case starts at 0 and 12 blanks, and a short
  // row keeps the previous case's values in its later columns.
  values.numeric.assign(names.size(), 0.0);
  values.strings.assign(names.size(), std::string(12, ' '));
  for (const auto& row : rows) {
    // Cells past the last name are ignored.
    for (std::size_t k = 0; k < row.size() && k < names.size(); ++k) {
      if (const auto* number = std::get_if<double>(&row[k])) {
        values.numeric[k] = *number;
      } else {
        std::string text = std::get<std::string>(row[k]);
        // Strings are padded or cut to 12 characters: "WEST SIDE" is stored as "WEST SIDE   ".
        text.resize(12, ' ');
        values.strings[k] = text;
      }
    }
    write_case(writer, header, values, true);
  }
  if (!writer.close_keep()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace korvel::testing
