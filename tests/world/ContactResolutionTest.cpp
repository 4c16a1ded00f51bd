/*
 * Checks what happens when two neighbouring cells meet: which ContactResult comes back and how the
 * cells, their life, temperature and wear, and the world's counters change. Many tests place a
 * pair at (40, 40) and (41, 40) and call ResolveContact through Touch without stepping the world,
 * so nothing moves or ages in between. Others call Corrode, a generic effect or the gel's ignition
 * directly. Counters, reaction fields and the discovery log build up in the world, so a fresh one
 * is made where a second case has to start clean.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "progress/keys/DiscoveryRules.h"
#include "world/ContactEffects.h"
#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/SandContactTables.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using enum Element;
using R = ContactResult;

// One contact at a time between a cell at (40, 40) and its right neighbour, with cell a first.
class Contacts : public WorldTest {
 protected:
  static constexpr int AX = 40, BX = 41, Y = 40;

  void Place(int a, int b) {
    w().Set(AX, Y, a);
    w().Set(BX, Y, b);
  }
  void Place(Element a, Element b) { Place(Code(a), Code(b)); }
  R Touch() { return static_cast<R>(w().ResolveContact(AX, Y, BX, Y)); }
  R Touch(Element a, Element b) {
    Place(a, b);
    return Touch();
  }
  int A() { return At(AX, Y); }
  int B() { return At(BX, Y); }
  int Ia() { return w().Id(AX, Y); }
  int Ib() { return w().Id(BX, Y); }
  ContactCell CellA() { return {Ia(), AX, Y}; }
  ContactCell CellB() { return {Ib(), BX, Y}; }
  // Packs the pair's key and the result into the one number that the log stores. The result is
  // part of the match, so the same pair logged with another result is not found.
  bool Logged(int a, int b, R r) {
    const std::int64_t e = DiscoveryRules::Pack(DiscoveryRules::Key(a, b), static_cast<int>(r));
    return std::find(w().Discovered.begin(), w().Discovered.end(), e) != w().Discovered.end();
  }
};

// Acid contacts a kind withstands before it turns to smoke: only even ticks count.
TEST_F(Contacts, CorrosionResistanceByKind) {
  const struct {
    int target;
    int resistance;
  } rows[] = {
      {Code(Sand), 12},  {Code(Soil), 12},      {Code(Mud), 12},   {Code(Stone), 36}, {Code(Copper), 36},
      {Code(Brick), 36}, {Code(Concrete), 36},  {Code(Wood), 18},  {Code(Limestone), 18},
      {Code(Seed), 10},  {Code(Plant), 10},     {Code(Paper), 10}, {Code(Fabric), 10},
      {Code(Ice), 24},   {Code(Ash), 24},       {60, 24},  // an element sample
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.target);
    world = std::make_unique<SandWorld>();
    Place(Code(Acid), row.target);
    for (int k = 1; k < row.resistance; ++k) {
      // Only the even tick of each pair wears the target. For stone, k runs to 35, which leaves a
      // wear of 35, and the contact at tick 1000 is the 36th that removes it.
      w().Tick = 2 * k;
      w().Corrode(Ia(), Ib(), BX, Y);
      w().Tick = 2 * k + 1;
      w().Corrode(Ia(), Ib(), BX, Y);
    }
    EXPECT_EQ(B(), row.target);
    EXPECT_EQ(w().corrosion[Ib()], row.resistance - 1);
    EXPECT_EQ(w().Corroded, 0);
    w().Tick = 1000;
    w().Corrode(Ia(), Ib(), BX, Y);
    EXPECT_EQ(B(), Code(Smoke));
    EXPECT_EQ(L(BX, Y), 40);
    EXPECT_EQ(w().Corroded, 1);
    EXPECT_EQ(w().ReactionType, 2);
    EXPECT_EQ(w().ReactionX, BX);
    EXPECT_EQ(L(AX, Y), 79);  // the acid paid one cell of its strength
  }
}

TEST_F(Contacts, AcidAgainstStoneNeedsThirtySixEvenTicksAndGlassNever) {
  Place(Acid, Stone);
  for (int k = 0; k < 70; ++k) {
    w().Tick = k;
    EXPECT_EQ(Touch(), R::Dissolves);
  }
  EXPECT_EQ(B(), Code(Stone));  // 35 even ticks so far
  EXPECT_EQ(w().corrosion[Ib()], 35);
  w().Tick = 70;
  Touch();
  EXPECT_EQ(B(), Code(Smoke));
  EXPECT_TRUE(Logged(Code(Acid), Code(Stone), R::Dissolves));

  world = std::make_unique<SandWorld>();
  Place(Acid, Glass);
  for (int k = 0; k < 300; ++k) {
    w().Tick = k;
    EXPECT_EQ(Touch(), R::StableContact);
  }
  EXPECT_EQ(B(), Code(Glass));
  EXPECT_EQ(w().corrosion[Ib()], 0);
  EXPECT_EQ(L(AX, Y), 80);
  EXPECT_TRUE(w().Discovered.empty());
}

TEST_F(Contacts, SpentAcidTurnsToWater) {
  for (int strength : {0, 1, 2}) {
    SCOPED_TRACE(strength);
    world = std::make_unique<SandWorld>();
    w().Set(AX, Y, Acid, 0);
    w().life[Ia()] = static_cast<std::uint16_t>(strength);
    // A strength of 0 still eats one cell, as does 1, and 2 eats two; the last cell eaten turns
    // the acid into water.
    for (int eaten = 0; eaten < std::max(strength, 1); ++eaten) {
      w().Set(BX, Y, Ice, 0);
      // Ice withstands 24 contacts, so a wear of 23 makes the next one remove it.
      w().corrosion[Ib()] = 23;
      w().Corrode(Ia(), Ib(), BX, Y);
      EXPECT_EQ(B(), Code(Smoke));
    }
    EXPECT_EQ(A(), Code(Water));
    EXPECT_EQ(w().Corroded, std::max(strength, 1));
  }
}

TEST_F(Contacts, ChlorineSampleBecomesAcidThatEatsSeventyCells) {
  EXPECT_EQ(Touch(Element{49}, Water), R::Dissolves);
  EXPECT_EQ(A(), Code(Acid));
  EXPECT_EQ(L(AX, Y), 70);
  EXPECT_EQ(B(), Code(Water));
  EXPECT_EQ(w().ReactionType, 2);
  EXPECT_TRUE(Logged(49, Code(Water), R::Dissolves));
  // Salt water is not the Water kind: the catalogue result applies instead.
  world = std::make_unique<SandWorld>();
  Place(Element{49}, SaltWater);
  Touch();
  EXPECT_EQ(A(), 49);
}

TEST_F(Contacts, FeaturedSamplesReactWhicheverCellTheyAre) {
  // The life column uses -1 for an unchecked value, because 0 is a real expectation in the coal
  // rows.
  const struct {
    int sample;
    Element partner;
    int becomes;  // -1: not checked (a blast decides what is left)
    int life;
    int temperature;  // 0: not checked
    int burned;
    R result;
  } rows[] = {
      {33, Fire, -1, -1, 0, 0, R::Explodes},
      {38, Fire, Code(Coal), 0, 560, 0, R::Burns},
      {38, Lava, Code(Coal), 0, 560, 0, R::Burns},
      {44, Fire, Code(Spark), 30, 0, 1, R::Burns},
      {44, Lava, Code(Spark), 30, 0, 1, R::Burns},
      {47, Fire, Code(Fire), 190, 0, 1, R::Burns},
      {48, Lava, Code(Smoke), 115, 0, 1, R::Burns},
  };
  for (const auto& row : rows)
    for (bool sampleFirst : {true, false}) {
      SCOPED_TRACE(std::to_string(row.sample) + (sampleFirst ? " first" : " second"));
      world = std::make_unique<SandWorld>();
      if (sampleFirst)
        Place(row.sample, Code(row.partner));
      else
        Place(Code(row.partner), row.sample);
      EXPECT_EQ(Touch(), row.result);
      // The reaction is reported at the sample's cell in both orders, so the expected column moves
      // with it.
      const int sx = sampleFirst ? AX : BX;
      if (row.becomes >= 0) { EXPECT_EQ(At(sx, Y), row.becomes); }
      if (row.life >= 0) { EXPECT_EQ(L(sx, Y), row.life); }
      if (row.temperature) { EXPECT_EQ(T(sx, Y), row.temperature); }
      EXPECT_EQ(w().Burned, row.burned);
      EXPECT_EQ(w().ReactionType, 3);
      EXPECT_EQ(w().ReactionX, sx);
      EXPECT_TRUE(Logged(row.sample, Code(row.partner), row.result));
    }
}

TEST_F(Contacts, FeaturedSampleWithAnotherPartnerTakesTheCatalogueResult) {
  // The expected result is read from the table, so the test holds for whatever the catalogue
  // gives. What matters is that the sample stays and no reaction is reported: -100 is the
  // ReactionTick of a world that has had none.
  const R r = SandContactTables::Between(33, Code(Lava));
  EXPECT_EQ(Touch(Element{33}, Lava), r);
  EXPECT_EQ(A(), 33);
  EXPECT_EQ(w().ReactionTick, -100);
}

TEST_F(Contacts, GenericExtinguishTurnsEveryFireSideToSteam) {
  // Putting out a fire sets the reaction fields but leaves Cooled at 0, while freezing water does
  // count there.
  EXPECT_EQ(Touch(Water, Fire), R::Extinguishes);
  EXPECT_EQ(A(), Code(Water));
  EXPECT_EQ(B(), Code(Steam));
  EXPECT_EQ(L(BX, Y), 60);
  EXPECT_EQ(w().ReactionType, 1);
  EXPECT_EQ(w().ReactionX, BX);
  EXPECT_EQ(w().Cooled, 0);
  EXPECT_TRUE(Logged(Code(Water), Code(Fire), R::Extinguishes));
}

TEST_F(Contacts, GenericFreezeCoolsWaterByThreeUntilItIsIce) {
  Place(Water, Ice);
  // Each contact takes 3 off: 7, 4, 1, then -2, where the water turns to ice. The first contact
  // already returns Freezes, but only the one that changes a cell is logged.
  w().temperature[Ia()] = 7;
  EXPECT_EQ(Touch(), R::Freezes);
  EXPECT_EQ(T(AX, Y), 4);
  EXPECT_EQ(A(), Code(Water));
  EXPECT_TRUE(w().Discovered.empty());  // nothing changed yet
  Touch();
  EXPECT_EQ(A(), Code(Water));
  Touch();  // 1 -> -2
  EXPECT_EQ(A(), Code(Ice));
  EXPECT_EQ(w().Cooled, 1);
  EXPECT_EQ(w().ReactionType, 1);
  EXPECT_TRUE(Logged(Code(Water), Code(Ice), R::Freezes));
  // The cooling stops at -20.
  world = std::make_unique<SandWorld>();
  Place(Water, Ice);
  w().temperature[Ia()] = -19;
  Touch();
  EXPECT_EQ(A(), Code(Ice));
  EXPECT_EQ(T(AX, Y), -20);  // the new ice's own default
}

// No reachable pair has a generic boil (every water pair that boils is authored), so the effect
// is driven directly.
TEST_F(Contacts, GenericBoilTurnsWaterOrCoolantToSteam) {
  for (Element liquid : {Water, Coolant}) {
    world = std::make_unique<SandWorld>();
    Place(Stone, liquid);
    // The effect takes the traits of both cells in the same order as the cells. It makes the steam
    // but reports no reaction, so ReactionTick stays at -100.
    ContactEffects::Generic(w(), R::Boils, CellA(), CellB(), SandContactTables::Traits(Code(Stone)),
                            SandContactTables::Traits(Code(liquid)));
    EXPECT_EQ(A(), Code(Stone));
    EXPECT_EQ(B(), Code(Steam));
    EXPECT_EQ(L(BX, Y), 100);
    EXPECT_EQ(w().ReactionTick, -100);
  }
}

TEST_F(Contacts, GenericBurnHeatsTheFuelAndFeedsTheFlame) {
  Place(Fire, Wood);
  // A short-lived flame shows the feeding: the contact raises its life from 20 to 180.
  w().life[Ia()] = 20;
  EXPECT_EQ(Touch(), R::Burns);
  EXPECT_EQ(T(BX, Y), 62);
  EXPECT_EQ(L(AX, Y), 180);
  EXPECT_TRUE(Logged(Code(Fire), Code(Wood), R::Burns));  // logged although nothing changed code

  world = std::make_unique<SandWorld>();
  Place(Lava, Wood);
  w().temperature[Ib()] = 1150;
  Touch();
  EXPECT_EQ(T(BX, Y), 1200);  // +95 beside lava, capped
}

TEST_F(Contacts, GenericIgnitesBurnsTheMetalAndBoilsTheWater) {
  EXPECT_EQ(Touch(Water, Element{43}), R::Ignites);
  EXPECT_EQ(A(), Code(Steam));
  EXPECT_EQ(L(AX, Y), 70);
  EXPECT_EQ(B(), Code(Fire));
  EXPECT_EQ(L(BX, Y), 80);
  EXPECT_TRUE(w().Discovered.empty());  // a sample with a core material is not in the book
}

TEST_F(Contacts, GenericConductChargesFromALiveChargeSourceOnly) {
  Place(Spark, Copper);
  // The copper gets the full 24 although the spark has only 5 left: the source's life decides
  // whether it charges, not how much.
  w().life[Ia()] = 5;
  EXPECT_EQ(Touch(), R::Conducts);
  EXPECT_EQ(L(BX, Y), 24);
  EXPECT_TRUE(w().Discovered.empty());  // conducting is not collectable

  world = std::make_unique<SandWorld>();
  Place(Copper, Spark);
  // A spark with a life of 0 is no charge source, and 1 is enough to make it one.
  w().life[Ib()] = 0;
  Touch();
  EXPECT_EQ(L(AX, Y), 0);
  EXPECT_FALSE(w().ChargeSource(Ib()));
  w().life[Ib()] = 1;
  EXPECT_TRUE(w().ChargeSource(Ib()));
}

TEST_F(Contacts, GenericExplodeLaunchesAFireworkInsteadOfABlast) {
  Place(Fire, Firework);
  EXPECT_EQ(Touch(), R::Explodes);
  EXPECT_TRUE(Logged(Code(Fire), Code(Firework), R::Explodes));
}

TEST_F(Contacts, UnchangedPairsAreNotLogged) {
  // Each contact has a result but changes neither cell, so none of them reaches the log.
  EXPECT_EQ(Touch(Steam, Water), R::Mixes);
  EXPECT_EQ(Touch(Copper, Copper), R::Conducts);
  EXPECT_EQ(Touch(Sand, Stone), R::StableContact);
  EXPECT_TRUE(w().Discovered.empty());
}

TEST_F(Contacts, EmptyOrOutsideCellsDoNothing) {
  w().Set(0, 0, Water);
  // A contact that does nothing must not advance the seed either, or the random choices that
  // follow it would come out differently.
  const std::uint32_t seed = w().seed;
  EXPECT_EQ(w().ResolveContact(0, 0, -1, 0), 0);
  EXPECT_EQ(w().ResolveContact(0, 0, 1, 0), 0);
  EXPECT_EQ(w().ResolveContact(0, 0, 0, w().Height()), 0);
  EXPECT_EQ(w().seed, seed);
  EXPECT_EQ(At(0, 0), Code(Water));
}

TEST_F(Contacts, SaturatedLooksAtTheFourNeighbours) {
  // Salt water counts as a wet neighbour, and the left neighbour of column 0 lies outside the
  // world.
  w().Set(1, 5, SaltWater);
  EXPECT_TRUE(w().Saturated(0, 5));
  w().Set(20, 0, Stone);
  w().Set(21, 0, Stone);
  w().Set(20, 1, Stone);
  w().Set(18, 1, Water);  // a diagonal does not count
  EXPECT_FALSE(w().Saturated(20, 0));
  EXPECT_FALSE(w().Saturated(0, 0));
}

TEST_F(Contacts, EitherPicksTheCellHoldingTheWantedKind) {
  // The first argument is the wanted kind, the next two are the kinds held by the cells and the
  // last two their indices. The first cell wins when both match, and -1 means neither does.
  EXPECT_EQ(SandWorld::Either(5, 5, 2, 10, 11), 10);
  EXPECT_EQ(SandWorld::Either(2, 5, 2, 10, 11), 11);
  EXPECT_EQ(SandWorld::Either(2, 2, 2, 10, 11), 10);
  EXPECT_EQ(SandWorld::Either(3, 5, 2, 10, 11), -1);
}

TEST_F(Contacts, ThermiteGelIgnitesIntoMoltenMetalWithAFlameAbove) {
  w().Set(10, 10, ThermiteGel);
  w().IgniteThermiteGel(w().Id(10, 10));
  EXPECT_EQ(At(10, 10), Code(MoltenMetal));
  EXPECT_EQ(T(10, 10), 1600);
  EXPECT_EQ(At(10, 11), Code(Fire));
  EXPECT_EQ(L(10, 11), 140);
  EXPECT_EQ(w().Burned, 1);
  EXPECT_EQ(w().ReactionType, 3);
  // Under the top row, or with something above, no flame is made.
  w().Set(12, w().Height() - 1, ThermiteGel);
  // The cell above would lie outside the world here, so the upward flame has to be skipped.
  w().IgniteThermiteGel(w().Id(12, w().Height() - 1));
  w().Set(14, 10, ThermiteGel);
  w().Set(14, 11, Stone);
  w().IgniteThermiteGel(w().Id(14, 10));
  EXPECT_EQ(At(14, 11), Code(Stone));
  // Ignitions without a flame count as well: one from the first gel cell and two from these.
  EXPECT_EQ(w().Burned, 3);
}

}  // namespace
}  // namespace Kestrum2D
