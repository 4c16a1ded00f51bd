#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BandRunners.h"
#include "SandWorldProbe.h"
#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;

// Heaps of sand, pools of water between walls, hot stone and a lava pit under a stone lid: it
// comes to rest chunk by chunk, the heat keeps flowing for a while.
void Settling(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 2, E::Stone);
  for (int x0 = 0; x0 + 160 <= W; x0 += 160) {
    for (int k = 0; k < 24; ++k) w.Rect(x0 + 10 + k, 2 + k, 80 - 2 * k, 1, E::Sand);
    w.Rect(x0 + 100, 2, 2, 50, E::Stone);
    w.Rect(x0 + 102, 2, 40, 30, E::Water);
    w.Rect(x0 + 142, 2, 2, 50, E::Stone);
  }
  w.Rect(0, H / 2, W, 2, E::Stone);
  w.Rect(40, H / 2 + 2, 60, 20, E::Stone);
  for (int y = H / 2 + 2; y < H / 2 + 22; ++y)
    for (int x = 40; x < 100; ++x) w.temperature[w.Id(x, y)] = 400;
  w.Rect(200, H / 2 + 2, 80, 8, E::Lava);
  w.Rect(200, H / 2 + 10, 80, 2, E::Stone);
  w.Rect(300, H / 2 + 30, 120, 40, E::Sand);  // falls onto the ledge
}

// A thin rain of sand, water, oil, smoke and flames over a burning floor: nearly every chunk
// stays awake, the top rows of air sleep.
void Busy(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 2, E::Stone);
  w.Rect(0, 2, W, 3, E::Wood);
  w.Rect(0, 5, W, 1, E::Fire);
  const E rain[] = {E::Sand, E::Water, E::Oil, E::Smoke, E::Fire, E::Steam};
  std::uint32_t r = 2463534242u;
  for (int y = H / 5; y < H - 40; ++y) {
    for (int x = 0; x < W; ++x) {
      r ^= r << 13;
      r ^= r >> 17;
      r ^= r << 5;
      const E e = r % 40 < std::size(rain) ? rain[r % 40] : E::Empty;  // one cell in about seven
      if (e != E::Empty) w.Set(x, y, e, 30000);
    }
  }
}

class SettleBandsRun : public WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    SandWorld::Configure(640, 600);
    world = std::make_unique<SandWorld>();
    parallelMin = SandWorld::ParallelMinCells;
  }
  void TearDown() override {
    Serial();
    WorldTest::TearDown();
  }
  // Every band pass on `threads` threads, however little work it has.
  void Banded(int threads) {
    SandWorld::SetBandRunner(OnThreads(threads));
    SandWorld::ParallelMinCells = 0;
  }
  void Serial() {
    SandWorld::SetBandRunner({});
    SandWorld::ParallelMinCells = parallelMin;
  }
  std::int64_t parallelMin = 0;
};
using SettleBands = SettleBandsRun;

// Writes behind the grid's back between ticks, each into chunks that sleep by then in the settling
// scene: new cells, a life value alone, a cell on a chunk corner, a cell taken away under sand.
struct Write {
  int tick, x, y;
  E code;  // Empty with lifeOnly false: the cell is emptied
  bool lifeOnly;
};
constexpr Write Writes[] = {
    {12, 500, 560, E::Water, false},  // into high air
    {12, 47, 48, E::Sand, false},     // a chunk corner in air, reaching three chunks beside it
    {20, 120, 10, E::Empty, true},   // life of a pool cell
    {20, 30, 3, E::Empty, false},    // a grain at the foot of a heap
    {28, 639, 599, E::Sand, false},  // the top right corner of the world
};

// A scene, stepped serially and on 2, 3 and 8 threads side by side.
struct Case {
  const char* name;
  void (*scene)(SandWorld&);
  bool sleepOff;
  int ticks;
};

// Every tick, the world with its settle, compare and heat scan in bands on 2, 3 and 8 threads
// holds the serial world's cells and sleep state exactly: which chunks sleep and stay touched,
// blockers, shadows, heat keys and change stamps.
void ExpectBandsHoldTheSerialState(SettleBandsRun& run, const Case& c) {
  SCOPED_TRACE(c.name);
  SandWorld::DisableSleep = c.sleepOff;
  run.Serial();
  auto serial = std::make_unique<SandWorld>();
  c.scene(*serial);
  std::vector<std::unique_ptr<SandWorld>> banded;
  for (int k = 0; k < 3; ++k) banded.push_back(std::make_unique<SandWorld>(*serial));
  const int threads[] = {2, 3, 8};
  int fellAsleep = 0, woke = 0, minAwake = serial->ChunkCount();
  for (int t = 0; t < c.ticks; ++t) {
    for (const Write& wr : Writes) {
      if (wr.tick != t || c.scene != Settling) continue;
      ASSERT_FALSE(c.sleepOff || serial->ChunkAwake(wr.x >> 4, wr.y >> 4))
          << "write at " << wr.x << "," << wr.y << " lands in a sleeping chunk";
      for (SandWorld* g : {serial.get(), banded[0].get(), banded[1].get(), banded[2].get()}) {
        const int i = g->Id(wr.x, wr.y);
        if (wr.lifeOnly) {
          g->life[i] = static_cast<std::uint16_t>(g->life[i] + 5);
        } else {
          g->cells[i] = Code(wr.code);
        }
      }
    }
    const int before = serial->SleepingChunks();
    run.Serial();
    serial->Step();
    for (int k = 0; k < 3; ++k) {
      run.Banded(threads[k]);
      banded[k]->Step();
      ASSERT_EQ(SandWorldProbe::FirstDifference(*serial, *banded[k]), "")
          << threads[k] << " threads, tick " << serial->Tick;
    }
    const int after = serial->SleepingChunks();
    fellAsleep += after > before;
    woke += after < before;
    minAwake = std::min(minAwake, serial->ChunkCount() - after);
  }
  if (c.sleepOff) {
    EXPECT_EQ(serial->SleepingChunks(), 0);
  } else if (c.scene == Busy) {
    EXPECT_GT(minAwake, serial->ChunkCount() / 2) << "the busy scene keeps most chunks awake";
    EXPECT_GT(serial->SleepingChunks(), 0);
  } else {
    EXPECT_GT(fellAsleep, 10);
    EXPECT_GT(woke, 2);
    EXPECT_GT(serial->SleepingChunks(), serial->ChunkCount() / 2);
  }
}

// A scene coming to rest, with writes behind its back into chunks asleep by then.
TEST_F(SettleBands, ASettlingWorldOnThreadsHoldsTheSerialSleepState) {
  ExpectBandsHoldTheSerialState(*this, {"settling", Settling, false, 45});
}

// The same scene with sleeping off.
TEST_F(SettleBands, ASleeplessWorldOnThreadsHoldsTheSerialState) {
  ExpectBandsHoldTheSerialState(*this, {"settling, sleep off", Settling, true, 10});
}

// A scene that stays busy.
TEST_F(SettleBands, ABusyWorldOnThreadsHoldsTheSerialSleepState) {
  ExpectBandsHoldTheSerialState(*this, {"busy", Busy, false, 8});
}

// Shadows taken with the settle's inertness checks give, tick after tick, the cells, sleeps,
// wakes and shadows (where the compare reads them) of shadows taken after it, serially and in
// bands, with writes behind the grid's back.
TEST_F(SettleBands, ShadowsTakenWithTheSettleHoldTheStateOfShadowsTakenAfter) {
  struct Run {
    const char* name;
    void (*scene)(SandWorld&);
    int ticks, threads;
  };
  for (const Run& r : {Run{"settling", Settling, 45, 0}, Run{"settling", Settling, 45, 3}, Run{"busy", Busy, 8, 3}}) {
    SCOPED_TRACE(std::string(r.name) + " on " + std::to_string(r.threads) + " threads");
    if (r.threads == 0) Serial();
    else Banded(r.threads);
    auto after = std::make_unique<SandWorld>();
    r.scene(*after);
    auto with = std::make_unique<SandWorld>(*after);
    int compared = 0;
    for (int t = 0; t < r.ticks; ++t) {
      for (const Write& wr : Writes) {
        if (wr.tick != t || r.scene != Settling) continue;
        for (SandWorld* g : {after.get(), with.get()}) {
          const int i = g->Id(wr.x, wr.y);
          if (wr.lifeOnly) g->life[i] = static_cast<std::uint16_t>(g->life[i] + 5);
          else g->cells[i] = Code(wr.code);
        }
      }
      SandWorld::ShadowsWithSettle = false;
      after->Step();
      SandWorld::ShadowsWithSettle = true;
      with->Step();
      ASSERT_EQ(SandWorldProbe::FirstDifference(*after, *with, false), "") << "tick " << after->Tick;
      compared += after->SleepingChunks() > 0;
    }
    EXPECT_GT(compared, 0);
  }
}

// A write into a sleeping chunk of a large world whose settle ran in bands wakes the chunks of the
// 3 x 3 block around it on the next tick (here on a chunk's left edge: two of them), and what was
// written then moves.
TEST_F(SettleBands, DirectWriteIntoASleepingChunkIsCaughtOnThreads) {
  Banded(3);
  Settling(w());
  Steps(20);
  const int x = 480, y = 40;  // air left of the last heap
  for (int cy = (y >> 4) - 1; cy <= (y >> 4) + 1; ++cy)
    for (int cx = (x >> 4) - 1; cx <= (x >> 4) + 1; ++cx) ASSERT_FALSE(w().ChunkAwake(cx, cy));
  w().cells[w().Id(x, y)] = Code(E::Water);
  w().Step();
  for (int cy = (y >> 4) - 1; cy <= (y >> 4) + 1; ++cy) {
    for (int cx = (x >> 4) - 1; cx <= (x >> 4) + 1; ++cx) {
      const bool near = ((x - 1) >> 4) <= cx && cx <= ((x + 1) >> 4) && cy == (y >> 4);
      EXPECT_EQ(w().ChunkAwake(cx, cy), near) << cx << "," << cy;
    }
  }
  EXPECT_NE(At(x, y), Code(E::Water)) << "the water falls";
}

}  // namespace
}  // namespace Kestrum2D
