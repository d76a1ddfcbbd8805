// The printed forms of a cross-tabulation (see table_report.h).
//
// A table is printed in panels of six columns; each panel repeats the rows. With the plain
// drawing set (drawing characters 1 to 6 are | - + + + +):
//
//                 1         2     TOTAL      the column labels, 8 characters in 10
//          +-------------------+            drawing characters 6, 2 and 3
//        1 |      2         1  |      3     a row: its label, its counts, its total
//          |                   |            drawing character 1 between rows
//        2 |      0         2  |      2
//          +-------------------+            drawing characters 5, 2 and 4
// TOTAL           2         3         5     the column totals and the corner
//
// Percents are 32-bit reals, multiplied by 100 before the division.
#include "procedures/crosstabs/table_report.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_format.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int PANEL_COLUMNS = 6;  // columns side by side in one panel
constexpr int LABEL_WIDTH = 8;    // characters of a row, column or stratum label
constexpr int SLOT_WIDTH = 10;    // columns of the report taken by one column of the table

// Elements of the active drawing set used by the frame.
enum Drawing { kVertical = 1, kHorizontal, kTopRight, kBottomRight, kBottomLeft, kTopLeft };

char drawing(const Session& session, Drawing element) {
  return static_cast<char>(session.drawing.active[static_cast<std::size_t>(element)]);
}

// A count as a template integer; a count beyond the 32-bit range is as wide as the field
// allows anyway and shows as asterisks.
std::int32_t printable(std::int64_t count) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

float percent(std::int64_t part, std::int64_t whole) {
  return static_cast<float>(part) * 100.0F / static_cast<float>(whole);
}

// True when the value, rounded to a 32-bit real, has no fraction. Values beyond the 32-bit
// range have none.
bool whole_as_single(double x) {
  if (!(std::fabs(x) <= static_cast<double>(FLT_MAX))) return true;
  const float f = static_cast<float>(x);
  return std::floor(f) == f;
}

// A numeric category in `width` characters with the table's decimals; an integer setting
// (-1) gives a value with a fraction `fraction_decimals` decimals instead.
std::string numeric_label(const Session& session, double value, int width, int fraction_decimals) {
  int decimals = session.run.table_decimals;
  if (decimals < 0 && !whole_as_single(value)) decimals = fraction_decimals;
  return format_number(value, width, decimals, session.run.exponent_for_small);
}

// The label of category k of a variable as a row or stratum: the first 8 characters of a
// string, or the 8-character numeric label.
std::string row_label(const Session& session, const TableVariable& v, int k) {
  const auto at = static_cast<std::size_t>(k);
  if (v.is_string) return v.strings[at].substr(0, LABEL_WIDTH);
  return numeric_label(session, v.numbers[at], LABEL_WIDTH, 1);
}

// The label of category k as a column: a string is centred in 8 positions by the blanks among
// its first 8 characters.
std::string column_label(const Session& session, const TableVariable& v, int k) {
  if (!v.is_string) return row_label(session, v, k);
  const std::string& value = v.strings[static_cast<std::size_t>(k)];
  const auto head = static_cast<std::ptrdiff_t>(std::min<std::size_t>(LABEL_WIDTH, value.size()));
  const auto blanks = std::count(value.begin(), value.begin() + head, ' ');
  const auto start = static_cast<std::size_t>((1 + blanks) / 2);  // blanks before the text
  return std::string(start, ' ') + value.substr(0, LABEL_WIDTH - start);
}

// One (sub)table: where its counts start and its totals.
struct Subtable {
  std::size_t index = 0;  // which subtable, from 0
  std::size_t first = 0;  // its first count in CrossTable::counts
  std::vector<std::int64_t> row_totals;
  std::vector<std::int64_t> column_totals;
  std::int64_t total = 0;
};

Subtable make_subtable(const CrossTable& table, std::size_t index) {
  Subtable sub;
  sub.index = index;
  sub.first = index * table.cells_per_table();
  sub.row_totals.assign(static_cast<std::size_t>(table.rows()), 0);
  sub.column_totals.assign(static_cast<std::size_t>(table.columns()), 0);
  for (int i = 0; i < table.rows(); ++i) {
    for (int j = 0; j < table.columns(); ++j) {
      const std::int64_t n =
          table.counts[sub.first + static_cast<std::size_t>(i * table.columns() + j)];
      sub.row_totals[static_cast<std::size_t>(i)] += n;
      sub.column_totals[static_cast<std::size_t>(j)] += n;
      sub.total += n;
    }
  }
  return sub;
}

// The values of one kind of table.
class Values {
 public:
  Values(TableKind kind, const CrossTable& table, const Subtable& sub)
      : kind_(kind), table_(table), sub_(sub) {}

  void cell(TemplateItems& items, int i, int j) const {
    const std::int64_t n =
        table_.counts[sub_.first + static_cast<std::size_t>(i * table_.columns() + j)];
    const std::int64_t r = row(i);
    const std::int64_t c = column(j);
    switch (kind_) {
      case TableKind::Frequencies:
        items.integer(printable(n));
        break;
      case TableKind::PercentsOfTotal:
        put(items, percent(n, sub_.total));
        break;
      case TableKind::RowPercents:
        put(items, r == 0 ? static_cast<float>(n) : percent(n, r));
        break;
      case TableKind::ColumnPercents:
        put(items, c == 0 ? static_cast<float>(n) : percent(n, c));
        break;
    }
  }
  // The TOTAL column of row i.
  void row_total(TemplateItems& items, int i) const {
    margin(items, row(i), TableKind::RowPercents);
  }
  // The TOTAL row of column j.
  void column_total(TemplateItems& items, int j) const {
    margin(items, column(j), TableKind::ColumnPercents);
  }
  bool counts() const { return kind_ == TableKind::Frequencies; }
  void corner(TemplateItems& items) const {
    if (kind_ == TableKind::Frequencies) {
      items.integer(printable(sub_.total));
    } else {
      put(items, 100.0F);
    }
  }

 private:
  std::int64_t row(int i) const { return sub_.row_totals[static_cast<std::size_t>(i)]; }
  std::int64_t column(int j) const { return sub_.column_totals[static_cast<std::size_t>(j)]; }
  static void put(TemplateItems& items, float value) { items.real(static_cast<double>(value)); }
  // A total: the count, 100 in the kind of table that is relative to it, otherwise its
  // percent of the subtable's total.
  void margin(TemplateItems& items, std::int64_t total, TableKind hundred) const {
    if (kind_ == TableKind::Frequencies) {
      items.integer(printable(total));
    } else {
      put(items, kind_ == hundred ? 100.0F : percent(total, sub_.total));
    }
  }

  TableKind kind_;
  const CrossTable& table_;
  const Subtable& sub_;
};

// The heading of a subtable: the variables, and the strata values of this subtable.
void print_heading(Session& session, const CrossTable& table, const Subtable& sub) {
  const std::vector<TableVariable>& vars = table.variables;
  if (vars.size() == 1) {
    report_template(session, " (' TABLE OF VALUES FOR ',12A1)",
                    TemplateItems().chars(vars[0].name));
    return;
  }
  report_template(session, " (' TABLE OF ',12A1,' (ROWS) BY ',12A1,' (COLUMNS)')",
                  TemplateItems().chars(vars[1].name).chars(vars[0].name));
  if (vars.size() < 3) return;
  report_template(session, " ('    FOR THE FOLLOWING VALUES:')");
  std::size_t rest = sub.index;
  for (std::size_t k = 2; k < vars.size(); ++k) {
    const auto categories = static_cast<std::size_t>(vars[k].categories());
    const int position = static_cast<int>(rest % categories);
    rest /= categories;
    const std::string value = vars[k].is_string
                                  ? vars[k].strings[static_cast<std::size_t>(position)]
                                  : row_label(session, vars[k], position);
    report_template(session, " (10X,12A1,' = ',12A1)",
                    TemplateItems().chars(vars[k].name).chars(value));
  }
}

void print_title(Session& session, TableKind kind) {
  constexpr std::string_view kTitles[] = {
      " (/' FREQUENCIES'/)",
      " (/' PERCENTS OF TOTAL OF THIS (SUB)TABLE'/)",
      " (/' ROW PERCENTS'/)",
      " (/' COLUMN PERCENTS'/)",
  };
  report_template(session, kTitles[static_cast<std::size_t>(kind)]);
}

// A line of the frame: `left`, 10k - 1 times `fill`, `right`.
void print_rule(Session& session, int k, char left, char fill, char right) {
  std::string line(1, left);
  line.append(static_cast<std::size_t>(SLOT_WIDTH * k - 1), fill);
  line.push_back(right);
  report_template(session, " (10X,130A1)", TemplateItems().chars(line));
}

// The columns first ... first + k - 1 of a subtable; `last` when the panel holds the last
// column, which adds the TOTAL column.
void print_panel(Session& session, const CrossTable& table, const Values& values, int first, int k,
                 bool last) {
  const TableVariable& columns = table.variables[0];
  std::string labels;
  for (int j = first; j < first + k; ++j) labels += column_label(session, columns, j) + "  ";
  if (last) labels += "   TOTAL";
  report_template(session, " (10X,130A1)", TemplateItems().chars(labels));
  const char bar = drawing(session, kVertical);
  print_rule(session, k, drawing(session, kTopLeft), drawing(session, kHorizontal),
             drawing(session, kTopRight));
  const bool counts = values.counts();
  for (int i = 0; i < table.rows(); ++i) {
    if (i > 0) print_rule(session, k, bar, ' ', bar);
    TemplateItems items;
    items.chars(table.variables.size() > 1 ? row_label(session, table.variables[1], i)
                                           : std::string(LABEL_WIDTH, ' '));
    items.chars(std::string(1, bar));
    for (int j = first; j < first + k; ++j) {
      values.cell(items, i, j);
      items.chars(std::string(1, j == first + k - 1 ? bar : ' '));
    }
    if (last) values.row_total(items, i);
    report_template(
        session, counts ? " (1X,8A1,1X,A1,20(I7,2X,A1))" : " (1X,8A1,1X,A1,20(F7.2,2X,A1))", items);
  }
  print_rule(session, k, drawing(session, kBottomLeft), drawing(session, kHorizontal),
             drawing(session, kBottomRight));
  if (table.variables.size() > 1) {
    TemplateItems items;
    for (int j = first; j < first + k; ++j) values.column_total(items, j);
    if (last) values.corner(items);
    report_template(
        session, counts ? " (1X,'TOTAL     ',20(I7,3X))" : " (1X,'TOTAL     ',20(F7.2,3X))", items);
  }
  report_template(session, " (/)");
}

}  // namespace

void print_tables(Session& session, const CrossTable& table, TableKind kind) {
  for (std::size_t s = 0; s < table.subtables(); ++s) {
    const Subtable sub = make_subtable(table, s);
    print_heading(session, table, sub);
    print_title(session, kind);
    if (sub.total == 0) {
      report_template(session, " (' TABLE IS EMPTY')");
      continue;
    }
    const Values values(kind, table, sub);
    for (int first = 0; first < table.columns(); first += PANEL_COLUMNS) {
      const int k = std::min(PANEL_COLUMNS, table.columns() - first);
      print_panel(session, table, values, first, k, first + k == table.columns());
    }
  }
}

void print_cell_list(Session& session, const CrossTable& table) {
  TemplateItems names;
  for (const TableVariable& v : table.variables) names.chars(v.name);
  report_template(session,
                  " (/'                CUM          CUM'/                               '     "
                  "COUNT     COUNT   PCT   PCT',8(1X,12A1))",
                  names);
  std::int64_t total = 0;
  for (std::int64_t n : table.counts) total += n;
  if (total == 0) return;
  std::int64_t cumulative = 0;
  float cumulative_percent = 0.0F;
  for (std::size_t cell = 0; cell < table.counts.size(); ++cell) {
    const std::int64_t n = table.counts[cell];
    cumulative += n;
    const float share = percent(n, total);
    cumulative_percent += share;
    if (n < 1) continue;
    TemplateItems items;
    items.integer(printable(n)).integer(printable(cumulative));
    items.real(static_cast<double>(share)).real(static_cast<double>(cumulative_percent));
    std::size_t rest = cell;
    for (const TableVariable& v : table.variables) {
      const auto categories = static_cast<std::size_t>(v.categories());
      const auto k = rest % categories;
      rest /= categories;
      items.chars(v.is_string ? v.strings[k] : numeric_label(session, v.numbers[k], 12, 2));
    }
    report_template(session, " (1X,I9,1X,I9,2F6.1,8(1X,12A1))", items);
  }
}

}  // namespace korvel
