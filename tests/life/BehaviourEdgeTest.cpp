/*
 * Pins down single rules of creature behaviour by placing bodies in a small sand world, running a
 * set number of ticks and comparing positions, actions and counters. A tick is 0.025 s, so speeds
 * per second turn into steps by that factor, and y grows upwards from ground at y = 10. The tests
 * set up walls, water and state first, then run, and look a body up again by id after it may have
 * been removed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

// CreatureState keeps its action as a plain int, so the enum is converted for comparisons.
constexpr int Act(BodyAction a) { return static_cast<int>(a); }

TEST(FlyingBehaviour, AloneAFlyerWavesAheadWithinItsBand) {
  LifeFixture f;
  const int start = f.Put(9, 160, 200);
  // Lifted above the band by hand after placing; the band's top is 300 - 16 = 284.
  f.At(start).y = 290;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 200; ++i) {
    // A copy, because Run changes the creature in place and a reference would show the new
    // position twice.
    const CreatureState before = *f.life.Find(start);
    f.Run(1);
    const CreatureState& now = *f.life.Find(start);
    // The first tick brings it down into the band; then it moves at its speed.
    if (i > 0) {
      // At 24 units a second a tick covers at most 0.6.
      EXPECT_LE(std::hypot(now.x - before.x, now.y - before.y), 24 * 0.025f + 1e-3f);
    }
    lo = std::min(lo, now.y);
    hi = std::max(hi, now.y);
  }
  EXPECT_GE(lo, 3);
  EXPECT_LE(hi, 300 - 16);
  // Exactly 284, reached when the first tick clamps the start height of 290.
  EXPECT_FLOAT_EQ(hi, 284);
}

TEST(FlyingBehaviour, HouseflyFleesAResearcherItCanSee) {
  for (const bool wall : {false, true}) {
    LifeFixture f;
    // Rect takes x, y, width and height: this wall fills x 180 to 184 between the fly at 160 and
    // the researcher at 220 and blocks the view.
    if (wall) f.world->Rect(180, 10, 4, 200, Element::Stone);
    const int fly = f.Put(9, 160, 40);
    f.Put(7, 220, 10);
    f.Run(1);
    const CreatureState& b = *f.life.Find(fly);
    EXPECT_EQ(b.action == Act(BodyAction::Fleeing), !wall) << wall;
    if (!wall) {
      EXPECT_LT(b.x, 160);
    }
  }
}

TEST(FlyingBehaviour, FacingAWallTurnsAndClimbsUnlessARoofIsClose) {
  for (const bool roof : {false, true}) {
    LifeFixture f;
    f.world->Rect(172, 10, 6, 200, Element::Stone);
    // The roof's underside is 3 above the fly and reaches up to the wall, which leaves no room to
    // climb.
    if (roof) f.world->Rect(150, 103, 22, 3, Element::Stone);
    const int fly = f.Put(9, 170, 100);
    f.At(fly).direction = 1;
    f.Run(1);
    const CreatureState& b = *f.life.Find(fly);
    EXPECT_EQ(b.direction, -1);
    EXPECT_FLOAT_EQ(b.x, 170);
    // Climbing runs at 18 a second, so one tick lifts it by 0.45; turning uses up the tick, and x
    // stays the same.
    EXPECT_FLOAT_EQ(b.y, roof ? 100.0f : 100 + 18 * 0.025f);
  }
}

TEST(FlyingBehaviour, BurningFlyerIsFasterOnAShakenPath) {
  LifeFixture f;
  const int fly = f.Put(9, 160, 100);
  f.At(fly).burnTime = 5;
  f.Run(1);
  const CreatureState& b = *f.life.Find(fly);
  // Measures the length of the step, whatever its direction: 0.6 x 1.12 = 0.672.
  EXPECT_NEAR(std::hypot(b.x - 160, b.y - 100), 24 * 0.025f * 1.12f, 1e-3f);
}

TEST(SwimmingBehaviour, HuntersStayInFreshWater) {
  LifeFixture f;
  f.world->Rect(60, 10, 160, 60, Element::Water);
  const int shark = f.Put(58, 125, 40);
  const int fish = f.Put(0, 160, 40);
  // Laid over the right part of the pool once the fish is placed, so the prey sits in salt water
  // and the border is at x = 140.
  f.world->Rect(140, 10, 80, 60, Element::SaltWater);
  f.Run(80);
  const CreatureState& s = *f.life.Find(shark);
  EXPECT_TRUE(f.life.Find(fish)->Is(BodyReaction::Alive));
  EXPECT_LT(s.x, 140);
  EXPECT_EQ(f.world->Get(static_cast<int>(s.x), static_cast<int>(s.y)), Code(Element::Water));
}

TEST(SwimmingBehaviour, PufferfishFleesAndKeepsItsStress) {
  LifeFixture f;
  f.world->Rect(60, 10, 200, 60, Element::Water);
  const int puffer = f.Put(138, 150, 40);
  const int shark = f.Put(58, 180, 40);
  f.life.Find(shark)->cooldown = 100;  // cannot catch
  f.Run(1);
  EXPECT_EQ(f.life.Find(puffer)->direction, -1);
  EXPECT_EQ(f.life.Find(puffer)->action, Act(BodyAction::Fleeing));
  // Erases at the shark's present x, since it has moved during the tick; y = 45 lies within its
  // body.
  f.life.Erase(f.life.Find(shark)->x, 45, 0);
  ASSERT_EQ(f.life.Find(shark), nullptr);
  f.Run(40);
  // One tick of fleeing added 0.025, and the 40 ticks without a threat neither add to it nor wear
  // it off.
  EXPECT_FLOAT_EQ(f.life.Find(puffer)->stress, 0.025f);
  EXPECT_LT(f.life.Find(puffer)->x, 150);
}

TEST(LandBehaviour, WallsHoldADinosaurUntilItsStressIsHighEnough) {
  struct Case {
    Element wall;
    int holdsTicks;    // still whole after these
    int breaksTicks;   // broken by then
  };
  // In seconds, wood holds for 1 and is broken by 1.5, stone for 6 and 7.5, copper for 10 and
  // 11.5.
  for (const Case& c : {Case{Element::Wood, 40, 60}, Case{Element::Stone, 240, 300}, Case{Element::Copper, 400, 460}}) {
    LifeFixture f;
    f.world->Rect(176, 10, 3, 60, c.wall);
    const int rex = f.Put(6, 150, 10);
    f.At(rex).direction = 1;
    f.Run(c.holdsTicks);
    // CountCells takes two corners, the far one exclusive, unlike Rect: 3 columns by 60 rows are
    // 180 cells.
    EXPECT_EQ(f.CountCells(176, 10, 179, 70, c.wall), 180) << static_cast<int>(c.wall);
    EXPECT_EQ(f.life.Escapes, 0);
    f.Run(c.breaksTicks - c.holdsTicks);
    EXPECT_LT(f.CountCells(176, 10, 179, 70, c.wall), 180) << static_cast<int>(c.wall);
    // The breakout counts once, however many cells the wall loses.
    EXPECT_EQ(f.life.Escapes, 1);
  }
}

TEST(LandBehaviour, WalkerTurnsBackFromACliff) {
  LifeFixture f;
  f.world->Rect(0, 10, 320, 20, Element::Stone);
  // Cuts the gap right down to y = 0, ground included, so a cow that stepped over the edge would
  // drop and fail the height check.
  f.world->Rect(180, 0, 80, 30, Element::Empty);
  const int cow = f.Put(51, 165, 30);
  f.At(cow).direction = 1;
  // Remembers the action across ticks, because the cow may flee for a moment and be walking again
  // at the end.
  bool fled = false;
  for (int i = 0; i < 120; ++i) {
    f.Run(1);
    fled = fled || f.life.Find(cow)->action == Act(BodyAction::Fleeing);
    EXPECT_LT(f.life.Find(cow)->x, 180);
    EXPECT_FLOAT_EQ(f.life.Find(cow)->y, 30);
  }
  EXPECT_TRUE(fled);
}

TEST(LandBehaviour, BodyInTheAirOnlyFallsAndLandsOnTheGround) {
  LifeFixture f;
  const int cow = f.Put(51, 160, 10);
  // Raised after placing, so it starts 30 above the ground with no speed.
  f.At(cow).y = 40;
  f.Run(1);
  EXPECT_FLOAT_EQ(f.life.Find(cow)->x, 160);
  EXPECT_FLOAT_EQ(f.life.Find(cow)->vy, -65 * 0.025f);
  // Free fall over 30 units at 65 per second squared takes about 0.96 s; 80 ticks are 2 s, enough
  // to land and come to rest.
  f.Run(80);
  EXPECT_FLOAT_EQ(f.life.Find(cow)->y, 10);
}

TEST(LandBehaviour, BisonChargesAPredatorInsteadOfFleeing) {
  LifeFixture f;
  const int bison = f.Put(103, 150, 10);
  const int leopard = f.Put(100, 180, 10);
  f.Run(1);
  const CreatureState& b = *f.life.Find(bison);
  const CreatureState& l = *f.life.Find(leopard);
  EXPECT_EQ(b.action, Act(BodyAction::Fighting));
  EXPECT_EQ(b.direction, 1);
  EXPECT_FLOAT_EQ(l.health, 100 - 16);
  EXPECT_EQ(f.life.Fights, 1);
  // Still the full 1.8: the cooldown is set in this tick and has not begun to run down.
  EXPECT_FLOAT_EQ(b.cooldown, 1.8f);
}

TEST(LandBehaviour, ElephantCrushesAnObjectOnce) {
  LifeFixture f;
  // The car settles on its springs first, so its contact with the elephant carries no impulse.
  const int car = f.Put(22, 165, 10);
  f.Run(80);
  const int elephant = f.Put(12, 150, 10);
  f.Run(1);
  EXPECT_EQ(f.life.Stomps, 1);
  EXPECT_EQ(f.life.Find(car)->action, Act(BodyAction::Crushed));
  EXPECT_FLOAT_EQ(f.life.Find(car)->health, 20);
  EXPECT_EQ(f.life.Find(elephant)->action, Act(BodyAction::Stomping));
  EXPECT_GT(f.CountCells(140, 14, 160, 24, Element::Smoke), 0);
  f.Run(80);
  // Two more seconds beside the crushed car bring no second stomp.
  EXPECT_EQ(f.life.Stomps, 1);
}

TEST(LandBehaviour, LionRoarsEveryNinthSecondInTheOpenAndOftenInACage) {
  for (const bool cage : {false, true}) {
    LifeFixture f;
    if (cage) {
      f.world->Rect(120, 10, 4, 60, Element::Copper);
      f.world->Rect(200, 10, 4, 60, Element::Copper);
    }
    f.Put(11, 160, 10);
    f.Run(800);  // 20 s
    if (cage) {
      EXPECT_GT(f.life.Roars, 3);
    } else {
      // The next roar would come at 27 s, after the run.
      EXPECT_EQ(f.life.Roars, 3);  // at 0, 9 and 18 s
    }
  }
}

TEST(LandBehaviour, DinosaursFarApartFightOnlyWhenCaged) {
  for (const bool cage : {false, true}) {
    LifeFixture f;
    if (cage) {
      // The walls enclose the first dinosaur, between 64 and 140; the second stands outside at
      // 190.
      f.world->Rect(60, 10, 4, 80, Element::Copper);
      f.world->Rect(140, 10, 4, 80, Element::Copper);
    }
    const int a = f.Put(14, 100, 10);
    // Faces away from the other one, 90 units off, so in the open nothing starts a fight.
    f.At(a).direction = -1;
    f.Put(14, 190, 10);
    f.Run(1);
    EXPECT_EQ(f.life.Find(a)->action == Act(BodyAction::Fighting), cage) << cage;
  }
}

TEST(PlaygroundQueries, AnswerForBodiesHereAndNothingForErasedOnes) {
  LifeFixture f;
  const int a = f.Put(51, 100, 10);
  const int b = f.Put(51, 200, 10);
  EXPECT_TRUE(f.life.PlaygroundAttackRayClear(f.world.get(), a, b));
  EXPECT_FALSE(f.life.PlaygroundAttackRayClear(nullptr, a, b));
  ASSERT_TRUE(f.life.PlaygroundAttackPoint(a).has_value());
  // The aim point is at 0.4 of the body's height above its feet.
  EXPECT_FLOAT_EQ(f.life.PlaygroundAttackPoint(a)->y, 10 + 0.4f * LifeWorld::SpeciesOf(51).Height());

  // Drawn: the top row of its pixels; not drawn: -1.
  SandWorld& w = *f.world;
  EXPECT_EQ(f.life.PlaygroundBodyTop(&w, a), -1);
  w.hasBodyGeometry = true;
  // One owner id per cell, with 0 for none. With the flag set but no cell owned, the answer is
  // still -1.
  w.bodyOwners.assign(static_cast<std::size_t>(w.Width() * w.Height()), 0);
  EXPECT_EQ(f.life.PlaygroundBodyTop(&w, a), -1);
  w.bodyOwners[static_cast<std::size_t>(w.Id(100, 12))] = a;
  w.bodyOwners[static_cast<std::size_t>(w.Id(101, 30))] = a;
  // The result is one above the highest owned row: rows 12 and 30 give 31.
  EXPECT_EQ(f.life.PlaygroundBodyTop(&w, a), 31);

  w.Rect(150, 10, 4, 100, Element::Stone);
  EXPECT_FALSE(f.life.PlaygroundAttackRayClear(&w, a, b));
  // The wall goes away first, so the blocked ray below is due to the erased body alone.
  w.Rect(150, 10, 4, 100, Element::Empty);
  f.life.Erase(100, 20, 0);
  EXPECT_FALSE(f.life.PlaygroundAttackRayClear(&w, a, b));
  EXPECT_FALSE(f.life.PlaygroundAttackPoint(a).has_value());
  // The cells at rows 12 and 30 still carry the id, so the query must also check that the body
  // exists.
  EXPECT_EQ(f.life.PlaygroundBodyTop(&w, a), -1);
}

}  // namespace
}  // namespace Kestrum2D
