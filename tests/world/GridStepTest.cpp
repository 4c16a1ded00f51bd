/*
 * Tests the rules that move and change cells when the world steps. Each scene is built from a few
 * cells, often boxed in with stone, then stepped and read back as materials, life, temperature and
 * counters. Row 0 is the bottom and y grows upwards; several rules run only on ticks divisible by
 * a fixed number, so the tick count matters. Where the outcome is random, the tests check totals
 * exactly and shares within a tolerance. The last tests call the density, seed and move functions
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using GridStep = WorldTest;

// Height of the column x counted from row `base` while it holds `e`.
int ColumnHeight(SandWorld& w, int x, int base, E e) {
  // Counts an unbroken run, so a gap or another material ends the column even if more of e lies
  // above.
  int h = 0;
  while (w.CellAt(x, base + h) == Code(e)) ++h;
  return h;
}

TEST_F(GridStep, SandFallsOneCellPerTickAndRestsOnTheFloor) {
  Floor();
  w().Set(50, 60, E::Sand);
  // From row 60 the grain needs 59 ticks to reach row 1, the first row above the floor.
  for (int k = 1; k <= 59; ++k) {
    w().Step();
    ASSERT_EQ(At(50, 60 - k), Code(E::Sand)) << "tick " << k;
    ASSERT_EQ(w().Count(E::Sand), 1);
  }
  Steps(10);
  EXPECT_EQ(At(50, 1), Code(E::Sand));
}

TEST_F(GridStep, SandSlidesOffAPillarToEitherSide) {
  int left = 0, right = 0;
  for (int run = 0; run < 40; ++run) {
    w().Clear();
    // Each run gets its own seed, set after Clear, so the side can differ between runs while the
    // whole test stays repeatable.
    w().seed = 1000u + run * 7919u;
    Floor();
    w().Rect(80, 1, 1, 10, E::Stone);
    w().Set(80, 11, E::Sand);
    Steps(15);
    ASSERT_EQ(At(80, 11), 0);
    if (At(79, 1) == Code(E::Sand)) ++left;
    if (At(81, 1) == Code(E::Sand)) ++right;
  }
  EXPECT_EQ(left + right, 40);
  // A fair choice gives about 20 on each side; more than 5 only rules out a strong bias.
  EXPECT_GT(left, 5);
  EXPECT_GT(right, 5);
}

TEST_F(GridStep, PouredSandMakesAPileWithSlopes) {
  Floor();
  for (int k = 0; k < 400; ++k) {
    // The previous grain has fallen by at least one cell, so the source is free again. The total
    // of 400 below confirms that no grain was overwritten.
    w().Set(80, 100, E::Sand);
    w().Step();
  }
  Steps(200);
  ASSERT_EQ(w().Count(E::Sand), 400);
  int peak = 0;
  for (int x = 0; x < w().Width(); ++x) peak = std::max(peak, ColumnHeight(w(), x, 1, E::Sand));
  // A pile with slopes of one cell per column holds h * h grains at height h, so 400 grains would
  // reach about 20. Spread flat over 160 columns they would be under 3 high.
  EXPECT_GE(peak, 12) << "a pile, not a flat layer";
  for (int x = 0; x + 1 < w().Width(); ++x) {
    const int a = ColumnHeight(w(), x, 1, E::Sand), b = ColumnHeight(w(), x + 1, 1, E::Sand);
    // A neighbour two or more cells lower would leave room for the top grain to slide down
    // diagonally, so a pile at rest has no such step.
    EXPECT_LE(std::abs(a - b), 1) << "no step steeper than a diagonal at x " << x;
  }
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount()) << "a pile at rest sleeps";
}

TEST_F(GridStep, WaterLevelsOutInABasin) {
  Floor();
  w().Rect(30, 1, 1, 40, E::Stone);
  w().Rect(71, 1, 1, 40, E::Stone);
  for (int k = 0; k < 400; ++k) {
    w().Set(35, 60, E::Water);
    w().Step();
  }
  Steps(400);
  ASSERT_EQ(w().Count(E::Water), 400);
  // The walls at 30 and 71 enclose 40 columns, so 400 cells of water must settle at exactly 10 in
  // each.
  for (int x = 31; x <= 70; ++x) EXPECT_EQ(ColumnHeight(w(), x, 1, E::Water), 10) << "x " << x;
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount()) << "a flat pool sleeps";
}

TEST_F(GridStep, ALoneWaterCellRunsAtMostEightCellsInOneTick) {
  Floor();
  w().Set(80, 1, E::Water);
  w().Step();
  int x = -1;
  for (int c = 0; c < w().Width(); ++c)
    if (At(c, 1) == Code(E::Water)) x = c;
  ASSERT_NE(x, -1);
  EXPECT_EQ(std::abs(x - 80), 8);
  // The walk stops at the first cell with nothing below it.
  w().Clear();
  Floor();
  w().Rect(70, 1, 21, 1, E::Stone);
  // Cuts a pit from x 78 to 82 into the slab, right under the water, which therefore drops
  // straight down instead of running sideways.
  w().Rect(78, 1, 5, 1, E::Empty);
  w().Set(80, 2, E::Water);
  Steps(1);
  EXPECT_EQ(At(80, 1), Code(E::Water));
  w().Clear();
  Floor();
  w().Rect(60, 1, 41, 1, E::Stone);
  w().Set(83, 1, E::Empty);
  w().Set(77, 1, E::Empty);
  w().Set(80, 2, E::Water);
  w().Step();
  // Each hole is three columns from the start. The water stops above one of them, still in row 2,
  // and does not fall in during the same tick.
  EXPECT_TRUE(At(83, 2) == Code(E::Water) || At(77, 2) == Code(E::Water));
}

TEST_F(GridStep, HoneyCreepsOnlyEveryThirdTickAndAtMostTwoCells) {
  Floor();
  w().Set(80, 1, E::Honey);
  int x = 80;
  for (int k = 0; k < 30; ++k) {
    w().Step();
    int now = -1;
    for (int c = 0; c < w().Width(); ++c)
      if (At(c, 1) == Code(E::Honey)) now = c;
    ASSERT_NE(now, -1);
    // The tick is read after the step, so it is the number of the step just made. Honey may move
    // only when it is divisible by three.
    if (w().Tick % 3 != 0) {
      EXPECT_EQ(now, x) << "tick " << w().Tick;
    } else {
      EXPECT_LE(std::abs(now - x), 2);
    }
    x = now;
  }
}

TEST_F(GridStep, LavaFallsAndSpreadsOnlyEveryThirdTick) {
  Floor();
  w().Set(80, 20, E::Lava);
  for (int k = 0; k < 12; ++k) {
    const int before = w().Tick;
    w().Step();
    int y = -1;
    for (int r = 0; r < 30; ++r)
      if (At(80, r) == Code(E::Lava)) y = r;
    (void)before;
    // Integer division gives one row per three ticks: still row 20 after ticks 1 and 2, row 19
    // after tick 3 and row 16 after tick 12.
    EXPECT_EQ(y, 20 - w().Tick / 3) << "tick " << w().Tick;
  }
}

TEST_F(GridStep, GasesRiseOrSinkByWeight) {
  struct Case {
    E e;
    int temperature;
    bool sinks;
  };
  // Gas appears twice because its direction depends on heat: it rises at 20 and sinks at 5.
  const Case cases[] = {{E::Hydrogen, 20, false}, {E::Methane, 20, false},   {E::CarbonDioxide, 20, true},
                        {E::Chlorine, 20, true},  {E::Gas, 20, false},        {E::Gas, 5, true},
                        {E::Steam, 110, false},   {E::Smoke, 20, false},      {E::Oxygen, 20, true}};
  for (const Case& c : cases) {
    w().Clear();
    // A life of 400 is far above the 20 steps made, so the gas does not expire before it is looked
    // for.
    w().Set(80, 60, c.e, 400);
    // Written after Set, because Set gives the new cell a temperature of its own.
    w().temperature[w().Id(80, 60)] = static_cast<std::int16_t>(c.temperature);
    Steps(20);
    int y = -1;
    for (int yy = 0; yy < w().Height(); ++yy)
      for (int xx = 0; xx < w().Width(); ++xx)
        if (At(xx, yy) == Code(c.e)) y = yy;
    ASSERT_NE(y, -1) << Code(c.e);
    if (c.sinks) {
      EXPECT_LT(y, 50) << Code(c.e);
    } else {
      EXPECT_GT(y, 70) << Code(c.e);
    }
  }
}

TEST_F(GridStep, ExpiringSteamRainsBackThreeTimesInFive) {
  // A row of steam cells about to expire, each on its own.
  for (int x = 0; x < w().Width(); x += 2) w().Set(x, 60, E::Steam, 1);
  const int cells = w().Width() / 2;
  w().Step();
  const int water = w().Count(E::Water);
  EXPECT_EQ(water + w().Count(E::Empty), w().CellCount());
  // With a width of 160 there are 80 steam cells, so 48 are expected to turn to water, give or
  // take 13. The line before shows that the others became empty.
  EXPECT_NEAR(water, cells * 3 / 5, cells / 6);
  for (int x = 0; x < w().Width(); ++x)
    if (At(x, 60) == Code(E::Water)) {
      EXPECT_EQ(T(x, 60), 60);
    }
}

TEST_F(GridStep, WaterBesideLavaBecomesSteamAndTheLavaObsidian) {
  Floor();
  w().Rect(60, 1, 1, 3, E::Stone);
  w().Set(61, 1, E::Water);
  w().Set(62, 1, E::Lava);
  w().Rect(63, 1, 1, 3, E::Stone);
  w().Step();
  EXPECT_EQ(At(62, 1), Code(E::Obsidian));
  // The new steam may already have risen one cell within the same tick, so both places are
  // accepted.
  EXPECT_TRUE(At(61, 1) == Code(E::Steam) || At(61, 2) == Code(E::Steam));
  EXPECT_EQ(w().Cooled, 1);
  EXPECT_EQ(w().ReactionType, 1);
  EXPECT_EQ(w().ReactionTick, 1);
  ASSERT_EQ(w().Discovered.size(), 1u);
  // Three numbers packed into one 64-bit value: 5 from bit 32 up, 2 from bit 16 and 6 in the low
  // bits. The next test reads the top number back with a shift by 32.
  EXPECT_EQ(w().Discovered[0], (5LL << 32) | (2 << 16) | 6);
}

TEST_F(GridStep, WaterBesideFireTurnsBothToSteamWithoutCooling) {
  Floor();
  w().Rect(60, 1, 1, 3, E::Stone);
  w().Set(61, 1, E::Water);
  w().Set(62, 1, E::Fire);
  w().Rect(63, 1, 1, 3, E::Stone);
  w().Step();
  EXPECT_EQ(w().Count(E::Steam), 2);
  EXPECT_EQ(w().Count(E::Fire), 0);
  // Only turning lava to obsidian raises this counter; putting out a fire does not.
  EXPECT_EQ(w().Cooled, 0);
  ASSERT_EQ(w().Discovered.size(), 1u);
  EXPECT_EQ(w().Discovered[0] >> 32, 2) << "Extinguishes";
}

TEST_F(GridStep, FireFlickersOutIntoSmokeOrNothing) {
  for (int x = 0; x < w().Width(); x += 4) w().Set(x, 10, E::Fire, 2);
  w().Rect(0, 11, w().Width(), 1, E::Stone);  // a lid so nothing wanders
  const int flames = w().Width() / 4;
  Steps(2);
  EXPECT_EQ(w().Count(E::Fire), 0);
  const int smoke = w().Count(E::Smoke);
  // 160 columns give 40 flames, so about 13 should leave smoke, with 6 either way allowed for
  // chance.
  EXPECT_NEAR(smoke, flames / 3, flames / 6);
}

TEST_F(GridStep, SparksAreQuenchedByWaterButNotBySteam) {
  w().Set(50, 50, E::Spark, 200);
  w().Set(51, 51, E::Steam, 200);
  w().Set(49, 50, E::Stone);
  w().Rect(49, 52, 3, 1, E::Stone);
  w().Set(90, 50, E::Spark, 200);
  w().Set(91, 50, E::Water);
  w().Step();
  // One spark is left, and the next line shows that the one beside water is gone, so the survivor
  // is the one that had steam at its corner.
  EXPECT_EQ(w().Count(E::Spark), 1);
  EXPECT_EQ(At(90, 50), 0);
  EXPECT_GE(T(49, 50), 350) << "sparks heat what they touch";
}

// A seed on one sand cell, held in place by stone, with a helper material in its own stone
// cell dx columns to the right.
void SeedScene(SandWorld& w, int x, E helper, int dx) {
  w.Rect(x - 10, 0, 30, 2, E::Stone);
  w.Set(x, 1, E::Sand);
  w.Set(x, 2, E::Seed);
  w.Set(x - 1, 2, E::Stone);
  w.Set(x + 1, 2, E::Stone);
  w.Set(x + dx, 2, helper);
  // dx must be at least 2. With 1 this stone would land on the seed itself.
  w.Set(x + dx - 1, 2, E::Stone);
  w.Set(x + dx + 1, 2, E::Stone);
  w.Set(x + dx, 3, E::Stone);
}

TEST_F(GridStep, SeedsSproutNearWaterOnTheNextEighthTick) {
  struct Case {
    E helper;
    int dx, life;
  };
  // Besides the reach, the table gives the life of the new plant: 55 near water, salt water or
  // mud, but 100 near fertilizer or compost.
  const Case cases[] = {{E::Water, 4, 55}, {E::SaltWater, 3, 55}, {E::Mud, 4, 55}, {E::Fertilizer, 3, 100},
                        {E::Compost, 2, 100}};
  for (const Case& c : cases) {
    w().Clear();
    SeedScene(w(), 70, c.helper, c.dx);
    // Runs up to tick 7 and checks on each tick that the seed has not sprouted early. The step
    // after the loop is tick 8.
    while (w().Tick + 1 < 8) {
      w().Step();
      ASSERT_EQ(At(70, 2), Code(E::Seed));
    }
    w().Step();
    EXPECT_EQ(At(70, 2), Code(E::Plant)) << Code(c.helper);
    EXPECT_EQ(L(70, 2), c.life) << Code(c.helper);
    EXPECT_EQ(w().Grown, 1);
  }
  // Too far away: the seed stays a seed.
  const Case far[] = {{E::Water, 5, 0}, {E::Fertilizer, 4, 0}};
  for (const Case& c : far) {
    w().Clear();
    SeedScene(w(), 70, c.helper, c.dx);
    // Sixteen steps include two ticks divisible by eight, so the seed gets two chances and takes
    // neither.
    Steps(16);
    EXPECT_EQ(At(70, 2), Code(E::Seed)) << Code(c.helper);
  }
}

TEST_F(GridStep, PlantsGrowUpwardUntilTheGrowthLimit) {
  Floor();
  w().Set(80, 1, E::Plant, 55);
  Steps(18 * 40);
  EXPECT_GT(w().Count(E::Plant), 3);
  // The counter holds only cells that grew. The first plant was placed by hand, hence one less
  // than the total.
  EXPECT_EQ(w().Grown, w().Count(E::Plant) - 1);

  w().Clear();
  Floor();
  w().Set(80, 1, E::Plant, 55);
  // Set after Clear, which would have put the counter back to zero.
  w().Grown = 1800;
  Steps(18 * 40);
  EXPECT_EQ(w().Count(E::Plant), 1) << "no spreading past the limit";
  // Seeds still sprout.
  SeedScene(w(), 30, E::Water, 2);
  Steps(16);
  EXPECT_EQ(At(30, 2), Code(E::Plant));
  // Sprouting is still counted at the limit, so 1800 becomes 1801.
  EXPECT_EQ(w().Grown, 1801);
}

TEST_F(GridStep, ChargeRunsAlongCopperAndHeatsWhatItCanSetOff) {
  w().Rect(20, 20, 30, 1, E::Copper);
  w().Set(50, 20, E::Gunpowder);
  w().Rect(20, 19, 33, 1, E::Stone);
  w().Set(51, 20, E::Stone);
  w().life[w().Id(20, 20)] = 24;
  w().Step();
  // The source loses one unit in the tick, from 24 to 23, and the next cell ends one below that at
  // 22. Carrying charge also warmed it by 8, from 20 to 28.
  EXPECT_EQ(L(20, 20), 23);
  EXPECT_EQ(L(21, 20), 22) << "a neighbour holding less takes charge - 1";
  EXPECT_EQ(T(21, 20), 28);
  Steps(30);
  EXPECT_EQ(L(20, 20), 0) << "charge drains";
  for (int x = 20; x < 50; ++x) EXPECT_EQ(L(x, 20), 0);
  // The copper cell beside the powder is 29 cells from the source. A charge of 24 that loses one
  // per cell runs out before it gets there.
  EXPECT_LT(T(50, 20), 320);
  w().life[w().Id(49, 20)] = 24;
  w().Step();
  // Charge placed right beside the powder heats it to 320 or more in a single step.
  EXPECT_GE(T(50, 20), 320);
}

TEST_F(GridStep, SaltNearWaterDissolves) {
  Floor();
  w().Set(50, 1, E::Salt);
  w().Set(51, 1, E::Water);
  w().Rect(49, 1, 1, 3, E::Stone);
  w().Rect(52, 1, 1, 3, E::Stone);
  w().Step();
  EXPECT_EQ(w().Count(E::SaltWater), 1);
}

TEST_F(GridStep, BubblesPopAtTheEdgeAndAddedGasesExpire) {
  w().Set(0, 60, E::Bubble);
  w().Step();
  EXPECT_EQ(At(0, 60), 0);
  EXPECT_EQ(w().Count(E::Bubble), 0);
  w().Set(80, 60, E::Foam, 2);
  Steps(2);
  EXPECT_EQ(w().Count(E::Foam), 0);
  EXPECT_EQ(w().Count(E::Water), 1) << "foam turns back into water";
}

// A plasma cell at (50, 50) shut in a stone box with one neighbour cell at (51, 50); the ticks
// until no plasma is left in the box.
int PlasmaLifetime(SandWorld& w, int neighbour, bool charged) {
  w.Clear();
  // The block is solid stone at first; the next two lines replace its only two inner cells.
  w.Rect(49, 49, 4, 3, E::Stone);
  w.Set(50, 50, E::Plasma);
  w.Set(51, 50, neighbour);
  // Charges the neighbour after it has been placed, so that there is a conductor in the cell to
  // take the charge.
  if (charged) w.Circuits.Charge(51, 50, 60);
  for (int tick = 1; tick <= 400; ++tick) {
    w.Step();
    // Counts plasma in the whole world, so a neighbour that is plasma itself must also be gone. A
    // result of 400 can also mean that it never went out.
    if (w.Count(E::Plasma) == 0) return tick;
  }
  return 400;
}

TEST_F(GridStep, NoChargeOutlivesAPlasmaLifetime) {
  const int alone = PlasmaLifetime(w(), Code(E::Stone), false);
  // The same as at most the default life: nothing about the cell itself may renew it. This time is
  // the ceiling for each neighbour below.
  EXPECT_LT(alone, SandWorld::DefaultLife(Code(E::Plasma)) + 1) << "a plasma cell does not recharge itself";
  struct Case {
    const char* what;
    E neighbour;
    bool charged;
  };
  const Case cases[] = {
      {"beside another plasma cell", E::Plasma, false},
      {"beside copper it charges", E::Copper, false},
      {"beside a charged wire", E::Copper, true},
      {"beside an ember", E::Ember, false},
  };
  for (const Case& c : cases) EXPECT_LE(PlasmaLifetime(w(), Code(c.neighbour), c.charged), alone) << c.what;
}

TEST_F(GridStep, DensityDecidesSinking) {
  const int sand = Code(E::Sand), water = Code(E::Water), salt = Code(E::SaltWater);
  int sinks = 0;
  for (int k = 0; k < 2000; ++k) {
    EXPECT_TRUE(w().Sinks(sand, water));
    EXPECT_FALSE(w().Sinks(water, salt));
    if (w().Sinks(salt, water)) ++sinks;
  }
  // The tolerance of 80 is more than four standard deviations (about 18 for 2000 tries at one in
  // five), so chance alone should hardly fail it.
  EXPECT_NEAR(sinks, 400, 80);  // ratio 0.03: about one in five
}

TEST_F(GridStep, CellSeedIsTheHashedIndexAndNeverZero) {
  w().SetCellSeedBase(0);
  // Index 0 with base 0 is the input most likely to hash to zero, and it must still give a nonzero
  // seed.
  EXPECT_EQ(w().CellSeed(0), 0x6D2B79F5u);
  const std::uint32_t a = w().CellSeed(1);
  w().SetCellSeedBase(12345);
  EXPECT_NE(w().CellSeed(1), a);
  // Asking twice gives the same seed, so the call uses up no random state.
  EXPECT_EQ(w().CellSeed(1), w().CellSeed(1));
}

TEST_F(GridStep, BodiesBlockMotionBothWays) {
  Floor();
  w().Set(50, 10, E::Sand);
  // Covers the cell below the sand and both diagonal ones, so every way down is blocked by the
  // body.
  for (int x = 49; x <= 51; ++x) w().bodyMask[w().Id(x, 9)] = 1;
  Steps(3);
  EXPECT_EQ(At(50, 10), Code(E::Sand)) << "material never moves into a body cell";
  EXPECT_FALSE(w().Move(w().Id(50, 10), 50, 9));
  // A refused move must not mark the cell as moved.
  EXPECT_EQ(w().moved[w().Id(50, 10)], 0);
}

TEST_F(GridStep, MoveCellMovesIntoEmptyOnlyAndNotThroughBodies) {
  w().Set(10, 10, E::Lava);
  w().corrosion[w().Id(10, 10)] = 4;
  // The target need not be adjacent: two columns are crossed at once. Heat and corrosion travel
  // with the material, and the cell left behind goes back to 20.
  EXPECT_TRUE(w().MoveCell(10, 10, 12, 10));
  EXPECT_EQ(At(12, 10), Code(E::Lava));
  EXPECT_EQ(T(12, 10), 1200);
  EXPECT_EQ(w().corrosion[w().Id(12, 10)], 4);
  EXPECT_EQ(At(10, 10), 0);
  EXPECT_EQ(T(10, 10), 20);
  // Unlike a move made by the step rules, this one leaves the moved mark clear.
  EXPECT_EQ(w().moved[w().Id(12, 10)], 0);
  w().Set(13, 10, E::Stone);
  EXPECT_FALSE(w().MoveCell(12, 10, 13, 10));
  EXPECT_FALSE(w().MoveCell(20, 20, 21, 20)) << "nothing to move";
  EXPECT_FALSE(w().MoveCell(12, 10, -1, 10));
  w().bodyMask[w().Id(12, 10)] = 1;
  // The target is empty, but the source cell now lies under a body, which is enough to refuse the
  // move.
  EXPECT_FALSE(w().MoveCell(12, 10, 12, 11));
}

}  // namespace
}  // namespace Kestrum2D
