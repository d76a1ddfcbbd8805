// What the four character graphs (scatter plot, histogram, box plot, stem-and-leaf display)
// share: the case loader that holds the cases of a graph in memory, the graph commands' own
// messages, the choice of a nice axis step, the option readers and the drawing characters.
//
// Exports: GRAPH_WORK_REALS, GraphMessage, graph_message, NiceScale, nice_scale, GraphInput,
// GraphRequest, GraphCases, begin_graph_input, load_graph_cases, for_each_graph_variable,
// drawing_character, clamp_to_int, read_word_after_equals, read_graph_limit,
// print_infinite_cases, end_graph_report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "language/variable_list.h"

namespace korvel {

struct Session;

// 64-bit reals in the shared work area; the graphs' capacities are formulas in it.
inline constexpr int GRAPH_WORK_REALS = 750;

// The messages of the graph commands, by number.
enum class GraphMessage : std::int16_t {
  OutOfMemory = 6,         // a warning: the graph is drawn from the cases that fitted
  NoInputFile = 13,        // no USE has named an input data file
  PrecisionExceeded = 14,  // a whole number of columns or units beyond 32000
};

// Prints " ***ERROR***" and the message (count is the number of cases loaded, shown by message
// 6) and recovers as every error does (raise_message): error_flag set, the rest of the input
// line discarded, a command file abandoned outside a job, a job's copy on standard error and
// its exit status 1. After message 6 the caller still draws its graph.
void graph_message(Session& session, GraphMessage number, int count = 0);

// An axis step of 1, 2 or 5 times a power of ten, and the multiple of it where the axis starts.
struct NiceScale {
  double step = 0.0;
  double start = 0.0;
};

// The smallest such step for which k steps from a start at or below low reach high. A range
// that is not a positive finite number has no nice step: the step is then the range over k
// (0 or infinite) and the start is low.
NiceScale nice_scale(double low, double high, int k);

// The input data file as a graph command reads it: its header, the case being read and the
// end flag that tells the loader the last case has been met.
struct GraphInput {
  DataFileHeader header;
  CaseValues values;
  bool end_met = false;
};

// What to load: an X variable and Y variables by number (from 1; 0 for none, a Y entry 0 is
// skipped) and, per Y variable, its mode: 0 a plain number, a positive string variable number
// whose first character becomes the point's symbol, or negative for a string variable coded as
// category numbers 1, 2, ... in order of first appearance.
struct GraphRequest {
  int x_variable = 0;
  std::vector<int> y_list;
  std::vector<int> y_modes;
  int capacity = 0;
  int category_capacity = 50;
};

// The loaded rows: a case weighted w counts as INT(w) rows; a case missing any loaded value is
// left out whole (listwise) and counted in missing_count, one with an infinite value (and none
// missing) likewise in infinite_count.
struct GraphCases {
  int count = 0;
  int missing_count = 0;
  int infinite_count = 0;
  std::vector<double> x;                   // capacity entries, count of them loaded
  std::vector<std::vector<double>> y;      // one column of capacity entries per Y variable
  std::vector<std::vector<char>> symbols;  // per Y variable with a symbol source, per row
  std::vector<std::string> categories;     // the 12-character category strings, by number
  bool stopped_on_categories = false;      // loading stopped at the category capacity
};

// Checks that an input data file is named (message 13 otherwise), reads its header again and
// clears the end flag. False when the command must end.
[[nodiscard]] bool begin_graph_input(Session& session, GraphInput& input);

// Reads cases from where the last load stopped until the file ends, the capacity is filled or
// the category capacity is reached, and returns the rows in cases. False when the reading ended
// in an error (a damaged record, Ctrl-C), which has been raised: no graph is drawn of the cases
// before it.
[[nodiscard]] bool load_graph_cases(Session& session, GraphInput& input,
                                    const GraphRequest& request, GraphCases& cases);

// Calls draw with each numeric variable of the list in turn (every numeric variable of the
// file when the list is empty), the input data file read again from its first case before
// every variable but the first. Stops when the file cannot be read again (error 10) and after
// a reading that ended in an error.
void for_each_graph_variable(Session& session, GraphInput& input, const VariableList& list,
                             const std::function<void(int)>& draw);

// Drawing character k (1-13) of the active drawing set.
char drawing_character(const Session& session, int k);

// A real known to lie far inside the int range, or clamped to lo ... hi first: the integer
// part (truncated toward zero) of the clamped value. NaN gives lo.
int clamp_to_int(double value, int lo, int hi);

// Reads the next word into session.sentence.word, passing over words that are "=".
void read_word_after_equals(Session& session);

// Reads a limit typed after an option word (the free-format reader, 400 positions wide). False
// when no number follows. A limit that is not finite is taken as no number.
[[nodiscard]] bool read_graph_limit(Session& session, double& value);

// " n CASES WITH INFINITE VALUES EXCLUDED FROM PLOT" after a graph, when the loader left out
// such cases.
void print_infinite_cases(Session& session, const GraphCases& cases);

// The end of a graph command's report: an empty line when reports go to the printer.
void end_graph_report(Session& session);

}  // namespace korvel
