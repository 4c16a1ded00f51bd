/*
 * Checks the table of 118 chemical elements that the world offers as sample materials. A cell code
 * is the atomic number plus 32, so hydrogen is 33 and oganesson 150, and the lookup by code must
 * lead back to the matching table row. The other tests count states and colours over the whole
 * table, compare chosen rows field by field and try the colour parser that supplies the expected
 * colours. The tests only read the catalogue, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

TEST(ElementCatalog, ByCodeCoversExactlyTheSampleCodes) {
  // 32 and 151 sit just outside the range 33 to 150. Outside codes give a null pointer, so callers
  // must test the result before using it.
  EXPECT_EQ(ElementCatalog::ByCode(32), nullptr);
  EXPECT_EQ(ElementCatalog::ByCode(151), nullptr);
  EXPECT_EQ(ElementCatalog::ByCode(-5), nullptr);
  ASSERT_NE(ElementCatalog::ByCode(33), nullptr);
  EXPECT_EQ(ElementCatalog::ByCode(33)->Name, "Hydrogen");
  ASSERT_NE(ElementCatalog::ByCode(150), nullptr);
  EXPECT_EQ(ElementCatalog::ByCode(150)->Name, "Oganesson");
  const auto& all = ElementCatalog::All();
  ASSERT_EQ(all.size(), 118u);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].Number, static_cast<int>(i) + 1);
    EXPECT_EQ(all[i].Code(), static_cast<int>(i) + 33);
    // Compares addresses, so ByCode has to return the row inside the table; a copy with equal
    // fields would fail.
    EXPECT_EQ(ElementCatalog::ByCode(all[i].Code()), &all[i]);
    EXPECT_TRUE(all[i].Playable());
  }
}

TEST(ElementCatalog, StatesAndColoursByGroup) {
  std::map<std::string, int> states;
  std::map<std::string, int> colours;
  for (const Chemical& c : ElementCatalog::All()) {
    states[c.State]++;
    EXPECT_EQ(c.Color.a, 1.0f);
  }
  // The four counts add up to 118 (11 + 2 + 15 + 90), which leaves no row for another or a
  // misspelt state.
  EXPECT_EQ(states["Gas"], 11);
  EXPECT_EQ(states["Liquid"], 2);
  EXPECT_EQ(states["Unknown"], 15);
  EXPECT_EQ(states["Solid"], 90);
  const RgbaF gasGrey = ElementCatalog::Hex("87BAC5");
  const RgbaF solidGrey = ElementCatalog::Hex("A3B4BB");
  int gasColoured = 0, solidColoured = 0;
  for (const Chemical& c : ElementCatalog::All()) {
    if (c.Color == gasGrey) {
      ++gasColoured;
      EXPECT_TRUE(c.State == "Gas" || c.State == "Unknown") << c.Symbol;
    }
    if (c.Color == solidGrey) ++solidColoured;
  }
  // 26 is the 11 gases plus the 15 unknown rows, so each of those has this colour. The other
  // counted colour covers 85 rows, and the 7 rows left over are those with a colour of their own
  // in the next test.
  EXPECT_EQ(gasColoured, 26);
  EXPECT_EQ(solidColoured, 85);
}

TEST(ElementCatalog, NamedRowsAndOwnColours) {
  struct Case {
    int number;
    const char* symbol;
    const char* name;
    const char* state;
    const char* colour;
    Element kind;
  };
  const Case cases[] = {
      {1, "H", "Hydrogen", "Gas", "87BAC5", Element::Gas},
      {6, "C", "Carbon", "Solid", "40484B", Element::Mineral},
      {13, "Al", "Aluminum", "Solid", "A3B4BB", Element::Mineral},
      {15, "P", "Phosphorus", "Solid", "AD694D", Element::Mineral},
      {16, "S", "Sulfur", "Solid", "D5BC44", Element::Mineral},
      {29, "Cu", "Copper", "Solid", "B67545", Element::Mineral},
      {35, "Br", "Bromine", "Liquid", "973F27", Element::LiquidSample},
      {55, "Cs", "Cesium", "Solid", "A3B4BB", Element::Mineral},
      {79, "Au", "Gold", "Solid", "C5A24C", Element::Mineral},
      {80, "Hg", "Mercury", "Liquid", "A8C0C9", Element::LiquidSample},
      {86, "Rn", "Radon", "Gas", "87BAC5", Element::Gas},
      {103, "Lr", "Lawrencium", "Solid", "A3B4BB", Element::Mineral},
      {104, "Rf", "Rutherfordium", "Unknown", "87BAC5", Element::Mineral},
      {118, "Og", "Oganesson", "Unknown", "87BAC5", Element::Mineral},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The test table uses atomic numbers, so 32 is added to get the code: mercury, number 80, is
    // looked up as 112.
    const Chemical* e = ElementCatalog::ByCode(c.number + 32);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Symbol, c.symbol);
    EXPECT_EQ(e->Name, c.name);
    EXPECT_EQ(e->State, c.state);
    EXPECT_EQ(e->Color, ElementCatalog::Hex(c.colour));
    EXPECT_EQ(e->Kind(), c.kind);
  }
}

TEST(ElementCatalog, Descriptions) {
  EXPECT_EQ(ElementCatalog::ByCode(33)->Description(), "1 / H / Gas. Uses its authored game-chemistry reaction profile.");
  EXPECT_EQ(ElementCatalog::ByCode(112)->Description(),
            "80 / Hg / Liquid. Uses its authored game-chemistry reaction profile.");
}

TEST(ElementCatalog, HexParsesThreeBytes) {
  RgbaF c = ElementCatalog::Hex("FF8000");
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_EQ(c.b, 0.0f);
  EXPECT_EQ(c.a, 1.0f);
  // Lower case digits are accepted and characters after the sixth are ignored. Too few characters,
  // or a non-hex digit among the six, throw instead.
  EXPECT_EQ(ElementCatalog::Hex("b67545ZZ"), ElementCatalog::Hex("B67545"));
  EXPECT_THROW(ElementCatalog::Hex("12345"), std::invalid_argument);
  EXPECT_THROW(ElementCatalog::Hex("12G456"), std::invalid_argument);
}

}  // namespace
}  // namespace Kestrum2D
