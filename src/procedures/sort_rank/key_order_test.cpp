// The pure pieces of SORT and RANK: the key comparison (numbers, missing values, NaN, strings
// by character code), the stable order, the run sizes and progress counts, and the ranks.
#include "procedures/sort_rank/key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "datafile/record_stream.h"
#include "format/number_format.h"
#include "procedures/sort_rank/rank_variables.h"
#include "session/session.h"
#include "terminal/terminal.h"
#include "testing/data_file_builder.h"
#include "testing/scripted_terminal.h"
#include "testing/temp_folder.h"

namespace korvel {
namespace {

constexpr double M = MISSING;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

using testing::Cell;

// The cases of a data file written with the program's writer in either precision,
// loaded as SORT loads them.
CaseTable load_table(const std::vector<std::string>& names,
                     const std::vector<std::vector<Cell>>& rows,
                     Precision precision = Precision::Double) {
  testing::TempFolder folder;
  testing::write_data_file(folder.path() / "T.PRX", names, rows, precision);
  ScriptedTerminal terminal;
  Session session(terminal, folder.path());
  ChannelReader& reader = session.input_data.reader;
  DataFileHeader header;
  EXPECT_TRUE(reader.open(folder.path() / "T.PRX"));
  EXPECT_EQ(read_file_header(reader, header), HeaderStatus::Ok);
  CaseTable table(header);
  EXPECT_EQ(load_cases(reader, header, rows.size(), table), LoadResult::Complete);
  EXPECT_FALSE(session.run.error_flag);
  return table;
}

// The key rows of every case of table.
std::vector<unsigned char> encode_keys(const CaseTable& table, const std::vector<SortKey>& keys) {
  std::vector<unsigned char> rows(table.size() * key_width(keys));
  encode_keys(table, keys, rows);
  return rows;
}

// The case indices in key order, as SORT orders them.
std::vector<std::size_t> stable_key_order(const CaseTable& table,
                                          const std::vector<SortKey>& keys) {
  WorkArea area(key_order_room(table.size(), keys));
  const std::span<const std::uint32_t> order = stable_key_order(table, keys, area);
  return {order.begin(), order.end()};
}

TEST(KeyOrder, MissingCodeAndNaNFirstTogetherTiesInInputOrder) {
  // Both kinds of missing value form one group, in input order, before -Inf.
  std::vector<std::vector<Cell>> rows;
  for (double a : {5.0, M, NaN, 3.0, 5.0, -Inf, 1.0, NaN, Inf, M}) rows.push_back({a});
  const CaseTable table = load_table({"A"}, rows);
  const auto order = stable_key_order(table, {{false, 0}});
  EXPECT_EQ(order, (std::vector<std::size_t>{1, 2, 7, 9, 5, 6, 3, 0, 4, 8}));
}

// The order of two numbers as the sort means it: a missing value (the code or a NaN) equal to
// every other missing value and before every number.
int expected_order(double x, double y) {
  if (is_missing(x) || is_missing(y)) return static_cast<int>(!is_missing(x)) - !is_missing(y);
  return (x > y) - (x < y);
}

TEST(KeyOrder, EncodedNumbersCompareAsTheNumbers) {
  const std::vector<double> values = {NaN, -Inf,     M,   -1.0,    -1.0e-300, -0.0,
                                      0.0, 1.0e-300, 1.0, 1.0e300, Inf,       -NaN};
  std::vector<std::vector<Cell>> cases;
  for (double x : values) cases.push_back({x});
  const CaseTable table = load_table({"A"}, cases);
  const std::vector<unsigned char> rows = encode_keys(table, {{false, 0}});
  ASSERT_EQ(rows.size(), 8 * values.size());
  for (std::size_t a = 0; a < values.size(); ++a) {
    for (std::size_t b = 0; b < values.size(); ++b) {
      const int order = std::memcmp(&rows[8 * a], &rows[8 * b], 8);
      EXPECT_EQ((order > 0) - (order < 0), expected_order(values[a], values[b]))
          << values[a] << " " << values[b];
    }
  }
}

TEST(KeyOrder, StringsByCharacterCodeThenNumbers) {
  const CaseTable table = load_table({"N", "S$"}, {{2.0, std::string("b")},
                                                   {1.0, std::string("\xE9")},  // after letters
                                                   {2.0, std::string("B")},
                                                   {1.0, std::string("b")},
                                                   {1.0, std::string("a")},
                                                   {1.0, std::string("B")}});
  EXPECT_EQ(stable_key_order(table, {{true, 0}, {false, 0}}),
            (std::vector<std::size_t>{5, 2, 4, 3, 0, 1}));
  EXPECT_EQ(stable_key_order(table, {{false, 0}, {true, 0}}),
            (std::vector<std::size_t>{5, 4, 3, 1, 2, 0}));
}

// The order of many cases by a string key with few values, then a number with many ties,
// negatives and missing values, and by names whose first letters are many, in single and double
// precision: the order of a stable sort of the key rows compared byte by byte.
TEST(KeyOrder, ManyCasesInTheOrderOfAStableSortOfTheKeyRows) {
  const char* const regions[] = {"NORTH", "SOUTH", "EAST", "WEST", "", "\xE9ST"};
  std::mt19937 random(7);
  std::vector<std::vector<Cell>> rows;
  for (int i = 0; i < 3000; ++i) {
    const int pick = static_cast<int>(random() % 40);
    const double x = pick == 0 ? M : pick == 1 ? NaN : static_cast<double>(pick % 23) * 0.75 - 8.0;
    std::string name(1 + random() % 3, ' ');
    for (char& letter : name) letter = static_cast<char>('A' + random() % 26);
    rows.push_back(
        {std::string(regions[random() % 6]), x, static_cast<double>(random() % 1000), name});
  }
  for (Precision precision : {Precision::Single, Precision::Double}) {
    SCOPED_TRACE(static_cast<int>(precision));
    const CaseTable table = load_table({"R$", "X", "Y", "N$"}, rows, precision);
    ASSERT_EQ(table.size(), rows.size());
    for (const std::vector<SortKey>& keys :
         {std::vector<SortKey>{{true, 0}, {false, 0}}, std::vector<SortKey>{{false, 1}},
          std::vector<SortKey>{{false, 0}, {false, 1}, {true, 0}},
          std::vector<SortKey>{{true, 1}, {false, 1}}}) {
      const std::size_t width = key_width(keys);
      const std::vector<unsigned char> key_rows = encode_keys(table, keys);
      std::vector<std::size_t> expected(table.size());
      std::iota(expected.begin(), expected.end(), std::size_t{0});
      std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        return std::memcmp(&key_rows[a * width], &key_rows[b * width], width) < 0;
      });
      EXPECT_EQ(stable_key_order(table, keys), expected);
    }
  }
}

TEST(KeyOrder, RunSizesAndProgressCounts) {
  EXPECT_EQ(sort_run_size(1, false), 700);
  EXPECT_EQ(sort_run_size(2, false), 350);
  EXPECT_EQ(sort_run_size(2, true), 50);
  EXPECT_EQ(sort_run_size(50, false), 14);
  EXPECT_EQ(sort_run_size(50, true), 2);
  struct Case {
    int n, run;
    std::vector<int> counts;
  } cases[] = {
      {0, 700, {}},              // an empty file: the first run holds it
      {699, 700, {}},            // the first run holds the file
      {700, 700, {700}},         // a full first run is merged
      {1400, 700, {700, 1400}},  // no line for the empty run that finds the end
      {1500, 700, {700, 1400, 1500}},
      {1500, 350, {350, 700, 1050, 1400, 1500}},
      {32000, 700, {}},  // filled below
  };
  for (int t = 700; t < 32000; t += 700) cases[6].counts.push_back(t);
  cases[6].counts.push_back(32000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(sorted_counts(c.n, c.run), c.counts);
  }
  EXPECT_EQ(sorted_counts(1500, 50).size(), 30U);
}

TEST(RankValues, TiesShareTheMeanRankAndMissingValuesStay) {
  struct Case {
    const char* name;
    std::vector<double> x, ranks;
  } cases[] = {
      {"worked example", {7, 3, 5, M, 5}, {4, 1, 2.5, M, 2.5}},
      {"all missing", {M, M}, {M, M}},
      {"one case", {42}, {1}},
      {"one missing case", {M}, {M}},
      {"all tied", {2, 2, 2}, {2, 2, 2}},
      {"a NaN is missing", {NaN, 1, 0}, {M, 2, 1}},
      {"ties at both ends", {1, 9, 1, 9, 5}, {1.5, 4.5, 1.5, 4.5, 3}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rank_values(c.x), c.ranks);
  }
}

}  // namespace
}  // namespace korvel
