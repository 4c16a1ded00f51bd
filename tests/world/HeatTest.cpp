/*
 * Runs the world's heat pass on small hand-built scenes and checks the stability table that tells
 * it which cells can be left alone. The first tests ask SandWorld::StableAt directly, for chosen
 * degrees and then for every code against kThermalRows, a second statement of the same rules. The
 * others place cells, write their temperatures, step the world and read back cells, life,
 * temperatures and counters. Order matters there: a temperature is written after its cell is
 * placed, and the steps must reach a tick divisible by four, because heat runs only on those.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {
namespace {

using E = Element;
using Heat = WorldTest;

// Writes straight into the temperature array, so nothing is told that the cell changed. Call it
// after Set or Rect, or placing the cell may overwrite the value.
void SetT(SandWorld& w, int x, int y, int t) { w.temperature[w.Id(x, y)] = static_cast<std::int16_t>(t); }

// Neighbouring degrees pin the exact edge of a range: water holds at 1 and 99 and gives way at 0
// and 100, so a comparison that is off by one fails here.
TEST(HeatStability, TableAnswersTheDryRun) {
  struct Case {
    E e;
    int t;
    bool stable;
  };
  // Stone has no row in kThermalRows, so its edges at -500 and 2500 are those of the table itself:
  // one degree outside, StableAt answers false for it.
  const Case cases[] = {
      {E::Stone, 2500, true},     {E::Stone, 2501, false},     {E::Stone, -500, true},    {E::Stone, -501, false},
      {E::Fire, 650, false},      {E::Fire, 20, false},        {E::Water, 99, true},      {E::Water, 100, false},
      {E::Water, 1, true},        {E::Water, 0, false},        {E::Lava, 1000, true},     {E::Lava, 999, false},
      {E::Explosive, 20, true},   {E::Explosive, 21, false},   {E::Explosive, 19, false}, {E::Firework, 20, true},
      {E::LiquidGallium, 30, true}, {E::LiquidGallium, 29, false}, {E::LiquidGallium, -40, false},
      {E::Paper, 140, true},      {E::Paper, 141, false},      {E::Fabric, 191, false},   {E::Wood, 239, true},
      {E::Wood, 240, false},      {E::DryIce, -45, true},      {E::DryIce, -44, false},   {E::Pumice, 1100, false},
      {E::MoltenSulfur, 113, true}, {E::MoltenSulfur, 231, true}, {E::MoltenSulfur, 232, false},
      {E::MoltenSulfur, 112, false}, {E::Steam, 80, true},     {E::Steam, 79, false},     {E::Sand, 1000, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SandWorld::StableAt(Code(c.e), c.t), c.stable) << Code(c.e) << " at " << c.t;
  // The sample and the liquid swap at one edge: at 29 the sample is stable and the liquid is not,
  // at 30 it is the other way round.
  EXPECT_FALSE(SandWorld::StableAt(SandWorld::GalliumSample, 30));
  EXPECT_TRUE(SandWorld::StableAt(SandWorld::GalliumSample, 29));
  EXPECT_TRUE(SandWorld::StableAt(40, 5000 - 4500)) << "other samples only pass heat on";
  // Count is the first code past the end and -1 the last before the start. Neither has a row in
  // the table, and both answer unstable.
  EXPECT_FALSE(SandWorld::StableAt(MaterialCodes::Count, 20));
  EXPECT_FALSE(SandWorld::StableAt(-1, 20));
}

// A cell at (x, y) in a stone cup, everything at temperature t.
void Cup(SandWorld& w, int x, int y, int code, int t) {
  // For (50, 50) this lays stone over x 49 to 51 and y 48 to 51, opens the cell above at (50, 51)
  // and puts the code in the middle. The temperatures come last, so they replace whatever the
  // placed cells started with, the open cell included.
  w.Rect(x - 1, y - 2, 3, 4, E::Stone);
  w.Set(x, y + 1, E::Empty);
  w.Set(x, y, code);
  for (int yy = y - 2; yy <= y + 1; ++yy)
    for (int xx = x - 1; xx <= x + 1; ++xx) SetT(w, xx, yy, t);
}

// Every thermal rule as a threshold: a material is unstable at t >= at (rises) or t <= at
// (falls). Explosive, Firework, Paper, Fabric and liquid gallium answer their dry run apart.
struct ThermalRow {
  E e;
  bool rises;
  // The threshold itself is unstable: Sand at 1001 has to run its rule, Sand at 1000 does not.
  int at;
};
// Two rows for one material leave a stable window between them: MeltedWax falls at 50 and rises at
// 181, so it is stable from 51 to 180. A material without a row counts as stable over the whole
// table unless UnstableByTable handles it before the rows. A new thermal rule needs its row here,
// or EveryMaterialFollowsTheRuleTable fails.
constexpr ThermalRow kThermalRows[] = {
    {E::Sand, true, 1001},           {E::Water, true, 100},          {E::Water, false, 0},
    {E::Wood, true, 240},            {E::Lava, false, 999},          {E::Oil, true, 180},
    {E::Steam, false, 79},           {E::Ice, true, 2},              {E::Snow, true, 2},
    {E::Plant, true, 240},           {E::Gunpowder, true, 151},      {E::Fuse, true, 125},
    {E::Coal, true, 350},            {E::Mud, true, 106},            {E::Clay, true, 531},
    {E::Wax, true, 66},              {E::MeltedWax, false, 50},      {E::MeltedWax, true, 181},
    {E::Plastic, true, 246},         {E::Honey, true, 246},          {E::Slime, true, 246},
    {E::Paper, true, 141},           {E::Fabric, true, 191},         {E::Alcohol, true, 171},
    {E::Methane, true, 161},         {E::DryIce, true, -44},         {E::SaltWater, true, 107},
    {E::SaltWater, false, -7},       {E::Tar, true, 261},            {E::Rubber, true, 261},
    {E::Kerosene, true, 136},        {E::Hydrogen, true, 116},       {E::MoltenMetal, false, 479},
    {E::Sugar, true, 181},           {E::Pollen, true, 181},         {E::Magnesium, true, 411},
    {E::Thermite, true, 331},        {E::LiquidNitrogen, true, -149}, {E::FireworkStars, true, 146},
    {E::Nitroglycerin, true, 91},    {E::Napalm, true, 126},         {E::CharcoalDust, true, 171},
    {E::FlashPowder, true, 106},     {E::Coolant, true, 76},         {E::Sulfur, true, 116},
    {E::Phosphorus, true, 46},       {E::Sawdust, true, 166},        {E::Flour, true, 146},
    {E::Resin, true, 116},           {E::Acetone, true, 56},         {E::Diesel, true, 156},
    {E::RocketFuel, true, 73},       {E::TNT, true, 176},            {E::DetonatorCord, true, 121},
    {E::LiquidOxygen, true, -149},   {E::HydrogenPeroxide, true, 106}, {E::MoltenGlass, false, 649},
    {E::Dough, true, 126},           {E::Bread, true, 236},          {E::Algae, true, 171},
    {E::Petrol, true, 56},           {E::Propane, true, 91},         {E::Acetylene, true, 76},
    {E::AluminiumPowder, true, 611}, {E::Quartz, true, 1051},        {E::MoltenSalt, false, 499},
    {E::Bleach, true, 106},          {E::PetrolVapour, true, 71},    {E::ANFO, true, 221},
    {E::Dynamite, true, 121},        {E::SodiumMetal, true, 96},     {E::PotassiumMetal, true, 71},
    {E::WoodChips, true, 146},       {E::CharCloth, true, 91},       {E::LiquidHelium, true, -244},
    {E::EthanolGel, true, 66},       {E::LiquidHydrogen, true, -199}, {E::Peat, true, 166},
    {E::Cryogel, true, 29},          {E::NitrogenSlush, true, -169}, {E::ThermiteGel, true, 301},
    {E::MoltenSulfur, false, 112},   {E::MoltenSulfur, true, 232},   {E::LiquidGallium, false, 29},
    {E::WetSand, true, 100},         {E::CrudeOil, true, 260},       {E::LyeSolution, true, 118},
    {E::Charcoal, true, 350},        {E::Pumice, true, 1100},
};

// The rule table above, as the stability table should see it.
bool UnstableByTable(int code, int t) {
  // Unstable means that the pass has to run the material's rule, not that the cell will change:
  // liquid gallium at 10 degrees is unstable here and still stays liquid when it is alone.
  const E kind = SandWorld::Kind(code);
  if (kind == E::Fire) return true;
  // Asked by code, not by kind, because this one sample melts while other samples only pass heat
  // on.
  if (code == SandWorld::GalliumSample) return t >= 30;
  // Any temperature but 20 needs the rule, on either side, which a single rising or falling row
  // cannot express.
  if (kind == E::Explosive || kind == E::Firework) return t != 20;
  for (const ThermalRow& row : kThermalRows)
    if (row.e == kind && (row.rises ? t >= row.at : t <= row.at)) return true;
  return false;
}

// Goes through every code at every degree the table holds, so a rule changed in only one of the
// two places is found even where no case above looks.
TEST(HeatStability, EveryMaterialFollowsTheRuleTable) {
  for (int code = 0; code < MaterialCodes::Count; ++code) {
    int mismatches = 0;
    for (int t = SandWorld::StableMin; t < SandWorld::StableMin + SandWorld::StableSpan; ++t) {
      // One side says stable and the other unstable, so different answers mean agreement: water at
      // 99 gives true against false and is skipped.
      if (SandWorld::StableAt(code, t) != UnstableByTable(code, t)) continue;
      // Only the first wrong degree of a code is named, since a shifted threshold could otherwise
      // print hundreds of lines. The count below tells how far it is off.
      if (++mismatches == 1) ADD_FAILURE() << "code " << code << " at " << t;
    }
    EXPECT_EQ(mismatches, 0) << code;
  }
}

// A coal cell on a stone shelf as hot as the coal: air above and to both sides.
void CoalOnShelf(SandWorld& w, int t) {
  // The shelf reaches ten cells to either side of the coal and shares its temperature, so no heat
  // drains into the stone and takes coal at 350 below its ignition point before the first pass.
  w.Rect(60, 59, 21, 1, E::Stone);
  for (int x = 60; x <= 80; ++x) SetT(w, x, 59, t);
  w.Set(70, 60, E::Coal);
  SetT(w, 70, 60, t);
}

// Follows one coal cell from lighting to its end under six seeds, since embers and the final ash
// are left to chance.
TEST_F(Heat, CoalGlowsDropsEmbersAndBurnsOutToAshOrNothing) {
  int ash = 0;
  int embers = 0;
  for (int run = 0; run < 6; ++run) {
    w().Clear();
    // A fixed seed per run makes each outcome repeatable, and the large stride keeps the six seeds
    // far apart.
    w().seed = 7000u + static_cast<std::uint32_t>(run) * 104729u;
    CoalOnShelf(w(), 350);
    int passes = 0;
    int life = 0;
    bool seenEmber = false;
    while (At(70, 60) == Code(E::Coal) && passes < 400) {
      // Four ticks hold exactly one heat pass wherever the count starts, so passes counts heat
      // passes, the one that ends the burn included.
      Steps(4);
      ++passes;
      if (At(70, 60) != Code(E::Coal)) break;
      if (passes == 1) {
        EXPECT_EQ(T(70, 60), 950) << "burning coal glows";
        EXPECT_EQ(w().ReactionType, 3);
      }
      // Life holds the progress of the burn for coal, so a smaller value would mean that the fire
      // had started over.
      EXPECT_GE(L(70, 60), life) << "the burn only goes forward";
      life = L(70, 60);
      seenEmber = seenEmber || w().Count(E::Ember) > 0;
    }
    // With four ticks to a pass, the burn must take at least 640 ticks and end before 1600.
    EXPECT_GE(passes, 160) << run;
    EXPECT_LT(passes, 400) << "coal burns out: " << run;
    // The cell counts as burned once, when it lights, not once for each pass it spends burning.
    EXPECT_EQ(w().Burned, 1);
    if (seenEmber) ++embers;
    if (At(70, 60) == Code(E::Ash)) ++ash;
    else EXPECT_EQ(At(70, 60), 0);
  }
  // Both endings must turn up among the six runs. These bounds hang on the seeds: a change in the
  // order of random draws can move them without any rule being broken.
  EXPECT_GT(ash, 0);
  EXPECT_LT(ash, 6);
  EXPECT_GT(embers, 0);

  // Below its ignition temperature coal only passes heat on.
  w().Clear();
  CoalOnShelf(w(), 349);
  // Forty ticks are ten heat passes, at one degree below the 350 that lit the coal above.
  Steps(40);
  EXPECT_EQ(At(70, 60), Code(E::Coal));
  EXPECT_EQ(w().Burned, 0);
}

TEST_F(Heat, SmallDifferencesDoNotFlowAndTheChunkGoesQuiet) {
  w().Set(40, 40, E::Stone);
  w().Set(41, 40, E::Stone);
  SetT(w(), 41, 40, 30);
  // Stops just short of a heat tick, so that the single step after it is the one that runs the
  // pass.
  StepsUntilBefore(4);
  w().Step();
  EXPECT_EQ(T(40, 40), 20);
  EXPECT_EQ(T(41, 40), 30);
  Steps(4);
  // A difference of 10 is too small to flow between two stones, so there is no work left and the
  // chunk drops out of the scan.
  EXPECT_EQ(w().ThermalActiveChunks(), 0);
  // Twelve degrees between two plain cells move one degree.
  SetT(w(), 41, 40, 32);
  // The 32 went straight into the array of a chunk that had gone quiet, so this also shows that
  // the scan picks such a chunk up again by itself.
  Steps(4);
  EXPECT_EQ(T(40, 40), 21);
  EXPECT_EQ(T(41, 40), 31);
}

// The same 10 degrees that stay put between two stones move here, 2 degrees in one pass, because
// one side conducts. The sum stays 50: 20 + 30 before, 22 + 28 after.
TEST_F(Heat, ConductorsPassHeatFaster) {
  w().Set(40, 40, E::Stone);
  w().Set(41, 40, E::Copper);
  SetT(w(), 41, 40, 30);
  Steps(4);
  EXPECT_EQ(T(40, 40), 22);
  EXPECT_EQ(T(41, 40), 28);
}

TEST_F(Heat, HeatRunsOnlyEveryFourthTick) {
  w().Rect(20, 20, 3, 3, E::Stone);
  w().Set(21, 21, E::Water);
  for (int y = 20; y <= 22; ++y)
    for (int x = 20; x <= 22; ++x) SetT(w(), x, y, 100);
  // A fresh world reaches its first heat tick on the fourth step. The water is at its boiling
  // point from the start, so only the timing holds it back.
  for (int tick = 1; tick <= 3; ++tick) {
    w().Step();
    ASSERT_EQ(At(21, 21), Code(E::Water)) << tick;
  }
  w().Step();
  EXPECT_EQ(At(21, 21), Code(E::Steam));
  EXPECT_EQ(L(21, 21), 149) << "boiled with life 150, then stepped once";
}

TEST_F(Heat, WaterBoilsAtOneHundredNotNinetyNine) {
  for (int t : {99, 100}) {
    w().Clear();
    w().Rect(20, 20, 3, 3, E::Stone);
    w().Set(21, 21, E::Water);
    // Surround with stone just as hot, so nothing cools it first.
    for (int y = 20; y <= 22; ++y)
      for (int x = 20; x <= 22; ++x) SetT(w(), x, y, t);
    Steps(4);
    EXPECT_EQ(At(21, 21), t >= 100 ? Code(E::Steam) : Code(E::Water)) << t;
  }
}

// Each case shuts one cell in a stone box at its own temperature and runs one pass, so the change
// comes from the cell's rule and not from heat flowing in or out.
TEST_F(Heat, TableOfMeltingFreezingAndSetting) {
  struct Case {
    E from;
    int t;
    E to;
    // Expected value of the Cooled counter: 1 where lava, molten metal, glass, salt or sulfur
    // sets, but 0 for water freezing and for wax.
    int cooled;
    // Some rules keep the temperature, as lava does at 999, and others give the product one of its
    // own: Wax at 66 becomes MeltedWax at 85.
    int temperature;  // -1000: not checked
  };
  const Case cases[] = {
      {E::Lava, 999, E::Stone, 1, 999},          {E::Ice, 2, E::Water, 0, 2},
      {E::Snow, 5, E::Water, 0, 5},              {E::Water, -1, E::Ice, 0, -1},
      {E::Steam, 79, E::Water, 0, 79},           {E::Sand, 1001, E::Glass, 0, 20},
      {E::MoltenMetal, 479, E::Copper, 1, 479},  {E::MoltenGlass, 649, E::Glass, 1, 649},
      {E::MoltenSalt, 499, E::Salt, 1, 499},     {E::Sulfur, 116, E::MoltenSulfur, 0, 116},
      {E::MoltenSulfur, 112, E::Sulfur, 1, 112}, {E::Wax, 66, E::MeltedWax, 0, 85},
      {E::MeltedWax, 50, E::Wax, 0, 20},         {E::Mud, 106, E::Clay, 0, 20},
      {E::Clay, 531, E::Brick, 0, 20},           {E::Quartz, 1051, E::MoltenGlass, 0, 1100},
      {E::Dough, 126, E::Bread, 0, 85},          {E::Pumice, 1100, E::Lava, 0, 1100},
      {E::Resin, 116, E::MeltedWax, 0, 120},     {E::DryIce, -44, E::Gas, 0, 20},
      {E::SaltWater, 107, E::Salt, 0, 20},       {E::SaltWater, -7, E::Ice, 0, -20},
      {E::LiquidNitrogen, -149, E::Gas, 0, -149}, {E::Coolant, 76, E::Steam, 0, 76},
      {E::Cryogel, 29, E::Foam, 0, 20},          {E::LyeSolution, 118, E::Lye, 0, 118},
      {E::WetSand, 100, E::Sand, 0, 100},
  };
  for (const Case& c : cases) {
    w().Clear();
    w().Rect(30, 30, 3, 3, E::Stone);
    w().Set(31, 31, c.from);
    for (int y = 30; y <= 32; ++y)
      for (int x = 30; x <= 32; ++x) SetT(w(), x, y, c.t);
    w().Set(31, 32, E::Stone);
    SetT(w(), 31, 32, c.t);
    Steps(4);
    EXPECT_EQ(At(31, 31), Code(c.to)) << Code(c.from) << " at " << c.t;
    EXPECT_EQ(w().Cooled, c.cooled) << Code(c.from);
    // Compared only when the product is right, so that a wrong one is reported once and not twice.
    if (c.temperature != -1000 && At(31, 31) == Code(c.to)) {
      EXPECT_EQ(T(31, 31), c.temperature) << Code(c.from);
    }
  }
}

TEST_F(Heat, LavaSettingMarksACoolingReaction) {
  w().Set(60, 60, E::Lava);
  SetT(w(), 60, 60, 999);
  Steps(4);
  // Counted over the whole world, because the lava hangs in the air and may have moved before the
  // pass reaches it.
  EXPECT_EQ(w().Count(E::Stone), 1);
  EXPECT_EQ(w().Cooled, 1);
  EXPECT_EQ(w().ReactionType, 1);
  EXPECT_EQ(w().ReactionTick, 4);
}

TEST_F(Heat, FireIsPinnedAtItsBurningTemperature) {
  w().Rect(40, 40, 3, 3, E::Ice);
  // The long life keeps the flame from running out within the twelve ticks watched, while the ice
  // around it draws heat away.
  w().Set(41, 41, E::Fire, 5000);
  w().Rect(40, 43, 3, 1, E::Stone);
  for (int pass = 0; pass < 3; ++pass) {
    Steps(4);
    if (At(41, 41) == Code(E::Fire)) {
      EXPECT_EQ(T(41, 41), 650);
    }
  }
}

TEST_F(Heat, ExplosivesBesideWaterAreCooledInsteadOfGoingOff) {
  Floor();
  // Two stone columns pen the explosive and the water together on the floor, so the water cannot
  // run off and leave it dry.
  w().Rect(40, 1, 1, 2, E::Stone);
  w().Set(41, 1, E::Explosive);
  w().Set(42, 1, E::Water);
  w().Rect(43, 1, 1, 2, E::Stone);
  SetT(w(), 41, 1, 151);
  // This is tick 1, not a heat tick, so the cooling comes from the ordinary step and does not wait
  // for the pass.
  w().Step();
  EXPECT_EQ(T(41, 1), 20) << "the step cools it at once";
  SetT(w(), 41, 1, 151);
  StepsUntilBefore(4);
  w().Step();
  EXPECT_EQ(At(41, 1), Code(E::Explosive));
  EXPECT_EQ(T(41, 1), 20);
}

TEST_F(Heat, LiquidGalliumFreezesBesideASampleOrBelowMinusThirty) {
  Cup(w(), 50, 50, Code(E::LiquidGallium), 10);
  Steps(8);
  EXPECT_EQ(At(50, 50), Code(E::LiquidGallium)) << "alone at 10 °C it stays liquid";

  // Replaces the stone under the liquid with a sample. The liquid is still at 10 degrees, so the
  // new neighbour alone makes it freeze.
  w().Set(50, 49, SandWorld::GalliumSample);
  SetT(w(), 50, 49, 10);
  StepsUntilBefore(4);
  w().Step();
  EXPECT_EQ(At(50, 50), SandWorld::GalliumSample);
  // Freezing warms the cell by 4 degrees: 10 becomes 14 here, and -31 becomes -27 below.
  EXPECT_EQ(T(50, 50), 14);

  w().Clear();
  Cup(w(), 80, 60, Code(E::LiquidGallium), -31);
  Steps(4);
  EXPECT_EQ(At(80, 60), SandWorld::GalliumSample);
  EXPECT_EQ(T(80, 60), -27);
}

TEST_F(Heat, WoodWithAirBurnsForEightyPassesThenFallsToAshOrNothing) {
  int ash = 0;
  for (int run = 0; run < 8; ++run) {
    w().Clear();
    w().seed = 5000u + static_cast<std::uint32_t>(run) * 104729u;
    w().Set(80, 60, E::Wood);
    SetT(w(), 80, 60, 300);
    int passes = 0;
    while (At(80, 60) == Code(E::Wood) && passes < 200) {
      Steps(4);
      ++passes;
      if (At(80, 60) == Code(E::Wood) && passes == 1) {
        EXPECT_EQ(w().Burned, 1);
        EXPECT_EQ(w().ReactionType, 3);
      }
    }
    // The pass in which the wood disappears is counted too, so the burn lasts exactly 80 passes,
    // or 320 ticks.
    EXPECT_EQ(passes, 80);
    EXPECT_EQ(w().Burned, 1);
    if (At(80, 60) == Code(E::Ash)) {
      ++ash;
      EXPECT_EQ(T(80, 60), 300);
    } else {
      EXPECT_EQ(At(80, 60), 0);
    }
  }
  // At least one of the eight runs must leave nothing behind. Ash in any of them is allowed but
  // not required.
  EXPECT_LT(ash, 8);
}

TEST_F(Heat, AWoodPlankBurnsToAshAndSmoke) {
  Floor();
  // Sixty cells of wood on a stone ledge, lit at one end only, so the fire has to travel the
  // length of the plank by itself.
  w().Rect(60, 10, 20, 3, E::Wood);
  w().Rect(60, 9, 20, 1, E::Stone);
  w().Set(60, 13, E::Fire);
  SetT(w(), 60, 12, 400);
  int smokeSeen = 0;
  for (int k = 0; k < 3000 && w().Count(E::Wood) > 0; ++k) {
    w().Step();
    // The highest count is kept, because smoke that rose and faded would be missed by a look at
    // the end.
    smokeSeen = std::max(smokeSeen, w().Count(E::Smoke));
  }
  EXPECT_LE(w().Count(E::Wood), 10) << "most of the plank burns away";
  EXPECT_GT(smokeSeen, 0);
  EXPECT_GT(w().Count(E::Ash), 0);
  // At least 50 of the 60 cells are gone by now, yet only 40 have to show in Burned.
  EXPECT_GE(w().Burned, 40) << "cells that charred first are not counted again";
}

TEST_F(Heat, WaterQuenchesBurningWood) {
  Floor();
  w().Rect(40, 1, 1, 3, E::Stone);
  w().Set(41, 1, E::Wood);
  w().Set(42, 1, E::Water);
  w().Rect(43, 1, 1, 3, E::Stone);
  // The stone lid closes the pocket, so the water stays beside the wood.
  w().Set(41, 2, E::Stone);
  w().Set(42, 2, E::Stone);
  SetT(w(), 41, 1, 500);
  Steps(4);
  EXPECT_EQ(At(41, 1), Code(E::Wood));
  // One pass brings the wood from 500 to 90, far below the 240 at which it would need its rule
  // again.
  EXPECT_EQ(T(41, 1), 90);
  EXPECT_EQ(w().Burned, 0);
}

TEST_F(Heat, WoodWithoutAirCharsWithoutFlames) {
  w().Rect(40, 40, 5, 5, E::Stone);
  for (int y = 40; y < 45; ++y)
    for (int x = 40; x < 45; ++x) SetT(w(), x, y, 400);
  w().Set(42, 42, E::Wood);
  SetT(w(), 42, 42, 400);
  // 150 passes, nearly twice the 80 that finish wood in the open.
  Steps(4 * 150);
  EXPECT_EQ(At(42, 42), Code(E::Wood));
  // Life counts the charring and comes to rest at the budget, so the wood stays in place however
  // long it is kept hot without air.
  EXPECT_EQ(L(42, 42), SandWorld::WoodFlameBudget);
  EXPECT_EQ(w().Count(E::Fire), 0);
  EXPECT_EQ(w().Burned, 0);
}

TEST_F(Heat, DryPaperIgnitesButWetPaperWaits) {
  w().Rect(40, 40, 3, 3, E::Stone);
  // For paper the fourth argument, its life, is how wet it is. At 200 degrees it is well past the
  // 141 where its rule starts, and only the wetness holds it back.
  w().Set(41, 41, E::Paper, 200);
  for (int y = 40; y <= 42; ++y)
    for (int x = 40; x <= 42; ++x) SetT(w(), x, y, 200);
  Steps(8);
  EXPECT_EQ(At(41, 41), Code(E::Paper));
  // Dries the paper by hand and changes nothing else, so the next pass can differ only because of
  // the wetness.
  w().life[w().Id(41, 41)] = 0;
  Steps(4);
  EXPECT_EQ(At(41, 41), Code(E::Fire));
  EXPECT_EQ(L(41, 41), 149) << "ignited with life 150 and stepped once";
}

TEST_F(Heat, OutOfTableTemperaturesRunTheirRuleEveryPass) {
  w().Set(60, 60, E::Stone);
  // 2600 is above the table's last degree, 2500, so the stone can never be passed over as stable
  // and its chunk stays active, though the stone itself has no rule that changes it.
  SetT(w(), 60, 60, 2600);
  Steps(4);
  EXPECT_EQ(w().ThermalActiveChunks() > 0, true);
  EXPECT_EQ(At(60, 60), Code(E::Stone));
}

}  // namespace
}  // namespace Kestrum2D
