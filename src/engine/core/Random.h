#pragma once
#include <cstdint>

namespace Engine {

// The engine's shared random numbers (xorshift128), for effects that need not replay. Main
// thread only. Seeded from the clock on first use unless InitState is called.
class Random {
 public:
  static void InitState(uint32_t seed);
  // [0, 1)
  static float Value();
  // [min, max)
  static float Range(float min, float max);
  // [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static uint32_t NextUInt();
};

}  // namespace Engine
