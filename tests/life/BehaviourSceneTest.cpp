/*
 * Plays short scenes between creatures and checks how they end. Each table row gives a name, a
 * length in ticks of 0.025 s, a function that builds the scene and returns the ids of its bodies,
 * and a check that receives those ids in the same order. A parameterised test plays every row, and
 * a separate test looks at a single tick of the eel's pulse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

const Scene kScenes[] = {
    {"LionBreaksOutOfAWoodenCage", 400,
     [](LifeFixture& f) {
       // A closed cage on the ground: walls at 130 to 134 and 190 to 194, with a roof from y = 60
       // to 63 across both.
       f.world->Rect(130, 10, 4, 50, Element::Wood);
       f.world->Rect(190, 10, 4, 50, Element::Wood);
       f.world->Rect(130, 60, 64, 3, Element::Wood);
       return std::vector<int>{f.Put(11, 160, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& lion = Body(f, ids[0]);
       EXPECT_GE(f.life.Escapes, 1);
       EXPECT_GE(f.life.Roars, 1);
       // A hole through the right wall, the left wall and the roof whole.
       EXPECT_EQ(f.CountCells(190, 10, 194, 50, Element::Wood), 0);
       // The left wall is 4 x 50 = 200 cells. The roof is counted between the walls, 56 x 3 = 168,
       // which leaves out its ends above them.
       EXPECT_EQ(f.CountCells(130, 10, 134, 60, Element::Wood), 200);
       EXPECT_EQ(f.CountCells(134, 60, 190, 63, Element::Wood), 168);
       EXPECT_GT(lion.x, 194);
       EXPECT_FALSE(LifeWorld::Caged(*f.world, lion));
     }},
    {"CatsFleeADog", 80,
     [](LifeFixture& f) {
       // The right cat is 25 away and the left one 30, so the dog should go right.
       return std::vector<int>{f.Put(2, 160, 10), f.Put(1, 185, 10), f.Put(1, 130, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& dog = Body(f, ids[0]);
       const CreatureState& right = Body(f, ids[1]);
       const CreatureState& left = Body(f, ids[2]);
       // Each cat runs away at 18 a second; the dog runs after the nearer one, counted once.
       EXPECT_NEAR(right.x, 185 + 18 * 2.0f, 1);
       // 80 ticks are 2 s, so each cat covers 36: the right one ends near 221, the left one near
       // 94.
       EXPECT_NEAR(left.x, 130 - 18 * 2.0f, 1);
       EXPECT_EQ(right.action, static_cast<int>(BodyAction::Fleeing));
       EXPECT_EQ(dog.action, static_cast<int>(BodyAction::Chasing));
       EXPECT_GT(dog.x, 160);
       EXPECT_EQ(f.life.Chases, 1);
     }},
    {"BeePollinatesAFlowerThatThenGrows", 120,
     [](LifeFixture& f) { return std::vector<int>{f.Put(19, 140, 40), f.Put(17, 170, 10)}; },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& flower = Body(f, ids[1]);
       EXPECT_EQ(f.life.Pollinated, 1);
       // Pollen is left after 3 s, so the growth it feeds is still going on; the bound below comes
       // to 0.755.
       EXPECT_GT(flower.pollen, 0);
       // The bite of pollen and then its growth while the pollen lasts.
       EXPECT_GT(flower.growth, 0.7f + 0.03f + 0.025f * 1.0f);
       EXPECT_GT(Body(f, ids[0]).cooldown, 0);
     }},
    {"FlyInASpidersWebIsEaten", 200,
     [](LifeFixture& f) { return std::vector<int>{f.Put(8, 100, 100), f.Put(9, 110, 100)}; },
     [](LifeFixture& f, const std::vector<int>& ids) {
       // An eaten body is removed, so it is looked up with Find, which can return null, and the
       // spider remains as the one body.
       EXPECT_EQ(f.life.Find(ids[1]), nullptr);
       EXPECT_EQ(f.life.Eaten, 1);
       EXPECT_EQ(f.life.Count(), 1);
     }},
    {"SharkCatchesAFish", 120,
     [](LifeFixture& f) {
       f.world->Rect(60, 10, 200, 80, Element::Water);
       return std::vector<int>{f.Put(58, 100, 40), f.Put(0, 150, 40)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& shark = Body(f, ids[0]);
       const CreatureState& fish = Body(f, ids[1]);
       // Unlike the eaten fly, a caught fish is still a body here, and the two are linked both
       // ways by id.
       EXPECT_TRUE(fish.Is(BodyReaction::Caught));
       EXPECT_EQ(fish.captorId, shark.id);
       EXPECT_EQ(shark.mealId, fish.id);
       EXPECT_EQ(f.world->Get(static_cast<int>(shark.x), static_cast<int>(shark.y)), Code(Element::Water));
     }},
    {"EelPulsesAtASharkOncePerCooldown", 100,
     [](LifeFixture& f) {
       f.world->Rect(60, 10, 200, 80, Element::Water);
       // The shark faces away and has just eaten, so it cannot catch the eel.
       const int eel = f.Put(135, 150, 30);
       const int shark = f.Put(58, 180, 30);
       f.At(shark).direction = 1;
       f.At(shark).cooldown = 10;
       return std::vector<int>{eel, shark};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       // Pulses at 0 s and 2.2 s within 2.5 s: 9 health each.
       EXPECT_EQ(f.life.Fights, 2);
       // A third pulse would come at 4.4 s. The eel's cooldown still has about 1.9 s to go when
       // the scene ends.
       EXPECT_FLOAT_EQ(Body(f, ids[1]).health, 100 - 18);
       EXPECT_GT(Body(f, ids[0]).cooldown, 0);
     }},
};

// Empty, as each scene builds its own world; the class carries the parameter and names the suite.
class BehaviourScene : public testing::TestWithParam<Scene> {};

TEST_P(BehaviourScene, ShowsTheExpectedBodiesAndGrid) { Play(GetParam()); }

// The scene's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Life, BehaviourScene, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& i) { return std::string(i.param.name); });

TEST(BehaviourScene, EelPulseLeavesFiveSparksAboveIt) {
  LifeFixture f;
  f.world->Rect(60, 10, 200, 80, Element::Water);
  // Placed before the shark, so it also ticks before it; the recoil value below depends on that
  // order.
  const int eel = f.Put(135, 150, 30);
  const int shark = f.Put(58, 180, 30);
  f.At(shark).cooldown = 10;
  f.Run(1);
  // Offsets from the eel at (150, 30) form a shallow V: the middle spark is at (150, 38), the
  // outer ones at (144, 40) and (156, 40).
  for (const auto& [dx, dy] : {std::pair{-6, 10}, {-3, 9}, {0, 8}, {3, 9}, {6, 10}})
    EXPECT_EQ(f.world->Get(150 + dx, 30 + dy), Code(Element::Spark)) << dx;
  // The shark ticks after the eel, so its recoil has already run down by one tick.
  EXPECT_FLOAT_EQ(f.life.Find(shark)->recoil, 0.55f - 0.025f);
  EXPECT_EQ(f.life.Find(eel)->action, static_cast<int>(BodyAction::Roaring));
}

}  // namespace
}  // namespace Kestrum2D
