/*
 * Checks what individual vehicles and machines do to the grid and to other bodies. Each scenario
 * builds a fresh LifeFixture, places species by number and arranges the cells around them. It then
 * either calls one behaviour method for a single tick, which allows exact cells and cooldowns to
 * be compared, or steps the simulation for many ticks where timing matters. Results are read back
 * from the creature state, the cell counts and the running totals of the world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/LifeFixture.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {
namespace {

// 40 ticks make a second, so the loops of 400 ticks below cover 10 s.
constexpr float Dt = 0.025f;

// Grid and life stepped together, as the app core does.
void Play(LifeFixture& f, int ticks) {
  // The grid goes first, so the creatures react to cells already moved in the same tick.
  for (int i = 0; i < ticks; ++i) {
    f.world->Step();
    f.life.Step(*f.world, Dt);
  }
}

int Act(BodyAction a) { return static_cast<int>(a); }

TEST(VehicleBehaviour, FireEnginePutsOutABurningWoodPile) {
  // The run without the engine is the control: it shows that the fire does not go out by itself
  // while most of the wood is left.
  for (const bool engine : {false, true}) {
    LifeFixture f;
    // 12 x 6 = 72 cells of wood, so the limit of 36 below is half the pile. Without that limit, a
    // pile that had burnt away would also count as put out.
    f.world->Rect(200, 10, 12, 6, Element::Wood);
    f.world->Rect(200, 16, 12, 2, Element::Fire);
    if (engine) f.Put(64, 160, 10);
    // Over 10 s: is there a moment with no fire while most of the wood is still there?
    bool out = false;
    for (int i = 0; i < 400 && !out; ++i) {
      Play(f, 1);
      out = f.CountCells(150, 10, 260, 80, Element::Fire) == 0 && f.CountCells(200, 10, 212, 16, Element::Wood) > 36;
    }
    EXPECT_EQ(out, engine) << (engine ? "the engine puts the fire out" : "left alone, the pile burns on");
    if (engine) {
      EXPECT_GT(f.CountCells(150, 10, 260, 80, Element::Water), 0);
    }
  }
}

TEST(VehicleBehaviour, SprayReachOfTheFireEngineAndTheWaterTender) {
  for (const int species : {64, 139}) {
    LifeFixture f;
    f.world->Set(160, 30, Element::Fire);  // 60 cells from the machine
    const int c = f.Put(species, 100, 10);
    // Faces away from the fire at first, so that the turn can be seen.
    f.At(c).direction = -1;
    f.life.VehicleBehaviour(f.At(c), *f.world, Dt);
    if (species == 64) {
      EXPECT_EQ(f.At(c).action, 0) << "52 cells is too far";
      EXPECT_EQ(f.CountCells(140, 30, 180, 40, Element::Water), 0);
      continue;
    }
    EXPECT_EQ(f.At(c).action, Act(BodyAction::Spraying));
    EXPECT_EQ(f.At(c).direction, 1) << "turns to the fire";
    EXPECT_FLOAT_EQ(f.At(c).cooldown, 0.18f);
    // Columns 155 .. 165 in steps of 2, at rows 34 and 38: a curtain 11 columns wide.
    EXPECT_EQ(f.CountCells(155, 34, 166, 35, Element::Water), 6);
    EXPECT_EQ(f.CountCells(155, 38, 166, 39, Element::Water), 6);
    // The whole world above the floor holds just the two rows of 6, so no water lands elsewhere.
    EXPECT_EQ(f.CountCells(0, 10, 320, 300, Element::Water), 12);
  }
}

TEST(VehicleBehaviour, BulldozerAndExcavatorMoveOneGrainPerJob) {
  {
    LifeFixture f;
    const int d = f.Put(78, 100, 10);
    f.At(d).direction = 1;
    f.world->Rect(112, 11, 3, 2, Element::Sand);  // d = 12..14 from x 100, rows 11 and 12
    f.At(d).cooldown = 0;
    const int x = static_cast<int>(f.At(d).x), y = static_cast<int>(f.At(d).y);
    f.life.VehicleBehaviour(f.At(d), *f.world, Dt);
    // Fatal, because the expected cells are counted from the column before the call; a vehicle
    // that had moved on would shift them.
    ASSERT_EQ(static_cast<int>(f.At(d).x), x) << "parked test: still in the same column";
    ASSERT_EQ(y, 10);
    // The nearest grain of the lowest row first, moved 5 cells on.
    EXPECT_EQ(f.world->Get(112, 11), 0);
    EXPECT_EQ(f.world->Get(117, 11), Code(Element::Sand));
    // The box covers both the old and the new place: still 6 grains, so the job moves sand and
    // neither makes nor loses any.
    EXPECT_EQ(f.CountCells(100, 10, 140, 20, Element::Sand), 6);
    EXPECT_EQ(f.At(d).action, Act(BodyAction::Working));
    EXPECT_FLOAT_EQ(f.At(d).cooldown, 0.12f);
  }
  {
    LifeFixture f;
    const int e = f.Put(97, 150, 10);
    f.At(e).direction = 1;
    f.At(e).vx = 0;
    const int x = static_cast<int>(f.At(e).x), y = static_cast<int>(f.At(e).y);
    // With x at 150 the grain lies in column 180 and ends up in column 132, behind a machine that
    // faces right.
    f.world->Set(x + 30, y + 1, Element::Sand);
    f.life.VehicleBehaviour(f.At(e), *f.world, Dt);
    const int xi = static_cast<int>(f.At(e).x), yi = static_cast<int>(f.At(e).y);
    ASSERT_EQ(xi, x);
    ASSERT_EQ(yi, y);
    // d = 30: dropped 18 + 30 mod 5 = 18 columns behind and 20 + 30 mod 6 = 20 rows up.
    EXPECT_EQ(f.world->Get(x + 30, y + 1), 0);
    EXPECT_EQ(f.world->Get(x - 18, y + 20), Code(Element::Sand));
    EXPECT_FLOAT_EQ(f.At(e).cooldown, 0.16f);
  }
}

TEST(VehicleBehaviour, MonsterTruckCrushesAParkedCarAndTheWaterTap) {
  LifeFixture f;
  const int truck = f.Put(148, 100, 10);
  const int car = f.Put(22, 120, 10);
  const int tap = f.Put(163, 200, 10);
  f.life.Find(truck)->direction = 1;
  f.life.VehicleBehaviour(*f.life.Find(truck), *f.world, Dt);
  const CreatureState& c = *f.life.Find(car);
  EXPECT_FLOAT_EQ(c.health, 15);
  EXPECT_EQ(c.action, Act(BodyAction::Crushed));
  // So long a time keeps the crushed pose for good in practice.
  EXPECT_FLOAT_EQ(c.actionTime, 100000);
  EXPECT_FLOAT_EQ(LifeWorld::PhysicalHeightScale(c), 0.34f);
  EXPECT_EQ(f.life.Stomps, 1);
  EXPECT_EQ(f.life.Find(truck)->action, Act(BodyAction::Stomping));
  EXPECT_FLOAT_EQ(f.life.Find(truck)->cooldown, 1.4f);
  EXPECT_GT(f.CountCells(110, 12, 130, 25, Element::Smoke), 0);

  // Put next to the tap by hand. The cooldown is cleared because the first stomp left 1.4 s on it.
  f.life.Find(truck)->x = 190;
  f.life.Find(truck)->cooldown = 0;
  f.life.VehicleBehaviour(*f.life.Find(truck), *f.world, Dt);
  EXPECT_FLOAT_EQ(f.life.Find(tap)->health, 15) << "any object";
  EXPECT_EQ(f.life.Stomps, 2);
}

TEST(VehicleBehaviour, PoliceSirenAmbulanceAndBombRobot) {
  LifeFixture f;
  const int police = f.Put(96, 60, 10);
  int sirens = 0;
  for (int i = 0; i < 400; ++i) {  // 10 s
    f.life.Step(*f.world, Dt);
    const CreatureState& p = *f.life.Find(police);
    // Counts the tick in which a roar begins: its time of 0.7 s has then lost one Dt and reads
    // 0.675. A tick later it reads 0.65, far outside the tolerance, so a siren is counted once.
    sirens += p.action == Act(BodyAction::Roaring) && std::abs(p.actionTime - (0.7f - Dt)) < 1e-4f;
  }
  // The next siren would be due at 10.4 s, after the loop has ended.
  EXPECT_EQ(sirens, 4) << "every 2.6 s: at 0, 2.6, 5.2 and 7.8 s";

  LifeFixture g;
  const int deer = g.Put(3, 120, 10);
  const int ambulance = g.Put(77, 110, 10);
  g.life.Find(deer)->health = 50;
  g.life.VehicleBehaviour(*g.life.Find(ambulance), *g.world, Dt);
  // One treatment adds 8 to the 50 set above.
  EXPECT_FLOAT_EQ(g.life.Find(deer)->health, 58);
  EXPECT_FLOAT_EQ(g.life.Find(ambulance)->cooldown, 1);
  EXPECT_EQ(g.life.Find(ambulance)->action, Act(BodyAction::Spraying));

  LifeFixture h;
  h.world->Set(150, 12, Element::TNT);
  h.world->Set(200, 12, Element::TNT);  // 100 cells away: out of reach
  const int robot = h.Put(134, 110, 10);
  h.life.VehicleBehaviour(h.At(robot), *h.world, Dt);
  EXPECT_EQ(h.world->Get(150, 12), Code(Element::Foam));
  // life is a flat array parallel to the cells, indexed through Id(x, y).
  EXPECT_EQ(h.world->life[static_cast<std::size_t>(h.world->Id(150, 12))], 190);
  EXPECT_EQ(h.CountCells(148, 14, 153, 15, Element::FireRetardantGel), 3);
  EXPECT_EQ(h.world->Get(200, 12), Code(Element::TNT));
  EXPECT_EQ(h.At(robot).action, Act(BodyAction::Working));
}

TEST(VehicleBehaviour, BurningTankerRupturesOnceEvenAtTheTopOfTheWorld) {
  for (const bool top : {false, true}) {
    LifeFixture f;
    const int t = f.Put(119, 150, 10);
    // Near the top the TNT cell would lie outside the grid; nothing is written there.
    if (top) f.At(t).y = 290;
    // Set by hand, so the rupture does not depend on a fire reaching the tanker.
    f.At(t).burnTime = 1;
    f.life.VehicleBehaviour(f.At(t), *f.world, Dt);
    // waterHeld reads 1 once the tanker has ruptured. The second call below finds it in that
    // state, still without adding diesel.
    EXPECT_EQ(f.At(t).waterHeld, 1);
    EXPECT_EQ(f.At(t).action, Act(BodyAction::Launching));
    if (!top) {
      // The charge is expected 18 rows above the tanker's position. From y = 290 that would be row
      // 308, beyond the 300 rows of the grid, which is why the other run starts there.
      const int y = static_cast<int>(f.At(t).y) + 18;
      const int cells = f.CountCells(130, 0, 170, 300, Element::Diesel);
      EXPECT_GE(cells, 8);
      EXPECT_EQ(f.CountCells(130, 0, 170, 300, Element::TNT), 1);
      for (int row = 0; row < 300; ++row)
        for (int col = 130; col < 170; ++col)
          if (f.world->Get(col, row) == Code(Element::TNT)) {
            EXPECT_EQ(f.world->temperature[static_cast<std::size_t>(f.world->Id(col, row))], 650);
            EXPECT_NEAR(row, y, 1);
          }
    }
    // Counted over the whole grid and in both runs, so a second spill would be noticed wherever it
    // lands.
    const int diesel = f.CountCells(0, 0, 320, 300, Element::Diesel);
    f.life.VehicleBehaviour(f.At(t), *f.world, Dt);
    EXPECT_EQ(f.CountCells(0, 0, 320, 300, Element::Diesel), diesel) << "it ruptures once";
  }
}

TEST(Machines, FireworkCannonFiresThreeShellsThenGoesOut) {
  LifeFixture f;
  const int id = f.Put(99, 100, 10);
  std::vector<int> shots;
  for (int i = 0; i < 600; ++i) {  // 15 s
    CreatureState& c = *f.life.Find(id);
    // Keeps the fuse alight for as long as the cannon is loaded, so that the spacing of the shots
    // is measured and not the length of the burn.
    if (c.waterHeld >= 0) c.burnTime = std::max(c.burnTime, 1.0f);
    const int before = f.world->Fireworks.Launched;
    f.life.Step(*f.world, Dt);
    // Stores the tick number; the differences times Dt give the seconds between shots.
    if (f.world->Fireworks.Launched > before) shots.push_back(i);
  }
  ASSERT_EQ(shots.size(), 3u);
  // 2.4 s are 96 ticks, and the tolerance of 0.05 s allows two ticks either way.
  EXPECT_NEAR((shots[1] - shots[0]) * Dt, 2.4f, 0.05f);
  EXPECT_NEAR((shots[2] - shots[1]) * Dt, 2.4f, 0.05f);
  EXPECT_EQ(f.life.Find(id)->waterHeld, -1);
}

TEST(Machines, RocketClimbsAndLeavesAFireworkAtTheTop) {
  LifeFixture f;
  const int id = f.Put(79, 100, 10);
  f.life.Find(id)->burnTime = 0.5f;
  const float y0 = f.life.Find(id)->y;
  const float burn = f.life.Find(id)->burnTime;
  f.life.RocketBehaviour(*f.life.Find(id), *f.world, Dt);
  // One tick of climbing: with a burn of 0.5 the speed is 25 + 4 = 29, which gives 0.725 rows.
  EXPECT_NEAR(f.life.Find(id)->y - y0, (25 + 8 * burn) * Dt, 1e-4f);
  EXPECT_EQ(f.life.Find(id)->action, Act(BodyAction::Launching));
  int ticks = 0;
  // The limit of 2000 ticks, 50 s, ends the loop if the rocket never disappears; the check after
  // it then fails.
  while (f.life.Find(id) != nullptr && ticks < 2000) {
    f.life.Step(*f.world, Dt);
    ++ticks;
  }
  EXPECT_EQ(f.life.Find(id), nullptr) << "gone near the top";
  EXPECT_EQ(f.world->Fireworks.Launched, 1);
}

TEST(Machines, DinghyTurnsAtTheShoreAndTheSubmarinePings) {
  LifeFixture f;
  // Water fills columns 100 to 159 and rows 10 to 39, so the boat at 157 floats on the top row,
  // three columns from the shore.
  f.world->Rect(100, 10, 60, 30, Element::Water);
  const int boat = f.Put(118, 157, 39);
  f.At(boat).direction = 1;
  f.At(boat).homeY = 39;
  const float x = f.At(boat).x;
  f.life.SailboatBehaviour(f.At(boat), *f.world, 0.5f);  // a long step reaches the shore
  EXPECT_EQ(f.At(boat).x, x) << "does not move in the turning tick";
  EXPECT_EQ(f.At(boat).direction, -1);
  EXPECT_EQ(f.At(boat).action, Act(BodyAction::Braking));
  // Back to a normal tick: the turn used up the long step, and the boat now moves away from the
  // shore.
  f.life.SailboatBehaviour(f.At(boat), *f.world, Dt);
  EXPECT_LT(f.At(boat).x, x);

  const int sub = f.Put(129, 120, 20);
  f.At(sub).direction = 1;
  f.At(sub).cooldown = 0;
  f.life.SubmarineBehaviour(f.At(sub), *f.world, Dt);
  // The ping is looked for 20 columns ahead of the submarine and 8 rows up. The sum is cut to a
  // whole column only after the 20 is added.
  const int px = static_cast<int>(f.At(sub).x + 20), py = static_cast<int>(f.At(sub).y) + 8;
  EXPECT_EQ(f.world->life[static_cast<std::size_t>(f.world->Id(px, py))], 18);
  EXPECT_EQ(f.At(sub).action, Act(BodyAction::Roaring));
  EXPECT_FLOAT_EQ(f.At(sub).cooldown, 0.4f);
}

TEST(Machines, PatrolFlyersDropOnFireWithinReach) {
  for (const int species : {149, 117}) {
    LifeFixture f;
    const int c = f.Put(species, 160, 10);
    f.At(c).homeY = 120;
    f.At(c).cooldown = 0;
    // Straight below the flyer's column, so that it is within reach without any patrolling.
    f.world->Set(160, 60, Element::Fire);
    f.life.Find(c)->age = 0;
    species == 149 ? f.life.RescueDroneBehaviour(f.At(c), *f.world, Dt) : f.life.HelicopterBehaviour(f.At(c), *f.world, Dt);
    EXPECT_EQ(f.At(c).action, Act(BodyAction::Spraying)) << species;
    // The two flyers share the drop pattern but not the material: the drone leaves foam, the
    // helicopter water.
    const Element drop = species == 149 ? Element::Foam : Element::Water;
    EXPECT_GT(f.CountCells(150, 60, 170, 80, drop), 0) << species;
    EXPECT_GE(f.At(c).x, species == 149 ? 24 : 35);
  }
}

}  // namespace
}  // namespace Kestrum2D
