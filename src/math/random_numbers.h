// The random numbers of transformations: URAN and NRAN.
//
// The generator of Wichmann and Hill (Applied Statistics algorithm AS 183): three
// multiplicative congruential generators with moduli 30269, 30307 and 30323, whose scaled sum
// is taken modulo 1. The state is three 16-bit integers, set at start-up to 13579, 12345 and
// 313 and kept for the whole run (Session::random); every URAN and NRAN advances it.
//
// Exports: RandomState, uniform_random, normal_random.
#pragma once

#include <cstdint>

namespace korvel {

struct RandomState {
  std::int16_t x = 13579;
  std::int16_t y = 12345;
  std::int16_t z = 313;
};

// URAN: the next uniform number in [0, 1), computed in 32-bit reals.
double uniform_random(RandomState& state);

// NRAN: the standard normal quantile of the next uniform number (32-bit).
double normal_random(RandomState& state);

}  // namespace korvel
