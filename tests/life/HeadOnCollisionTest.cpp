/*
 * Puts pairs of bodies on the fixture's floor, sets their facing by hand and calls
 * ResolveCollisions directly instead of a full Step, so the outcome rests on the pair, the gap and
 * the time handed in. One test follows two trucks through a crash, its cooldown and a second
 * crash; the other runs a table of pairs that trample, turn away or ignore each other.
 */
#include <gtest/gtest.h>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

constexpr int Truck = 61;

TEST(HeadOnCollisions, TwoTrucksNoseToNoseExplodeOnceAndWreck) {
  LifeFixture f;
  const int a = f.Put(Truck, 140, 10);
  const int b = f.Put(Truck, 170, 10);
  f.life.Find(a)->direction = 1;
  f.life.Find(b)->direction = -1;
  const int explosions = f.world->Explosions;
  f.life.ResolveCollisions(*f.world, 0.025f);
  EXPECT_EQ(f.world->Explosions, explosions + 1);
  for (const int id : {a, b}) {
    const CreatureState& t = *f.life.Find(id);
    // 0.6 from the crash and a dent of 0.35 on the front: past 0.82, a wreck.
    EXPECT_FLOAT_EQ(t.chassisDamage, 0.95f);
    EXPECT_FLOAT_EQ(t.damageFront, 0.49f);
    EXPECT_EQ(t.action, static_cast<int>(BodyAction::Crushed));
    EXPECT_GE(t.vy, 10);
  }
  // Each truck is thrown back the way it came: the left one, facing 1, gets vx -18 and now faces
  // -1.
  EXPECT_EQ(f.life.Find(a)->vx, -18);
  EXPECT_EQ(f.life.Find(b)->vx, 18);
  EXPECT_EQ(f.life.Find(a)->direction, -1);
  EXPECT_EQ(f.life.Find(b)->direction, 1);

  // Turned nose to nose again within the cooldown: no second crash.
  f.life.Find(a)->direction = 1;
  f.life.Find(b)->direction = -1;
  // The crash left both trucks crushed. Action and health are reset but chassisDamage is not, so
  // the cooldown is what holds back the next crash.
  f.life.Find(a)->action = f.life.Find(b)->action = 0;
  f.life.Find(a)->health = f.life.Find(b)->health = 100;
  // The cooldown runs on the time passed in: 40 calls of 0.025 make 1.0 s, and the ten after them
  // reach 1.25 s.
  for (int i = 0; i < 40; ++i) f.life.ResolveCollisions(*f.world, 0.025f);
  EXPECT_EQ(f.world->Explosions, explosions + 1);
  for (int i = 0; i < 10; ++i) f.life.ResolveCollisions(*f.world, 0.025f);
  EXPECT_EQ(f.world->Explosions, explosions + 2) << "after 1.2 s they can crash again";
}

TEST(HeadOnCollisions, TrampleBumpOrNothing) {
  struct Case {
    int left, right;
    float leftFacing, rightFacing;
    float scale;
    float gap;
    bool trampled, leftTurns, rightTurns;
  };
  // Elephant (h 44) into a researcher (27): 44 >= 43.2 tramples; into a T. rex (38) it bumps.
  // A truck never tramples; bodies walking apart never meet; body scale 2 doubles every reach.
  const Case cases[] = {
      {12, 7, 1, 1, 1, 15, true, false, false},
      {12, 6, 1, 1, 1, 15, false, true, false},
      {Truck, 7, 1, -1, 1, 15, false, true, true},
      {12, 7, -1, 1, 1, 1, false, false, false},
      {12, 6, 1, 1, 1, 30, false, false, false},
      {12, 6, 1, 1, 2, 30, false, true, false},
  };
  for (const Case& c : cases) {
    LifeFixture f;
    // BodyScale is static and the fixture's constructor sets it to 1, so the case's scale must be
    // set after the fixture exists; its destructor puts the old value back.
    LifeWorld::BodyScale = c.scale;
    const int l = f.Put(c.left, 150, 10);
    const int r = f.Put(c.right, 150 + c.gap, 10);
    f.life.Find(l)->direction = c.leftFacing;
    f.life.Find(r)->direction = c.rightFacing;
    f.life.ResolveCollisions(*f.world, 0.025f);
    const CreatureState& L = *f.life.Find(l);
    const CreatureState& R = *f.life.Find(r);
    const std::string name = std::to_string(c.left) + " into " + std::to_string(c.right) + " at " + std::to_string(c.gap);
    EXPECT_EQ(R.health < 0, c.trampled) << name;
    EXPECT_EQ(f.life.Stomps, c.trampled ? 1 : 0) << name;
    if (c.trampled) {
      EXPECT_EQ(L.action, static_cast<int>(BodyAction::Stomping)) << name;
    }
    // Only a body that faced the other one turns: in the elephant and T. rex bump both face 1, so
    // the elephant behind turns to -1 and the T. rex keeps its facing.
    EXPECT_EQ(L.direction, c.leftTurns ? -1 : c.leftFacing) << name;
    EXPECT_EQ(R.direction, c.rightTurns ? 1 : c.rightFacing) << name;
    if (c.leftTurns) {
      EXPECT_EQ(L.action, static_cast<int>(BodyAction::Fleeing)) << name;
    }
    if (c.rightTurns) {
      EXPECT_EQ(R.action, static_cast<int>(BodyAction::Fleeing)) << name;
    }
    EXPECT_EQ(f.world->Explosions, 0) << name;
  }
}

}  // namespace
}  // namespace Kestrum2D
