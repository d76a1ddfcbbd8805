// Accuracy of the statistics command on the univariate reference data sets whose mean and
// standard deviation are certified (computed in 500-digit arithmetic). Each set becomes a
// double-precision data file; whole sessions save the mean and the standard deviation to SAVE
// files, and the saved values are compared with the certified ones by the log relative error
// LRE = -log10(|computed - certified| / |certified|), the number of correct significant digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "testing/session_runner.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// A data set and its certified values, as its file gives them.
struct Reference {
  std::vector<double> values;
  double mean = 0.0;
  double sd = 0.0;
};

// The last blank-separated word of a line, as a number.
double last_number(const std::string& line) {
  return std::stod(line.substr(line.find_last_of(' ') + 1));
}

// Reads the certified values from the lines beginning "Sample Mean" and "Sample Standard
// Deviation", and the values from the lines after "Data: Y" and its rule of dashes.
std::optional<Reference> read_reference(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  Reference reference;
  std::string line;
  bool in_data = false;
  while (std::getline(in, line)) {
    if (in_data) {
      std::istringstream words(line);
      double value = 0.0;
      while (words >> value) reference.values.push_back(value);
    } else if (line.starts_with("Sample Mean")) {
      reference.mean = last_number(line);
    } else if (line.starts_with("Sample Standard Deviation")) {
      reference.sd = last_number(line);
    } else if (line.starts_with("Data: Y")) {
      std::getline(in, line);  // the rule of dashes under the heading
      in_data = true;
    }
  }
  return reference;
}

// Correct significant digits of computed; 16 (all a 64-bit real holds) when it is exact.
double log_relative_error(double computed, double certified) {
  if (computed == certified) return 16.0;
  return -std::log10(std::fabs(computed - certified) / std::fabs(certified));
}

// The value the statistics command saved for the only variable of its only group.
double saved_value(const fs::path& path) {
  RecordReader reader;
  DataFileHeader header;
  CaseValues values;
  if (!reader.open(path) || read_file_header(reader, header) != HeaderStatus::Ok ||
      !read_case(reader, header, values) || values.numeric.empty()) {
    ADD_FAILURE() << "no saved value in " << path;
    return 0.0;
  }
  return values.numeric[0];
}

struct DataSet {
  const char* name;
  double mean_digits;  // the least LRE accepted for the mean
  double sd_digits;    // and for the standard deviation
};

// Measured (mean, standard deviation): Lew 16.0, 15.4; Lottery 15.2, 15.7; Mavro 16.0, 12.7;
// Michelso 16.0, 13.4; NumAcc1 16, 16; NumAcc2 15.7, 15.6; NumAcc3 15.6, 9.5; NumAcc4 16.0,
// 8.3. The deviations of NumAcc3 and NumAcc4 are as good as their data allow: their values
// (10000000.1 ...) are not binary fractions, and the exact deviation of the stored 64-bit
// values already differs from the certified 0.1 in the 10th (NumAcc3) and 9th (NumAcc4)
// digit. The thresholds sit just under the measured digits.
const DataSet kDataSets[] = {
    {"Lew", 15.0, 15.0},      {"Lottery", 15.0, 15.0}, {"Mavro", 15.0, 11.5},
    {"Michelso", 15.0, 12.0}, {"NumAcc1", 15.0, 15.0}, {"NumAcc2", 15.0, 15.0},
    {"NumAcc3", 15.0, 9.0},   {"NumAcc4", 15.0, 8.0},
};

TEST(NistAccuracy, MeanAndStandardDeviationOfTheUnivariateSets) {
  const fs::path folder = KORVEL_NIST_DIR;
  ASSERT_TRUE(fs::exists(folder)) << "no reference data in " << folder;
  std::printf("%-10s %12s %12s\n", "data set", "mean digits", "sd digits");
  for (const DataSet& set : kDataSets) {
    SCOPED_TRACE(set.name);
    const auto reference = read_reference(folder / (std::string(set.name) + ".dat"));
    ASSERT_TRUE(reference.has_value());
    ASSERT_FALSE(reference->values.empty());
    testing::SessionRunner runner;
    std::vector<std::vector<testing::Cell>> rows;
    for (double value : reference->values) rows.push_back({value});
    testing::write_data_file(runner.folder().path() / "X.PRX", {"Y"}, rows, Precision::Double);
    runner.run({"", "ME OFF", "USE X", "SAVE M", "ST Y / ME", "SAVE S", "ST Y / SD", "QU"});
    const double mean_digits =
        log_relative_error(saved_value(runner.folder().path() / "M.PRX"), reference->mean);
    const double sd_digits =
        log_relative_error(saved_value(runner.folder().path() / "S.PRX"), reference->sd);
    std::printf("%-10s %12.1f %12.1f\n", set.name, mean_digits, sd_digits);
    ::testing::Test::RecordProperty(std::string(set.name) + "_mean_digits",
                                    std::to_string(mean_digits));
    ::testing::Test::RecordProperty(std::string(set.name) + "_sd_digits",
                                    std::to_string(sd_digits));
    EXPECT_GE(mean_digits, set.mean_digits);
    EXPECT_GE(sd_digits, set.sd_digits);
  }
}

}  // namespace
}  // namespace korvel
