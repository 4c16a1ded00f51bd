/*
 * Steps a SandWorld tick by tick and checks when its 16 x 16 cell chunks fall asleep and what
 * wakes them. The usual pattern is to build a scene, step until the chunks sleep, disturb one
 * place through a setter, a wake call or a raw array write, and then ask ChunkAwake and
 * SleepingChunks how far it spread. Other cases cover the chunk grid, the change stamps and the
 * range check of SameRun. The world size is a static setting, so a test that changes it has to put
 * it back.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using ChunkSleep = WorldTest;

// A stone floor and a flat pool of water between two walls.
void Pool(SandWorld& w) {
  // The water fills columns 21 to 50, exactly from wall to wall, and all four rows are full, so no
  // cell has a lower or sideways place to flow to.
  w.Rect(0, 0, w.Width(), 1, E::Stone);
  w.Rect(20, 1, 1, 10, E::Stone);
  w.Rect(51, 1, 1, 10, E::Stone);
  w.Rect(21, 1, 30, 4, E::Water);
}

TEST(ChunkGeometry, LastColumnOfChunksMayBeOneCellWide) {
  // 321 / 16 leaves one cell over, hence 21 columns, and 300 / 16 = 18.75 gives 19 rows.
  SandWorld::Configure(321, 300);
  SandWorld world;
  EXPECT_EQ(world.ChunkCount(), 0) << "chunks are made on first need";
  world.EnsureChunks();
  EXPECT_EQ(world.ChunkColumns(), 21);
  EXPECT_EQ(world.ChunkRows(), 19);
  EXPECT_EQ(world.ChunkCount(), 21 * 19);
  // A grain in the one-cell column falls like any other.
  world.Set(320, 200, E::Sand);
  for (int k = 0; k < 5; ++k) world.Step();
  EXPECT_EQ(world.CellAt(320, 195), Code(E::Sand));
  SandWorld::Configure(320, 300);
}

TEST_F(ChunkSleep, AllStoneWorldSleepsAfterTheFirstQuietTick) {
  w().Rect(0, 0, w().Width(), w().Height(), E::Stone);
  w().Step();
  EXPECT_EQ(w().SleepingChunks(), 0) << "Rect touched every chunk during this tick";
  w().Step();
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount());
}

TEST_F(ChunkSleep, ADirectWriteIntoASleepingChunkWakesItsNeighbourhood) {
  Floor();
  Steps(3);
  ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
  w().cells[w().Id(40, 50)] = Code(E::Sand);  // no wake call
  w().Step();
  EXPECT_TRUE(w().ChunkAwake(2, 3));
  EXPECT_EQ(At(40, 49), Code(E::Sand)) << "woken and stepped in the same tick";
  Steps(60);
  EXPECT_EQ(At(40, 1), Code(E::Sand));
  Steps(2);
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount());
  // A direct life write is seen too.
  w().life[w().Id(40, 1)] = 5;
  w().Step();
  EXPECT_TRUE(w().ChunkAwake(2, 0));
}

// Sleeping rows are checked in two ways: a row that held one value when it fell asleep (air, the
// floor) against that value, a mixed one (walls and water) against its copy. A write of either
// array is seen in both, at the ends of a row too.
TEST_F(ChunkSleep, DirectWritesAreSeenInUniformAndMixedRows) {
  struct Case {
    const char* what;
    int x, y;
    bool lifeOnly;
  };
  const int right = w().Width() - 1;
  const Case cases[] = {{"air", 100, 80, false},          {"air, life only", 100, 80, true},
                        {"floor", 70, 0, false},          {"floor, life only", 70, 0, true},
                        {"pool row", 30, 2, false},       {"pool row, life only", 30, 2, true},
                        {"wall cell, life only", 20, 3, true}, {"last column of air", right, 60, false},
                        {"first column of air", 0, 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w().Clear();
    Pool(w());
    Steps(4);
    ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
    const int i = w().Id(c.x, c.y);
    if (c.lifeOnly) {
      w().life[i] = static_cast<std::uint16_t>(w().life[i] + 7);
    } else {
      // The floor row is already stone, so sand goes there and stone elsewhere; writing the value
      // a cell already holds would leave nothing to detect.
      w().cells[i] = Code(c.y == 0 ? E::Sand : E::Stone);
    }
    w().Step();
    EXPECT_TRUE(w().ChunkAwake(c.x >> 4, c.y >> 4));
    // The far chunk lies in the top row on the other side of the world: for x = 100 that is column
    // 19, for the last column of cells it is column 0.
    const int farX = c.x < w().Width() / 2 ? w().ChunkColumns() - 1 : 0;
    EXPECT_FALSE(w().ChunkAwake(farX, w().ChunkRows() - 1)) << "only the area around the write wakes";
  }
}

TEST_F(ChunkSleep, APileAtRestSleepsAndAGrainAboveWakesOnlyItsArea) {
  Floor();
  for (int k = 0; k < 30; ++k) w().Paint(80, 100, 2, E::Sand), w().Step();
  Steps(300);
  const int sand = w().Count(E::Sand);
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount());
  w().Set(80, 100, E::Sand);
  w().Step();
  // Cell (80, 100) lies in chunk (5, 6), which covers rows 96 to 111, so after one tick the grain
  // is still far above chunk (5, 0).
  EXPECT_TRUE(w().ChunkAwake(5, 6));
  EXPECT_FALSE(w().ChunkAwake(5, 0)) << "the pile stays asleep until the grain reaches it";
  Steps(300);
  EXPECT_EQ(w().Count(E::Sand), sand + 1);
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount());
}

TEST_F(ChunkSleep, FlatPoolSleepsButALoneDropKeepsRunning) {
  Pool(w());
  Steps(3);
  EXPECT_EQ(w().SleepingChunks(), w().ChunkCount());

  w().Set(100, 1, E::Water);
  Steps(3);
  // Column 100 is in chunk 6, but the drop may have run across a chunk side within three ticks, so
  // either neighbour counts as well.
  EXPECT_TRUE(w().ChunkAwake(100 >> 4, 0) || w().ChunkAwake((100 >> 4) - 1, 0) ||
              w().ChunkAwake((100 >> 4) + 1, 0));
  EXPECT_LT(w().SleepingChunks(), w().ChunkCount());
}

TEST_F(ChunkSleep, NeverInertMaterialKeepsItsChunkAwake) {
  Floor();
  const E kinds[] = {E::Smoke, E::Steam, E::Gas, E::Seed};
  for (E e : kinds) {
    w().Clear();
    Floor();
    w().Rect(60, 1, 3, 1, E::Stone);
    w().Set(61, 2, e, e == E::Gas ? 0 : 30000);
    w().Rect(60, 3, 3, 1, E::Stone);
    w().Rect(59, 2, 1, 1, E::Stone);
    w().Rect(63, 2, 1, 1, E::Stone);
    Steps(5);
    EXPECT_TRUE(w().ChunkAwake(61 >> 4, 0)) << Code(e);
  }
}

TEST_F(ChunkSleep, ChangeStampsFollowConsumeChanges) {
  Floor();
  Steps(3);
  const int e = w().ConsumeChanges();
  EXPECT_EQ(w().ChangeEpoch(), e + 1);
  w().Set(100, 60, E::Stone);
  // Chunks are numbered row by row: 6 + 3 * 20 = 66 for cell (100, 60).
  const int c = (100 >> 4) + (60 >> 4) * w().ChunkColumns();
  EXPECT_EQ(w().ChangeStamps()[c], e + 1);
  EXPECT_LT(w().ChangeStamps()[0], e + 1) << "a quiet far chunk is not stamped";
  EXPECT_LT(w().AllChangedEpoch(), e + 1);
  w().WakeAll();
  EXPECT_EQ(w().AllChangedEpoch(), e + 1);
}

TEST_F(ChunkSleep, WakeRegionAndTouchWakeTheChunksAround) {
  Floor();
  Steps(3);
  ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
  // The region is exactly chunk (1, 1), but with one cell of margin, 15 to 32, it reaches into
  // chunks 0 and 2 on both axes.
  w().WakeRegion(16, 16, 31, 31);
  for (int cy = 0; cy <= 2; ++cy)
    for (int cx = 0; cx <= 2; ++cx) EXPECT_TRUE(w().ChunkAwake(cx, cy));
  EXPECT_FALSE(w().ChunkAwake(3, 1));
  Steps(2);
  w().Touch(w().Id(100, 100));
  EXPECT_TRUE(w().ChunkAwake(6, 6));
  // One index before the array and one past its end: both calls have to return without touching a
  // cell.
  w().Touch(-1);
  w().Touch(w().CellCount());
}

// A wake reaches exactly the chunks that the 3 x 3 block around the cell touches inside the world:
// one chunk inside, two on a chunk's side, four at its corner, fewer at the world's edge.
TEST_F(ChunkSleep, WakeReachesTheChunksOfTheBlockAround) {
  Floor();
  const struct {
    int x, y;
  } cases[] = {{40, 40}, {32, 40}, {47, 40}, {40, 32}, {40, 47}, {32, 32}, {47, 47}, {47, 32}, {32, 47},
               {0, 0},   {0, 150}, {319, 0}, {319, 299}, {150, 299}, {160, 288}, {-1, 40}, {320, 40}, {-5, -5}};
  for (const auto& c : cases) {
    Steps(3);
    ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
    w().Wake(c.x, c.y);
    for (int cy = 0; cy < w().ChunkRows(); ++cy) {
      for (int cx = 0; cx < w().ChunkColumns(); ++cx) {
        // The expected set is worked out cell by cell. Only cells inside the world count, so (-1,
        // 40) still wakes the chunk of column 0, while (-5, -5) wakes none.
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            near |= w().Inside(c.x + dx, c.y + dy) && (c.x + dx) >> 4 == cx && (c.y + dy) >> 4 == cy;
        EXPECT_EQ(w().ChunkAwake(cx, cy), near) << c.x << "," << c.y << " chunk " << cx << "," << cy;
      }
    }
  }
}

TEST_F(ChunkSleep, SameRunRefusesRangesOutsideTheArrays) {
  const std::vector<std::uint16_t> a(10, 1), b(12, 1);
  // Start 3 with length 7 ends exactly at 10, the size of a. Length 8 would still fit b, so the
  // shorter array must set the limit.
  EXPECT_TRUE(SandWorld::SameRun(a, b, 3, 7));
  EXPECT_THROW(SandWorld::SameRun(a, b, 3, 8), std::out_of_range);
  std::vector<std::uint16_t> c = a;
  c[9] = 2;
  EXPECT_FALSE(SandWorld::SameRun(a, c, 0, 10));
  EXPECT_TRUE(SandWorld::SameRun(a, c, 0, 9));
}

}  // namespace
}  // namespace Kestrum2D
