// The statistics and sequence plot of one series.
//
// Exports: SeriesSettings, plot_series, LIMIT_NOT_GIVEN_LOWER, LIMIT_NOT_GIVEN_UPPER.
#pragma once

#include <span>
#include <string>

namespace korvel {

struct Session;

// The limits that stand for "not given".
inline constexpr float LIMIT_NOT_GIVEN_LOWER = 1.0e35F;
inline constexpr float LIMIT_NOT_GIVEN_UPPER = -1.0e36F;

struct SeriesSettings {
  int lags = 15;                              // values plotted, 1 <= lags <= n
  float lower_limit = LIMIT_NOT_GIVEN_LOWER;  // of the raw plot's scale
  float upper_limit = LIMIT_NOT_GIVEN_UPPER;
  bool standardise = false;
};

// Writes on the report destination the number of values, their mean and standard deviation
// (divisor n) and, unless the series is constant, the plot of its first `lags` values on a band
// of 51 columns: on the data's scale (the limits not given are the data's extremes) or on the
// standardized scale from -5 to 5. An empty series writes nothing. Raises no error.
void plot_series(Session& session, const std::string& name, std::span<const float> series,
                 const SeriesSettings& settings);

}  // namespace korvel
