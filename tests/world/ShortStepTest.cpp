#include <gtest/gtest.h>

#include <cstdint>

#include "ShortStepMatch.h"
#include "WorldFixture.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {
namespace {

using E = Element;
using ShortSteps = WorldTest;

// Layers of liquids and powders on each other, and beside what they react with or sink into:
// salt water, oil, sand, wet sand over water, lava and fire beside pools, charged copper in water,
// and a body plank that sand and water above it may not fall into.
void LayerScene(SandWorld& w) {
  const int W = w.Width();
  w.Rect(0, 0, W, 2, E::Stone);
  const E layers[] = {E::Sand, E::Water, E::WetSand, E::Oil, E::SaltWater, E::Water, E::Sand, E::Oil, E::Water};
  int y = 2;
  for (const E e : layers) {
    w.Rect(0, y, W, 4, e);
    y += 4;
  }
  w.Rect(20, 2, 6, 30, E::Lava);
  w.Rect(50, 10, 4, 4, E::Fire);
  w.Rect(80, 4, 1, 20, E::Copper);
  w.life[w.Id(80, 10)] = 30;
  w.Rect(100, 2, 10, 30, E::Salt);
  w.Rect(120, 6, 8, 8, E::Steam);
  w.Rect(135, 3, 8, 8, E::Smoke);
  w.Rect(0, y, W, 6, E::Water);
  w.Rect(10, y + 6, 30, 4, E::Sand);
  for (int x = 60; x < 90; ++x) w.bodyMask[w.Id(x, y + 8)] = 1;
  w.Rect(60, y + 9, 30, 2, E::Sand);
  w.Rect(60, y + 11, 30, 2, E::Water);
}

// Every material code scattered over a stone floor, half the cells filled.
void ZooScene(SandWorld& w) {
  w.Rect(0, 0, w.Width(), 2, E::Stone);
  std::uint32_t r = 12345u;
  const auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
  };
  for (int y = 2; y < w.Height(); ++y)
    for (int x = 0; x < w.Width(); ++x)
      if (next() % 2 == 0) w.Set(x, y, 1 + static_cast<int>(next() % (MaterialCodes::Count - 1)));
}

// Smoke and steam packed under a stone roof, under a body plank and beside gas pockets, some
// near the end of their lives, with fire, water and lava among them, and a column rising freely.
void RiseScene(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  const auto fill = [&w](int x0, int y0, int cw, int ch, E e, int age) {
    for (int y = y0; y < y0 + ch; ++y)
      for (int x = x0; x < x0 + cw; ++x) w.Set(x, y, e, age);
  };
  w.Rect(0, 0, W, 2, E::Stone);
  w.Rect(0, H - 3, W, 3, E::Stone);
  fill(0, H - 23, W / 2, 20, E::Smoke, 400);
  fill(W / 2, H - 23, W / 2, 20, E::Steam, 400);
  fill(W / 4, H - 30, 8, 7, E::Smoke, 3);
  fill(3 * W / 4, H - 30, 8, 7, E::Steam, 2);
  fill(20, H - 15, 6, 3, E::Gas, 200);
  fill(W / 2 + 20, H - 12, 6, 3, E::Gas, 200);
  fill(40, H - 10, 4, 4, E::Fire, 60);
  w.Rect(W / 2 + 40, H - 10, 4, 4, E::Water);
  w.Rect(W / 2 - 2, H - 18, 4, 4, E::Lava);
  for (int x = 60; x < 90; ++x) w.bodyMask[w.Id(x, H - 40)] = 1;
  fill(60, H - 48, 30, 8, E::Smoke, 300);
  fill(110, 2, 4, 60, E::Steam, 500);
  w.Rect(0, 2, 30, 4, E::Sand);
}

// The short steps of falling and resting cells, and of smoke and steam that cannot rise, change
// nothing the full rules would not, on any tick, with sleeping on or off.
TEST_F(ShortSteps, MatchTheFullRules) {
  for (void (*scene)(SandWorld&) : {&LayerScene, &ZooScene, &RiseScene})
    ASSERT_NO_FATAL_FAILURE(ExpectShortStepsMatch(scene));
}

}  // namespace
}  // namespace Kestrum2D
