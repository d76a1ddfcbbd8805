// The demonstration command file shipped in share/ fits a regression and a one-way analysis of
// variance on the sample data GROWTH; its model passage runs without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/session_runner.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

TEST(ModelDemo, RegressionAndOneWayAnalysisOfVariance) {
  testing::SessionRunner runner;
  const fs::path folder = runner.folder().path();
  fs::copy_file(fs::path(KORVEL_SOURCE_SHARE) / "DEMO.CMD", folder / "DEMO.CMD");
  for (const char* name : {"SURVEY.PRX", "GROWTH.PRX", "CLASS.PRX"}) {
    fs::copy_file(fs::path(KORVEL_SAMPLE_DATA) / name, folder / name);
  }
  std::vector<std::string> keys(80, "");
  keys.insert(keys.begin(), {"", "ME OFF", "DEMO"});
  keys.push_back("QU");
  const std::string screen = runner.run(keys);
  const auto lines = testing::trimmed_lines_of(screen);
  EXPECT_TRUE(testing::has_lines(
      lines,
      {"", " DEP VAR:   AFTER      N:   24    MULTIPLE R:  .928    SQUARED MULTIPLE R:  .862"}));
  EXPECT_TRUE(testing::has_lines(
      lines, {"     TREAT            24.807    1       24.807       6.007       0.023", "",
              "     ERROR            90.847   22        4.129"}));
  EXPECT_EQ(testing::error_lines(lines), testing::Lines{});
}

}  // namespace
}  // namespace korvel
