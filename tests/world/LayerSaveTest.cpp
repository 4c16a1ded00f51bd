/*
 * Checks that a world saved with Save and brought back with Restore carries on just as its source
 * does, and that letting parts of the grid sleep leaves the results alone. One shared scene fills
 * a world with wiring, a crater and rockets, and Hash plus the layers' own lists serve for the
 * comparisons. A snapshot goes into a second world, then back into its own, and finally one script
 * runs twice with different sleep switches.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using LayerSave = WorldTest;

// A lit lamp loop, a scorched crater and rockets in the air.
void Scene(SandWorld& w) {
  w.Rect(0, 0, w.Width(), 2, E::Stone);
  ASSERT_TRUE(w.Circuits.Place(w, 27, 20, 10));
  ASSERT_TRUE(w.Circuits.Place(w, 28, 50, 10));
  ASSERT_TRUE(w.Circuits.Place(w, 29, 80, 10));
  // Index 2 relies on devices being listed in the order placed: this is code 29, the switch at x
  // 80. It has to be closed for the loop to light the lamp.
  w.Circuits.Devices[2].closed = true;
  w.Rect(27, 14, 17, 1, E::Copper);
  w.Rect(57, 14, 17, 1, E::Copper);
  // The return wire shares corner cells with its neighbours: this column covers y 14 to 40, and
  // the next row covers x 13 to 87 at y 40. A gap of one cell would break the loop.
  w.Rect(87, 14, 1, 27, E::Copper);
  w.Rect(13, 40, 75, 1, E::Copper);
  w.Rect(13, 14, 1, 27, E::Copper);
  w.Rect(110, 2, 30, 10, E::Sand);
  w.Explode(125, 8, 6, false);
  for (int k = 0; k < 50; ++k) w.Step();
  for (int x = 100; x < 150; x += 9) w.Fireworks.Launch(w, x, 2);
  for (int k = 0; k < 30; ++k) w.Step();
}

TEST_F(LayerSave, DevicesFireworksAndCountersSurviveSaveAndRestore) {
  Scene(w());
  // Restore empties Debris, so pieces still in flight at the save would be lacking in the copy and
  // the worlds could drift apart.
  ASSERT_TRUE(w().Debris.empty());
  ASSERT_FALSE(w().Fireworks.Particles.empty());
  ASSERT_EQ(w().Circuits.PoweredLamps, 1);
  const Snapshot s = w().Save(4, true, 0);
  SandWorld copy;
  copy.Restore(s);
  EXPECT_EQ(copy.Hash(), w().Hash());
  EXPECT_EQ(copy.Circuits.Devices, w().Circuits.Devices);
  EXPECT_EQ(copy.Circuits.PoweredLamps, 1);
  EXPECT_EQ(copy.Fireworks.Particles, w().Fireworks.Particles);
  EXPECT_EQ(copy.Fireworks.Launched, w().Fireworks.Launched);
  EXPECT_EQ(copy.Fireworks.Burst, w().Fireworks.Burst);
  EXPECT_EQ(copy.Explosions, 1);
  EXPECT_TRUE(copy.Blasts.empty());
  EXPECT_TRUE(copy.VisualBlasts.empty());
  // Stepping both worlds in turn brings out state that the checks above do not compare, since a
  // difference there can grow into different cells.
  for (int k = 0; k < 150; ++k) {
    w().Step();
    copy.Step();
  }
  // Without a burst the later comparison of Burst could pass as 0 against 0.
  EXPECT_GT(w().Fireworks.Burst, 0);
  EXPECT_EQ(copy.Hash(), w().Hash());
  EXPECT_EQ(copy.Fireworks.Particles, w().Fireworks.Particles);
  EXPECT_EQ(copy.Fireworks.Burst, w().Fireworks.Burst);
  EXPECT_EQ(copy.Circuits.Devices, w().Circuits.Devices);
  EXPECT_EQ(copy.Circuits.PoweredLamps, w().Circuits.PoweredLamps);
  EXPECT_EQ(copy.Explosions, w().Explosions);
}

TEST_F(LayerSave, ARestoreEmptiesBlastsAndDebrisAndDropsChargePoints) {
  Scene(w());
  const Snapshot s = w().Save(4, true, 0);
  // Everything from here on happens after the save and must be gone again: Explosions, 1 after the
  // scene, goes back to 1 despite this second blast.
  w().Explode(60, 60, 5, false);
  w().Circuits.Charge(30, 40, 2.0f);
  ASSERT_FALSE(w().Debris.empty());
  w().Restore(s);
  EXPECT_TRUE(w().Debris.empty());
  EXPECT_TRUE(w().Blasts.empty());
  EXPECT_TRUE(w().VisualBlasts.empty());
  EXPECT_TRUE(w().Circuits.Charges.empty());
  EXPECT_EQ(w().Explosions, 1);
}

TEST_F(LayerSave, LayersWakeWhatTheyChangeSoSleepingChangesNothing) {
  // The same busy scene with sleeping off and with it on gives the same cells.
  auto run = [](SandWorld& w) {
    Scene(w);
    w.Rect(60, 60, 20, 2, E::Stone);
    w.Set(70, 62, E::Gunpowder);
    w.Fireworks.Launch(w, 70, 30);
    w.Rect(100, 40, 10, 2, E::Glass);
    for (int k = 0; k < 120; ++k) w.Step();
    w.Explode(105, 44, 8, true);
    for (int k = 0; k < 120; ++k) w.Step();
    return w.Hash();
  };
  // The switches are static and so apply to every world. The checked run therefore has to finish,
  // and its violations be read, before sleeping is turned off for the second world.
  SandWorld::VerifySleep = true;
  const std::int64_t sleeping = run(w());
  EXPECT_EQ(SandWorld::SleepViolations, 0) << Violations();
  SandWorld::VerifySleep = false;
  SandWorld::DisableSleep = true;
  SandWorld awake;
  EXPECT_EQ(run(awake), sleeping);
}

}  // namespace
}  // namespace Kestrum2D
