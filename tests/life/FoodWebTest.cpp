#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace Kestrum2D
