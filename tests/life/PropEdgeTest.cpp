/*
 * Probes the limits of props and toys: blocked vents, targets just out of reach, one-shot actions,
 * timers and curie points. The fixture's Run advances only the bodies, in list order at 0.025 s a
 * tick, so cells written by a prop stay put until a test clears them. Several props keep their
 * progress in waterHeld and their next action in cooldown, and the tests read both. The circuit
 * tests at the end step the grid as well, because devices are updated there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "life/LifeFixture.h"
#include "life/vehicles/DynamicProps.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

int Action(BodyAction a) { return static_cast<int>(a); }

// Ticks until the body's cooldown jumps back up: the number of acts in that many ticks.
int CountActs(LifeFixture& f, int id, int ticks) {
  int acts = 0;
  // Read before the first tick, so that an act in that very tick counts too.
  float last = f.life.Find(id)->cooldown;
  for (int i = 0; i < ticks; ++i) {
    f.Run(1);
    const float now = f.life.Find(id)->cooldown;
    // Between acts the cooldown only runs down or rests at 0, so each rise marks one act. A run of
    // 0, 1.7, 1.675 counts one.
    acts += now > last;
    last = now;
  }
  return acts;
}

TEST(ReactiveProps, VolcanoWithItsVentBlockedStillErupts) {
  LifeFixture f;
  f.world->Rect(97, 38, 7, 1, Element::Stone);
  const int id = f.Put(150, 100, 10);
  f.Run(50);
  const CreatureState& v = *f.life.Find(id);
  EXPECT_EQ(v.action, Action(BodyAction::Launching));
  // The eruption at 1.2 s set the cooldown to 4.2 s, and 50 ticks end at 1.25 s, so hardly any of
  // it has gone. The 400 ticks counted below reach 11.25 s and take in the eruptions at 5.4 s and
  // 9.6 s; the next would come at 13.8 s.
  EXPECT_GT(v.cooldown, 4.1f);
  EXPECT_EQ(f.CountCells(97, 38, 104, 39, Element::Stone), 7);
  EXPECT_EQ(f.world->Get(100, 41), Code(Element::Ash));
  // Every 4.2 s after the first 1.2 s.
  EXPECT_EQ(CountActs(f, id, 400), 2);
}

TEST(ReactiveProps, StormCloudIgnoresCopperOutOfReach) {
  LifeFixture f;
  f.world->Rect(150, 45, 1, 1, Element::Copper);  // 75 below
  const int id = f.Put(151, 150, 120);
  f.Run(1);
  EXPECT_EQ(f.world->Count(Element::Spark), 0);
  // A cooldown still at 0 means that no strike was spent, so the cloud stays ready for copper that
  // comes within reach.
  EXPECT_EQ(f.life.Find(id)->cooldown, 0);
}

TEST(ReactiveProps, DepthChargeOutOfWaterStopsSinkingButStillDetonates) {
  LifeFixture f;
  f.world->Rect(80, 10, 80, 60, Element::Water);
  const int id = f.Put(152, 120, 60);
  f.Run(10);
  f.world->Rect(80, 10, 80, 60, Element::Empty);
  const float y = f.life.Find(id)->y;
  // 10 ticks at 8 cells per second sink it by 2 cells, from 60 to 58.
  EXPECT_NEAR(y, 58, 0.01f);
  // Brings the charge to 59 ticks, or 1.475 s, just short of its 1.5 s fuse. The two ticks after
  // that pass it, which shows that the fuse runs on without water.
  f.Run(49);
  EXPECT_EQ(f.life.Find(id)->y, y);
  EXPECT_EQ(f.world->Explosions, 0);
  f.Run(2);
  EXPECT_GE(f.world->Explosions, 1);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 1);
  ASSERT_FALSE(f.world->VisualBlasts.empty());
  // The blast is centred on a whole cell, so y is cut down in the same way: 57.99 would give 57.
  EXPECT_EQ(f.world->VisualBlasts[0].y, static_cast<float>(static_cast<int>(y)));
}

TEST(ReactiveProps, LauncherFiresFiveVolleysOfThreeAndThenStops) {
  LifeFixture f;
  const int id = f.Put(154, 240, 10);
  for (int i = 0; i < 400; ++i) {
    f.life.Find(id)->burnTime = 5;  // relit every tick
    f.Run(1);
  }
  // Five volleys with 0.85 s between them are over after about 3.4 s, so most of the 10 s run
  // checks that no sixth follows. waterHeld counts the volleys.
  EXPECT_EQ(f.world->Fireworks.Launched, 15);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 5);
  // The rockets live in the Fireworks particle list and not as cells in the grid.
  EXPECT_EQ(f.world->Count(Element::Firework), 0);
}

TEST(ReactiveProps, UnlitLauncherAndRigDoNothing) {
  LifeFixture f;
  f.Put(154, 240, 10);
  f.Put(153, 100, 10);
  f.Run(80);
  EXPECT_EQ(f.world->Fireworks.Launched, 0);
  EXPECT_EQ(f.world->Count(Element::Oil), 0);
}

TEST(ReactiveProps, OilRigThatBurnsTwiceSpillsOnce) {
  LifeFixture f;
  const int rig = f.Put(153, 200, 10);
  f.At(rig).burnTime = 5;
  f.Run(1);
  EXPECT_EQ(f.world->Count(Element::Oil), 11);
  // Clears rows 18 to 20, which hold the spilled oil and the TNT, so anything found there later
  // would have to come from a second spill.
  f.world->Rect(170, 18, 60, 3, Element::Empty);
  f.life.Find(rig)->burnTime = 5;
  f.Run(40);
  EXPECT_EQ(f.world->Count(Element::Oil), 0);
  EXPECT_EQ(f.world->Count(Element::TNT), 0);
}

TEST(HorizonProps, TornadoKeepsToItsBandAndTurnsWithTheWave) {
  LifeFixture f;
  const int id = f.Put(161, 160, 60);
  float lastDirection = 1;
  int turns = 0;
  for (int i = 0; i < 600; ++i) {
    f.Run(1);
    const CreatureState& t = *f.life.Find(id);
    ASSERT_GE(t.x, 24);
    ASSERT_LE(t.x, 320 - 24);
    ASSERT_GE(t.y, 25);
    // A tolerance of 0 asks for the exact sign of the wave. The sine changes sign every pi / 0.45
    // = 6.98 s, so 600 ticks, or 15 s, see it cross at 6.98 s and 13.96 s.
    ASSERT_NEAR(t.direction, std::sin(0.45f * t.age) >= 0 ? 1 : -1, 0) << t.age;
    turns += t.direction != lastDirection;
    lastDirection = t.direction;
  }
  EXPECT_EQ(turns, 2);  // at about 7 s and 14 s
}

TEST(HorizonProps, MeteorOnTheGroundStrikesAtOnceAndOnlyOnce) {
  LifeFixture f;
  const int id = f.Put(160, 160, 10);
  f.Run(1);
  const CreatureState& m = *f.life.Find(id);
  EXPECT_TRUE(m.strikeHit);
  // One strike may count as more than one explosion, so the total after the first tick is the
  // reference for the 2 s that follow.
  const int explosions = f.world->Explosions;
  EXPECT_GE(explosions, 1);
  f.Run(80);
  EXPECT_EQ(f.world->Explosions, explosions);
}

TEST(HorizonProps, TeslaCoilWithoutAConductorWaitsAndWithOneArcsEvery1_7s) {
  LifeFixture f;
  const int id = f.Put(159, 100, 10);
  // The nearest column is 73 cells across from the coil, so the distance is over 72 whatever the
  // height of the arc point.
  f.world->Rect(173, 10, 5, 5, Element::Copper);  // more than 72 from the coil's arc point
  f.Run(40);
  EXPECT_EQ(f.life.Find(id)->cooldown, 0);
  EXPECT_EQ(f.world->Count(Element::Spark), 0);
  f.world->Rect(140, 10, 5, 5, Element::Copper);
  // The coil had been waiting with its cooldown at 0, so the first arc comes in the first tick.
  // 100 ticks are 2.5 s, too short for a third arc at about 3.4 s.
  EXPECT_EQ(CountActs(f, id, 100), 2);  // at once and 1.7 s later
}

TEST(HorizonProps, GeyserErupsAfterOneSecondAndThenEvery3_6s) {
  LifeFixture f;
  const int id = f.Put(162, 100, 10);
  f.Run(39);
  EXPECT_EQ(f.world->Count(Element::Water), 0);
  // 39 ticks end at 0.975 s. Another 185 reach 5.6 s and cover the eruptions at 1 s and 4.6 s, but
  // not the one at 8.2 s.
  EXPECT_EQ(CountActs(f, id, 185), 2);
}

// A material at a temperature, and whether the magnet should move it by one cell in a tick.
struct MagnetCase {
  Element material;
  int celsius;
  bool pulled;
};

TEST(Toys, MagnetLetsGoAtEachMaterialsCuriePoint) {
  // These metals have the code 32 plus their atomic number. The check on nickel's name stops the
  // test if the catalog is renumbered, before other materials get tested in their place.
  const int iron = 32 + 26, cobalt = 32 + 27, nickel = 32 + 28;
  ASSERT_EQ(ElementCatalog::ByCode(nickel)->Name, "Nickel");
  const MagnetCase cases[] = {
      {Element::IronFilings, 769, true},      {Element::IronFilings, 770, false},
      {static_cast<Element>(iron), 20, true}, {static_cast<Element>(nickel), 357, true},
      {static_cast<Element>(nickel), 358, false}, {static_cast<Element>(cobalt), 1114, true},
      {static_cast<Element>(cobalt), 1115, false}, {Element::Magnetite, 579, true},
      {Element::Magnetite, 580, false},       {Element::Copper, 20, false},
  };
  for (const MagnetCase& c : cases) {
    LifeFixture f;
    f.Put(169, 160, 10);
    f.world->Set(160, 40, c.material);
    LifeWorld::SetCellTemperature(*f.world, 160, 40, c.celsius);
    f.Run(1);
    // The magnet stands below, so a pull moves the cell down from row 40 to 39. Comparing with the
    // flag covers both outcomes: at the curie point itself the cell already stays.
    EXPECT_EQ(f.world->Get(160, 39) == Code(c.material), c.pulled) << Code(c.material) << " at " << c.celsius;
  }
  // Codes below and past the catalog must answer false, as must code 0.
  EXPECT_FALSE(LifeWorld::Magnetic(-1));
  EXPECT_FALSE(LifeWorld::Magnetic(60000));
  EXPECT_FALSE(LifeWorld::Magnetic(0));
}

TEST(Toys, MagnetHoldsAPassingCarToSixCellsASecond) {
  LifeFixture f;
  const int magnet = f.Put(169, 160, 10);
  const int nearId = f.Put(22, 200, 10);
  const int farId = f.Put(22, 250, 10);
  const int aboveId = f.Put(22, 140, 45);
  ASSERT_TRUE(DynamicProps::IsVehicle(22));
  for (CreatureState& c : f.life.Creatures()) c.vx = c.id == magnet ? 0 : -12;
  // The magnet's own turn, without the cars' driving.
  for (int i = 0; i < 3; ++i) f.life.BeamToyBehaviour(*f.life.Find(magnet), *f.world, 0.025f);
  // Three turns leave it at exactly -6: the hold keeps the direction of travel and does not brake
  // below its limit.
  EXPECT_EQ(f.life.Find(nearId)->vx, -6);
  EXPECT_EQ(f.life.Find(farId)->vx, -12);    // 90 away
  EXPECT_EQ(f.life.Find(aboveId)->vx, -12);  // 35 rows up
}

// The magnet's hold is a top speed the vehicle never moves past, whether the vehicle was placed
// before or after the magnet.
TEST(Toys, MagnetHoldsADrivingTruckToSixCellsASecondInEitherOrder) {
  // List order decides whether the truck moves before or after the magnet's turn within a tick, so
  // both orders are needed.
  for (bool magnetFirst : {true, false}) {
    LifeFixture f;
    int magnet = magnetFirst ? f.Put(169, 160, 10) : 0;
    const int truck = f.Put(61, 40, 10);
    if (!magnetFirst) magnet = f.Put(169, 160, 10);
    f.At(truck).direction = 1;
    float fastest = 0;
    int held = 0;
    for (int i = 0; i < 200; ++i) {
      // A copy and not a reference, because the position before the tick is compared with the one
      // after it.
      const CreatureState before = f.At(truck);
      f.Run(1);
      const float dx = before.x - f.At(magnet).x;
      // Only ticks that start inside the hold count: more than 8 and less than 80 cells across,
      // and less than 30 rows up or down.
      if (std::abs(dx) <= 8 || std::abs(dx) >= 80 || std::abs(before.y - 10) >= 30) continue;
      ++held;
      fastest = std::max(fastest, std::abs(f.At(truck).x - before.x) / 0.025f);
    }
    // Without enough samples the speed check below would pass on a truck that never came near.
    EXPECT_GT(held, 10) << magnetFirst;
    EXPECT_LE(fastest, 6.0f + 1e-3f) << (magnetFirst ? "magnet placed first" : "truck placed first");
  }
}

TEST(Toys, TappingAnAimingToyAgainTurnsItsWorkAround) {
  LifeFixture f;
  const int id = f.Put(163, 40, 10);
  EXPECT_EQ(f.life.FlipNearbyToy(163, 41, 15), id);
  f.Run(1);
  // At x 40 the spout covers columns 48 to 50 facing right; turned around it covers 32 down to 30.
  // The upper bounds of CountCells are exclusive.
  EXPECT_EQ(f.CountCells(30, 16, 33, 17, Element::Water), 3);
  EXPECT_EQ(f.world->Count(Element::Water), 3);
}

TEST(Toys, TapKeepsPouringEvery0_06s) {
  LifeFixture f;
  f.Put(163, 40, 10);
  f.Run(1);
  // Empties the spout so that a new pour can be told from the first. Two ticks, 0.05 s, are too
  // early for it, and the third passes 0.06 s.
  f.world->Rect(48, 16, 3, 1, Element::Empty);
  f.Run(2);
  EXPECT_EQ(f.world->Count(Element::Water), 0);
  f.Run(2);
  EXPECT_EQ(f.world->Count(Element::Water), 3);
}

TEST(Toys, MegaBombWaitsForAFlameThenGoesOffAfterOneSecond) {
  LifeFixture f;
  const int id = f.Put(165, 200, 10);
  f.Run(100);
  EXPECT_EQ(f.world->Explosions, 0);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 0);
  // Shorter than one tick, so a mere touch of flame has to be enough. waterHeld goes from 0 to 1
  // when the fuse is lit and to 2 at the blast, which falls between 0.975 s and 1.05 s.
  f.life.Find(id)->burnTime = 0.01f;
  f.Run(39);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 1);
  EXPECT_EQ(f.world->Explosions, 0);
  f.Run(3);
  EXPECT_EQ(f.world->Explosions, 1);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 2);
}

TEST(Toys, MegaBombBlastReachesBodiesInTheTickItGoesOff) {
  LifeFixture f;
  const int tortoise = f.Put(21, 215, 10);  // acts before the bomb in every tick
  const int bomb = f.Put(165, 200, 10);
  f.life.Find(bomb)->burnTime = 0.01f;
  int ticks = 0;
  // Stops right after the tick of the blast, giving the tortoise no later turn in which to be hit.
  // The limit of 60 ends the loop if the bomb never goes off.
  while (f.life.Find(bomb)->waterHeld != 2 && ticks < 60) {
    f.Run(1);
    ++ticks;
  }
  ASSERT_EQ(f.life.Find(bomb)->waterHeld, 2);
  EXPECT_GE(ticks, 40);
  const CreatureState& t = *f.life.Find(tortoise);
  EXPECT_LT(t.health, 100);
  EXPECT_GT(t.vx, 0);  // thrown away from the bomb
  EXPECT_EQ(t.action, Action(BodyAction::Fleeing));
}

TEST(Toys, FlamethrowerRestsFor0_8sOfEvery2s) {
  LifeFixture f;
  const int id = f.Put(168, 40, 10);
  f.Run(50);  // 1.25 s: the pulse is over
  // Removes the flames of the first pulse, which would otherwise still stand there. 79 ticks, or
  // 1.975 s, then stay dark, and the next pulse starts at 2 s.
  f.world->Rect(40, 10, 100, 40, Element::Empty);
  f.Run(29);  // up to 1.975 s
  EXPECT_EQ(f.world->Count(Element::Fire), 0);
  f.Run(3);
  EXPECT_GT(f.world->Count(Element::Fire), 0);
  EXPECT_EQ(f.life.Find(id)->action, Action(BodyAction::Spraying));
}

TEST(Toys, WetLanternGoesDarkAndNeedsAFlameAgain) {
  LifeFixture f;
  f.world->Set(106, 14, Element::Fire);
  const int id = f.Put(170, 100, 10);
  f.Run(1);
  ASSERT_EQ(f.life.Find(id)->waterHeld, 1);
  // With the flame left in place the lantern could light again at once, and the wetting would
  // prove nothing.
  f.world->Set(106, 14, Element::Empty);
  f.life.Find(id)->wetTime = 2;
  f.Run(1);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 0);
  f.world->Rect(90, 20, 30, 10, Element::Empty);
  f.Run(40);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 0);
  EXPECT_EQ(f.world->Count(Element::Ember), 0);
  // Lava lights it as well as fire does, and from the other side.
  f.world->Set(94, 12, Element::Lava);
  f.Run(1);
  EXPECT_EQ(f.life.Find(id)->waterHeld, 1);
}

TEST(Toys, GhostPlacedOnTheFloorFloatsTwelveAbove) {
  LifeFixture f;
  const int id = f.Put(171, 100, 0);
  f.Run(1);
  const CreatureState& g = *f.life.Find(id);
  // Raised from the 0 it was placed at. The bob of 4 cells is added to homeY, so after one tick y
  // is 12 + 4 * sin(0.035) = 12.14.
  EXPECT_EQ(g.homeY, 12);
  EXPECT_NEAR(g.y, 12 + 4 * std::sin(1.4f * 0.025f), 1e-4f);
  EXPECT_EQ(g.vy, 0);
}

TEST(Toys, GhostLeavesPlantsAndObjectsAlone) {
  LifeFixture f;
  const int grass = f.Put(15, 105, 10);
  const int tap = f.Put(163, 95, 10);
  f.Put(171, 100, 20);
  f.Run(10);
  // The ghost starts 5 cells from both bodies, so it is their kind and not their distance that
  // spares them.
  EXPECT_EQ(f.life.Find(grass)->stress, 0);
  EXPECT_EQ(f.life.Find(grass)->x, 105);
  EXPECT_EQ(f.life.Find(tap)->x, 95);
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

// A battery at (60, 20) and a lamp at (100, 20) on a closed copper loop; the return wire runs
// along row 14, below both blocks.
struct LampLoop : LifeFixture {
  // The current's path runs along row 24 from battery to lamp, down column 106, back along row 14
  // and up column 54. The placements use EXPECT because a constructor cannot contain ASSERT. The
  // closing 8 ticks let the lamp light before a test disturbs the loop.
  LampLoop() {
    EXPECT_TRUE(world->Circuits.Place(*world, Code(Element::Battery), 60, 20));
    EXPECT_TRUE(world->Circuits.Place(*world, Code(Element::Lamp), 100, 20));
    world->Rect(66, 24, 29, 1, Element::Copper);
    world->Rect(54, 14, 1, 11, Element::Copper);
    world->Rect(106, 14, 1, 11, Element::Copper);
    world->Rect(54, 14, 53, 1, Element::Copper);
    Tick(8);
  }
  // Unlike Run this also steps the grid, and does so first, so a cell eaten in one tick is seen by
  // the circuits in a later one.
  void Tick(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step();
      life.Step(*world, 0.025f);
    }
  }
  // Counts over a block's 9 columns and 13 rows, 117 cells when it is whole.
  int BlockCells(int x, Element e) const { return CountCells(x - 4, 20, x + 5, 33, e); }
};

TEST(BlackHole, PartlyEatenLampKeepsShining) {
  LampLoop f;
  ASSERT_EQ(f.world->Circuits.PoweredLamps, 1);
  f.Put(164, 106, 24);  // core at (106, 33), over the lamp's top right corner
  f.Tick(8);
  // The loss fits a circle of radius 3 around the core: (104, 32) is 2.24 away and (104, 31) 2.83,
  // while (103, 32) at 3.16 survives.
  EXPECT_EQ(f.BlockCells(100, Element::Lamp), 117 - 2);
  ASSERT_EQ(f.world->Circuits.Devices.size(), 2u);
  EXPECT_EQ(f.world->Circuits.PoweredLamps, 1);
}

TEST(BlackHole, DeviceWhoseCentreIsEatenIsRemovedAndGoesUpInSmoke) {
  LampLoop f;
  f.Put(164, 60, 17);  // core at (60, 26), the battery's centre
  f.Tick(1);
  EXPECT_EQ(f.world->Get(60, 26), Code(Element::Empty));
  f.Tick(4);
  ASSERT_EQ(f.world->Circuits.Devices.size(), 1u);
  EXPECT_EQ(f.world->Circuits.Devices[0].type, Code(Element::Lamp));
  // Once the centre is gone the whole device goes, including the cells the hole had not reached.
  EXPECT_EQ(f.BlockCells(60, Element::Battery), 0);
  EXPECT_EQ(f.world->Circuits.PoweredLamps, 0);
  EXPECT_FALSE(f.world->Circuits.Devices[0].lit);
}

TEST(BlackHole, DeviceWithEveryCellGoneIsRemoved) {
  LampLoop f;
  // Exactly the lamp's own 9 by 13 cells; the wires stay.
  f.world->Rect(96, 20, 9, 13, Element::Empty);
  f.Tick(4);
  ASSERT_EQ(f.world->Circuits.Devices.size(), 1u);
  EXPECT_EQ(f.world->Circuits.Devices[0].type, Code(Element::Battery));
  EXPECT_EQ(f.world->Circuits.PoweredLamps, 0);
}

}  // namespace
}  // namespace Kestrum2D
