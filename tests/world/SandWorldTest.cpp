/*
 * Checks the basic contract of a sand world: size limits, edge reads, setting and painting cells,
 * the random sequence, the discovery log, clearing and body contact. The size tests call Configure
 * themselves; it changes process-wide dimensions that later worlds are built from, so each of them
 * ends by putting 320 x 300 back. The other tests go through the WorldTest fixture, which hands
 * each one a fresh 160 x 120 world and restores the size afterwards. They write straight into the
 * world's public arrays where a test needs a state that Set would not leave.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldFixture.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {
namespace {

using E = Element;

TEST(SandWorldSize, ConfigureRefusesSizesOutsideTheLimits) {
  struct Case {
    int w, h;
    bool ok;
  };
  // The limits are inclusive, 120 to 2048 high and 160 to 2048 wide. Each refused case breaks one
  // bound by exactly one and keeps the other side valid, so a failure points at a single check.
  const Case cases[] = {{159, 300, false}, {320, 119, false}, {2049, 300, false}, {320, 2049, false},
                        {160, 120, true},  {2048, 2048, true}, {320, 300, true}};
  for (const Case& c : cases) {
    // A starting size that matches none of the cases, so an accepted call shows as a change and a
    // refused one as 200 x 200 left in place.
    SandWorld::Configure(200, 200);
    if (c.ok) {
      EXPECT_NO_THROW(SandWorld::Configure(c.w, c.h));
      EXPECT_EQ(SandWorld::W, c.w);
      EXPECT_EQ(SandWorld::H, c.h);
    } else {
      // Caught by hand because the message is compared too, not just the exception type.
      try {
        SandWorld::Configure(c.w, c.h);
        ADD_FAILURE() << c.w << " x " << c.h << " accepted";
      } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "World size");
      }
      EXPECT_EQ(SandWorld::W, 200);
      EXPECT_EQ(SandWorld::H, 200);
    }
  }
  SandWorld::Configure(320, 300);
}

TEST(SandWorldSize, AWorldKeepsItsSizeAfterConfigure) {
  SandWorld::Configure(160, 120);
  SandWorld world;
  SandWorld::Configure(400, 400);
  EXPECT_EQ(world.Width(), 160);
  EXPECT_EQ(world.Height(), 120);
  // Column 200 lies inside the newly configured 400 x 400 but outside this world's 160 columns, so
  // the answer must come from the world's own size.
  EXPECT_FALSE(world.Inside(200, 10));
  EXPECT_NO_THROW(world.Step());
  world.Set(300, 300, E::Sand);  // outside this world: ignored
  EXPECT_EQ(world.Count(E::Sand), 0);
  SandWorld::Configure(320, 300);
}

TEST(SandWorldSize, StepRefusesCellArraysOfAnotherSize) {
  SandWorld::Configure(160, 120);
  SandWorld world;
  world.cells.resize(10);
  EXPECT_THROW(world.Step(), std::logic_error);
  // Cells get their proper length back first, so the next throw can only come from life. One
  // surplus element is enough: the lengths must match exactly, and a refused Step leaves the world
  // usable once they do.
  world.cells.assign(static_cast<std::size_t>(world.CellCount()), 0);
  world.life.push_back(0);
  EXPECT_THROW(world.Step(), std::logic_error);
  world.life.pop_back();
  EXPECT_NO_THROW(world.Step());
  SandWorld::Configure(320, 300);
}

using SandWorldCells = WorldTest;

// Get lets the border act as a solid wall, while CellAt reports nothing there. Width() and
// Height() are themselves the first coordinates outside.
TEST_F(SandWorldCells, EdgesReadStoneThroughGetAndEmptyThroughCellAt) {
  EXPECT_EQ(w().Get(-1, 5), Code(E::Stone));
  EXPECT_EQ(w().CellAt(-1, 5), 0);
  EXPECT_EQ(w().Get(w().Width(), 0), Code(E::Stone));
  EXPECT_EQ(w().Get(0, w().Height()), Code(E::Stone));
  EXPECT_EQ(w().Get(0, 0), 0);
}

TEST_F(SandWorldCells, NewWorldIsEmptyAtZeroDegrees) {
  EXPECT_EQ(w().Count(E::Empty), w().CellCount());
  EXPECT_EQ(T(10, 10), 0);
  EXPECT_EQ(w().ReactionTick, -100);
  EXPECT_EQ(w().seed, 73283u);
  EXPECT_EQ(w().ChangeEpoch(), 1);
  EXPECT_EQ(w().AllChangedEpoch(), 1);
}

// An age of 0 picks the material's default life and a positive age replaces it, as the two Fire
// rows show (100 against 40); the temperature is the same either way.
TEST_F(SandWorldCells, SetUsesDefaultTemperatureAndLife) {
  struct Case {
    E e;
    int age, temperature, life;
  };
  const Case cases[] = {{E::Fire, 0, 650, 100},        {E::Fire, 40, 650, 40},        {E::Ice, 0, -20, 0},
                        {E::Sand, 0, 20, 0},           {E::Lava, 0, 1200, 0},         {E::Steam, 0, 110, 100},
                        {E::Plant, 0, 20, 55},         {E::Smoke, 0, 20, 180},        {E::Spark, 0, 450, 12},
                        {E::LiquidHelium, 0, -269, 150}, {E::Plasma, 0, 1500, 65},    {E::LiquidGallium, 0, 40, 0},
                        {E::Foam, 0, 20, 130},         {E::Bubble, 0, 20, 85},        {E::Empty, 0, 20, 0}};
  for (const Case& c : cases) {
    // A leftover value that Set has to wipe; moved, checked below, is the one it leaves alone.
    w().corrosion[w().Id(3, 3)] = 9;
    w().Set(3, 3, c.e, c.age);
    EXPECT_EQ(At(3, 3), Code(c.e));
    EXPECT_EQ(T(3, 3), c.temperature) << Code(c.e);
    EXPECT_EQ(L(3, 3), c.life) << Code(c.e);
    EXPECT_EQ(w().corrosion[w().Id(3, 3)], 0);
  }
  w().Set(-1, 3, E::Sand);  // outside: nothing
  w().moved[w().Id(4, 4)] = 7;
  w().Set(4, 4, E::Sand);
  EXPECT_EQ(w().moved[w().Id(4, 4)], 7);
}

TEST_F(SandWorldCells, PaintFillsOnlyEmptyCellsAndEmptyErases) {
  w().Rect(10, 10, 7, 7, E::Water);
  w().Paint(13, 13, 3, E::Sand);
  EXPECT_EQ(w().Count(E::Sand), 0) << "painting never overwrites material";
  w().Paint(40, 40, 3, E::Sand);
  EXPECT_EQ(w().Count(E::Sand), 29);  // the cells with dx² + dy² <= 9
  EXPECT_EQ(At(43, 40), Code(E::Sand));
  EXPECT_EQ(At(43, 41), 0);
  // The disc fits wholly inside the 7 x 7 pool, so 20 of its 49 cells remain.
  w().Paint(13, 13, 3, E::Empty);
  EXPECT_EQ(w().Count(E::Water), 49 - 29);
  w().Paint(70, 70, 0, E::Sand);
  EXPECT_EQ(At(70, 70), Code(E::Sand));
  EXPECT_EQ(w().Count(E::Sand), 30);
  // Only offsets of 0 or more stay on the grid: three cells in row 0, two in row 1 and one in row
  // 2 make the 6.
  w().Paint(0, 0, 2, E::Sand);  // clipped at the corner
  EXPECT_EQ(w().Count(E::Sand), 30 + 6);
  w().Paint(80, 60, 1 << 30, E::Empty);  // a huge disc only visits the grid
  EXPECT_EQ(w().Count(E::Empty), w().CellCount());
  // Of rows -5 to 0 only row 0 is on the grid, so exactly one full row turns to stone.
  w().Rect(-1000000, -5, 2000000, 6, E::Stone);
  EXPECT_EQ(w().Count(E::Stone), w().Width());
}

TEST_F(SandWorldCells, RandomIsXorshiftFromTheWorldSeed) {
  EXPECT_EQ(w().Random(), 1524931399u);
  // Both worlds start from the same seed and keep separate state, so after one draw each their
  // second draws agree.
  SandWorld other;
  other.Random();
  EXPECT_EQ(other.Random(), w().Random());
  w().seed = 1;
  EXPECT_EQ(w().Random(), 270369u);  // 1 ^ 1<<13 = 8193; ^ >>17 = 8193; ^ <<5 = 270369
}

TEST_F(SandWorldCells, DiscoverLogsEachPairOnceWithItsFirstResult) {
  const int water = Code(E::Water), lava = Code(E::Lava);
  w().Discover(water, lava, 5, true);
  w().Discover(water, lava, 5, true);
  // Swapped order counts as the same pair, and the later result 2 does not replace the logged 5.
  w().Discover(lava, water, 2, true);
  ASSERT_EQ(w().Discovered.size(), 1u);
  EXPECT_EQ(w().Discovered[0], 21474967558LL);
  EXPECT_TRUE(w().PairDiscovered(lava, water));

  w().Discover(Code(E::Sand), Code(E::Sand), 5, true);        // same code
  w().Discover(0, water, 5, true);                            // empty
  w().Discover(151, 152, 5, false);                           // not in the book
  w().Discover(Code(E::Sand), Code(E::Oil), 0, true);         // stable contact
  // Results 10 to 13 are not logged either, even with the last argument true.
  for (int r = 10; r <= 13; ++r) w().Discover(Code(E::Sand), Code(E::Oil), r, true);
  w().Discover(water, MaterialCodes::Count, 5, true);         // outside the code space
  w().Discover(water, -3, 5, true);
  EXPECT_EQ(w().Discovered.size(), 1u);
  // The same pair refused above is now accepted, so a refusal must not mark it as discovered.
  w().Discover(151, 152, 7, true);
  EXPECT_EQ(w().Discovered.size(), 2u);
}

TEST_F(SandWorldCells, ClearKeepsTheDiscoveryFlagsAndResetsTheRest) {
  w().Discover(Code(E::Water), Code(E::Lava), 5, true);
  w().Set(5, 5, E::Lava);
  w().Tick = 50;
  w().Burned = 3;
  w().seed = 99;
  w().hasBodyGeometry = true;
  w().MarkReaction(2, 7, 8);
  w().Clear();
  EXPECT_EQ(w().Tick, 0);
  EXPECT_EQ(w().Burned, 0);
  EXPECT_EQ(w().seed, 73283u);
  EXPECT_EQ(w().ReactionTick, -100);
  EXPECT_EQ(w().ReactionType, 0);
  // Clear resets the reaction's tick and type but leaves its position where MarkReaction put it.
  EXPECT_EQ(w().ReactionX, 7);
  EXPECT_EQ(w().ReactionY, 8);
  EXPECT_FALSE(w().hasBodyGeometry);
  EXPECT_EQ(At(5, 5), 0);
  EXPECT_EQ(T(5, 5), 0);
  EXPECT_EQ(w().SleepingChunks(), 0);
  w().Discover(Code(E::Water), Code(E::Lava), 5, true);
  EXPECT_EQ(w().Discovered.size(), 1u) << "the pair stays discovered";
}

TEST_F(SandWorldCells, ResetScratchEmptiesTheSquareAtTwentyDegrees) {
  w().Rect(0, 0, 30, 30, E::Sand);
  w().Discover(Code(E::Water), Code(E::Lava), 5, true);
  // Radius 2 gives a 5 x 5 square, columns and rows 8 to 12, hence 25 grains fewer and sand still
  // at column 13.
  w().ResetScratch(10, 10, 2);
  EXPECT_EQ(w().Count(E::Sand), 900 - 25);
  EXPECT_EQ(At(8, 8), 0);
  EXPECT_EQ(T(12, 12), 20);
  EXPECT_EQ(At(13, 10), Code(E::Sand));
  // The log is emptied while the pair's flag survives, so the pair would not be logged again.
  EXPECT_TRUE(w().Discovered.empty());
  EXPECT_TRUE(w().PairDiscovered(Code(E::Water), Code(E::Lava)));
  w().ResetScratch(0, 0, 3);  // clipped at the corner
  EXPECT_EQ(At(0, 0), 0);
}

TEST_F(SandWorldCells, TouchesBodyAssumesContactBeforeGeometryExists) {
  EXPECT_TRUE(w().TouchesBody(5, 5, 42));
  w().hasBodyGeometry = true;
  EXPECT_FALSE(w().TouchesBody(5, 5, 42));
  // A diagonal neighbour counts as contact, but only for the body asked about; from (8, 8) the
  // same cell is two steps away and does not.
  w().bodyOwners[w().Id(6, 6)] = 42;
  EXPECT_TRUE(w().TouchesBody(5, 5, 42));
  EXPECT_FALSE(w().TouchesBody(5, 5, 41));
  EXPECT_FALSE(w().TouchesBody(8, 8, 42));
  EXPECT_FALSE(w().TouchesBody(-5, -5, 0)) << "cells outside the grid are not looked at";
}

}  // namespace
}  // namespace Kestrum2D
