#pragma once
#include <cstdint>

namespace Kestrum2D {

// One explosion: the life world pushes bodies by it, the renderer flashes it.
struct Blast {
  float x = 0;
  float y = 0;
  float radius = 0;
  std::int32_t born = 0;  // grid tick of the explosion
};

// An explosion waiting for a later tick: a tick that has done its share of blast work holds the
// rest of a chain reaction back in these.
struct PendingBlast {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t radius = 0;
  bool powerful = false;
};

// One flying piece of debris, thrown by an explosion or broken off by a body.
struct BlastDebris {
  // Kinds 0..2 come from explosions (1 is a burning ember that leaves ash); 3 is material and 4
  // glass broken by a body.
  static constexpr std::int32_t Ember = 1;
  static constexpr std::int32_t BodyBreak = 3;
  static constexpr std::int32_t GlassBreak = 4;

  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float life = 0;
  float maxLife = 0;
  std::int32_t kind = 0;
};

}  // namespace Kestrum2D
