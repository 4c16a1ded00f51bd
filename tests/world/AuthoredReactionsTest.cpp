/*
 * Puts two materials in neighbouring cells and checks what the authored contact rules make of
 * them: the new cells, the result, and the life, temperature and counters left behind. Two table
 * tests first compare the rule tables with separately written partner lists. The rest go through
 * the Authored fixture, either asking the authored rules alone or resolving the whole contact.
 * Rules with a chance are counted over many contacts while the world's seed runs on, and rules
 * that wear a cell down are touched repeatedly without placing it again.
 */
#include <gtest/gtest.h>

#include <set>

#include "AuthoredRulePartners.h"
#include "WorldFixture.h"
#include "progress/keys/DiscoveryRules.h"
#include "world/AuthoredReactionTable.h"
#include "world/ContactRules.h"
#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/SandContactTables.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using enum Element;
using R = ContactResult;
namespace AP = AuthoredRulePartners;

// One step of the world's random generator, repeated here so a test can tell how many numbers were
// drawn. From 1 it gives 8193 after the first two shifts and 270369 after the third. Zero stays
// zero.
std::uint32_t Xorshift(std::uint32_t s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Two touching cells in row 40 of the test world. Try reports whether an authored rule took the
// contact, while Touch also reaches the generic rules when none did. Order matters: cell a is
// always the first argument.
class Authored : public WorldTest {
 protected:
  static constexpr int AX = 40, BX = 41, Y = 40;

  // Only the two cells are written. The seed and the counters run on, so a test that needs them
  // fresh makes a new world.
  void Place(int a, int b) {
    w().Set(AX, Y, a);
    w().Set(BX, Y, b);
  }
  void Place(Element a, Element b) { Place(Code(a), Code(b)); }
  // The authored rules alone, cell a first: true when handled.
  bool Try(R& r) { return w().TryAddedContact(AX, Y, BX, Y, r); }
  R Touch() { return static_cast<R>(w().ResolveContact(AX, Y, BX, Y)); }
  R Touch(Element a, Element b) {
    Place(a, b);
    return Touch();
  }
  int A() { return At(AX, Y); }
  int B() { return At(BX, Y); }
  int Ia() { return w().Id(AX, Y); }
  int Ib() { return w().Id(BX, Y); }
};

// Flattens the rows into one set of codes, so a kind listed twice, as carbon dioxide is in
// FireRows, counts once.
std::set<int> Union(const std::vector<AP::Kinds>& rows) {
  std::set<int> out;
  for (const AP::Kinds& row : rows)
    for (Element e : row) out.insert(Code(e));
  return out;
}

std::set<int> Partners(std::span<const AuthoredRow> rows) {
  std::set<int> out;
  for (const AuthoredRow& row : rows)
    for (Element e : row.partners.View()) out.insert(Code(e));
  return out;
}

std::set<int> Codes(std::span<const Element> set) {
  std::set<int> out;
  for (Element e : set) out.insert(Code(e));
  return out;
}

// Sets are compared, so row order and repeats do not matter, but a partner missing on either side
// fails. A new water or flame rule therefore needs its kind added to the table, the contact set
// and the written list.
TEST(AuthoredTables, WaterAndFlamePartnersMatchTheRuleSets) {
  EXPECT_EQ(Partners(AuthoredReactionTable::Water()), Union(AP::WaterRows));
  EXPECT_EQ(Partners(AuthoredReactionTable::Water()), Codes(ContactRules::WetsWithSet()));
  std::set<int> flame = Partners(AuthoredReactionTable::Flame());
  EXPECT_EQ(flame, Union(AP::FireRows));
  // The lava-only quenchers are fire partners too, in the flame table.
  EXPECT_EQ(flame, Codes(ContactRules::FuelSet()));
  EXPECT_EQ(AuthoredReactionTable::IronSample, AP::IronSample);
  std::set<int> quench = Partners(AuthoredReactionTable::LavaQuench());
  EXPECT_EQ(quench, (std::set<int>{Code(FireRetardantGel), Code(Cryogel), Code(NitrogenSlush), Code(Water), Code(SaltWater)}));
}

// Checked in one direction only: every authored pair must be let through by AuthoredMayAct. A pair
// let through without a rule behind it does not fail here.
TEST(AuthoredTables, EveryPairRuleIsAnAuthoredPair) {
  for (const AuthoredPair& row : AuthoredReactionTable::Pairs())
    for (Element first : row.first.View()) {
      // A row with no second kinds names no partner, so stone stands in for one.
      if (row.second.count == 0) {
        EXPECT_TRUE(ContactRules::AuthoredMayAct(Code(first), Code(Stone))) << Code(first);
        continue;
      }
      for (Element second : row.second.View())
        EXPECT_TRUE(ContactRules::AuthoredMayAct(Code(first), Code(second))) << Code(first) << " " << Code(second);
    }
}

// A table of single contacts: cell a, cell b, then what each cell holds, the result and the
// counters. -1 leaves a cell unchecked.
TEST_F(Authored, SingleContacts) {
  const struct {
    Element a, b;
    int afterA, afterB;
    R result;
    int cooled, burned, corroded, grown;
  } rows[] = {
      {Bleach, Acid, Code(Chlorine), Code(Chlorine), R::Mixes, 0, 0, 0, 0},
      {Lava, Cryogel, Code(Obsidian), Code(Steam), R::Extinguishes, 1, 0, 0, 0},
      {NitrogenSlush, Lava, Code(Gas), Code(Obsidian), R::Freezes, 1, 0, 0, 0},
      {Soap, Water, Code(Foam), Code(Water), R::Mixes, 0, 0, 0, 0},
      {Water, DryIce, Code(Ice), Code(Gas), R::Freezes, 1, 0, 0, 0},
      {Water, MoltenMetal, Code(Steam), Code(Copper), R::Boils, 1, 0, 0, 0},
      {Water, Cement, Code(Empty), Code(Concrete), R::Mixes, 0, 0, 0, 0},
      {Flour, Water, Code(Dough), Code(Empty), R::Mixes, 0, 0, 0, 0},
      {Water, CalciumCarbide, Code(Bubble), Code(Acetylene), R::Fizzes, 0, 0, 0, 0},
      {Water, Ammonia, Code(LiquidSample), Code(Empty), R::Mixes, 0, 0, 0, 0},
      {Water, SuperabsorbentPolymer, Code(Empty), Code(Slime), R::Hydrates, 0, 0, 0, 0},
      {Water, LiquidHydrogen, Code(Ice), Code(Hydrogen), R::Freezes, 1, 0, 0, 0},
      {GraphenePowder, SaltWater, Code(ConductiveInk), Code(Empty), R::Mixes, 0, 0, 0, 0},
      {Water, SulfurDioxide, Code(Acid), Code(Empty), R::Dissolves, 0, 0, 0, 0},
      {Lava, BakingSoda, Code(Pumice), Code(CarbonDioxide), R::Fizzes, 0, 0, 0, 0},
      {Fire, CarbonDioxide, Code(Smoke), Code(Empty), R::Extinguishes, 0, 0, 0, 0},
      {Fire, FireRetardantGel, Code(Smoke), Code(Foam), R::Extinguishes, 0, 0, 0, 0},
      {Dough, Fire, Code(Bread), Code(Fire), R::Dries, 0, 0, 0, 0},
      {Fire, Bubble, Code(Fire), Code(Empty), R::Boils, 0, 0, 0, 0},
      {Fire, Alcohol, Code(Fire), Code(Fire), R::Burns, 0, 1, 0, 0},
      {Lava, CharcoalDust, Code(Lava), Code(Ember), R::Burns, 0, 1, 0, 0},
      {Fire, AluminiumPowder, Code(Fire), Code(Spark), R::Burns, 0, 1, 0, 0},
      {Fire, NitrousOxide, Code(Fire), Code(Empty), R::Burns, 0, 0, 0, 0},
      {Lava, HydrogenPeroxide, Code(Lava), Code(Water), R::Burns, 0, 0, 0, 0},
      {Fire, Magnesium, -1, Code(Spark), R::Explodes, 0, 0, 0, 0},
      {Thermite, Lava, Code(MoltenMetal), -1, R::Explodes, 0, 0, 0, 0},
      {LyeSolution, SulfurDioxide, Code(SaltWater), Code(Empty), R::Dissolves, 0, 0, 0, 0},
      {Rust, AluminiumPowder, Code(Thermite), Code(Thermite), R::Mixes, 0, 0, 0, 0},
      {Yeast, Sugar, Code(CarbonDioxide), Code(Bubble), R::Fizzes, 0, 0, 0, 0},
      {Permanganate, Glycerin, Code(Fire), Code(Ember), R::Ignites, 0, 0, 0, 0},
      {Compost, Seed, Code(Soil), Code(Plant), R::Grows, 0, 0, 0, 1},
      {Algae, Fertilizer, Code(Algae), Code(Soil), R::Grows, 0, 0, 0, 1},
      {Plant, Pollen, Code(Plant), Code(Empty), R::Grows, 0, 0, 0, 1},
      {Slime, Acid, Code(Water), Code(Smoke), R::Dissolves, 0, 0, 1, 0},
      {KevlarFibre, Acid, Code(KevlarFibre), Code(Acid), R::StableContact, 0, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(Code(row.a)) + " + " + std::to_string(Code(row.b)));
    // A fresh world for each row starts the counters over, so an expected 1 comes from this
    // contact alone.
    world = std::make_unique<SandWorld>();
    Place(row.a, row.b);
    // No row expects Conducts, so a rule that forgets to set the result is caught.
    R r = R::Conducts;
    ASSERT_TRUE(Try(r));
    EXPECT_EQ(r, row.result);
    if (row.afterA >= 0) { EXPECT_EQ(A(), row.afterA); }
    if (row.afterB >= 0) { EXPECT_EQ(B(), row.afterB); }
    EXPECT_EQ(w().Cooled, row.cooled);
    EXPECT_EQ(w().Burned, row.burned);
    EXPECT_EQ(w().Corroded, row.corroded);
    EXPECT_EQ(w().Grown, row.grown);
  }
}

TEST_F(Authored, LivesAndTemperaturesOfTheChanges) {
  Place(Water, Lava);
  R r;
  Try(r);
  EXPECT_EQ(L(AX, Y), 95);
  EXPECT_EQ(w().ReactionX, AX);

  world = std::make_unique<SandWorld>();
  Place(Lava, Water);  // the mark goes to cell a, the lava here
  Try(r);
  EXPECT_EQ(A(), Code(Obsidian));
  EXPECT_EQ(L(BX, Y), 95);
  EXPECT_EQ(w().ReactionX, AX);

  world = std::make_unique<SandWorld>();
  Place(Fire, Oxygen);
  w().life[Ia()] = 350;
  Try(r);
  EXPECT_EQ(L(AX, Y), 400);
  EXPECT_EQ(T(AX, Y), 850);
  EXPECT_EQ(w().ReactionType, 3);

  world = std::make_unique<SandWorld>();
  Place(Peat, Lava);
  Try(r);
  EXPECT_EQ(A(), Code(Ember));
  EXPECT_EQ(L(AX, Y), 240);
  EXPECT_EQ(T(AX, Y), 390);
  EXPECT_EQ(w().ReactionX, AX);

  world = std::make_unique<SandWorld>();
  Place(Sulfur, Fire);
  Try(r);
  EXPECT_EQ(T(AX, Y), 160);
  // The heat source matters: sulfur is left at 160 by fire but at 260 by lava.
  world = std::make_unique<SandWorld>();
  Place(Sulfur, Lava);
  Try(r);
  EXPECT_EQ(T(AX, Y), 260);

  world = std::make_unique<SandWorld>();
  Place(Water, Lye);
  // Only the water's temperature is set, yet both cells must end at 99: the rule writes the two
  // together.
  w().temperature[Ia()] = 60;
  Try(r);
  EXPECT_EQ(T(AX, Y), 99);
  EXPECT_EQ(T(BX, Y), 99);

  world = std::make_unique<SandWorld>();
  Place(LyeSolution, Vinegar);
  w().temperature[Ia()] = 40;
  Try(r);
  EXPECT_EQ(T(AX, Y), 52);
  EXPECT_EQ(T(BX, Y), 52);
  // Here the mark goes to cell b, unlike the marks checked above.
  EXPECT_EQ(w().ReactionX, BX);
}

TEST_F(Authored, WaterWetsSandEveryTimeButIsUsedUpOneTimeInThree) {
  int usedUp = 0;
  for (int k = 0; k < 600; ++k) {
    // Both cells are put back each time but the seed is not, so the 600 contacts draw different
    // numbers.
    Place(Water, Sand);
    const std::uint32_t before = w().seed;
    EXPECT_EQ(Touch(), R::Hydrates);
    EXPECT_EQ(w().seed, Xorshift(before));  // exactly one draw
    EXPECT_EQ(B(), Code(WetSand));
    if (A() == Code(Empty)) ++usedUp;
  }
  // 600 / 3 = 200. The standard deviation is about 11.5, so 45 leaves almost four of them on
  // either side.
  EXPECT_NEAR(usedUp, 200, 45);
}

// Touch takes the full path here, so neither the authored rule nor the code around it may draw a
// number.
TEST_F(Authored, RulesWithoutChanceDrawNothing) {
  Place(Water, Soil);
  const std::uint32_t before = w().seed;
  Touch();
  EXPECT_EQ(w().seed, before);
}

// Honey's life counts its contacts with water: 118 becomes 119 and it is still honey, then the
// next contact reaches 120 and it turns to water.
TEST_F(Authored, HoneyThinsByOneAndTurnsToWaterAtOneHundredTwenty) {
  Place(Honey, Water);
  w().life[Ia()] = 118;
  EXPECT_EQ(Touch(), R::Mixes);
  EXPECT_EQ(A(), Code(Honey));
  EXPECT_EQ(L(AX, Y), 119);
  Touch();
  EXPECT_EQ(A(), Code(Water));
}

TEST_F(Authored, PaperSoaksInWaterAndDriesByFlame) {
  Place(Paper, Water);
  w().temperature[Ia()] = 90;
  EXPECT_EQ(Touch(), R::Hydrates);
  EXPECT_EQ(L(AX, Y), 100);
  EXPECT_EQ(T(AX, Y), 70);

  world = std::make_unique<SandWorld>();
  Place(Paper, Fire);
  w().life[Ia()] = 7;
  w().temperature[Ia()] = 150;
  R r;
  ASSERT_TRUE(Try(r));
  EXPECT_EQ(r, R::StableContact);
  // Each contact with flame takes 4 from the wetness kept in life: 7 gives 3, then 3 gives 0. It
  // must stop at zero, since life is unsigned and would wrap to a huge value.
  EXPECT_EQ(L(AX, Y), 3);
  EXPECT_EQ(T(AX, Y), 80);
  ASSERT_TRUE(Try(r));
  EXPECT_EQ(L(AX, Y), 0);
  // Dry paper is left to the generic path.
  EXPECT_FALSE(Try(r));
  EXPECT_EQ(r, R::StableContact);
  EXPECT_EQ(Touch(), SandContactTables::Between(Code(Paper), Code(Fire)));
}

TEST_F(Authored, ChanceRulesFallThroughWhenTheirDrawFails) {
  int caught = 0, thinned = 0;
  for (int k = 0; k < 500; ++k) {
    Place(Fire, Tar);
    R r;
    const std::uint32_t before = w().seed;
    if (Try(r)) {
      ++caught;
      EXPECT_EQ(B(), Code(Fire));
      EXPECT_EQ(L(BX, Y), 190);
    } else {
      EXPECT_EQ(B(), Code(Tar));
    }
    // Checked on both branches: a failed draw uses up one number just as a successful one does,
    // and leaves the tar as it was.
    EXPECT_EQ(w().seed, Xorshift(before));
    Place(Slime, Water);
    if (Try(r)) {
      ++thinned;
      EXPECT_EQ(A(), Code(Water));
    }
  }
  // Tar catches one time in ten, 500 / 10 = 50, and slime thins one time in three, 500 / 3 = 167.
  EXPECT_NEAR(caught, 50, 22);
  EXPECT_NEAR(thinned, 167, 40);
}

TEST_F(Authored, LyeSolutionMakesSoapFasterWhenWarm) {
  for (int warm : {20, 60}) {
    int soap = 0;
    for (int k = 0; k < 1800; ++k) {
      Place(LyeSolution, Oil);
      w().temperature[Ia()] = static_cast<std::int16_t>(warm);
      // The contact reports Mixes even when no soap forms, so only the cells show whether the draw
      // succeeded.
      EXPECT_EQ(Touch(), R::Mixes);
      if (B() == Code(Soap)) {
        ++soap;
        EXPECT_EQ(A(), Code(Glycerin));
      }
    }
    // 1800 contacts give 60 soaps at one in 30 when cool and 300 at one in 6 when warm.
    if (warm == 20) { EXPECT_NEAR(soap, 60, 25); }
    else { EXPECT_NEAR(soap, 300, 60); }
  }
}

TEST_F(Authored, LyeSolutionOnAluminiumGivesHydrogen) {
  for (int metal : {Code(AluminiumPowder), SandWorld::AluminiumSample}) {
    world = std::make_unique<SandWorld>();
    Place(Code(LyeSolution), metal);
    w().temperature[Ia()] = 80;
    EXPECT_EQ(Touch(), R::Fizzes);
    EXPECT_EQ(B(), Code(Hydrogen));
    // The solution may be used up by the contact, so its temperature is checked only if it is
    // still there.
    if (A() == Code(LyeSolution)) { EXPECT_EQ(T(AX, Y), 99); }
  }
}

TEST_F(Authored, MagnetiteAndCharcoalSmeltOnlyWhenBothAreHot) {
  Place(Magnetite, Charcoal);
  w().temperature[Ia()] = 900;
  // One degree short of the 850 both cells need. The magnetite at 900 does not make up for it.
  w().temperature[Ib()] = 849;
  R r;
  EXPECT_FALSE(Try(r));

  int smelted = 0;
  for (int k = 0; k < 1200; ++k) {
    Place(Magnetite, Charcoal);
    w().temperature[Ia()] = 850;
    w().temperature[Ib()] = 900;
    ASSERT_TRUE(Try(r));
    EXPECT_EQ(r, R::Burns);
    if (A() == Code(IronFilings)) {
      ++smelted;
      EXPECT_EQ(T(AX, Y), 900);
      EXPECT_EQ(L(BX, Y), 30);
    }
  }
  // About one hot contact in twelve smelts, 1200 / 12 = 100. The others are still handled and
  // report Burns.
  EXPECT_NEAR(smelted, 100, 30);
}

TEST_F(Authored, IronRustsFromItsCount) {
  for (int iron : {Code(IronFilings), AuthoredReactionTable::IronSample}) {
    const int from = iron == Code(IronFilings) ? 10 : 12;
    world = std::make_unique<SandWorld>();
    Place(Code(Water), iron);
    // The count builds up in the world, so nothing is placed again between contacts. Filings stay
    // iron for 9 contacts and rust on the 10th; the iron sample lasts 11 and rusts on the 12th.
    for (int k = 1; k < from; ++k) EXPECT_EQ(Touch(), R::Oxidizes);
    EXPECT_EQ(B(), iron);
    Touch();
    EXPECT_EQ(B(), Code(Rust));
    EXPECT_EQ(w().ReactionType, 2);
    // The discovery is kept under the iron's code, although the cell already holds rust.
    EXPECT_TRUE(w().PairDiscovered(Code(Water), iron));
  }
}

TEST_F(Authored, MoltenSulfurSetsAndBoilsTheWaterWhenHot) {
  for (int t : {130, 200}) {
    world = std::make_unique<SandWorld>();
    Place(Water, MoltenSulfur);
    w().temperature[Ib()] = static_cast<std::int16_t>(t);
    // At 130 the sulfur sets and the water stays; at 200 the water also turns to steam. Either way
    // the sulfur ends at 100 and one cooling is counted.
    EXPECT_EQ(Touch(), t > 150 ? R::Boils : R::Freezes);
    EXPECT_EQ(B(), Code(Sulfur));
    EXPECT_EQ(T(BX, Y), 100);
    EXPECT_EQ(A(), t > 150 ? Code(Steam) : Code(Water));
    EXPECT_EQ(w().Cooled, 1);
  }
}

TEST_F(Authored, NitrogenSlushFreezesTheWaterAroundIt) {
  w().Rect(AX - 1, Y - 1, 3, 3, Water);
  w().Set(AX - 1, Y + 1, SaltWater);
  // Placed after the water block, which would otherwise overwrite it. The block is centred on cell
  // a, so the slush takes its right middle cell.
  w().Set(BX, Y, NitrogenSlush);
  EXPECT_EQ(Touch(), R::Freezes);
  EXPECT_EQ(B(), Code(Gas));
  // 9 - 1 = 8, which includes the salt water in the corner: it freezes to ice as well.
  EXPECT_EQ(w().Count(Ice), 8);  // the 3 x 3 around the water, less the slush cell
  EXPECT_EQ(w().Cooled, 8);
}

TEST_F(Authored, VinegarEatsLimestoneWithBubbles) {
  w().Set(AX, Y, Vinegar);
  w().Set(BX, Y, Limestone);
  for (int k = 1; k < 20; ++k) {
    Touch();
    // The first bubble appears above the limestone on the fourth contact. The world is never
    // stepped, so it stays there through the nineteenth.
    EXPECT_EQ(At(BX, Y + 1), k >= 4 ? Code(Bubble) : 0) << k;
  }
  EXPECT_EQ(B(), Code(Limestone));
  EXPECT_EQ(Touch(), R::Fizzes);
  EXPECT_EQ(B(), Code(Sand));
  EXPECT_EQ(w().Corroded, 1);
}

TEST_F(Authored, SulfurDioxideWiltsAPlantAfterSixContacts) {
  Place(SulfurDioxide, Plant);
  int contacts = 0;
  while (B() == Code(Plant) && contacts < 20) {
    // The gas is put back before each contact, but the plant is not, because placing it anew could
    // lose the wear it has gathered. The limit of 20 ends the loop if the plant never wilts.
    w().Set(AX, Y, SulfurDioxide);
    EXPECT_EQ(Touch(), R::Dissolves);
    ++contacts;
  }
  EXPECT_EQ(contacts, 6);
  EXPECT_EQ(B(), Code(Ash));
  EXPECT_EQ(w().Corroded, 1);
}

TEST_F(Authored, BubblePopsOnSolidsOnly) {
  R r;
  Place(Bubble, Stone);
  ASSERT_TRUE(Try(r));
  EXPECT_EQ(A(), 0);
  Place(Water, Bubble);
  // Water is no solid, so the rule declines and the bubble stays.
  EXPECT_FALSE(Try(r));
  EXPECT_EQ(B(), Code(Bubble));
}

// Three contacts the authored rules must leave alone. Baking soda does react with lava, as the
// table of single contacts shows, so the flame rules have to tell fire and lava apart.
TEST_F(Authored, FireDoesNotFireClayAndSodaNeedsLava) {
  R r;
  Place(Fire, Clay);
  EXPECT_FALSE(Try(r));
  Place(Fire, BakingSoda);
  EXPECT_FALSE(Try(r));
  Place(Lava, Lava);
  EXPECT_FALSE(Try(r));
}

}  // namespace
}  // namespace Kestrum2D
