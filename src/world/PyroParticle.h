#pragma once
#include <cstdint>

namespace Kestrum2D {

// One firework rocket or spark, flying over the grid in cell units (y up).
struct PyroParticle {
  static constexpr float Doused = -100.0f;  // time of a particle put out by water
  static constexpr std::int32_t Colors = 5;

  float x = 0;
  float y = 0;
  float vx = 0;  // cells per second
  float vy = 0;
  float time = 0;  // seconds left: a rocket's fuse, a spark's life
  std::int32_t color = 0;  // palette index 0..4, inherited by the sparks
  bool rocket = false;

  friend bool operator==(const PyroParticle&, const PyroParticle&) = default;
};

}  // namespace Kestrum2D
