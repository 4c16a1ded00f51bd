/*
 * Produces random numbers from one process-wide state of four words, which Value and both Range
 * forms draw on through NextUInt.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace Engine {
namespace {

struct State {
  uint32_t x = 0, y = 0, z = 0, w = 0;
  bool seeded = false;
};

State& Shared() {
  static State state;
  return state;
}

void Seed(State& s, uint32_t seed) {
  // Spread the seed over the four words (never all zero).
  s.x = seed;
  s.y = s.x * 1812433253u + 1;
  s.z = s.y * 1812433253u + 1;
  s.w = s.z * 1812433253u + 1;
  // An all-zero state would map to itself and yield 0 forever.
  if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
  s.seeded = true;
}

}  // namespace

void Random::InitState(uint32_t seed) { Seed(Shared(), seed); }

uint32_t Random::NextUInt() {
  State& s = Shared();
  if (!s.seeded)
    Seed(s, static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ (t ^ (t >> 8));
  return s.w;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just below 1.
float Random::Value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  // This also keeps the remainder below from dividing by zero.
  if (maxExclusive <= min) return min;
  // The widest int range spans 4294967295, which overflows int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace Engine
