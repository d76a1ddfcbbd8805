// The statistics and sequence plot of one series.
//
// The count, mean and sum of squared deviations are accumulated in one pass in 64-bit reals
// with the updating formulas (n the new count)
//   d = x - mean,  mean += d / n,  SS += d (1 - 1/n) d,
// and SD = sqrt(SS / n). The limits, standardized values and plot positions are 32-bit reals:
// on the data's scale a value x lands at position (x - lower) / (upper - lower) * 50 + 1, on the
// standardized scale z = (x - mean) / SD lands at 5 z + 26; positions are clamped into the band
// 1 ... 51 as reals and then truncated, so a value far outside the scale is drawn at the
// nearer end. Given limits that leave the scale no width (equal limits, or one limit at the
// opposite extreme of the data) are replaced by the data's extremes.
#include "procedures/series/series_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "format/number_format.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr int BAND = 51;
constexpr int FIELD_WIDTH = 12;
// The missing-value code as a 32-bit real.
constexpr float MISSING32 = static_cast<float>(MISSING);

struct SeriesStatistics {
  double n = 0.0;
  double mean = 0.0;
  double ss = 0.0;
  float minimum = LIMIT_NOT_GIVEN_LOWER;
  float maximum = LIMIT_NOT_GIVEN_UPPER;
};

SeriesStatistics series_statistics(std::span<const float> series) {
  SeriesStatistics s;
  for (float value : series) {
    if (value == MISSING32) continue;
    const auto x = static_cast<double>(value);
    s.n += 1.0;
    const double w = 1.0 - 1.0 / s.n;
    const double d = x - s.mean;
    s.mean += d / s.n;
    s.ss += d * w * d;
    s.minimum = std::min(s.minimum, value);
    s.maximum = std::max(s.maximum, value);
  }
  return s;
}

std::string field(const Session& session, double value) {
  return format_number(value, FIELD_WIDTH, session.run.report_decimals,
                       session.run.exponent_for_small);
}

// The band position (1 ... 51) of a plotting position computed in reals.
std::size_t band_position(float p) {
  if (!(p >= 1.0F)) return 1;  // below the band, or not a number
  if (p >= static_cast<float>(BAND)) return BAND;
  return static_cast<std::size_t>(p);
}

// Drawing character k of the active set.
char drawing(const Session& session, int k) {
  return static_cast<char>(session.drawing.active[static_cast<std::size_t>(k)]);
}

void print_axis(Session& session) {
  std::string axis(1, drawing(session, 11));
  for (int group = 0; group < 10; ++group) {
    axis += std::string(4, drawing(session, 2));
    axis += drawing(session, 11);
  }
  report_template(session, " (28X,100A1)", TemplateItems().chars(axis));
}

// The limits of the raw plot: the given ones, the data's extremes for those not given, and
// the data's extremes for both when the given ones leave the scale no width.
void plot_limits(const SeriesSettings& settings, const SeriesStatistics& s, float& lower,
                 float& upper) {
  lower = settings.lower_limit != LIMIT_NOT_GIVEN_LOWER ? settings.lower_limit : s.minimum;
  upper = settings.upper_limit != LIMIT_NOT_GIVEN_UPPER ? settings.upper_limit : s.maximum;
  if (upper - lower == 0.0F) {
    lower = s.minimum;
    upper = s.maximum;
  }
}

void print_lines(Session& session, std::span<const float> series, const SeriesSettings& settings,
                 float lower, float upper, float mean, float sd) {
  const float range = upper - lower;
  for (int i = 1; i <= settings.lags; ++i) {
    std::string band(BAND, ' ');
    const float x = series[static_cast<std::size_t>(i - 1)];
    auto shown = static_cast<double>(x);
    if (x == MISSING32) {
      shown = MISSING;
    } else {
      float p = 0.0F;
      if (settings.standardise) {
        const float z = (x - mean) / sd;
        shown = static_cast<double>(z);
        p = 5.0F * z + 26.0F;
        band[25] = drawing(session, 1);
      } else {
        p = (x - lower) / range * 50.0F + 1.0F;
      }
      band[band_position(p) - 1] = drawing(session, 13);
    }
    report_template(session, " (I4,12A1,12X,51A1)",
                    TemplateItems().integer(i).chars(field(session, shown)).chars(band));
  }
}

}  // namespace

void plot_series(Session& session, const std::string& name, std::span<const float> series,
                 const SeriesSettings& settings) {
  const SeriesStatistics s = series_statistics(series);
  if (s.n < 1.0) return;
  const double sd = std::sqrt(s.ss / s.n);
  report_template(session, " (' PLOT OF ',12A1)", TemplateItems().chars(name));
  report_template(
      session,
      " (' NUMBER OF CASES =',I5/' MEAN OF SERIES =',12A1/                 "
      "' STANDARD DEVIATION OF SERIES =',12A1/)",
      TemplateItems().real(s.n).chars(field(session, s.mean)).chars(field(session, sd)));
  if (sd == 0.0) return;
  float lower = 0.0F;
  float upper = 0.0F;
  plot_limits(settings, s, lower, upper);
  if (settings.standardise) {
    report_template(session, " (' SEQUENCE PLOT OF STANDARDIZED VALUES')");
    report_template(session,
                    " (/' CASE      VALUE',10X,                                   "
                    "' -5   -4   -3   -2   -1    0    1    2    3    4    5 ')");
  } else {
    report_template(session, " (' SEQUENCE PLOT OF SERIES')");
    report_template(session, " (/' CASE      VALUE',1X,12A1,38X,12A1)",
                    TemplateItems()
                        .chars(field(session, static_cast<double>(lower)))
                        .chars(field(session, static_cast<double>(upper))));
  }
  print_axis(session);
  print_lines(session, series, settings, lower, upper, static_cast<float>(s.mean),
              static_cast<float>(sd));
}

}  // namespace korvel
