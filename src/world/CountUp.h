#pragma once
#include <cstdint>
#include <limits>

namespace Kestrum2D {

// Adds one to a world counter, stopping at its maximum: a counter never wraps to a negative
// value that a saved world would then be refused for.
inline void CountUp(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

// Adds `amount` (not negative), stopping at the maximum in the same way.
inline void CountUp(std::int32_t& counter, std::int32_t amount) {
  counter = amount > std::numeric_limits<std::int32_t>::max() - counter ? std::numeric_limits<std::int32_t>::max()
                                                                         : counter + amount;
}

}  // namespace Kestrum2D

namespace Kestrum2D {

// The step clock after one more tick. At its maximum it goes back by a multiple of every period
// the step uses (2, 3, 4, 8, 15 and 18 ticks), so the world keeps moving in the same rhythm and
// the clock is never negative.
inline std::int32_t NextTick(std::int32_t tick) {
  constexpr std::int64_t period = 360;
  const std::int64_t next = static_cast<std::int64_t>(tick) + 1;
  if (next <= std::numeric_limits<std::int32_t>::max()) return static_cast<std::int32_t>(next);
  return static_cast<std::int32_t>(next % period + period);
}

}  // namespace Kestrum2D
