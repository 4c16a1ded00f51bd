/*
 * Checks the lookup tables that turn a material code into its kind and its class flags, and the
 * class lists and code ranges that go with them. Codes run in three blocks: core materials 0 to
 * 32, element samples 33 to 150 and added materials 151 to 268. Core and added codes are their own
 * kind, whereas a sample maps to Gas, LiquidSample or Mineral and finds its flags through that
 * kind. The fixed totals make a change to the catalogue show up here, so they have to be updated
 * together with it.
 */
#include <gtest/gtest.h>

#include <set>

#include "world/Element.h"
#include "world/MaterialClasses.h"
#include "world/MaterialCodes.h"
#include "world/SandTables.h"

namespace Kestrum2D {
namespace {

// Short names keep the rows below readable. The first four bits are movement classes, and N can
// stand beside one of them, as in P | N for Seed.
constexpr uint8_t F = SandTables::FixedBit;
constexpr uint8_t P = SandTables::PowderBit;
constexpr uint8_t L = SandTables::LiquidBit;
constexpr uint8_t G = SandTables::AddedGasBit;
constexpr uint8_t N = SandTables::NeverInertBit;

// Code and name are both given so that a renumbered Element fails even where the tables still
// agree with themselves.
struct CoreRow {
  int code;
  Element name;
  int kind;
  uint8_t flags;
};

// The core materials with their kind and class flags.
constexpr CoreRow kCore[] = {
    {0, Element::Empty, 0, 0},
    {1, Element::Sand, 1, P},
    {2, Element::Water, 2, L},
    {3, Element::Stone, 3, F},
    {4, Element::Wood, 4, F},
    {5, Element::Fire, 5, N},
    {6, Element::Lava, 6, L},
    {7, Element::Oil, 7, L},
    {8, Element::Copper, 8, F},
    {9, Element::Steam, 9, N},
    {10, Element::Gas, 10, N},
    {11, Element::LiquidSample, 11, L},
    {12, Element::Mineral, 12, P},
    {13, Element::Ash, 13, P},
    {14, Element::Ice, 14, F},
    {15, Element::Snow, 15, P},
    {16, Element::Soil, 16, P},
    {17, Element::Seed, 17, P | N},
    {18, Element::Plant, 18, 0},
    {19, Element::Acid, 19, L},
    {20, Element::Gunpowder, 20, P},
    {21, Element::Smoke, 21, N},
    {22, Element::Spark, 22, N},
    {23, Element::Salt, 23, P},
    {24, Element::Glass, 24, F},
    {25, Element::Fuse, 25, F},
    {26, Element::Coal, 26, P},
    {27, Element::Battery, 27, F},
    {28, Element::Lamp, 28, F},
    {29, Element::Switch, 29, F},
    {30, Element::Explosive, 30, F},
    {31, Element::Firework, 31, F},
    {32, Element::Ember, 32, N},
};

TEST(SandTables, CoreMaterialsHaveTheirKindAndFlags) {
  // Codes 0 to 32 make 33 rows, ending just below PeriodicFirst. The count catches a dropped row,
  // which the loop alone would pass over.
  ASSERT_EQ(std::size(kCore), 33u);
  for (const CoreRow& row : kCore) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(Code(row.name), row.code);
    EXPECT_EQ(Code(SandTables::KindOf(static_cast<uint16_t>(row.code))), row.kind);
    EXPECT_EQ(SandTables::FlagsOf(static_cast<uint16_t>(row.code)), row.flags);
  }
}

TEST(SandTables, SampleKindsFollowStateOfMatter) {
  struct Case {
    int code;
    Element kind;
  };
  const Case cases[] = {
      {33, Element::Gas},           // hydrogen
      {34, Element::Gas},           // helium
      {67, Element::LiquidSample},  // bromine
      {112, Element::LiquidSample}, // mercury
      {38, Element::Mineral},       // carbon
      {58, Element::Mineral},       // iron
      {135, Element::Mineral},      // lawrencium, solid
      {118, Element::Gas},          // radon
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SandTables::KindOf(static_cast<uint16_t>(c.code)), c.kind) << c.code;
  }
  // Codes 136 to 150 are the elements 104 to 118, and all of them are treated as Mineral, the last
  // one included.
  for (int code = 136; code <= 150; ++code) {
    EXPECT_EQ(SandTables::KindOf(static_cast<uint16_t>(code)), Element::Mineral) << code;
  }
}

TEST(SandTables, SamplesHaveNoFlagsButTheirKindsDo) {
  // Reading flags straight from a sample code gives 0. Code 58, iron, has no flags of its own, but
  // its kind Mineral has the powder bit, so a caller must go through KindOf first.
  for (int code = MaterialCodes::PeriodicFirst; code <= MaterialCodes::PeriodicLast; ++code) {
    EXPECT_EQ(SandTables::FlagsOf(static_cast<uint16_t>(code)), 0) << code;
  }
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Gas)), N);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::LiquidSample)), L);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Mineral)), P);
}

TEST(SandTables, MixedFlagsOfSeedDryIceAlgaeAndMoltenSulfur) {
  // Plain numbers fix the bit values themselves: 18 is 16 for never inert plus 2 for powder, and
  // 20 is 16 plus 4 for liquid. Moving a bit would go unnoticed if only the named constants were
  // compared.
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Seed)), 18);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::DryIce)), 18);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Algae)), 18);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::MoltenSulfur)), 20);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Plant)), 0);
  EXPECT_EQ(SandTables::FlagsOf(Code(Element::Methane)), G | N);
}

TEST(SandTables, CodesBeyondTheCatalogueAreTheirOwnKindWithoutFlags) {
  // The list starts at the first code past the catalogue and ends at the largest uint16_t, so
  // lookups must give an answer for every size of code tried here, not just for catalogued ones.
  for (int code : {269, 500, 999, 1000, 4096, 65535}) {
    EXPECT_EQ(Code(SandTables::KindOf(static_cast<uint16_t>(code))), code);
    EXPECT_EQ(SandTables::FlagsOf(static_cast<uint16_t>(code)), 0) << code;
  }
  for (int code = 0; code < SandTables::Size; ++code) {
    // Samples are the exception, since they fold onto one of three shared kinds.
    if (MaterialCodes::IsSample(code)) continue;
    ASSERT_EQ(Code(SandTables::KindOf(static_cast<uint16_t>(code))), code);
  }
}

TEST(SandTables, EveryAddedCodeHasExactlyOneMovementClass) {
  int fixed = 0, powder = 0, liquid = 0, gas = 0;
  for (int code = AddedMaterials::First; code <= AddedMaterials::Last; ++code) {
    uint8_t flags = SandTables::FlagsOf(static_cast<uint16_t>(code));
    // Each comparison adds 0 or 1, so two classes on one code give 2 and none gives 0. N is left
    // out because it is no movement class.
    int classes = ((flags & F) != 0) + ((flags & P) != 0) + ((flags & L) != 0) + ((flags & G) != 0);
    EXPECT_EQ(classes, 1) << code;
    fixed += (flags & F) != 0;
    powder += (flags & P) != 0;
    liquid += (flags & L) != 0;
    gas += (flags & G) != 0;
  }
  // The four counts add up to 118, the number of added codes: 20 + 46 + 38 + 14.
  EXPECT_EQ(fixed, 20);
  EXPECT_EQ(powder, 46);
  EXPECT_EQ(liquid, 38);
  EXPECT_EQ(gas, 14);
}

TEST(SandTables, StoredClassListsAreDisjointAndCoverTheAddedCodes) {
  std::set<int> seen;
  size_t total = 0;
  for (auto list : {MaterialClasses::AddedFixed(), MaterialClasses::AddedPowders(), MaterialClasses::AddedLiquids(),
                    MaterialClasses::AddedGases()}) {
    for (Element e : list) {
      // The second member of the result is false when the code was already in the set, which also
      // catches a code listed in two different classes.
      EXPECT_TRUE(seen.insert(Code(e)).second) << "listed twice: " << Code(e);
      EXPECT_GE(Code(e), AddedMaterials::First);
      EXPECT_LE(Code(e), AddedMaterials::Last);
    }
    total += list.size();
  }
  // 118 distinct codes, all within a range of 118, leave no added code out.
  EXPECT_EQ(total, 118u);
  EXPECT_EQ(seen.size(), 118u);
  std::set<int> core;
  for (auto list : {MaterialClasses::CoreFixed(), MaterialClasses::CorePowders(), MaterialClasses::CoreLiquids()}) {
    for (Element e : list) EXPECT_TRUE(core.insert(Code(e)).second) << Code(e);
  }
  // 25 of the 33 core codes have a movement class. The other eight are Empty, Fire, Steam, Gas,
  // Plant, Smoke, Spark and Ember.
  EXPECT_EQ(core.size(), 25u);
}

TEST(SandTables, NeverInertAmongAddedMaterials) {
  std::set<int> never;
  for (int code = AddedMaterials::First; code <= AddedMaterials::Last; ++code) {
    if (SandTables::NeverInert(code)) never.insert(code);
    EXPECT_EQ(SandTables::NeverInert(code), (SandTables::FlagsOf(static_cast<uint16_t>(code)) & N) != 0);
  }
  // The 14 added gases plus DryIce, Algae and MoltenSulfur make 17, so the checks below account
  // for the whole set.
  EXPECT_EQ(never.size(), 17u);
  EXPECT_TRUE(never.count(Code(Element::DryIce)));
  EXPECT_TRUE(never.count(Code(Element::Algae)));
  EXPECT_TRUE(never.count(Code(Element::MoltenSulfur)));
  for (Element gas : MaterialClasses::AddedGases()) EXPECT_TRUE(never.count(Code(gas)));
  EXPECT_FALSE(SandTables::NeverInert(-1));
  // Cut down to 16 bits this number would become the code of Fire, which is never inert. The false
  // result shows that the range is judged on the full int.
  EXPECT_FALSE(SandTables::NeverInert(65536 + Code(Element::Fire)));
}

TEST(MaterialCodes, CountAndValidity) {
  // Count is 33 core codes, 118 samples and 118 added ones. Valid stops at Count and not at Limit,
  // so 269 is refused although it is below 1000.
  EXPECT_EQ(MaterialCodes::Count, 269);
  EXPECT_EQ(MaterialCodes::Limit, 1000);
  EXPECT_EQ(MaterialCodes::PeriodicFirst, 33);
  EXPECT_EQ(MaterialCodes::PeriodicLast, 150);
  EXPECT_TRUE(MaterialCodes::Valid(0));
  EXPECT_TRUE(MaterialCodes::Valid(268));
  EXPECT_FALSE(MaterialCodes::Valid(269));
  EXPECT_FALSE(MaterialCodes::Valid(-1));
  EXPECT_EQ(Code(Element::Pumice), AddedMaterials::Last);
  EXPECT_EQ(Code(Element::Mud), AddedMaterials::First);
}

}  // namespace
}  // namespace Kestrum2D
