// What the procedures share to read the input data file: its header with the errors of a file
// that cannot be used, the rewind to the first case, the replication count a weight gives a
// case, the variables a pass over the cases decodes, and the choice of every numeric variable
// when a sentence names none.
//
// Exports: read_data_file_header, rewind_input_data, replication_count, case_count_bound,
// case_selection, select_numeric_variables.
#pragma once

#include <cstddef>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "language/variable_list.h"

namespace korvel {

struct Session;

// Reads the header of a data file (the name block and the counts). Raises error 10 for a file
// that cannot be read and 15 for one with too many variables, and gives false then.
bool read_data_file_header(Session& session, RecordReader& file, DataFileHeader& header);

// Rewinds the input data file and reads its header into header. Raises error 10 and returns
// false when the header cannot be read.
[[nodiscard]] bool rewind_input_data(Session& session, DataFileHeader& header);

// How many observations the case counts for under the weight variable: 1 without one,
// INT(w) for a weight w from 1 to 32000, otherwise 0 (the case is skipped; MISSING is below 1).
int replication_count(const Session& session, const CaseValues& values);

// At least as many cases as the input data file holds: its size over the length of a case
// record (header is the one rewind_input_data read); 0 when its size is not known. Room taken
// for that many cases costs nothing until it is used, and saves copying as a table grows.
std::size_t case_count_bound(const Session& session, const DataFileHeader& header);

// The variables a pass over the cases of the input data file decodes (read_selected leaves
// every other variable's value as it was): the weight variable, when one is set, and those the
// procedure adds, each named once where the procedure begins its pass. header is the one
// rewind_input_data read.
CaseSelection case_selection(const Session& session, const DataFileHeader& header);

// Every numeric variable of the file (no "$" in position 9 of its name), in file order.
void select_numeric_variables(const DataFileHeader& header, VariableList& list);

}  // namespace korvel
