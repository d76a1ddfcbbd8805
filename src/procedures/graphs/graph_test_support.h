// Test support for the graph commands: a session on the data file X.PRX whose screen and report
// files are read as UTF-8 lines (the drawing characters of code page 437 shown as the line
// characters they are) without trailing blanks.
//
// Exports: GraphSession.
#pragma once

#include "testing/data_session.h"

namespace korvel::testing {

class GraphSession : public DataSession {
 protected:
  GraphSession() { drawing_as_utf8_ = true; }
};

}  // namespace korvel::testing
