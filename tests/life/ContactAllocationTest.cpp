// The contact step allocates nothing once its scratch has grown: this test program counts
// operator new while a flag is up.
#include <gtest/gtest.h>

#include <memory>

#include "CountedAllocations.h"
#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

TEST(ContactAllocation, AFullLayerInWaterFireAndOilAllocatesNothing) {
  const float scale = LifeWorld::BodyScale;
  LifeWorld::BodyScale = 2;
  SandWorld::Configure(1600, 300);
  auto world = std::make_unique<SandWorld>();
  SandWorld& w = *world;
  w.Rect(0, 0, 1600, 10, Element::Stone);
  w.Rect(0, 10, 500, 40, Element::Water);
  w.Rect(1100, 10, 500, 40, Element::Oil);
  LifeWorld life;
  const int species[] = {3, 6, 12, 22, 46, 165};
  for (int i = 0; life.Count() < LifeWorld::Limit && i < 400; ++i)
    (void)life.Spawn(species[i % 6], 30.0f + 10.5f * static_cast<float>(i % 150), 10, w);
  ASSERT_EQ(life.Count(), LifeWorld::Limit);
  // Own pixels: a block over each body's feet; some of them alight.
  w.hasBodyGeometry = true;
  for (CreatureState& b : life.Creatures()) {
    const int x0 = static_cast<int>(b.x) - 4, y0 = static_cast<int>(b.y);
    for (int y = y0; y < y0 + 20; ++y)
      for (int x = x0; x < x0 + 8; ++x) w.bodyOwners[static_cast<std::size_t>(w.Id(x, y))] = b.id;
    if (b.id % 3 == 0) {
      LifeWorld::Surface(b);
      std::fill(b.heat.begin(), b.heat.end(), 0.9f);
    }
  }
  w.Rect(600, 10, 400, 3, Element::Fire);
  auto tick = [&] {
    for (CreatureState& b : life.Creatures()) {
      b.age += 0.025f;
      life.ContactBody(b, w, 0.025f);
    }
    ++w.Tick;
  };
  for (int i = 0; i < 4; ++i) tick();  // scratch grows
  allocations = 0;
  counting = true;
  for (int i = 0; i < 40; ++i) tick();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  int burning = 0, wet = 0;
  for (const CreatureState& b : life.Creatures()) {
    burning += b.burnTime > 0;
    wet += b.waterHeld > 0;
  }
  EXPECT_GT(burning, 10);  // the scene did burn and soak
  EXPECT_GT(wet, 10);
  world.reset();
  SandWorld::Configure(320, 300);
  LifeWorld::BodyScale = scale;
}

}  // namespace
}  // namespace Kestrum2D
