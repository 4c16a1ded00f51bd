/*
 * Checks how a blast hurts and throws a body, and how moving bodies stop at walls and part from
 * vehicles. Some cases hand one blast straight to ApplyPhysicalBlast and compare the record with
 * the expected formula, while another queues it in the grid and lets a tick deliver it. The
 * contact cases set speeds by hand and call ResolveDynamicContacts with a 0.025 s step, so no
 * other part of the tick moves the bodies. Each test builds its own fixture, so damage done in one
 * does not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/LifeFixture.h"
#include "life/vehicles/DynamicProps.h"
#include "world/Blast.h"

namespace Kestrum2D {
namespace {

// Species numbers as Put takes them. Truck must have a vehicle profile, because a test below
// dereferences DynamicProps::Vehicle(Truck) unchecked.
constexpr int Dog = 2;
constexpr int Deer = 3;
constexpr int Car = 22;
constexpr int Truck = 61;

Blast At(float x, float y, float radius) { return Blast{x, y, radius, 0}; }

// A dog whose nearest outline point lies 4 cells left of a blast of radius 10.
struct DogBlast : LifeFixture {
  int id = Put(Dog, 100, 10);
  // Looks the dog up by id on each call, so no reference is held between steps; the id must still
  // be in the world.
  CreatureState& dog() { return *life.Find(id); }
  Engine::Vec2 nearest() {
    std::array<Engine::Vec2, 8> shape;
    LifeWorld::PhysicalShape(dog(), shape);
    return shape[4];  // the octagon's leftmost point
  }
};

TEST(BodyBlasts, StrengthFallsWithDistanceAndShieldingMaterial) {
  // Stone samples on the way multiply by 0.48; six of them shield the dog completely.
  for (const int stones : {0, 1, 6}) {
    DogBlast f;
    const Engine::Vec2 p = f.nearest();
    const float dist = stones == 6 ? 8.5f : 4.0f;
    // The blast sits left of the dog's leftmost point, so a push away from it shows as a positive
    // vx.
    const Blast blast = At(p.x - dist, p.y, 10);
    // Samples k = 2..n-1 sit at (k - 1) / n of the way.
    const int n = static_cast<int>(std::ceil(dist));
    for (int k = 2; k < 2 + stones; ++k) {
      // The stones must land on the very points the blast samples. With one stone, dist 4 gives n
      // = 4 and t = 1/4; with six, dist 8.5 gives n = 9 and t runs from 1/9 to 6/9.
      const float t = static_cast<float>(k - 1) / static_cast<float>(n);
      f.world->Set(static_cast<int>(blast.x + (p.x - blast.x) * t), static_cast<int>(p.y), Element::Stone);
    }
    const float before = f.dog().health;
    f.life.ApplyPhysicalBlast(f.dog(), *f.world, blast);
    // In the open the strength is 1 - 4/10 = 0.6, and one stone makes it 0.48 * 0.6 = 0.288. Six
    // stones would leave about 0.012 * 0.15 = 0.002, yet exactly nothing is expected, so such a
    // remnant must not even startle the dog.
    const float s = stones == 6 ? 0 : (stones == 1 ? 0.48f : 1.0f) * (1 - dist / 10);
    const float m = DynamicProps::Mass(f.dog());
    // Mass softens the harm only once 0.3 * m passes 1; for a lighter body the open blast costs 70
    // * 0.6 = 42 health.
    EXPECT_NEAR(before - f.dog().health, 70 * s / std::max(1.0f, 0.3f * m), 1e-3f) << stones;
    if (stones == 6) {
      EXPECT_EQ(f.dog().vx, 0);
      EXPECT_EQ(f.dog().action, 0);
      continue;
    }
    EXPECT_GT(f.dog().vx, 0) << "pushed away from the blast";
    EXPECT_GT(f.dog().vy, 0) << "a blast always lifts";
    EXPECT_EQ(f.dog().action, static_cast<int>(BodyAction::Fleeing));
    EXPECT_FLOAT_EQ(f.dog().recoil, 0.75f);
    EXPECT_NEAR(f.dog().stress, 2 * s, 1e-5f);
  }
}

TEST(BodyBlasts, OutOfReachCaughtAndCentredBlasts) {
  DogBlast f;
  const Engine::Vec2 p = f.nearest();
  // The falloff 1 - 10/10 is zero here, so the edge of the radius already counts as out of reach.
  f.life.ApplyPhysicalBlast(f.dog(), *f.world, At(p.x - 10, p.y, 10));  // exactly at the radius
  EXPECT_EQ(f.dog().health, 100);
  f.dog().reaction = static_cast<int>(BodyReaction::Caught);
  // At distance 1 the strength would be 0.9, so only the caught state can explain the unchanged
  // health.
  f.life.ApplyPhysicalBlast(f.dog(), *f.world, At(p.x - 1, p.y, 10));
  EXPECT_EQ(f.dog().health, 100);
  f.dog().reaction = 0;

  // At the centre the push goes sideways by id parity and upwards, clamped to the bounds.
  for (int i = 0; i < 2; ++i) {
    const int d = f.Put(Dog, 150 + 40 * i, 10);
    const Engine::Vec2 c = LifeWorld::Centre(f.At(d));
    // Blast and body centre coincide, which leaves no offset to take a direction from; an even id
    // goes right, an odd one does not.
    f.life.ApplyPhysicalBlast(f.At(d), *f.world, At(c.x, c.y, 30));
    EXPECT_EQ(f.At(d).vx > 0, d % 2 == 0) << d;
    EXPECT_GT(f.At(d).vy, 0);
    EXPECT_LE(std::abs(f.At(d).vx), 120);
    EXPECT_LE(f.At(d).vy, 90);
  }
}

TEST(BodyBlasts, VehicleIsDentedOnTheEndFacingTheBlast) {
  LifeFixture f;
  const int truck = f.Put(Truck, 150, 10);
  // Front and rear depend on the facing: the truck at 150 looks right, so a blast at 175 meets its
  // front and drives it back to the left.
  f.At(truck).direction = 1;
  f.life.ApplyPhysicalBlast(f.At(truck), *f.world, At(175, 20, 40));  // ahead of it
  EXPECT_GT(f.At(truck).damageFront, 0);
  EXPECT_EQ(f.At(truck).damageRear, 0);
  EXPECT_GT(f.At(truck).chassisDamage, 0);
  EXPECT_LT(f.At(truck).vx, 0);
}

TEST(BodyBlasts, TickDrainsGridExplosionsOntoBodies) {
  // A dog beside an explosion is flung; behind a thick stone wall it is left alone.
  for (const bool wall : {false, true}) {
    LifeFixture f;
    const int dog = f.Put(Dog, 200, 10);
    // The wall fills x 170 to 179, between the blast at 165 and the dog at 200. With about one
    // sample per cell it holds some ten of them, more than the six that shield completely.
    if (wall) f.world->Rect(170, 10, 10, 40, Element::Stone);
    f.world->Blasts.push_back(At(165, 15, 40));
    f.Run(1);
    // The queue must be empty even when the wall spared the dog, or the same blast would strike
    // again in the next tick.
    EXPECT_TRUE(f.world->Blasts.empty());
    const CreatureState& d = *f.life.Find(dog);
    if (wall) {
      EXPECT_EQ(d.health, 100);
      EXPECT_EQ(d.vx, 0);
    } else {
      EXPECT_LT(d.health, 100);
      EXPECT_GT(d.vx, 0) << "flung away, to the right";
    }
  }
}

TEST(BodyBlasts, OwnerGridGivesTheNearestOwnPixel) {
  LifeFixture f;
  const int dog = f.Put(Dog, 100, 10);
  SandWorld& w = *f.world;
  // Owner 0 marks a cell that belongs to no body; the loop then gives the dog the block x 95 to
  // 104, y 12 to 19.
  w.bodyOwners.assign(static_cast<std::size_t>(w.CellCount()), 0);
  for (int y = 12; y < 20; ++y)
    for (int x = 95; x < 105; ++x) w.bodyOwners[static_cast<std::size_t>(w.Id(x, y))] = dog;
  w.hasBodyGeometry = true;
  // The nearest column is 104, whose cell centre is 104.5. Rows 14 and 15 have centres 14.5 and
  // 15.5, both half a cell from y = 15, so the tie rule decides.
  const Engine::Vec2 p = LifeWorld::NearestBlastContact(f.At(dog), w, {120, 15}, 30);
  EXPECT_FLOAT_EQ(p.x, 104.5f);
  EXPECT_FLOAT_EQ(p.y, 14.5f) << "the lower of two equally near cells";
  // No own pixel in reach: the body's centre.
  std::fill(w.bodyOwners.begin(), w.bodyOwners.end(), 0);
  const Engine::Vec2 c = LifeWorld::NearestBlastContact(f.At(dog), w, {120, 15}, 30);
  EXPECT_EQ(c, LifeWorld::Centre(f.At(dog)));
}

TEST(RigidContacts, DriftStopsAtAWallReversedAndDecays) {
  LifeFixture f;
  // The probe 0.3 H ahead of the deer reaches the wall in the first sub-step.
  const int deer = f.Put(Deer, 102, 10);
  f.world->Rect(110, 10, 4, 60, Element::Stone);
  f.At(deer).vx = 50;
  f.life.ResolveDynamicContacts(*f.world, 0.025f);
  // The probe starts at 102 + 0.3 * 26 = 109.8, just short of the wall at 110. The blocked
  // sub-step is not taken, so x stays exactly as it was.
  EXPECT_EQ(f.At(deer).x, 102);
  // The bounce keeps 15 percent of the speed, 50 to -7.5, and one step of drag makes that about
  // -6.79.
  EXPECT_NEAR(f.At(deer).vx, -7.5f * std::exp(-0.1f), 1e-3f);
  EXPECT_LT(f.At(deer).x + 0.3f * LifeWorld::SpeciesOf(f.At(deer)).Height(), 110);
  const float x = f.At(deer).x;
  f.life.ResolveDynamicContacts(*f.world, 0.025f);
  EXPECT_LT(f.At(deer).x, x);
  EXPECT_NEAR(f.At(deer).vx, -7.5f * std::exp(-0.2f), 1e-3f);
}

TEST(RigidContacts, OnlyPairsWithAVehicleAreSeparated) {
  LifeFixture f;
  f.Put(Deer, 100, 10);
  f.Put(Deer, 102, 10);
  const CreatureState& a = f.life.Creatures()[0];
  const CreatureState& b = f.life.Creatures()[1];
  f.life.ResolveDynamicContacts(*f.world, 0.025f);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(b.x, 102);
  EXPECT_EQ(f.life.PhysicalCollisions, 0);

  // A car driving into a deer: separated, the deer pushed and hurt (at most 35), "crash".
  f.Put(Car, 150, 10);
  // Half the car's width puts the deer's middle at the car's right edge, so the two overlap from
  // the start.
  f.Put(Deer, 150 + LifeWorld::PhysicalBounds(f.life.Creatures()[2]).w / 2, 10);
  CreatureState& car = f.life.Creatures()[2];
  CreatureState& deer = f.life.Creatures()[3];
  car.vx = 40;
  const float deerX = deer.x;
  f.life.ResolveDynamicContacts(*f.world, 0.025f);
  EXPECT_EQ(f.life.PhysicalCollisions, 1);
  EXPECT_GT(deer.x, deerX);
  EXPECT_GT(deer.vx, 0);
  EXPECT_LT(deer.health, 100);
  EXPECT_GE(deer.health, 65);
  EXPECT_EQ(deer.action, static_cast<int>(BodyAction::Fleeing));
  ASSERT_FALSE(f.life.ImpactEvents().empty());
  EXPECT_EQ(f.life.ImpactEvents().back().kind, "crash");
}

TEST(RigidContacts, VehiclePairsSeparateAndHitHardOnlyWhenClosing) {
  for (const float closing : {0.0f, 30.0f}) {
    LifeFixture f;
    f.Put(Truck, 150, 10);
    // Two trucks just touch at 2 half widths; 1.6 makes them overlap by 0.4 of one at either
    // closing speed.
    f.Put(Truck, 150 + 1.6f * DynamicProps::Vehicle(Truck)->HalfWidth, 10);
    CreatureState& a = f.life.Creatures()[0];
    CreatureState& b = f.life.Creatures()[1];
    a.direction = 1;
    b.direction = -1;
    // At closing 30 each truck drives at 15 towards the other. Restitution 0.08 would leave about
    // 2.4 between them, well inside the 7.5 allowed below.
    a.vx = closing / 2;
    b.vx = -closing / 2;
    const float gap = b.x - a.x;
    f.life.ResolveDynamicContacts(*f.world, 0.025f);
    EXPECT_GT(b.x - a.x, gap) << "separated";
    // An overlap at rest is only pushed apart: it counts as no collision, does no damage and
    // reports no impact.
    if (closing == 0) {
      EXPECT_EQ(f.life.PhysicalCollisions, 0);
      EXPECT_EQ(a.chassisDamage, 0);
      EXPECT_TRUE(f.life.ImpactEvents().empty());
      continue;
    }
    EXPECT_EQ(f.life.PhysicalCollisions, 1);
    // Hardly elastic (restitution 0.08): the closing speed is nearly all taken out.
    EXPECT_LT(std::abs(b.vx - a.vx), 0.25f * closing);
    EXPECT_GT(a.damageFront, 0);
    EXPECT_GT(b.damageFront, 0);
    ASSERT_FALSE(f.life.ImpactEvents().empty());
    EXPECT_EQ(f.life.ImpactEvents().back().kind, "metal");
  }
}

}  // namespace
}  // namespace Kestrum2D
