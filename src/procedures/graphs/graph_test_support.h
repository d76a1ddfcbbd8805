// Test support for the graph commands: a session on the data file X.PRX whose screen and report
// files are read as UTF-8 lines (the drawing characters of code page 437 shown as the line
// characters they are) without trailing blanks; and the columns of values the graph tests
// write into it.
//
// Exports: GraphSession, column, one_to.
#pragma once

#include <vector>

#include "testing/data_session.h"

namespace korvel::testing {

// One case per value, of one variable.
inline std::vector<std::vector<Cell>> column(const std::vector<double>& values) {
  std::vector<std::vector<Cell>> rows;
  for (const double v : values) rows.push_back({v});
  return rows;
}

// The values 1, 2, ..., n.
inline std::vector<double> one_to(int n) {
  std::vector<double> values;
  for (int k = 1; k <= n; ++k) values.push_back(k);
  return values;
}

class GraphSession : public DataSession {
 protected:
  GraphSession() { drawing_as_utf8_ = true; }
};

}  // namespace korvel::testing
