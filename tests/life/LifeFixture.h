#pragma once
#include <functional>
#include <memory>
#include <vector>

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

  // Places a body and returns its id; fails the test when refused. Hold the id: a reference into
  // the body list does not outlive the next placement.
  int Put(int species, float x, float y) {
    const std::string notice = life.Spawn(species, x, y, *world);
    EXPECT_NE(notice.find(" placed"), std::string::npos) << notice;
    return notice.find(" placed") == std::string::npos ? -1 : life.Creatures().back().id;
  }
  // The body with that id, for this statement only; fails the test when it is gone.
  CreatureState& At(int id) {
    CreatureState* b = life.Find(id);
    EXPECT_NE(b, nullptr) << "body " << id << " is gone";
    static CreatureState none;
    return b ? *b : (none = CreatureState{});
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

// One scripted scene of a table: built, run for some ticks, then checked.
struct Scene {
  const char* name;
  int ticks;
  // Builds the scene and returns the ids of its bodies in placement order.
  std::function<std::vector<int>(LifeFixture&)> build;
  std::function<void(LifeFixture&, const std::vector<int>&)> check;
};

// Builds the scene on a fresh fixture, runs it and checks it.
inline void Play(const Scene& s) {
  LifeFixture f;
  const std::vector<int> ids = s.build(f);
  f.Run(s.ticks);
  s.check(f, ids);
}

// The body with that id; fails the test when it is gone.
inline const CreatureState& Body(LifeFixture& f, int id) {
  const CreatureState* b = f.life.Find(id);
  EXPECT_NE(b, nullptr) << "body " << id << " is gone";
  static const CreatureState none{};
  return b ? *b : none;
}

}  // namespace Kestrum2D
