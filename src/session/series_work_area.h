// The active work area of the series command: copies of series kept between commands while the
// data stay prepared.
//
// The 1500 32-bit reals of the shared work area hold, from real 1 on, the case buffer (2 NV
// reals for NV variables), then the copied series one after another; first_free_real is the
// first real not yet used. The directory gives, per variable, where its copy starts (0 while
// it has none) and how many values it holds.
//
// Exports: SeriesWorkArea, SERIES_REALS.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "datafile/case_io.h"

namespace korvel {

// 32-bit reals in the shared work area.
inline constexpr int SERIES_REALS = 1500;

struct SeriesWorkArea {
  std::array<int, MAX_VARIABLES> place{};  // series_directory place, by variable (from 0)
  std::array<int, MAX_VARIABLES> count{};  // series_directory count
  int first_free_real = 1;
  std::vector<float> reals = std::vector<float>(SERIES_REALS + 1, 0.0F);  // from index 1

  // Empties the directory for a file of nv variables.
  void clear(int nv) {
    place.fill(0);
    count.fill(0);
    first_free_real = 2 * nv + 1;
  }
};

}  // namespace korvel
