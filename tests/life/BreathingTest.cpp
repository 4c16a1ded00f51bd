/*
 * Runs whole life ticks of 0.025 s to check when animals lose air, drown or recover, then checks
 * the terrain queries directly on a painted grid. The breathing cases place an animal, paint
 * water, sand or a ceiling around it, and read its record between runs. Records are looked up
 * again by id after running, not held across ticks. Expected times follow from 12 s of air and
 * then 12 health lost a second.
 */
#include <gtest/gtest.h>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

TEST(Breathing, DogInOpenDeepWaterSwimsUpAndGaspsAfterSurfacing) {
  LifeFixture f;
  f.world->Rect(60, 10, 200, 40, Element::Water);  // 40 cells deep
  const int dog = f.Put(2, 150, 10);
  f.Run(8);  // 0.2 s under
  const CreatureState* d = f.life.Find(dog);
  EXPECT_TRUE(d->headSubmerged);
  EXPECT_GE(d->immersion, 0.28f);
  EXPECT_GT(d->struggle, 0);
  EXPECT_GT(d->vy, 0);  // swims up
  EXPECT_NE(d->x, 150);  // paddles
  bool surfaced = false;
  // Steps one tick at a time so that the gasp is read right after surfacing. The limit of 800
  // ticks is 20 s, just short of the 20.3 s that air and health would last.
  for (int i = 0; i < 800 && !surfaced; ++i) {
    f.Run(1);
    surfaced = !f.life.Find(dog)->headSubmerged;
  }
  ASSERT_TRUE(surfaced);
  d = f.life.Find(dog);
  EXPECT_GT(d->gaspTime, 1.5f);
  EXPECT_NE(LifeWorld::HeadArticulation(d), 0);
  EXPECT_GT(d->air, 0);
  EXPECT_TRUE(d->Is(BodyReaction::Alive));
}

TEST(Breathing, DogUnderACeilingRunsOutOfAirAndDrowns) {
  LifeFixture f;
  f.world->Rect(60, 10, 200, 50, Element::Water);
  f.world->Rect(60, 60, 200, 3, Element::Stone);  // no air above the water
  const int dog = f.Put(2, 150, 30);
  f.Run(40);
  EXPECT_LT(f.life.Find(dog)->air, 12);
  EXPECT_GT(f.life.Find(dog)->struggle, 0.45f);
  // 12 s of air, then 12 health a second.
  int ticks = 40;
  while (f.life.Find(dog)->Is(BodyReaction::Alive) && ticks < 2000) {
    f.Run(1);
    ++ticks;
  }
  EXPECT_NEAR(ticks * 0.025f, 12 + 100.0f / 12, 0.3f);
  const CreatureState* d = f.life.Find(dog);
  EXPECT_TRUE(d->drowned);
  EXPECT_TRUE(d->Is(BodyReaction::Dying));
  // The drowned body sinks slowly and floats in its pose.
  const float y = d->y;
  f.Run(40);
  d = f.life.Find(dog);
  EXPECT_LT(d->y, y);
  EXPECT_GE(d->vy, -5);
  EXPECT_NEAR(LifeWorld::BodyLift(*d), 0.3f * 18, 1e-4);
}

TEST(Breathing, GoldfishOutOfWaterLosesAirThenHealth) {
  LifeFixture f;
  f.world->Rect(100, 10, 40, 30, Element::Water);
  const int fish = f.Put(0, 120, 20);
  f.Run(4);
  EXPECT_EQ(f.life.Find(fish)->air, 12);
  // Draining the pool strands the fish where it is. After 40 ticks, one second, it has 11 s of air
  // left.
  f.world->Rect(100, 10, 40, 30, Element::Empty);
  f.Run(40);
  EXPECT_NEAR(f.life.Find(fish)->air, 11, 0.03f);
  EXPECT_EQ(f.life.Find(fish)->health, 100);
  // Brings the time out of water to 500 ticks, or 12.5 s: the air is gone after 12 and the rest
  // costs health.
  f.Run(460);
  EXPECT_EQ(f.life.Find(fish)->air, 0);
  EXPECT_LT(f.life.Find(fish)->health, 100);
}

TEST(Breathing, BuriedRabbitLosesAirAndFrogDoesNot) {
  LifeFixture f;
  const int rabbit = f.Put(18, 80, 10);
  const int frog = f.Put(20, 200, 10);
  // Poured after both are placed, so the sand also fills the cells they stand in.
  f.world->Rect(40, 10, 240, 60, Element::Sand);
  f.Run(40);
  EXPECT_LT(f.life.Find(rabbit)->air, 12);
  EXPECT_EQ(f.life.Find(frog)->air, 12);
}

TEST(Terrain, GroundLiquidAroundAndRays) {
  LifeFixture f;
  f.world->Rect(50, 40, 20, 1, Element::Glass);
  // The search goes down from the given height and returns the row above the first solid cell,
  // here the shelf in row 40. Outside the grid, at x = -3, the starting row 60 itself counts as
  // ground, which gives 61.
  EXPECT_EQ(LifeWorld::Ground(*f.world, 55, 60), 41);
  EXPECT_EQ(LifeWorld::Ground(*f.world, 55, 40.5f), 41);  // inside the shelf
  EXPECT_EQ(LifeWorld::Ground(*f.world, -3, 60.7f), 61);
  EXPECT_EQ(LifeWorld::Ground(*f.world, 100, 500), 10);

  // Six cells of water fill the 5 x 5 block centred half to even.
  f.world->Rect(8, 18, 2, 5, Element::Water);
  f.world->Rect(10, 18, 1, 1, Element::Water);
  // Half to even takes 10.5 to 10 and 11.5 to 12. The first block covers x 8 to 12 and holds all
  // the water painted here; the second covers x 10 to 14 and holds only the single cell at (10,
  // 18).
  EXPECT_TRUE(LifeWorld::LiquidAround(*f.world, {10.5f, 20.5f}));   // centre (10, 20)
  EXPECT_FALSE(LifeWorld::LiquidAround(*f.world, {11.5f, 20.5f}));  // centre (12, 20)

  EXPECT_FALSE(LifeWorld::RayBlocked(*f.world, 100, 100, 100, 101));
  f.world->Rect(120, 90, 2, 30, Element::Stone);
  EXPECT_TRUE(LifeWorld::RayBlocked(*f.world, 100, 100, 140, 100));
  f.world->Rect(120, 90, 2, 30, Element::Sand);  // sand falls, so it does not block
  EXPECT_FALSE(LifeWorld::RayBlocked(*f.world, 100, 100, 140, 100));
  // Solid and RayBlocked differ on purpose in these checks: sand is solid, yet a ray passes
  // through it.
  EXPECT_TRUE(LifeWorld::Solid(Code(Element::Sand)));
  EXPECT_FALSE(LifeWorld::Solid(Code(Element::Water)));
  EXPECT_TRUE(LifeWorld::SwimCode(Code(Element::Water)));
  EXPECT_FALSE(LifeWorld::SwimCode(Code(Element::Oil)));
}

}  // namespace
}  // namespace Kestrum2D
