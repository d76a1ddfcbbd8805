// The sort of case numbers by their values that RANK orders its cases with.
//
// Exports: sort_index.
#pragma once

#include <cstdint>
#include <span>

namespace korvel {

// Orders index so that keys[index[0] - 1] <= keys[index[1] - 1] <= ...; the index values are
// numbers from 1 (a case number, a variable number), index.size() of them, and keys must hold
// at least that many values. Shell's method with halving gaps: entries with equal keys are
// never exchanged with each other directly, but the order of equal keys is not kept.
void sort_index(std::span<const double> keys, std::span<std::int32_t> index);

}  // namespace korvel
