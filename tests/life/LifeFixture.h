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
  // Cells of one material in the rectangle [x0, x1) x [y0, y1).
  int CountCells(int x0, int y0, int x1, int y1, Element e) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += world->Get(x, y) == Code(e);
    return n;
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) life.Step(*world, 0.025f);
  }
};

}  // namespace Kestrum2D
