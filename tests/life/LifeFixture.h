#pragma once
#include <memory>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

// A 320 x 300 grid with a stone floor of 10 rows and an empty life layer.
struct LifeFixture {
  std::unique_ptr<SandWorld> world;
  LifeWorld life;
  float savedScale = LifeWorld::BodyScale;

  LifeFixture() {
    SandWorld::Configure(320, 300);
    world = std::make_unique<SandWorld>();
    world->Rect(0, 0, 320, 10, Element::Stone);
    LifeWorld::BodyScale = 1;
  }
  ~LifeFixture() { LifeWorld::BodyScale = savedScale; }

  // Places a body and returns it; fails the test when refused.
  CreatureState& Put(int species, float x, float y) {
    const std::string notice = life.Spawn(species, x, y, *world);
    EXPECT_NE(notice.find(" placed"), std::string::npos) << notice;
    return life.Creatures().back();
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) life.Step(*world, 0.025f);
  }
};

}  // namespace Kestrum2D
