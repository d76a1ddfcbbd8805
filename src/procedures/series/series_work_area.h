// The active work area of the series command: copies of series kept between commands while the
// data stay prepared.
//
// The 1500 32-bit reals of the shared work area hold, from real 1 on, the case buffer (2 NV
// reals for NV variables), then the copied series one after another; first_free_real is the
// first real not yet used. The directory gives, per variable, where its copy starts (0 while
// it has none) and how many values it holds.
//
// The work area is the series command's prepared data: it lasts while the data stay prepared
// for that command, and starts empty whenever the command loop prepares them anew.
//
// Exports: SeriesWorkArea, SERIES_REALS, series_work_area.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datafile/case_io.h"
#include "session/prepared_data.h"
#include "session/session.h"

namespace korvel {

// 32-bit reals in the shared work area.
inline constexpr int SERIES_REALS = 1500;

struct SeriesWorkArea : PreparedData {
  // An empty directory for a file of nv variables.
  explicit SeriesWorkArea(int nv) : first_free_real(2 * nv + 1) {}

  std::array<int, MAX_VARIABLES> place{};  // series_directory place, by variable (from 0)
  std::array<int, MAX_VARIABLES> count{};  // series_directory count
  int first_free_real;
  std::vector<float> reals = std::vector<float>(SERIES_REALS + 1, 0.0F);  // from index 1
};

// The series work area of the session, an empty one for the input data file's variables when
// the data were prepared for something else.
inline SeriesWorkArea& series_work_area(Session& session) {
  return prepared_data<SeriesWorkArea>(session.prepared, session.file_header.variable_count);
}

}  // namespace korvel
