/*
 * Pins down the single integer that names whatever the user has picked: 0 for the eraser, material
 * codes up to 268, and species as 1000 plus their index. One test covers the valid ranges, one the
 * shift of older species numbers, and one the name and notice lookups. Numbers outside the ranges
 * give an empty name instead of failing.
 */
#include <gtest/gtest.h>

#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

TEST(ItemTokensTest, ValidAtTheRangeEnds) {
  const std::pair<int, bool> cases[] = {{-1, false},  {0, true},     {268, true},   {269, false}, {999, false},
                                        {1000, true}, {1171, true},  {1172, false}, {150, true},  {151, true}};
  for (auto [token, valid] : cases) EXPECT_EQ(ItemTokens::Valid(token), valid) << token;
  // The range ends tested above follow from these constants: 1000 + 172 - 1 = 1171 is the last
  // species, so a new material or species moves them.
  EXPECT_EQ(AddedMaterials::Last, 268);
  EXPECT_EQ(SpeciesTable::Count, 172);
}

TEST(ItemTokensTest, OldSpeciesNumbersMigrate) {
  EXPECT_EQ(ItemTokens::Migrate(205, 1), 1005);
  EXPECT_EQ(ItemTokens::Migrate(200, 0), 1000);
  EXPECT_EQ(ItemTokens::Migrate(299, 1), 1099);
  EXPECT_EQ(ItemTokens::Migrate(199, 1), 199);
  EXPECT_EQ(ItemTokens::Migrate(300, 1), 300);
  // 205 stays as it is with 2 as the second argument, where 0 and 1 above add 800 to 200 through
  // 299.
  EXPECT_EQ(ItemTokens::Migrate(205, 2), 205);
  EXPECT_EQ(ItemTokens::CurrentTool(4, -1), 4);
  // A species index other than -1 wins over the material.
  EXPECT_EQ(ItemTokens::CurrentTool(4, 3), 1003);
}

TEST(ItemTokensTest, NamesAndNotices) {
  EXPECT_EQ(ItemTokens::Name(0), "Erase");
  EXPECT_EQ(ItemTokens::Name(2), "Water");
  EXPECT_EQ(ItemTokens::Name(32), "Embers");
  EXPECT_EQ(ItemTokens::Name(35), ElementCatalog::ByCode(35)->Name);
  EXPECT_EQ(ItemTokens::Name(35), "Lithium");
  EXPECT_EQ(ItemTokens::Name(160), AddedMaterials::ByCode(160)->Name);
  EXPECT_EQ(ItemTokens::Name(1003), std::string(SpeciesTable::At(3).Name));
  EXPECT_EQ(ItemTokens::Name(269), "");
  EXPECT_EQ(ItemTokens::Name(1172), "");
  EXPECT_EQ(ItemTokens::Name(-4), "");

  EXPECT_EQ(ItemTokens::MaterialNotice(2), "Flows, cools lava, extinguishes and boils");
  EXPECT_EQ(ItemTokens::MaterialNotice(29), "Switch tool \u00b7 tap a switch to toggle it, or empty space to place one");
  EXPECT_EQ(ItemTokens::MaterialNotice(35), ElementCatalog::ByCode(35)->Description());
  EXPECT_EQ(ItemTokens::MaterialNotice(200), AddedMaterials::ByCode(200)->Description);
  EXPECT_EQ(ItemTokens::SpeciesNotice(3), std::string(SpeciesTable::At(3).Behaviour));
}

}  // namespace
}  // namespace Kestrum2D
