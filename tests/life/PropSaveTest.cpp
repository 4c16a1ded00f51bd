#include <gtest/gtest.h>

#include <algorithm>

#include "life/BodyRecords.h"
#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

// A world, its bodies and the grid record, saved as the world record saves them.
struct SavedScene {
  Snapshot cells;
  Engine::JsonValue bodies;
  std::vector<std::int32_t> stats;
};

SavedScene Save(const LifeFixture& f) {
  return {f.world->Save(0, false, 0), BodyRecords::ToJson(f.life.Snapshot()), f.life.SaveStats()};
}

void Load(LifeFixture& f, const SavedScene& s) {
  f.world->Restore(s.cells);
  const std::vector<CreatureState> bodies = BodyRecords::FromJson(s.bodies);
  f.life.Restore(&bodies, *f.world);
  f.life.RestoreStats(&s.stats);
}

void Tick(LifeFixture& f) {
  f.world->Step();
  f.life.Step(*f.world, 0.025f);
}

// Toys in mid-action: a lit bomb, a launcher between volleys, a lit lantern, a falling meteor,
// a ruptured rig, a drifting cloud and a tornado. A reloaded copy goes on exactly as the original.
TEST(PropSave, ToysInMidActionGoOnAfterAReload) {
  LifeFixture a;
  a.world->Rect(30, 10, 6, 2, Element::Lava);
  const int bomb = a.Put(165, 200, 10);
  const int launcher = a.Put(154, 260, 10);
  const int lantern = a.Put(170, 40, 10);
  const int meteor = a.Put(160, 120, 150);
  const int rig = a.Put(153, 90, 10);
  a.Put(151, 160, 200);
  a.Put(161, 160, 60);
  // Set alight: the rig for a moment, the launcher with a hot surface that keeps it burning.
  a.life.Find(rig)->burnTime = 1;
  CreatureState& lit = *a.life.Find(launcher);
  LifeWorld::Surface(lit);
  std::fill(lit.heat.begin(), lit.heat.end(), 1.0f);
  lit.burnTime = 0.01f;
  for (int i = 0; i < 40; ++i) Tick(a);
  a.life.Find(bomb)->burnTime = 0.01f;
  for (int i = 0; i < 20; ++i) Tick(a);

  ASSERT_EQ(a.life.Find(bomb)->waterHeld, 1);
  ASSERT_EQ(a.life.Find(lantern)->waterHeld, 1);
  ASSERT_EQ(a.life.Find(rig)->waterHeld, 1);
  ASSERT_EQ(a.life.Find(launcher)->waterHeld, 2);
  ASSERT_FALSE(a.life.Find(meteor)->strikeHit);

  LifeFixture b;
  Load(b, Save(a));
  const int explosions = a.world->Explosions;
  for (int i = 0; i < 19; ++i) {
    Tick(a);
    Tick(b);
  }
  EXPECT_EQ(b.life.Find(bomb)->waterHeld, 1);  // still counting down
  for (int i = 0; i < 81; ++i) {
    Tick(a);
    Tick(b);
    ASSERT_EQ(b.world->Explosions, a.world->Explosions) << i;
  }
  EXPECT_GT(b.world->Explosions, explosions);
  EXPECT_EQ(b.life.Find(bomb)->waterHeld, 2);
  EXPECT_EQ(b.life.Find(launcher)->waterHeld, 5);
  // Five volleys of three, less any whose cell the rockets' smoke still filled.
  EXPECT_GE(b.world->Fireworks.Launched, 12);
  EXPECT_EQ(b.world->Fireworks.Launched, a.world->Fireworks.Launched);
  EXPECT_TRUE(b.life.Find(meteor)->strikeHit);
  EXPECT_EQ(BodyRecords::ToJson(b.life.Snapshot()).dump(), BodyRecords::ToJson(a.life.Snapshot()).dump());
  EXPECT_EQ(b.world->Hash(), a.world->Hash());
}

}  // namespace
}  // namespace Kestrum2D
