#pragma once
#include <cmath>
#include <limits>

#include "world/SandWorld.h"

namespace Kestrum2D::PropCells {

// Truncation toward zero, held inside the int range; NaN gives 0.
inline int Trunc(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Nearest integer, halves to the even neighbour.
inline int Nearest(float v) { return Trunc(std::nearbyint(v)); }

// +1 for zero and above, -1 below.
inline int Side(float v) { return v >= 0 ? 1 : -1; }

// -1, 0 or +1.
inline int Sign(int v) { return (v > 0) - (v < 0); }

// Writes the material into an empty cell inside the grid; true when it did.
inline bool SetIfEmpty(SandWorld& world, int x, int y, Element e, int life = 0) {
  if (!world.Inside(x, y) || world.Get(x, y) != Code(Element::Empty)) return false;
  world.Set(x, y, e, life);
  return true;
}

// Outside the grid reads as Stone.
inline bool Holds(const SandWorld& world, int x, int y, Element e) { return world.Get(x, y) == Code(e); }

}  // namespace Kestrum2D::PropCells
