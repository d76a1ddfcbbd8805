// The command frame of the sign, Wilcoxon, Friedman and Kolmogorov-Smirnov tests: the variable
// list, the screen, the header of the input data file, the options, and the capacity check made
// before any case is read.
//
// Exports: NparTest, TestFrame, open_test_frame, sign_test_fits, wilcoxon_case_capacity,
// friedman_case_capacity, ks_case_capacity, fitted_width.
#pragma once

#include <functional>

#include "datafile/case_io.h"
#include "language/variable_list.h"

namespace korvel {

struct Session;

enum class NparTest { Sign, Wilcoxon, Friedman, KolmogorovSmirnov };

// The variables a test treats, and the input data file's header.
struct TestFrame {
  DataFileHeader header;
  VariableList variables;  // ascending variable numbers
};

// Reads the variable list, clears the screen for the report, reads the header of the input
// data file and then the options (read_options, when given, returns false after an error),
// sorts the list (an empty one becomes every numeric variable) and checks capacity. Raises the
// list's errors (1, 30), 10 for an unreadable file, 5 for an empty list or a Friedman test of
// fewer than 2 variables, 15 when the capacity check fails. Returns false after an error.
[[nodiscard]] bool open_test_frame(Session& session, NparTest test, TestFrame& frame,
                                   const std::function<bool(Session&)>& read_options = {});

// The capacities of the work areas, for v listed variables of a file of nv variables; a case
// capacity below 2 fails the check. The case matrix itself grows with the file.
bool sign_test_fits(int v, int nv);
int wilcoxon_case_capacity(int v, int nv);
int friedman_case_capacity(int v, int nv);
int ks_case_capacity(int v, int nv);

// The width of a report field for value with `decimals` decimals (0 for an integer): `width`
// when the value fits it, else one blank more than the value needs, so that a count or a
// statistic of a large file widens its field rather than printing asterisks.
int fitted_width(double value, int width, int decimals);

}  // namespace korvel
