#include <gtest/gtest.h>

#include <set>

#include "life/LifeFixture.h"
#include "life/tables/FoodWeb.h"
#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {
namespace {

TEST(FoodWeb, PairsFromTheEdgeCases) {
  struct Case {
    int predator, prey;
    bool eats;
  };
  const Case cases[] = {
      {6, 7, true},     // T. rex eats the researcher
      {7, 6, false},    // not the other way round
      {2, 1, false},    // the dog chases the cat but does not eat it
      {3, 30, true},    // a red deer takes an apple tree as prey
      {10, 5, false},   // the field mouse leaves ferns and grass
      {10, 15, false},
      {10, 16, true},
      {10, 36, true},
      {146, 12, true},  // Allosaurus takes the elephant
      {122, 58, true},  // orca takes the reef shark
      {58, 122, false},
      {157, 144, true},
      {0, 0, false},
      {-1, 0, false},
      {1, -1, false},
      {172, 0, false},
      {1, 172, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FoodWeb::Eats(c.predator, c.prey), c.eats) << c.predator << " " << c.prey;
}

TEST(FoodWeb, TableIsWellFormed) {
  auto rows = FoodWeb::Rows();
  ASSERT_EQ(rows.size(), 63u);
  int previous = -1;
  for (const FoodWebRow& row : rows) {
    EXPECT_GT(row.predator, previous) << "predators ascend";
    previous = row.predator;
    ASSERT_TRUE(SpeciesTable::Valid(row.predator));
    EXPECT_GT(row.count, 0);
    std::set<int> prey;
    for (int p : row.Prey()) {
      ASSERT_TRUE(SpeciesTable::Valid(p)) << row.predator;
      EXPECT_NE(p, row.predator) << "no species eats itself";
      EXPECT_TRUE(prey.insert(p).second) << row.predator << " lists " << p << " twice";
      EXPECT_TRUE(FoodWeb::Eats(row.predator, p));
    }
  }
  // Every pair comes from a row: the matrix holds exactly the listed pairs.
  std::size_t listed = 0, pairs = 0;
  for (const FoodWebRow& row : rows) listed += static_cast<std::size_t>(row.count);
  for (int a = 0; a < SpeciesTable::Count; ++a)
    for (int b = 0; b < SpeciesTable::Count; ++b) pairs += FoodWeb::Eats(a, b) ? 1 : 0;
  EXPECT_EQ(pairs, listed);
  EXPECT_EQ(listed, 454u);
}

TEST(FoodWeb, PlantEatersTakeTheEntryPlants) {
  // Rows written as "plants 5, 15, 16 and 24-36": every prey is a plant, and the whole group.
  const std::set<int> plantEaters = {3, 12, 14, 18, 21, 40, 45, 46};
  std::set<int> group = {5, 15, 16};
  for (int i = 24; i <= 36; ++i) group.insert(i);
  for (const FoodWebRow& row : FoodWeb::Rows()) {
    std::set<int> prey(row.Prey().begin(), row.Prey().end());
    if (plantEaters.count(row.predator)) {
      EXPECT_EQ(prey, group) << row.predator;
    } else if (row.predator == 10) {
      std::set<int> mouse = group;
      mouse.erase(5);
      mouse.erase(15);
      EXPECT_EQ(prey, mouse);
    } else {
      for (int p : prey) EXPECT_NE(SpeciesTable::At(p).Category, "Plants") << row.predator << " eats plant " << p;
    }
  }
}

std::set<int> Range(int a, int b) {
  std::set<int> s;
  for (int i = a; i <= b; ++i) s.insert(i);
  return s;
}

TEST(FoodWeb, WalkersAndGrazersMatchTheirLists) {
  std::set<int> walkers = {1,  2,  3,  6,  7,  10, 11, 12, 14, 18, 20, 21, 43, 44, 45, 46, 47, 49, 50, 51,
                           52, 55, 57, 60, 65, 66, 67, 80, 81, 82, 83, 84, 85, 91, 92, 116, 120, 121, 125, 127,
                           128, 131, 132, 136, 137, 140, 141, 145, 146, 147, 155, 158};
  walkers.merge(Range(70, 76));
  walkers.merge(Range(100, 111));
  std::set<int> grazers = {3,  10, 12, 14, 18, 21, 43, 45, 46, 50, 51, 55,  65,  66,  67,  71,  72,  75,  82,
                           83, 84, 85, 88, 110, 116, 121, 131, 136, 140, 141, 145, 147, 158};
  grazers.merge(Range(102, 107));
  for (int s = 0; s < SpeciesTable::Count; ++s) {
    EXPECT_EQ(LifeWorld::Walking(s), walkers.count(s) == 1) << s;
    EXPECT_EQ(LifeWorld::Grazes(s, 5), grazers.count(s) == 1) << s;
  }
  for (int bad : {-1, 172}) {
    EXPECT_FALSE(LifeWorld::Walking(bad));
    EXPECT_FALSE(LifeWorld::BroadGrazer(bad));
    EXPECT_FALSE(LifeWorld::Grazes(3, bad));
    EXPECT_FALSE(LifeWorld::Grazes(bad, 5));
    EXPECT_FALSE(LifeWorld::NibbleOnly(bad));
  }
  EXPECT_FALSE(LifeWorld::BroadGrazer(2));    // the dog eats fish
  EXPECT_FALSE(LifeWorld::BroadGrazer(125));  // the earthworm
  EXPECT_FALSE(LifeWorld::BroadGrazer(88));   // the turtle swims ...
  EXPECT_TRUE(LifeWorld::Grazes(88, 5));      // ... and still grazes
  EXPECT_FALSE(LifeWorld::Grazes(3, 30));     // apple and cherry trees are never grazed
  EXPECT_FALSE(LifeWorld::Grazes(3, 31));
  EXPECT_TRUE(LifeWorld::Eats(3, 30));        // but a deer takes an apple tree as prey
  EXPECT_FALSE(LifeWorld::Grazes(3, 9));      // only plants
}

TEST(FoodWeb, NibbleOnlyPlantsAtBothScales) {
  const float saved = LifeWorld::BodyScale;
  for (const float scale : {1.0f, 2.0f}) {
    LifeWorld::BodyScale = scale;
    std::set<int> tall;
    for (int s = 0; s < SpeciesTable::Count; ++s)
      if (LifeWorld::Is(s, SpeciesCategory::Plants) && LifeWorld::NibbleOnly(s)) tall.insert(s);
    EXPECT_EQ(tall, (std::set<int>{30, 31, 34, 95})) << scale;
  }
  LifeWorld::BodyScale = saved;
}

TEST(FoodWeb, GrazingTakesBites) {
  struct Case {
    int plant;
    float growth;
    std::vector<float> after;  // growth after each bite; a removed plant ends the list
    bool eatenUp;
  };
  const Case cases[] = {
      {5, 0.7f, {0.55f, 0.4f}, true},       // a fern is eaten up by the third bite
      {34, 1.0f, {0.91f, 0.82f, 0.73f, 0.64f, 0.56f, 0.56f}, false},  // bamboo stops at 0.56
      {95, 0.6f, {0.56f, 0.56f}, false},    // oak
      {16, 0.44f, {}, true},                // a small plant goes with the first bite
  };
  for (const Case& c : cases) {
    LifeFixture f;
    const int deer = f.Put(3, 100, 10);
    f.At(deer).health = 97;
    const int plant = f.Put(c.plant, 160, 10);
    f.At(plant).growth = c.growth;
    CreatureState& d = f.life.Creatures()[0];
    CreatureState& p = f.life.Creatures()[1];
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      f.life.Graze(d, p);
      EXPECT_NEAR(p.growth, c.after[i], 1e-5) << c.plant << " bite " << i;
      EXPECT_TRUE(p.Is(BodyReaction::Alive));
    }
    EXPECT_EQ(f.life.Eaten, 0);
    EXPECT_EQ(d.health, 97);
    if (c.eatenUp) {
      f.life.Graze(d, p);
      EXPECT_TRUE(p.Is(BodyReaction::Removed));
      EXPECT_EQ(p.health, 0);
      EXPECT_EQ(f.life.Eaten, 1);
      EXPECT_EQ(d.health, 100);  // +6, held at 100
    }
    EXPECT_FLOAT_EQ(d.cooldown, 1.4f);
    EXPECT_FLOAT_EQ(d.feedTime, 0.6f);
    EXPECT_EQ(d.action, static_cast<int>(BodyAction::Feeding));
    EXPECT_FLOAT_EQ(d.actionTime, 0.6f);
    f.Run(1);
    EXPECT_EQ(f.life.Count(), c.eatenUp ? 1 : 2);
  }
}

TEST(FoodWeb, PredatorCatchesOnceAndTheMealIsSwallowed) {
  LifeFixture f;
  const int rex = f.Put(6, 100, 10);
  const int lion = f.Put(11, 300, 10);
  const int keeper = f.Put(7, 200, 10);
  const int deer = f.Put(3, 240, 10);
  ASSERT_TRUE(LifeWorld::Eats(6, 7));
  f.life.Eat(*f.life.Find(rex), *f.life.Find(keeper));
  const CreatureState& caught = *f.life.Find(keeper);
  EXPECT_TRUE(caught.Is(BodyReaction::Caught));
  EXPECT_EQ(caught.captorId, rex);
  EXPECT_EQ(caught.health, 0);
  // A prey caught by another eater, or a second meal, is refused.
  f.life.Eat(*f.life.Find(lion), *f.life.Find(keeper));
  EXPECT_EQ(f.life.Find(keeper)->captorId, rex);
  EXPECT_EQ(f.life.Find(lion)->mealId, 0);
  f.life.Eat(*f.life.Find(rex), *f.life.Find(deer));
  EXPECT_TRUE(f.life.Find(deer)->Is(BodyReaction::Alive));
  const CreatureState& r = *f.life.Find(rex);
  EXPECT_EQ(r.mealId, keeper);
  EXPECT_FLOAT_EQ(r.feedTime, 3.2f);
  EXPECT_FLOAT_EQ(r.cooldown, 3.4f);
  EXPECT_EQ(r.action, static_cast<int>(BodyAction::Feeding));
  // Swallowed by the tick after 3.2 s.
  f.Run(129);
  EXPECT_EQ(f.life.Find(keeper), nullptr);
  EXPECT_EQ(f.life.Eaten, 1);
  EXPECT_EQ(f.life.Find(rex)->mealId, 0);
}

}  // namespace
}  // namespace Kestrum2D
