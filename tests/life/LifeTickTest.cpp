#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

TEST(LifeTick, SpiderCatchesCarriesAndSwallowsAFly) {
  LifeFixture f;
  const int spider = f.Put(8, 100, 100);
  const int fly = f.Put(9, 110, 100);
  // The fly is trapped from the first tick; the spider walks to it at 14 cells per second.
  f.Run(1);
  EXPECT_TRUE(f.life.Find(fly)->trapped);
  int ticks = 1;
  while (f.life.Find(fly)->Is(BodyReaction::Alive) && ticks < 200) {
    f.Run(1);
    ++ticks;
  }
  // Caught once more than 1.5 s trapped, with the spider on it.
  EXPECT_EQ(ticks, 61);
  const CreatureState* s = f.life.Find(spider);
  EXPECT_EQ(s->mealId, fly);
  EXPECT_EQ(s->action, static_cast<int>(BodyAction::Feeding));
  EXPECT_FLOAT_EQ(s->feedTime, 3.2f - 0.025f);  // counted down in the same tick
  EXPECT_EQ(f.life.Find(fly)->health, 0);
  EXPECT_EQ(f.life.Find(fly)->captorId, spider);

  // Carried in the mouth, then swallowed from 1.65 s to 3.15 s of the catch. The fly comes
  // after the spider in the list, so its catch clock started in the catching tick.
  EXPECT_FLOAT_EQ(f.life.Find(fly)->reactionTime, 0.025f);
  f.Run(40);  // 1.025 s
  const Engine::Vec2 mouth = LifeWorld::Mouth(*f.life.Find(spider));
  const CreatureState* held = f.life.Find(fly);
  EXPECT_NEAR(held->x, mouth.x + std::sin(LifeWorld::BodyAngle(*held)) * 5 * 1.1f, 0.05f);
  EXPECT_EQ(LifeWorld::Swallow(*held), 0);
  f.Run(56);  // 2.425 s
  EXPECT_NEAR(LifeWorld::Swallow(*f.life.Find(fly)), 0.775f / 1.5f, 0.01f);
  EXPECT_EQ(f.life.Eaten, 0);
  f.Run(30);  // 3.175 s: still held
  ASSERT_NE(f.life.Find(fly), nullptr);
  f.Run(1);   // 3.2 s: swallowed and gone at the end of the tick
  EXPECT_EQ(f.life.Find(fly), nullptr);
  EXPECT_EQ(f.life.Count(), 1);
  EXPECT_EQ(f.life.Eaten, 1);
  EXPECT_EQ(f.life.Find(spider)->mealId, 0);
  EXPECT_FLOAT_EQ(f.life.Find(spider)->feedTime, 0.6f);
}

TEST(LifeTick, ErasedCaptorOrMealEndsTheCatch) {
  for (const bool eraseCaptor : {true, false}) {
    LifeFixture f;
    const int rex = f.Put(6, 100, 10);
    const int prey = f.Put(7, 200, 10);
    f.life.Eat(*f.life.Find(rex), *f.life.Find(prey));
    ASSERT_TRUE(f.life.Find(prey)->Is(BodyReaction::Caught));
    EXPECT_EQ(f.life.Find(rex)->mealId, prey);
    f.life.Erase(eraseCaptor ? 100.0f : 200.0f, 20, 0);
    ASSERT_EQ(f.life.Count(), 1);
    f.Run(1);
    if (eraseCaptor) EXPECT_TRUE(f.life.Find(prey)->Is(BodyReaction::Dying));
    else EXPECT_EQ(f.life.Find(rex)->mealId, 0);
  }
}

TEST(LifeTick, FlytrapCatchesAFlyAndRestsWhileItDigests) {
  LifeFixture f;
  const int trap = f.Put(126, 100, 10);
  const int fly = f.Put(9, 104, 14);
  const int second = f.Put(9, 96, 14);
  f.Run(1);
  EXPECT_TRUE(f.life.Find(fly)->Is(BodyReaction::Caught));
  EXPECT_EQ(f.life.Find(trap)->action, static_cast<int>(BodyAction::Stomping));
  f.Run(30);
  EXPECT_TRUE(f.life.Find(second)->Is(BodyReaction::Alive));
}

TEST(LifeTick, FlytrapDoesNotCatchThroughAWall) {
  LifeFixture f;
  f.Put(126, 100, 10);
  const int fly = f.Put(9, 110, 12);
  f.world->Rect(105, 10, 2, 40, Element::Stone);
  f.Run(4);
  EXPECT_TRUE(f.life.Find(fly)->Is(BodyReaction::Alive));
}

TEST(LifeTick, StrikeLandsOnceAfterItsWindUp) {
  LifeFixture f;
  const int rex = f.Put(6, 100, 10);
  const int target = f.Put(7, 130, 10);
  f.life.Find(rex)->strikeTime = 0.8f;
  f.life.Find(rex)->strikeTarget = target;
  f.Run(14);  // 0.35 s
  EXPECT_EQ(f.life.Find(target)->health, 100);
  f.Run(1);  // 0.375 s: strikeTime below 0.43
  EXPECT_EQ(f.life.Find(target)->health, 88);
  EXPECT_FLOAT_EQ(f.life.Find(target)->recoil, 0.55f - 0.025f);  // its own turn came after
  EXPECT_EQ(f.life.Fights, 1);
  ASSERT_EQ(f.life.ImpactEvents().size(), 1u);
  EXPECT_NEAR(f.life.ImpactEvents()[0].strength, std::sqrt(56.0f) / 24, 1e-6);
  f.Run(20);
  EXPECT_EQ(f.life.Find(target)->health, 88);
}

TEST(LifeTick, DeathFallAndAsh) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 60);
  f.At(deer).health = 0;
  f.Run(1);
  EXPECT_TRUE(f.life.Find(deer)->Is(BodyReaction::Dying));
  f.Run(80);
  EXPECT_EQ(f.life.Find(deer)->y, 10);  // on the floor

  // Set alight (heat on its surface, as a campaign level does): the corpse burns on and goes
  // to ash once it has been dead for 10 s.
  CreatureState& burning = *f.life.Find(deer);
  LifeWorld::Surface(burning);
  std::fill(burning.heat.begin(), burning.heat.end(), 0.7f);
  f.Run(1);
  EXPECT_GT(f.life.Find(deer)->burnTime, 0);
  EXPECT_EQ(f.life.Burned, 1);
  // The grid steps too, so the smoke and fire it throws move off.
  auto both = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      f.world->Step();
      f.Run(1);
    }
  };
  both(317);  // 9.95 s dead
  ASSERT_NE(f.life.Find(deer), nullptr);
  EXPECT_GT(f.life.Find(deer)->burnTime, 7.9f);
  both(4);  // past 10 s
  EXPECT_EQ(f.life.Find(deer), nullptr);
  // Ash fills the empty cells of a disc of radius 3 at its feet; its own smoke holds some.
  int ash = 0;
  for (int y = 10; y <= 15; ++y)
    for (int x = 97; x <= 103; ++x) ash += f.world->Get(x, y) == Code(Element::Ash) ? 1 : 0;
  EXPECT_GT(ash, 10);
}

TEST(LifeTick, BodiesAreKeptInsideAndUnderTheTop) {
  LifeFixture f;
  const int a = f.Put(3, 0, 10);
  f.At(a).direction = -1;
  const int b = f.Put(12, 319, 290);
  f.Run(1);
  EXPECT_FLOAT_EQ(f.life.Creatures()[0].x, 1.12f * 26);
  EXPECT_EQ(f.life.Creatures()[0].direction, 1);
  EXPECT_FLOAT_EQ(f.life.Creatures()[1].x, 320 - 49.28f);
  EXPECT_FLOAT_EQ(f.life.Creatures()[1].y, 299 - 1.4f * 44);
  (void)f.At(b);
}

TEST(LifeTick, FishOutOfWaterTurnsAndDrops) {
  LifeFixture f;
  f.world->Rect(100, 10, 60, 30, Element::Water);
  const int fish = f.Put(0, 130, 30);
  f.Run(4);
  const float x = f.life.Find(fish)->x;
  EXPECT_NE(x, 130);  // swims
  f.world->Rect(100, 10, 60, 30, Element::Empty);
  const float dir = f.life.Find(fish)->direction;
  const float y = f.life.Find(fish)->y;
  f.Run(1);
  EXPECT_EQ(f.life.Find(fish)->direction, -dir);
  EXPECT_FLOAT_EQ(f.life.Find(fish)->y, y - 0.5f);
  EXPECT_FLOAT_EQ(f.life.Find(fish)->x, x);
}

TEST(LifeTick, PlantsGrowWithWaterAndFertilizer) {
  LifeFixture f;
  const int dry = f.Put(16, 60, 10);
  const int wet = f.Put(16, 160, 10);
  const int fed = f.Put(16, 260, 10);
  f.world->Rect(150, 8, 20, 1, Element::Water);
  f.world->Rect(250, 8, 20, 1, Element::Water);
  f.world->Set(262, 6, Element::Fertilizer);
  f.Run(40);
  EXPECT_FLOAT_EQ(f.life.Find(dry)->growth, 0.7f);
  EXPECT_NEAR(f.life.Find(wet)->growth, 0.725f, 1e-4);
  EXPECT_NEAR(f.life.Find(fed)->growth, 0.745f, 1e-4);
}

TEST(LifeTick, ImpactQueueAndBlastsAreEmptied) {
  LifeFixture f;
  f.world->Blasts.push_back({10, 10, 5, 0});
  f.Run(1);
  EXPECT_TRUE(f.world->Blasts.empty());
  f.life.QueueImpact("body", 1.9f, 0);
  EXPECT_TRUE(f.life.ImpactEvents().empty());
  for (int i = 0; i < 49; ++i) f.life.QueueImpact("body", 576, static_cast<float>(i));
  ASSERT_EQ(f.life.ImpactEvents().size(), 48u);
  EXPECT_EQ(f.life.ImpactEvents()[0].x, 1);
  EXPECT_EQ(f.life.ImpactEvents()[0].strength, 1);
}

TEST(LifeTick, ActKeepsACrushedVehicleCrushed) {
  CreatureState car;
  car.species = 22;
  LifeWorld::Act(car, 9, 100000);
  LifeWorld::Act(car, 2, 1);
  EXPECT_EQ(car.action, 9);
  CreatureState deer;
  deer.species = 3;
  LifeWorld::Act(deer, 9, 1);
  LifeWorld::Act(deer, 2, 1);
  EXPECT_EQ(deer.action, 2);
}

}  // namespace
}  // namespace Kestrum2D
