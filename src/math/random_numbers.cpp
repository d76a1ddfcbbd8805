// The Wichmann-Hill generator, AS 183 (see random_numbers.h). Each component is advanced with
// Schrage's decomposition so that no product leaves 16 bits:
//   x <- 171 (x mod 177) - 2 (x div 177),  plus 30269 when negative
//   y <- 172 (y mod 176) - 35 (y div 176), plus 30307 when negative
//   z <- 170 (z mod 178) - 63 (z div 178), plus 30323 when negative
#include "math/random_numbers.h"

#include <cmath>

#include "math/probability.h"

namespace korvel {
namespace {

std::int16_t advance(std::int16_t value, int a, int q, int r, int m) {
  int next = a * (value % q) - r * (value / q);
  if (next < 0) next += m;
  return static_cast<std::int16_t>(next);
}

}  // namespace

double uniform_random(RandomState& state) {
  state.x = advance(state.x, 171, 177, 2, 30269);
  state.y = advance(state.y, 172, 176, 35, 30307);
  state.z = advance(state.z, 170, 178, 63, 30323);
  const float sum = static_cast<float>(state.x) / 30269.0F +
                    static_cast<float>(state.y) / 30307.0F + static_cast<float>(state.z) / 30323.0F;
  return static_cast<double>(std::fmod(sum, 1.0F));
}

double normal_random(RandomState& state) {
  return static_cast<double>(normal_quantile(static_cast<float>(uniform_random(state))));
}

}  // namespace korvel
