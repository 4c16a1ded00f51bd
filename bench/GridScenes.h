#pragma once
// Grid scenes shared by the benchmarks and the tests that hold the pool's results to the serial ones.
#include <cstdint>
#include <iterator>

#include "world/SandWorld.h"

namespace Kestrum2D::GridScenes {

// A stone basin with a wooden floor on fire, and its upper three quarters a dense rain of sand,
// water, oil, smoke, steam, gas and flames of the given life: nearly every cell moves on every tick.
inline void BusyRain(SandWorld& w, int life) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 2, Element::Stone);
  w.Rect(0, 2, W, 3, Element::Wood);
  w.Rect(0, 5, W, 1, Element::Fire);
  const Element rain[] = {Element::Sand, Element::Water, Element::Oil,   Element::Smoke, Element::Steam,
                          Element::Gas,  Element::Fire,  Element::Water, Element::Sand,  Element::Empty,
                          Element::Empty, Element::Empty};
  std::uint32_t r = 2463534242u;
  for (int y = H / 4; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      r ^= r << 13;
      r ^= r >> 17;
      r ^= r << 5;
      const Element e = rain[r % std::size(rain)];
      if (e != Element::Empty) w.Set(x, y, e, life);
    }
  }
}

// The mixed sandbox: bands of sand, water, oil, lava, wood, fire, soil, acid, ice, steam, smoke and
// copper over a stone floor, edge to edge, two thirds of the height.
inline void MixedBands(SandWorld& w) {
  static constexpr Element bands[] = {Element::Sand, Element::Water, Element::Oil,   Element::Lava,
                                      Element::Wood, Element::Fire,  Element::Soil,  Element::Acid,
                                      Element::Ice,  Element::Steam, Element::Smoke, Element::Copper};
  const int n = static_cast<int>(std::size(bands));
  w.Rect(0, 0, w.Width(), 4, Element::Stone);
  for (int i = 0; i < n; ++i) {
    const int x0 = i * w.Width() / n, x1 = (i + 1) * w.Width() / n;
    w.Rect(x0, 4, x1 - x0, w.Height() * 2 / 3, bands[i]);
  }
}

}  // namespace Kestrum2D::GridScenes
