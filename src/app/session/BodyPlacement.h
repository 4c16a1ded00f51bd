#pragma once
#include <functional>

namespace Kestrum2D {

// A body that a scene or the player asks the life world for.
struct BodyPlacement {
  int species = 0;
  float x = 0;
  float y = 0;
  int direction = 0;  // +1 right, -1 left, 0 the life world's own choice
  float growth = 0;   // 0 keeps the species' own growth
};

// Adds the body; false when the life world refused it (or there is no life world).
using SpawnBody = std::function<bool(const BodyPlacement&)>;

}  // namespace Kestrum2D
