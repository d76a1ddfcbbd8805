// The commands of the command loop that work on data files: USE and the listing of variables,
// SAVE, the text copy, the weight variable, the preparation of the editor, the option sentence
// of the series plot, and the preparation of the data for the model and series commands.
//
// Exports: the procedures below, called from the command table.
#pragma once

#include <cstdint>

namespace korvel {

struct Session;
struct DataFileHeader;
class RecordReader;

void use_command(Session& session);        // USE name: assign the input data file
void list_variables(Session& session);     // NA: list the variables of the input data file
void save_command(Session& session);       // SAVE name [/ 'comment' ... SINGLE|DOUBLE]
void text_copy_command(Session& session);  // PU name: the cases as comma-separated text
void weight_command(Session& session);     // WE [name]: the variable that weights the cases
void editor_command(Session& session);     // ED [name]: release the data files, open one to edit

// Says how many values a single-precision data file received as missing because that precision
// cannot hold them (write_case counts them); nothing when there were none.
void report_narrowed_values(Session& session, std::int32_t count);

// Reads the header of a data file (the name block and the counts). Raises error 10 for a file
// that cannot be read and 15 for one with too many variables, and gives false then.
bool read_data_file_header(Session& session, RecordReader& file, DataFileHeader& header);

// The settings of the series plot read from its sentence.
struct SeriesOptions {
  int lags = 0;
  bool standardise = false;
  float lower_limit = 1.0e35F;   // not given
  float upper_limit = -1.0e36F;  // not given
};

// Reads the options of the series command (TP [name] [/ ST LA n MI x MA x]) after its variable
// list. LA keeps the integer part of its number within -32000 ... 32000; a limit keeps its
// number rounded to 32 bits within the 32-bit range.
SeriesOptions read_series_options(Session& session);

// Reads the header of the input data file for the model or series commands and empties the
// series work area. Raises error 6 without an input data file, 10 or 15 for a file that cannot
// be used.
void prepare_data(Session& session);

}  // namespace korvel
