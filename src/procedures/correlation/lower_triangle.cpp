// The lower-triangle matrix printer.
#include "procedures/correlation/lower_triangle.h"

#include <algorithm>

#include "format/number_format.h"
#include "session/session.h"

namespace korvel {
namespace {

// Columns in each block; the heading template holds up to ten names.
constexpr std::size_t BLOCK_SIZE = 5;
// Matches the 12-character name fields of the templates.
constexpr int FIELD_WIDTH = 12;

// Columns first ... last of the matrix, rows first ... n - 1.
void print_block(Session& session, const PackedMatrix& matrix,
                 const std::vector<std::string>& names, int decimals, std::size_t first,
                 std::size_t last) {
  report_template(session, " (/)");
  TemplateItems heading;
  for (std::size_t l = first; l <= last; ++l) heading.chars(names[l]);
  report_template(session, " (18X,10(12A1))", heading);
  report_template(session, " (1H )");
  for (std::size_t k = first; k < matrix.n; ++k) {
    std::string row;
    // Each row stops at its diagonal or at the block's last column, whichever comes first.
    for (std::size_t l = first; l <= std::min(last, k); ++l) {
      row += format_number(matrix.at(k, l), FIELD_WIDTH, decimals, session.run.exponent_for_small);
    }
    report_template(session, " (3X,12A1,3X,108A1)", TemplateItems().chars(names[k]).chars(row));
  }
}

}  // namespace

void print_lower_triangle(Session& session, const PackedMatrix& matrix,
                          const std::vector<std::string>& names, int decimals) {
  // With n = 7, the blocks are columns 0–4 and 5–6; each block's rows start at its first column.
  for (std::size_t first = 0; first < matrix.n; first += BLOCK_SIZE) {
    print_block(session, matrix, names, decimals, first,
                std::min(first + BLOCK_SIZE, matrix.n) - 1);
  }
  // The single empty line after the last block.
  report_template(session, " (/)");
}

}  // namespace korvel
