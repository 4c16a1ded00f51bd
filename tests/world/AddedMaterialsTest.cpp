/*
 * Checks the table of added materials through its two lookups, by code and by name, and by walking
 * all its rows. Colours and descriptions come from stored text, so the tests also build materials
 * straight from the raw rows and from broken colour strings. The codes run without a gap, which
 * ties a row's place in the table to its code.
 */
#include <gtest/gtest.h>

#include <set>

#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

// The codes run from 151 to 268 inclusive. The neighbours on both sides, 150 and 269, and zero
// must give a null pointer rather than a row.
TEST(AddedMaterials, ByCodeBounds) {
  EXPECT_EQ(AddedMaterials::ByCode(150), nullptr);
  EXPECT_EQ(AddedMaterials::ByCode(0), nullptr);
  EXPECT_EQ(AddedMaterials::ByCode(269), nullptr);
  ASSERT_NE(AddedMaterials::ByCode(151), nullptr);
  EXPECT_EQ(AddedMaterials::ByCode(151)->Name, "Mud");
  ASSERT_NE(AddedMaterials::ByCode(268), nullptr);
  EXPECT_EQ(AddedMaterials::ByCode(268)->Name, "Pumice");
  EXPECT_EQ(AddedMaterials::Last, 268);
  EXPECT_EQ(AddedMaterials::LastByteCode, 255);
}

TEST(AddedMaterials, RowsInCodeOrderWithUniqueNames) {
  const auto& all = AddedMaterials::All();
  // 268 - 151 + 1 = 118 rows; a row added at the end changes this number and Last together.
  ASSERT_EQ(all.size(), 118u);
  std::set<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    // Row i holds code First + i: row 0 is 151 and row 117 is 268. A row put in out of order fails
    // here.
    EXPECT_EQ(Code(all[i].Code), AddedMaterials::First + static_cast<int>(i));
    EXPECT_TRUE(names.insert(all[i].Name).second) << all[i].Name;
    // Addresses are compared, so ByName must return the row inside All() and not a copy. A
    // repeated name fails here too, as one lookup cannot give both rows.
    EXPECT_EQ(AddedMaterials::ByName(all[i].Name), &all[i]);
  }
  ASSERT_NE(AddedMaterials::ByName("Iron Filings"), nullptr);
  EXPECT_EQ(AddedMaterials::ByName("Iron Filings")->Code, Element::IronFilings);
  // Names match by exact case.
  EXPECT_EQ(AddedMaterials::ByName("iron filings"), nullptr);
}

// A colour that cannot be parsed becomes magenta, so a stored row that comes out magenta has a bad
// colour string. For the same reason no row may use magenta as its real colour.
TEST(AddedMaterials, EveryStoredColourParses) {
  const RgbaF magenta{1, 0, 1, 1};
  for (const AddedMaterialRow& row : AddedMaterialRows()) {
    AddedMaterial m(row.code, row.name, row.description, row.color, row.traits);
    EXPECT_NE(m.Color, magenta) << row.name;
    EXPECT_EQ(m.Color, ElementCatalog::Hex(row.color)) << row.name;
  }
  EXPECT_EQ(AddedMaterials::ByCode(Code(Element::Obsidian))->Color, ElementCatalog::Hex("20242D"));
}

TEST(AddedMaterials, ColourThatDoesNotParseIsMagenta) {
  const RgbaF magenta{1, 0, 1, 1};
  // In turn: empty, too short, six characters that are not hex digits, a hash sign with five
  // digits, and one digit too many.
  for (const char* bad : {"", "12345", "GGGGGG", "#12345", "1234567"}) {
    AddedMaterial m(Element::Mud, "x", "y", bad, MatterTrait::Solid);
    EXPECT_EQ(m.Color, magenta) << bad;
  }
}

TEST(AddedMaterials, TraitsOfTellingRows) {
  // The lookup is dereferenced unchecked, so this works only for codes 151 to 268.
  auto traits = [](Element e) { return AddedMaterials::ByCode(Code(e))->Traits; };
  struct Case {
    Element code;
    uint32_t value;
  };
  const Case cases[] = {
      {Element::Mud, 258},           {Element::Wax, 769},          {Element::Foam, 12},
      {Element::Methane, 1540},      {Element::SaltWater, 16394},  {Element::Flour, 1793},
      {Element::Algae, 65793},       {Element::Plasma, 16484},     {Element::PotassiumMetal, 5633},
      {Element::KevlarFibre, 131329}, {Element::LiquidHydrogen, 1554}, {Element::Bleach, 2178},
      {Element::Pumice, 1},
  };
  // The whole mask is compared, so an extra trait fails as well as a missing one. Mud's 258, for
  // instance, is the bits 256 + 2.
  for (const Case& c : cases) EXPECT_EQ(static_cast<uint32_t>(traits(c.code)), c.value) << Code(c.code);

  // These four traits are collected over all the rows, so giving one of them to another material
  // means changing the expected set here.
  std::set<int> resistant, plant, fire, living;
  for (const AddedMaterial& m : AddedMaterials::All()) {
    if (HasAny(m.Traits, MatterTrait::Resistant)) resistant.insert(Code(m.Code));
    if (HasAny(m.Traits, MatterTrait::Plant)) plant.insert(Code(m.Code));
    if (HasAny(m.Traits, MatterTrait::Fire)) fire.insert(Code(m.Code));
    if (HasAny(m.Traits, MatterTrait::Living)) living.insert(Code(m.Code));
  }
  EXPECT_EQ(resistant, std::set<int>{Code(Element::KevlarFibre)});
  EXPECT_EQ(plant, std::set<int>{Code(Element::Algae)});
  EXPECT_EQ(fire, std::set<int>{Code(Element::Plasma)});
  EXPECT_TRUE(living.empty());
}

TEST(AddedMaterials, QuotedDescriptions) {
  EXPECT_EQ(AddedMaterials::ByCode(151)->Description, "Water makes soil slump into mud; heat dries it into clay.");
  EXPECT_EQ(AddedMaterials::ByCode(163)->Description, "Foam floats, cools flame and slowly collapses.");
  EXPECT_EQ(AddedMaterials::ByCode(268)->Description,
            "Frothy volcanic rock so full of gas bubbles that it floats on water. Lava foamed by gas sets into it, "
            "and it melts again near 1,100 °C.");
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

TEST(AddedMaterials, EveryRowHasAShortDescription) {
  for (const AddedMaterial& m : AddedMaterials::All()) {
    SCOPED_TRACE(m.Name);
    // This must stop the test before back() is called, which is undefined on an empty string.
    ASSERT_FALSE(m.Description.empty());
    EXPECT_EQ(m.Description.back(), '.');
    EXPECT_LT(m.Description.size(), 200u);
  }
}

}  // namespace
}  // namespace Kestrum2D
