/*
 * Pins down the catalog that gives every material code and species an interaction item id and says
 * what happens when two items touch. Ids come from a ledger of segments, each item carries a name
 * and a set of traits, and the pair rule takes two ids to one ContactResult. The tests follow that
 * path: ids, items and traits, the table of codes that may react, the pair results with their
 * cache, and last the species helpers. Precomputed tables are compared with the rule they stand
 * for, so one cannot change without the other.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "life/tables/SpeciesTable.h"
#include "world/AddedMaterials.h"
#include "world/Element.h"
#include "world/InteractionCatalog.h"
#include "world/InteractionTables.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {
namespace {

using IC = InteractionCatalog;
using R = ContactResult;
using T = MatterTrait;
using enum Element;

// An element goes through its code to its id. The two agree up to 150 and part after that, so a
// code must not be used as an id.
int Item(Element e) { return IC::ToItemId(Code(e)); }
// Samples lie at code 32 + atomic number: 1 gives 33 and 118 gives 150. Keep to 1 to 118, since
// 119 would land on code 151, which is no longer a sample.
int Sample(int atomicNumber) { return IC::ToItemId(32 + atomicNumber); }
int Life(int species) { return IC::LifeItem(species); }

// The ids interleave codes and species: codes 0 to 150 keep their number, species 0 to 162 take
// 151 to 313, codes 151 to 255 take 314 to 418, species 163 to 171 take 419 to 427, and codes 256
// to 268 take 428 to 440. That makes 269 codes and 172 species, 441 in all.
TEST(InteractionLedger, IdsOfCodesAndSpecies) {
  EXPECT_EQ(IC::Total(), 441);
  EXPECT_EQ(IC::Ledger().size(), 6u);
  struct Case {
    int code, item;
  };
  // A code outside the table falls back to item 0, the eraser, while a species outside its table
  // gives -1. Callers have to tell the two apart.
  for (Case c : {Case{0, 0}, {32, 32}, {33, 33}, {150, 150}, {151, 314}, {255, 418}, {256, 428}, {268, 440},
                 {269, 0}, {-5, 0}, {65535, 0}})
    EXPECT_EQ(IC::ToItemId(c.code), c.item) << c.code;
  for (Case c : {Case{0, 151}, {162, 313}, {163, 419}, {171, 427}, {172, -1}, {-1, -1}})
    EXPECT_EQ(IC::LifeItem(c.code), c.item) << c.code;
  // Item 200 lies in the first species block: 200 - 151 is species 49, so it has no code.
  EXPECT_EQ(IC::CodeOfItem(200), -1);
  EXPECT_EQ(IC::SpeciesOfItem(200), 49);
  EXPECT_EQ(IC::CodeOfItem(314), 151);
  EXPECT_EQ(IC::CodeOfItem(441), -1);
  EXPECT_EQ(IC::SpeciesOfItem(441), -1);
  EXPECT_EQ(IC::SpeciesOfItem(-1), -1);

  // Every code and species has exactly one id, and the ids round-trip.
  std::set<int> ids;
  // Both loops fill the same set, so an id given to a code and again to a species fails at the
  // second insert.
  for (int code = 0; code < MaterialCodes::Count; ++code) {
    const int id = IC::ToItemId(code);
    EXPECT_TRUE(ids.insert(id).second) << code;
    EXPECT_EQ(IC::CodeOfItem(id), code);
    if (code >= AddedMaterials::First) {
      // Added materials also have their id worked out by a second function, which must agree with
      // the ledger.
      EXPECT_EQ(id, IC::PinnedMaterialItem(code)) << code;
    }
  }
  for (int s = 0; s < SpeciesTable::Count; ++s) {
    const int id = IC::LifeItem(s);
    EXPECT_TRUE(ids.insert(id).second) << s;
    EXPECT_EQ(IC::SpeciesOfItem(id), s);
    // Species sit in two blocks. Up to 162 they count from LifeOffset, and 163 starts again at
    // ExtraLifeOffset, which is 419, so earlier ids did not have to move.
    EXPECT_EQ(id, s < IC::ReleasedSpecies ? IC::LifeOffset + s : IC::ExtraLifeOffset + s - IC::ReleasedSpecies);
  }
  // 441 different ids with 440 as the largest leave no hole, so the ids can index an array of
  // Total entries.
  EXPECT_EQ(ids.size(), 441u);
  EXPECT_EQ(*ids.rbegin(), 440);
}

// Each case breaks the ledger in one way and expects the message that names the faulty segment,
// species or code.
TEST(InteractionLedger, InconsistentLedgersFail) {
  using K = LedgerKind;
  const std::vector<LedgerSegment> standard(IC::Ledger().begin(), IC::Ledger().end());
  struct Case {
    std::vector<LedgerSegment> segments;
    // The sizes of the two tables that the ledger must cover exactly.
    int species, codes;
    std::string message;
  };
  // The numbers follow from the segments. With 171 species, 163 are taken before segment 4, which
  // leaves 8 for its 9 entries; with 255 codes, 151 come before segment 3, which leaves 104 for
  // its 105. The standard ledger has no open species segment, so a 173rd species finds no place.
  // Without the last segment, code 256 is the first one not covered.
  const Case cases[] = {
      {standard, 171, 269, "Interaction ledger segment 4 pins 9 entries but only 8 exist"},
      {standard, 173, 269, "Species 172 has no interaction id: append a ledger segment"},
      {standard, 172, 255, "Interaction ledger segment 3 pins 105 entries but only 104 exist"},
      {{standard[0], standard[1], standard[2], standard[3], standard[4]}, 172, 269,
       "Material code 256 has no interaction id: append a ledger segment"},
      {{{K::CoreMaterial, 0, IC::Open}, {K::Species, 0, 172}}, 172, 269,
       "Only the final interaction ledger segment may be open"},
      {{{K::CoreMaterial, 0, 33}, {K::CoreMaterial, 30, 5}}, 0, 269, "Interaction ledger covers code 30 twice"},
      {{{K::Species, 0, 10}, {K::Species, 9, 2}}, 11, 0, "Interaction ledger covers species 9 twice"},
  };
  for (const Case& c : cases) {
    try {
      IC::BuildLedger(c.segments, c.species, c.codes);
      // Reached only when BuildLedger accepts the broken ledger. An exception of another type is
      // not caught here and fails the test as well.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The standard ledger with a longer code table: the open segment takes the rest.
  const LedgerLayout wider = IC::BuildLedger(standard, 172, 300);
  // Growing the code table by 31, from 269 to 300, adds 31 ids at the end: 441 becomes 472, and
  // code 299 gets 428 + 43 = 471. Ids given out before stay as they were.
  EXPECT_EQ(wider.Total, 472);
  EXPECT_EQ(wider.itemOfCode[299], 471);
}

TEST(InteractionItems, GetChecksTheId) {
  EXPECT_THROW(IC::Get(-1), std::out_of_range);
  EXPECT_THROW(IC::Get(441), std::out_of_range);
  // EXPECT_THROW checks the type but cannot read the text, so the call is made again to compare
  // the message.
  try {
    IC::Get(441);
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(std::string(e.what()), "id");
  }
  // Every item must know its own position, have a name and be marked as life exactly when its id
  // belongs to a species.
  for (int id = 0; id < IC::Total(); ++id) {
    EXPECT_EQ(IC::Get(id).Id, id);
    EXPECT_FALSE(IC::Get(id).Name.empty()) << id;
    EXPECT_EQ(IC::Get(id).Life(), IC::SpeciesOfItem(id) >= 0);
  }
}

TEST(InteractionItems, NamesOfEveryKindOfItem) {
  struct Case {
    int id;
    const char* name;
  };
  // Takes one or more from each source of names: core materials, samples, added materials, and
  // species from both id blocks, 0 to 162 and 171.
  const Case cases[] = {
      {0, "Eraser"}, {2, "Water"}, {11, "Liquid"}, {12, "Minerals"}, {32, "Embers"},
      {Sample(1), "Hydrogen"}, {Sample(13), "Aluminum"}, {Sample(118), "Oganesson"},
      {Item(MeltedWax), "Melted Wax"}, {Item(Pumice), "Pumice"}, {Item(GraphenePowder), "Graphene Powder"},
      {Life(0), "Goldfish"}, {Life(12), "Elephant"}, {Life(162), "Geyser"}, {Life(171), "Ghost"},
  };
  for (const Case& c : cases) EXPECT_EQ(IC::Get(c.id).Name, c.name) << c.id;
  EXPECT_EQ(IC::LabMaterialName(29), "Switch");
  // 33 is the first code after the core materials, 0 to 32. It gives an empty name and does not
  // throw.
  EXPECT_EQ(IC::LabMaterialName(33), "");
  // Row i must describe code i, because a row put in out of order would shift the names and traits
  // of those after it.
  EXPECT_EQ(InteractionTables::CoreMaterials().size(), 33u);
  for (std::size_t i = 0; i < InteractionTables::CoreMaterials().size(); ++i)
    EXPECT_EQ(InteractionTables::CoreMaterials()[i].code, static_cast<int>(i));
}

TEST(InteractionItems, TraitsOfSamples) {
  // Short names for this test only; E stands for Electric here and not for an element.
  const T S = T::Solid, L = T::Liquid, G = T::Gas, F = T::Flammable, X = T::Oxidizer, C = T::Corrosive,
          E = T::Electric, M = T::ReactiveMetal;
  struct Case {
    int number;
    MatterTrait traits;
  };
  // The whole combination is compared, so an extra trait fails just as a missing one does: 55 has
  // Electric and 87, otherwise the same, must not.
  const Case cases[] = {
      {1, G | F},         {2, G},         {7, G},         {8, G | X},     {9, G | C | X},
      {17, G | C | X},    {35, L | C | X}, {80, L | E},   {53, S | X},     {6, S | F},
      {15, S | F},        {16, S | F},    {12, S | F | E}, {3, S | F | M | E}, {11, S | F | M | E},
      {19, S | F | M | E}, {37, S | F | M | E}, {55, S | F | M | E}, {87, S | F | M}, {26, S | E},
      {29, S | E},        {83, S | E},    {5, S},         {14, S},        {84, S},
      {118, G},           {104, S},       {10, G},        {86, G},        {43, S},
  };
  for (const Case& c : cases) EXPECT_EQ(IC::Get(Sample(c.number)).Traits, c.traits) << c.number;
}

TEST(InteractionItems, TraitsOfCoreAndAddedMaterials) {
  EXPECT_EQ(IC::Get(Item(Water)).Traits, T::Liquid | T::Water);
  EXPECT_EQ(IC::Get(Item(Fire)).Traits, T::Gas | T::Hot | T::Fire);
  // An ember is hot and burning but is neither solid, liquid nor gas, so a rule that asks for a
  // state of matter passes it by.
  EXPECT_EQ(IC::Get(Item(Ember)).Traits, T::Hot | T::Fire);
  EXPECT_EQ(IC::Get(Item(Steam)).Traits, T::Gas | T::Water | T::Hot);
  EXPECT_EQ(IC::Get(Item(Gunpowder)).Traits, T::Solid | T::Flammable | T::Explosive);
  for (int code = AddedMaterials::First; code <= AddedMaterials::Last; ++code)
    EXPECT_EQ(IC::Get(IC::ToItemId(code)).Traits, AddedMaterials::ByCode(code)->Traits) << code;
  // 269 is one past the last code, and an unknown material counts as a plain solid.
  EXPECT_EQ(IC::MaterialTraits(269), T::Solid);
}

TEST(InteractionItems, TraitsOfSpecies) {
  // The traits shared by living species. Plants add Plant to them, while objects share none of
  // this set as a whole and get their traits one by one.
  const T life = T::Organic | T::Flammable | T::Living;
  struct Case {
    int species;
    MatterTrait traits;
  };
  const Case cases[] = {
      {5, life | T::Plant},  {126, life | T::Plant}, {0, life}, {12, life}, {8, life},
      {22, T::Solid | T::Flammable}, {165, T::Solid | T::Flammable | T::Explosive},
      {166, T::Solid | T::Electric}, {171, T::Solid | T::Resistant}, {168, T::Solid | T::Hot | T::Resistant},
      {151, T::Gas | T::Water | T::Electric}, {152, T::Solid | T::Explosive},
      {159, T::Solid | T::Electric | T::Resistant}, {160, T::Solid | T::Hot | T::Explosive | T::Resistant},
      {161, T::Gas}, {162, T::Solid | T::Water | T::Hot | T::Resistant}, {167, T::Solid | T::Cold | T::Resistant},
      {97, T::Solid},
  };
  for (const Case& c : cases) EXPECT_EQ(IC::Get(Life(c.species)).Traits, c.traits) << c.species;
}

// Together the counts prove full cover: 38 species are listed, 38 of them differ, each is in the
// Objects category, and the species table has 38 objects. A new object must be added to a trait
// row, or the last count is off.
TEST(InteractionItems, ObjectTraitRowsCoverEveryObjectOnce) {
  std::set<int> covered;
  int listed = 0;
  for (const ObjectTraitRow& row : InteractionTables::ObjectTraits())
    for (int s : row.species.Items()) {
      ++listed;
      covered.insert(s);
      EXPECT_EQ(SpeciesTable::At(s).Category, "Objects") << s;
    }
  EXPECT_EQ(InteractionTables::ObjectTraits().size(), 13u);
  EXPECT_EQ(listed, 38);
  EXPECT_EQ(covered.size(), 38u);
  int objects = 0;
  for (const Species& s : SpeciesTable::Rows()) objects += s.Category == "Objects" ? 1 : 0;
  EXPECT_EQ(objects, 38);
}

// MayReact answers by code and not by item id, and codes outside the material table answer false.
TEST(InteractionMayReact, TableFollowsTheRule) {
  EXPECT_FALSE(IC::MayReact(0));
  EXPECT_FALSE(IC::MayReact(24));
  EXPECT_TRUE(IC::MayReact(23));
  EXPECT_FALSE(IC::MayReact(269));
  EXPECT_FALSE(IC::MayReact(-1));
  EXPECT_FALSE(IC::MayReact(65535));

  // Collecting the codes that do not react and comparing sets catches a code missing from the list
  // as well as one too many.
  std::set<int> coreInert;
  for (int code = 0; code <= 32; ++code)
    if (!IC::MayReact(code)) coreInert.insert(code);
  EXPECT_EQ(coreInert, (std::set<int>{Code(Empty), Code(Sand), Code(Stone), Code(Gas), Code(LiquidSample),
                                      Code(Mineral), Code(Ash), Code(Smoke), Code(Glass)}));

  // He, B, N, Ne, Si, Ar, Ge, As, Se, Kr, Tc, Sb, Te, Xe, Pm, Po, At, Rn, and Ra to Og.
  std::set<int> samplesInert = {2, 5, 7, 10, 14, 18, 32, 33, 34, 36, 43, 51, 52, 54, 61, 84, 85, 86};
  // 18 samples are listed and 88 to 118 add 31 more, so 49 of the 118 samples do not react.
  for (int n = 88; n <= 118; ++n) samplesInert.insert(n);
  for (int n = 1; n <= 118; ++n) EXPECT_EQ(IC::MayReact(32 + n), samplesInert.count(n) == 0) << n;

  for (int code = AddedMaterials::First; code <= AddedMaterials::Last; ++code) EXPECT_TRUE(IC::MayReact(code));
  // Covers every 16-bit code, also those from 269 up that name no material. ASSERT stops at the
  // first mismatch, since a wrong rule could otherwise report thousands.
  for (int code = 0; code < 65536; ++code) ASSERT_EQ(IC::MayReactTable()[static_cast<std::size_t>(code)], IC::MayReactRule(code));
}

// Many pairs fit several rules, so these cases pin which one wins. A rule moved up or down in the
// order shows up here even when its own text is unchanged.
TEST(InteractionBetween, ResultsOfThePairRule) {
  struct Case {
    int a, b;
    ContactResult result;
    // Goes into the failure message; an empty string means that the pair needs no explanation.
    const char* why;
  };
  // Near neighbours mark where a rule ends. Fire dries Mud but leaves Clay alone, and only Lava
  // dries both. LyeSolution dissolves Algae and Wood, yet touching species 5, a living plant, does
  // nothing. Steam meeting Steam boils, because one item brings both Water and Hot, but Steam with
  // Water mixes, as an earlier row takes that pair.
  const Case cases[] = {
      {Item(Steam), Item(Water), R::Mixes, "steam with liquid water"},
      {Item(Steam), Item(SaltWater), R::Mixes, "steam with liquid water"},
      {Item(Steam), Item(Steam), R::Boils, "steam alone has Water and Hot"},
      {Sample(1), Item(Fire), R::Explodes, "hydrogen sample"},
      {Sample(17), Item(Water), R::Dissolves, "chlorine sample"},
      {Item(Water), Item(Soap), R::Mixes, ""},
      {Sample(26), Item(SaltWater), R::Oxidizes, "iron sample"},
      {Item(Water), Item(Fabric), R::Hydrates, ""},
      {Item(MeltedWax), Item(Water), R::Freezes, ""},
      {Item(Fire), Item(Mud), R::Dries, ""},
      {Item(Lava), Item(Clay), R::Dries, ""},
      {Item(Fire), Item(Clay), R::StableContact, "only lava dries clay"},
      {Item(Lava), Item(CarbonDioxide), R::Fizzes, ""},
      {Item(Fire), Item(CarbonDioxide), R::Extinguishes, ""},
      {Item(Acid), Item(Bleach), R::Mixes, ""},
      {Item(Fire), Item(Peat), R::Burns, ""},
      {Item(Lava), Item(Peat), R::Burns, "no row: lava is hot, peat flammable"},
      {Item(Water), Item(Sand), R::Hydrates, ""},
      {Item(SaltWater), Item(Sand), R::Hydrates, ""},
      {Item(Water), Item(Lye), R::Dissolves, "before the lye rows"},
      {Item(Vinegar), Item(LyeSolution), R::Fizzes, ""},
      {Sample(13), Item(LyeSolution), R::Fizzes, "aluminium sample"},
      {Item(Magnetite), Item(AluminiumPowder), R::Mixes, ""},
      {Item(Magnetite), Item(Charcoal), R::Burns, ""},
      {Item(Lye), Item(LyeSolution), R::StableContact, "lye with lye"},
      {Item(LyeSolution), Item(LyeSolution), R::StableContact, "lye with lye"},
      {Item(LyeSolution), Item(Fire), R::Extinguishes, ""},
      {Item(LyeSolution), Sample(11), R::Ignites, "sodium sample"},
      {Item(LyeSolution), Item(Ice), R::Freezes, ""},
      {Item(LyeSolution), Item(Algae), R::Dissolves, "plant material"},
      {Item(LyeSolution), Item(Wood), R::Dissolves, "organic solid"},
      {Item(LyeSolution), Life(5), R::StableContact, "a species is not dissolved"},
      {Item(LyeSolution), Item(Steam), R::Mixes, "steam is a gas"},
      {Item(LyeSolution), Item(Oil), R::Mixes, ""},
      {Item(LyeSolution), Item(Stone), R::StableContact, ""},
      {Item(Lye), Item(Fire), R::StableContact, "dry lye"},
      {Item(Lye), Item(Acid), R::Fizzes, ""},
      {Item(SulfurDioxide), Item(Algae), R::Dissolves, ""},
      {Item(SulfurDioxide), Item(Oil), R::Mixes, ""},
      {Item(SulfurDioxide), Item(Stone), R::StableContact, ""},
      {Item(SulfurDioxide), Life(5), R::StableContact, "a species is not dissolved"},
      {Life(5), Life(19), R::Pollinates, "fern and honeybee"},
      {Life(12), Life(22), R::Crushes, "elephant and city car"},
      {Life(7), Life(12), R::Crushes, "elephant and researcher"},
      {Life(12), Life(12), R::StableContact, "two elephants"},
      {Life(12), Life(5), R::Predation, "elephant eats ferns"},
      {Life(7), Life(6), R::Predation, "T. rex eats the researcher"},
      {Life(2), Life(1), R::StableContact, "dog and cat"},
      {Item(Acid), Item(Glass), R::StableContact, "corrosive with glass"},
      {Item(Acid), Item(Stone), R::Dissolves, ""},
      {Item(Acid), Life(12), R::Dissolves, "acid eats a body"},
      {Item(Acid), Item(Steam), R::Boils, "steam cannot dissolve"},
      {Item(Water), Item(Lava), R::Extinguishes, ""},
      {Item(Water), Item(Ice), R::Freezes, ""},
      {Item(Water), Sample(11), R::Ignites, "water with a reactive metal"},
      {Item(Fire), Item(Gunpowder), R::Explodes, ""},
      {Item(Spark), Item(Explosive), R::Explodes, ""},
      {Item(Fire), Item(Wood), R::Burns, ""},
      {Item(Fire), Sample(8), R::Burns, "fire and oxidizer"},
      {Item(Fire), Life(5), R::Burns, "a burning fern"},
      {Item(Copper), Item(Copper), R::Conducts, ""},
      {Item(Water), Life(151), R::Conducts, "storm cloud"},
      {Item(Water), Item(Oil), R::Mixes, ""},
      {Item(Sand), Item(Stone), R::StableContact, ""},
  };
  for (const Case& c : cases) {
    // Each pair is asked both ways round, so a row that matches in only one order fails.
    EXPECT_EQ(IC::Between(c.a, c.b), c.result) << c.a << " + " << c.b << " " << c.why;
    EXPECT_EQ(IC::Between(c.b, c.a), c.result) << c.b << " + " << c.a << " " << c.why;
  }
}

// Goes through all 441 * 442 / 2 = 97461 unordered pairs, an item with itself included, and
// compares the answer with the reversed order, the uncached rule and the cache.
TEST(InteractionBetween, SymmetricAndCachedForEveryPair) {
  const int total = IC::Total();
  for (int a = 0; a < total; ++a)
    for (int b = a; b < total; ++b) {
      const R ab = IC::Between(a, b);
      ASSERT_EQ(ab, IC::Between(b, a)) << a << " " << b;
      ASSERT_EQ(ab, IC::BetweenRule(a, b)) << a << " " << b;
      const bool species = IC::SpeciesOfItem(a) >= 0 || IC::SpeciesOfItem(b) >= 0;
      // The cache stores the result plus one, so that 0 is free to mean nothing stored and cannot
      // be mistaken for the first result. Pairs with a species on either side are never stored and
      // read 0.
      ASSERT_EQ(IC::CachedBetween(a, b), species ? 0 : static_cast<int>(ab) + 1) << a << " " << b;
    }
  // One id past the end and one before the start, each paired with a good id, so both arguments
  // are checked.
  EXPECT_THROW(IC::Between(0, 441), std::out_of_range);
  EXPECT_THROW(IC::Between(-1, 0), std::out_of_range);
}

// Row numbers may repeat, for a rule written as several pairs, or go up by one. A gap or a step
// back means that a row was lost or put in the wrong place.
TEST(InteractionBetween, SpecificPairRowsAreInOrder) {
  // Starting at 1 lets the first row carry number 1 or 2.
  int previous = 1;
  for (const PairRuleRow& row : InteractionTables::SpecificPairs()) {
    EXPECT_GE(row.number, previous);
    EXPECT_LE(row.number, previous + 1);
    previous = row.number;
  }
  EXPECT_EQ(previous, 57);
  EXPECT_EQ(InteractionTables::SpecificPairs().size(), 62u);  // 56 rows, five written as several pairs
}

TEST(InteractionLife, PollinatorsAndOutOfRange) {
  std::set<int> pollinators;
  // Runs from -1 to Count, one past either end, to show that a species out of range is no
  // pollinator and does no harm to ask about.
  for (int s = -1; s <= SpeciesTable::Count; ++s)
    if (IC::Pollinator(s)) pollinators.insert(s);
  EXPECT_EQ(pollinators, (std::set<int>{4, 19, 41, 56, 89, 90, 130}));
  EXPECT_EQ(IC::LifeContact(19, 30), R::Pollinates);
  // Unlike Between, which throws for a bad id, a species out of range just makes no contact here.
  // 172 is the first one past the table.
  EXPECT_EQ(IC::LifeContact(-1, 5), R::StableContact);
  EXPECT_EQ(IC::LifeContact(12, 172), R::StableContact);
}

// Stone is the only one here that can be dissolved. Glass and KevlarFibre are refused, and so are
// a liquid, the acid itself and fire.
TEST(InteractionLife, CanDissolve) {
  EXPECT_TRUE(IC::CanDissolve(IC::Get(Item(Stone))));
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Item(Glass))));
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Item(Water))));
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Item(Acid))));
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Item(Fire))));
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Item(KevlarFibre))));
  // Species 171 is a solid like stone but also Resistant, so being solid is not enough to be
  // dissolved.
  EXPECT_FALSE(IC::CanDissolve(IC::Get(Life(171))));
}

}  // namespace
}  // namespace Kestrum2D
