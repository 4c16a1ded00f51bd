/*
 * Checks the species table against facts written out a second time by hand: the form of its rows,
 * the category that owns an index, and a handful of exact rows. The hand-written listing is built
 * from two small vector helpers and compared with what Rows, At, Categories and Count report.
 * BodyScale is the one piece of shared state that is changed here, so the test that sets it must
 * put the old value back for the tests that run after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {
namespace {

// Both ends are included: Range(24, 36) gives 13 indices. A last below first gives an empty
// vector.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The category listing, kept apart from the rows so that each checks the other.
struct CategoryRows {
  std::string category;
  std::vector<int> indices;
};

// The entries must stand in the order of SpeciesTable::Categories, because the two are compared
// position by position. The joined lists add up as 4 + 13 + 3 = 20 plants and 20 + 5 + 13 = 38
// objects.
std::vector<CategoryRows> CategoryListing() {
  return {
      {"Fish", {0, 39, 58, 59, 68, 69, 86, 87, 88, 112, 113, 114, 122, 123, 133, 135, 138, 143, 144, 157}},
      {"Pets", {1, 2, 10, 18, 45, 46, 50, 104, 105, 106, 107}},
      {"Animals", {3, 11, 12, 20, 21, 43, 44, 47, 49, 51, 57, 60, 65, 66, 67, 70, 71, 72, 80, 81, 82,
                   83, 84, 85, 100, 101, 102, 103, 108, 109, 110, 111, 120, 121, 127, 132, 136, 137,
                   140, 141, 155}},
      {"Insects", {4, 9, 19, 40, 41, 42, 55, 56, 92, 93, 124, 125, 145}},
      {"Plants", Join(Join({5, 15, 16, 17}, Range(24, 36)), {94, 95, 126})},
      {"Dinosaurs", {6, 14, 75, 76, 115, 116, 131, 146, 147, 158}},
      {"Humans", {7, 128}},
      {"Spiders", {8}},
      {"Birds", {13, 23, 37, 38, 48, 52, 53, 54, 73, 74, 89, 90, 91, 130, 142, 156}},
      {"Objects", Join(Join({22, 61, 62, 63, 64, 77, 78, 79, 96, 97, 98, 99, 117, 118, 119, 129, 134,
                             139, 148, 149},
                            Range(150, 154)),
                       Range(159, 171))},
  };
}

TEST(SpeciesTable, HoldsEveryRowOnce) {
  ASSERT_EQ(SpeciesTable::Rows().size(), 172u);
  std::set<std::string_view> names, assets;
  for (const Species& s : SpeciesTable::Rows()) {
    // insert reports false in second when the name is already in the set, so a duplicate fails at
    // its second row.
    EXPECT_TRUE(names.insert(s.Name).second) << s.Name;
    EXPECT_TRUE(assets.insert(s.Asset).second) << s.Asset;
    EXPECT_FALSE(s.Behaviour.empty()) << s.Name;
    EXPECT_GT(s.height, 0.0f) << s.Name;
    EXPECT_GE(s.speed, 0.0f) << s.Name;
    // A model key is one PascalCase word.
    ASSERT_FALSE(s.Asset.empty());
    // The cast matters: the cctype functions are undefined for a negative char.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s.Asset[0]))) << s.Asset;
    EXPECT_TRUE(std::all_of(s.Asset.begin(), s.Asset.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        << s.Asset;
  }
}

TEST(SpeciesTable, CategoriesMatchTheListing) {
  std::vector<CategoryRows> listing = CategoryListing();
  // Fatal on a mismatch, since the loop below indexes Categories and counts with positions from
  // the listing.
  ASSERT_EQ(listing.size(), SpeciesTable::Categories.size());
  // These sum to 172, the row count, so an index lost from the listing shows up here as well.
  const std::vector<std::size_t> counts = {20, 11, 41, 13, 20, 10, 2, 1, 16, 38};
  std::vector<int> seen(SpeciesTable::Count, 0);
  for (std::size_t c = 0; c < listing.size(); ++c) {
    EXPECT_EQ(listing[c].category, SpeciesTable::Categories[c]);
    EXPECT_EQ(listing[c].indices.size(), counts[c]) << listing[c].category;
    for (int i : listing[c].indices) {
      // Tallies how often an index is listed; a forgotten one stays at 0 and one claimed by two
      // categories reaches 2.
      ++seen[static_cast<std::size_t>(i)];
      EXPECT_EQ(SpeciesTable::At(i).Category, listing[c].category) << i << " " << SpeciesTable::At(i).Name;
    }
  }
  for (int i = 0; i < SpeciesTable::Count; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], 1) << i;

  // Categories are listed in the order of their first row.
  std::vector<std::string_view> order;
  for (const Species& s : SpeciesTable::Rows())
    if (std::find(order.begin(), order.end(), s.Category) == order.end()) order.push_back(s.Category);
  // The four-iterator form compares the lengths too, so a category without a row also fails.
  EXPECT_TRUE(std::equal(order.begin(), order.end(), SpeciesTable::Categories.begin(), SpeciesTable::Categories.end()));
}

TEST(SpeciesTable, RowsAtKnownIndices) {
  struct Case {
    int index;
    const char* name;
    const char* asset;
    const char* category;
    float height, speed;
  };
  // Includes rows whose asset key differs from the shown name, such as "City car" with "Car".
  const Case cases[] = {
      {0, "Goldfish", "Goldfish", "Fish", 9, 12},
      {5, "Fern", "Fern", "Plants", 25, 0},
      {12, "Elephant", "Elephant", "Animals", 44, 7},
      {22, "City car", "Car", "Objects", 20, 0},
      {76, "Velociraptor", "Raptor", "Dinosaurs", 25, 18},
      {128, "Firefighter", "Firefighter", "Humans", 27, 12},
      {162, "Geyser", "Geyser", "Objects", 24, 0},
      {170, "Jack-o'-lantern", "JackOLantern", "Objects", 14, 0},
      {171, "Ghost", "Ghost", "Objects", 18, 0},
  };
  for (const Case& c : cases) {
    const Species& s = SpeciesTable::At(c.index);
    EXPECT_EQ(s.Name, c.name) << c.index;
    EXPECT_EQ(s.Asset, c.asset) << c.index;
    EXPECT_EQ(s.Category, c.category) << c.index;
    EXPECT_EQ(s.height, c.height) << c.index;
    EXPECT_EQ(s.speed, c.speed) << c.index;
  }
  EXPECT_EQ(SpeciesTable::At(1).Behaviour, "Hunts fish and flies; water extinguishes fur; oil fuels burning");
}

TEST(SpeciesTable, OnlyTheFernHasOneFrame) {
  for (int i = 0; i < SpeciesTable::Count; ++i) EXPECT_EQ(SpeciesTable::At(i).Frames, i == 5 ? 1 : 4) << i;
}

TEST(SpeciesTable, HeightAndSpeedFollowTheBodyScale) {
  const float saved = SpeciesTable::BodyScale;
  // The reference is taken before the scale changes, so Height() and Speed() must apply BodyScale
  // at the call: 44 x 2 = 88 and 7 x 2 = 14.
  const Species& elephant = SpeciesTable::At(12);
  SpeciesTable::BodyScale = 2.0f;
  EXPECT_EQ(elephant.Height(), 88.0f);
  EXPECT_EQ(elephant.Speed(), 14.0f);
  EXPECT_EQ(SpeciesTable::At(5).Speed(), 0.0f);
  SpeciesTable::BodyScale = 1.0f;
  EXPECT_EQ(elephant.Height(), 44.0f);
  EXPECT_EQ(elephant.Speed(), 7.0f);
  EXPECT_EQ(SpeciesTable::At(5).Speed(), 0.0f);
  // Reached even after a failed check, because the EXPECT macros do not leave the test.
  SpeciesTable::BodyScale = saved;
}

TEST(SpeciesTable, PlantsStandStill) {
  for (const Species& s : SpeciesTable::Rows())
    if (s.Category == "Plants") {
      EXPECT_EQ(s.speed, 0.0f) << s.Name;
    }
}

}  // namespace
}  // namespace Kestrum2D
