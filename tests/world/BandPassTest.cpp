#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;

// Runs the bands on four threads at once, each taking the next free index.
void FourThreads(int n, const std::function<void(int)>& body) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < n; i = next++) body(i);
  };
  std::vector<std::thread> threads;
  for (int k = 0; k < 3; ++k) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

// The small test world checked as it is, or as a large world would be: chunk by chunk, in turn
// or with its bands on threads.
enum class Mode { Small, ChunkByChunk, Threads };

class BandPass : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    parallelMin = SandWorld::ParallelMinCells;
    chunkMin = SandWorld::ChunkByChunkMinCells;
  }
  void TearDown() override {
    Use(Mode::Small);
    WorldTest::TearDown();
  }
  static void Use(Mode m) {
    SandWorld::SetBandRunner(m == Mode::Threads ? SandWorld::BandRunner(FourThreads) : SandWorld::BandRunner());
    SandWorld::ParallelMinCells = m == Mode::Threads ? 0 : parallelMin;
    SandWorld::ChunkByChunkMinCells = m == Mode::Small ? chunkMin : 0;
  }
  static constexpr const char* ModeName[] = {"small", "chunk by chunk", "threads"};
  static inline std::int64_t parallelMin = 0, chunkMin = 0;
};

// A stone floor, a pool of water between two walls, air above.
void Pool(SandWorld& w) {
  w.Rect(0, 0, w.Width(), 1, E::Stone);
  w.Rect(20, 1, 1, 10, E::Stone);
  w.Rect(51, 1, 1, 10, E::Stone);
  w.Rect(21, 1, 30, 4, E::Water);
  w.Rect(w.Width() - 3, 1, 1, 6, E::Stone);
}

// A direct write into a sleeping world wakes exactly the chunks of the 3 x 3 blocks around the
// written cells on the next tick, threads or not. Cells on chunk edges and corners reach into the
// chunks beside them; two writes in one chunk wake the union of their blocks, not its bounding box.
// Narrow last chunks are checked as well as full ones.
TEST_F(BandPass, DirectWritesWakeTheBlocksAroundThemWithAndWithoutThreads) {
  struct Write {
    int x, y;
    bool lifeOnly;
  };
  struct Case {
    const char* what;
    std::vector<Write> writes;
  };
  // 170 wide: the last column of chunks is 10 cells wide.
  for (const int width : {160, 170}) {
  SandWorld::Configure(width, 120);
  world = std::make_unique<SandWorld>();
  const int right = w().Width() - 1, top = w().Height() - 1;
  const Case cases[] = {
      {"inside one chunk of air", {{40, 40, false}}},
      {"lower left corner of a chunk", {{16, 16, false}}},
      {"upper right corner of a chunk", {{31, 31, true}}},
      {"right edge, bottom row", {{47, 32, false}}},
      {"edge and bottom row in one chunk", {{48, 37, false}, {55, 32, false}}},
      {"floor, life only", {{70, 0, true}}},
      {"pool row", {{30, 2, false}}},
      {"all-water chunk of a pool row", {{40, 2, false}}},
      {"all-water chunk of a pool row, life only", {{36, 3, true}}},
      {"wall cell, life only", {{20, 3, true}}},
      {"corners of the world", {{0, 0, true}, {right, top, false}}},
      {"last column, pool row", {{right, 3, false}}},
  };
  for (const Case& c : cases) {
    for (const Mode m : {Mode::Small, Mode::ChunkByChunk, Mode::Threads}) {
      SCOPED_TRACE(std::string(c.what) + ", " + ModeName[static_cast<int>(m)]);
      Use(m);
      w().Clear();
      Pool(w());
      Steps(4);
      ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
      for (const Write& wr : c.writes) {
        const int i = w().Id(wr.x, wr.y);
        if (wr.lifeOnly) {
          w().life[i] = static_cast<std::uint16_t>(w().life[i] + 7);
        } else {
          w().cells[i] = Code(wr.y == 0 ? E::Sand : E::Stone);
        }
      }
      w().Step();
      for (int cy = 0; cy < w().ChunkRows(); ++cy) {
        for (int cx = 0; cx < w().ChunkColumns(); ++cx) {
          bool near = false;
          for (const Write& wr : c.writes)
            near |= ((wr.x - 1) >> 4) <= cx && cx <= ((wr.x + 1) >> 4) && ((wr.y - 1) >> 4) <= cy &&
                    cy <= ((wr.y + 1) >> 4);
          EXPECT_EQ(w().ChunkAwake(cx, cy), near) << "chunk " << cx << "," << cy;
        }
      }
    }
  }
  }
}

// Lava under water, burning wood, ice beside hot stone and a hot copper bar: the heat scan and the
// sleeping compare chunk by chunk on threads give the same world, tick for tick, as a small
// world's passes in turn.
TEST_F(BandPass, HeatAndSleepOnThreadsMatchTheSerialWorld) {
  auto scene = [](SandWorld& g) {
    g.Rect(0, 0, g.Width(), 2, E::Stone);
    g.Rect(4, 2, 30, 6, E::Lava);
    g.Rect(4, 8, 30, 10, E::Water);
    g.Rect(50, 2, 20, 12, E::Wood);
    g.Rect(50, 14, 20, 1, E::Fire);
    g.Rect(90, 2, 10, 10, E::Ice);
    g.Rect(100, 2, 10, 10, E::Stone);
    for (int y = 2; y < 12; ++y)
      for (int x = 100; x < 110; ++x) g.temperature[g.Id(x, y)] = 900;
    g.Rect(120, 30, 30, 2, E::Copper);
    g.temperature[g.Id(120, 30)] = 1200;
    g.Rect(0, 60, g.Width(), 1, E::Stone);
    g.Rect(10, 61, 40, 8, E::Sand);
  };
  Use(Mode::Small);
  scene(w());
  SandWorld threaded(w());
  std::int64_t changed = 0;
  for (int k = 0; k < 240; ++k) {
    Use(Mode::Small);
    const std::int64_t before = w().Hash();
    w().Step();
    Use(Mode::Threads);
    threaded.Step();
    ASSERT_EQ(threaded.Hash(), w().Hash()) << "tick " << w().Tick;
    ASSERT_EQ(threaded.SleepingChunks(), w().SleepingChunks()) << "tick " << w().Tick;
    ASSERT_EQ(threaded.ThermalActiveChunks(), w().ThermalActiveChunks()) << "tick " << w().Tick;
    ASSERT_EQ(threaded.ChangeStamps(), w().ChangeStamps()) << "tick " << w().Tick;
    changed += before != w().Hash();
    if (k == 120) {  // a write behind the grid's back, into the settled sand
      for (SandWorld* g : {&w(), &threaded}) g->cells[g->Id(30, 66)] = Code(E::Water);
    }
  }
  EXPECT_GT(changed, 200) << "the scene keeps changing";
  EXPECT_GT(w().SleepingChunks(), 0) << "and parts of it sleep";
  EXPECT_GT(w().ThermalActiveChunks(), 0);
}


// A heat scene that falls asleep hot: blocks of stone at 300 degrees in air, a heap of sand, a
// pool of water. Later writes behind the grid's back reach sleeping chunks the heat scan found
// quiet before: temperatures inside them, in the row above and the column right of such a chunk,
// in air, and new cells, one write per block so that each shows on its own. Each tick the world
// with its quiet chunks left out of the scan matches one scanning every chunk, in turn and on
// threads.
TEST_F(BandPass, QuietChunksLeftOutOfTheHeatScanGiveTheFullScansWorld) {
  struct Write {
    int tick, x, y, temperature;
    E code;  // Empty: the temperature only
  };
  constexpr int Keep = -1;  // the cell keeps its temperature
  const Write writes[] = {
      {60, 20, 48, 900, E::Empty},     // the row above a chunk of block A
      {60, 96, 32, 900, E::Empty},     // the column right of a chunk of block B, its lowest row
      {60, 270, 50, 900, E::Empty},    // inside block E
      {71, 150, 40, Keep, E::Water},   // a new cell in block C, just before a heat tick
      {81, 215, 40, Keep, E::Water},   // a new cell in block D, three ticks before one
      {97, 30, 5, 1500, E::Empty},     // a grain of the heap, which turns to glass
      {97, 35, 14, 900, E::Empty},     // air above the heap: changes nothing
      {110, 120, 4, 150, E::Empty},    // water, which boils
      {123, 288, 40, 20, E::Stone},    // cold stone beside block E, in a chunk of air
      {140, 326, 118, 40, E::Stone},   // the narrow last chunk in the top corner
  };
  auto scene = [](SandWorld& g) {
    g.Rect(0, 0, g.Width(), 2, E::Stone);
    for (const int x0 : {16, 80, 144, 208, 256}) {  // blocks A to E
      g.Rect(x0, 32, 32, 32, E::Stone);
      for (int y = 32; y < 64; ++y)
        for (int x = x0; x < x0 + 32; ++x) g.temperature[g.Id(x, y)] = 300;
    }
    g.Rect(20, 2, 40, 10, E::Sand);
    g.Rect(110, 2, 1, 12, E::Stone);
    g.Rect(111, 2, 30, 8, E::Water);
    g.Rect(141, 2, 1, 12, E::Stone);
  };
  // 330 wide: the last column of chunks is 10 cells wide.
  SandWorld::Configure(330, 120);
  for (const Mode m : {Mode::Small, Mode::Threads}) {
    SCOPED_TRACE(ModeName[static_cast<int>(m)]);
    Use(m);
    SandWorld full;
    scene(full);
    SandWorld quiet(full);
    for (int k = 1; k <= 160; ++k) {
      SandWorld::FullHeatScan = true;
      full.Step();
      SandWorld::FullHeatScan = false;
      quiet.Step();
      ASSERT_EQ(quiet.Hash(), full.Hash()) << "tick " << full.Tick;
      ASSERT_EQ(quiet.ThermalActiveChunks(), full.ThermalActiveChunks()) << "tick " << full.Tick;
      ASSERT_EQ(quiet.SleepingChunks(), full.SleepingChunks()) << "tick " << full.Tick;
      if (k == 56) {
        ASSERT_EQ(full.SleepingChunks(), full.ChunkCount()) << "the scene sleeps before the writes";
        ASSERT_EQ(full.ThermalActiveChunks(), 0);
        EXPECT_EQ(full.temperature[full.Id(30, 40)], 300) << "and the blocks are still hot";
      }
      for (const Write& wr : writes) {
        if (wr.tick != k) continue;
        for (SandWorld* g : {&full, &quiet}) {
          const int i = g->Id(wr.x, wr.y);
          if (wr.code != E::Empty) g->cells[i] = Code(wr.code);
          if (wr.temperature != Keep) g->temperature[i] = static_cast<std::int16_t>(wr.temperature);
        }
      }
    }
    EXPECT_EQ(full.CellAt(30, 5), Code(E::Glass));
    EXPECT_NE(full.CellAt(150, 40), Code(E::Water)) << "boiled";
    EXPECT_NE(full.CellAt(215, 40), Code(E::Water)) << "boiled";
  }
  SandWorld::FullHeatScan = false;
}

}  // namespace
}  // namespace Kestrum2D
