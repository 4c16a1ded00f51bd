#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../../bench/GridScenes.h"
#include "WorldFixture.h"
#include "world/CellWave.h"

namespace Kestrum2D {

// Everything a tick may change, the chunk arrays included, compared between two worlds.
class CellWaveProbe {
 public:
  // The first field in which the worlds differ, or empty when they agree.
  static std::string Differs(const SandWorld& a, const SandWorld& b) {
#define WAVE_SAME(field) \
  if (!(a.field == b.field)) return #field;
#define WAVE_SAME_BYTES(field) \
  if (!SameBytes(a.field, b.field)) return #field;
    WAVE_SAME(cells) WAVE_SAME(life) WAVE_SAME(temperature) WAVE_SAME(corrosion) WAVE_SAME(moved)
    WAVE_SAME(bodyMask) WAVE_SAME(bodyOwners) WAVE_SAME(visited) WAVE_SAME(queue) WAVE_SAME(visit)
    WAVE_SAME(Tick) WAVE_SAME(Cooled) WAVE_SAME(Burned) WAVE_SAME(Explosions) WAVE_SAME(Grown) WAVE_SAME(Corroded)
    WAVE_SAME(ReactionTick) WAVE_SAME(ReactionType) WAVE_SAME(ReactionX) WAVE_SAME(ReactionY) WAVE_SAME(seed)
    WAVE_SAME(Discovered) WAVE_SAME(discoveredPair_)
    WAVE_SAME_BYTES(Blasts) WAVE_SAME_BYTES(VisualBlasts) WAVE_SAME_BYTES(Debris)
    if (!SamePending(a.PendingBlasts, b.PendingBlasts)) return "PendingBlasts";
    WAVE_SAME(blastWaiting_) WAVE_SAME(blastWork_) WAVE_SAME(debrisAlive_)
    WAVE_SAME(Fireworks.Particles) WAVE_SAME(Fireworks.Launched) WAVE_SAME(Fireworks.Burst)
    WAVE_SAME(Circuits.Devices) WAVE_SAME(Circuits.PoweredLamps) WAVE_SAME_BYTES(Circuits.Charges)
    WAVE_SAME(awake_) WAVE_SAME(touched_) WAVE_SAME(thermActive_) WAVE_SAME(changeStamp_) WAVE_SAME(compare_)
    WAVE_SAME(copyShadow_) WAVE_SAME(blocker_) WAVE_SAME(shadowCells_) WAVE_SAME(shadowLife_) WAVE_SAME(shadowRun_)
    WAVE_SAME(wakeMask_) WAVE_SAME(rowMark_) WAVE_SAME(sleepNear_) WAVE_SAME(heatKey_) WAVE_SAME(heatNext_)
    WAVE_SAME(heatScan_) WAVE_SAME(heatKeysFresh_) WAVE_SAME(changeEpoch_) WAVE_SAME(allChangedEpoch_)
    WAVE_SAME(cellSeedBase_)
#undef WAVE_SAME
#undef WAVE_SAME_BYTES
    return {};
  }

 private:
  // Field by field: the records have padding.
  static bool SamePending(const std::vector<PendingBlast>& a, const std::vector<PendingBlast>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PendingBlast& p, const PendingBlast& q) {
      return p.x == q.x && p.y == q.y && p.radius == q.radius && p.powerful == q.powerful;
    });
  }
  // Records without padding.
  template <class T>
  static bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
  }
};

namespace {

using E = Element;

// A pool of threads - 1 helpers and the caller that run body(i) for every i, each taking the next
// free index, all at once.
class Pool {
 public:
  explicit Pool(int threads) {
    for (int k = 1; k < threads; ++k) helpers_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
  }
  void For(int n, const std::function<void(int)>& body) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      body_ = &body;
      n_ = n;
      next_ = 0;
      busy_ = static_cast<int>(helpers_.size());
      ++round_;
    }
    wake_.notify_all();
    Work(body, n);
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [this] { return busy_ == 0; });
  }
  SandWorld::BandRunner Runner() {
    return [this](int n, const std::function<void(int)>& body) { For(n, body); };
  }

 private:
  void Work(const std::function<void(int)>& body, int n) {
    for (int i = next_++; i < n; i = next_++) body(i);
  }
  void Serve() {
    std::uint64_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [&] { return quit_ || round_ != seen; });
      if (quit_) return;
      seen = round_;
      const std::function<void(int)>* body = body_;
      const int n = n_;
      hold.unlock();
      Work(*body, n);
      hold.lock();
      if (--busy_ == 0) done_.notify_one();
    }
  }

  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* body_ = nullptr;
  int n_ = 0;
  int busy_ = 0;
  std::uint64_t round_ = 0;
  bool quit_ = false;
  std::atomic<int> next_{0};
};

// One thread, the items last to first: the first item to run takes the first row and all the others.
void Reversed(int n, const std::function<void(int)>& body) {
  for (int i = n - 1; i >= 0; --i) body(i);
}

// A box of one kind: x, y, width, height.
struct Box {
  int x, y, w, h;
  E kind;
};

struct Scene {
  const char* name;
  void (*paint)(SandWorld&);  // a benchmark scene, or null
  std::vector<Box> boxes;     // painted in order over a stone floor two cells high
  int width = 160;
  bool sleepOff = false;
  bool onPool = true;  // most ticks are expected to run on the threads
  int grown = 0;
};

void Paint(const Scene& scene, SandWorld& w) {
  if (scene.paint != nullptr) scene.paint(w);
  if (!scene.boxes.empty()) w.Rect(0, 0, w.Width(), 2, E::Stone);
  for (const Box& b : scene.boxes) w.Rect(b.x, b.y, b.w, b.h, b.kind);
  w.Grown = scene.grown;
}

void Rain(SandWorld& w) { GridScenes::BusyRain(w, 3000); }

const Scene kScenes[] = {
    {"mixed bands", GridScenes::MixedBands, {}},
    {"mixed bands, sleep off", GridScenes::MixedBands, {}, 160, true},
    {"narrow last chunk", GridScenes::MixedBands, {}, 170},
    {"rain with flames that burn out", Rain, {}},
    {"fire, wood and oil", nullptr, {{10, 2, 60, 30, E::Wood}, {80, 2, 60, 20, E::Oil}, {10, 32, 130, 3, E::Fire},
                                     {75, 25, 10, 10, E::Fire}}},
    {"lava into water", nullptr, {{0, 2, 160, 30, E::Water}, {40, 60, 60, 20, E::Lava}, {110, 40, 20, 40, E::Sand}}},
    {"acid into soil and copper", nullptr, {{0, 2, 80, 20, E::Soil}, {80, 2, 80, 20, E::Copper},
                                            {20, 40, 120, 25, E::Acid}, {0, 70, 40, 10, E::Water}}},
    // Seeds on soil beside water, algae and plants, a little short of the growth cap: growth
    // reads the shared count, so these ticks stay serial.
    {"garden near the growth cap", nullptr, {{0, 2, 160, 4, E::Soil}, {0, 6, 60, 8, E::Water}, {70, 6, 80, 1, E::Seed},
                                             {20, 8, 10, 3, E::Algae}, {100, 7, 3, 3, E::Plant}, {70, 20, 60, 6, E::Water}},
     160, false, false, 1760},
    // Gunpowder, explosives and fireworks lit beside a pool: blasts and rockets, serial.
    {"blasts and fireworks", nullptr, {{10, 2, 30, 6, E::Gunpowder}, {60, 2, 8, 8, E::Explosive},
                                       {100, 2, 6, 6, E::Firework}, {10, 8, 100, 2, E::Fire},
                                       {120, 2, 30, 10, E::Water}, {20, 40, 100, 20, E::Sand}},
     160, false, false},
};

// A scene and the runner of the pass: 2, 3 or 8 threads, 0 for the items in reverse on one thread,
// or -8 for 8 threads that let a row go as soon as it has to wait (rows change threads often).
using SceneRun = std::tuple<Scene, int>;

class CellWavePass : public WorldTest, public ::testing::WithParamInterface<SceneRun> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    parallelMin_ = SandWorld::ParallelMinCells;
    // A slow machine must not send ticks to the one-thread pass here.
    SandWorld::WaveStallMs = std::numeric_limits<double>::infinity();
  }
  void TearDown() override {
    SandWorld::SetBandRunner({});
    SandWorld::ParallelMinCells = parallelMin_;
    SandWorld::WaveStallMs = stall_;
    SandWorld::WaveRestTicks = rest_;
    CellWave::HoldSpins = holdSpins_;
    WorldTest::TearDown();
  }
  // One tick of the serial world, then of the world on `runner`: the passes run on the pool.
  std::int64_t StepBoth(SandWorld& serial, SandWorld& world, const SandWorld::BandRunner& runner) const {
    SandWorld::SetBandRunner({});
    SandWorld::ParallelMinCells = parallelMin_;
    serial.Step();
    SandWorld::SetBandRunner(runner);
    SandWorld::ParallelMinCells = 0;
    const std::int64_t before = SandWorld::WavePasses;
    world.Step();
    return SandWorld::WavePasses - before;
  }
  std::int64_t parallelMin_ = 0;
  const double stall_ = SandWorld::WaveStallMs;
  const std::int32_t rest_ = SandWorld::WaveRestTicks;
  const int holdSpins_ = CellWave::HoldSpins;
};

// The pass on two, three and eight threads, and on one thread with the items in reverse, leaves
// after every tick exactly the world the serial pass leaves.
TEST_P(CellWavePass, EveryTickMatchesTheSerialPass) {
  const auto& [scene, threads] = GetParam();
  SandWorld::Configure(scene.width, 120);
  SandWorld::DisableSleep = scene.sleepOff;
  SandWorld serial;
  Paint(scene, serial);
  SandWorld world = serial;
  Pool pool(std::max(std::abs(threads), 1));
  if (threads < 0) CellWave::HoldSpins = 0;
  const SandWorld::BandRunner runner = threads == 0 ? SandWorld::BandRunner(Reversed) : pool.Runner();
  std::int64_t onPool = 0;
  constexpr int Ticks = 320;
  for (int tick = 0; tick < Ticks; ++tick) {
    onPool += StepBoth(serial, world, runner);
    ASSERT_EQ(CellWaveProbe::Differs(serial, world), "") << "tick " << serial.Tick;
  }
  if (scene.onPool) {
    EXPECT_GT(onPool, Ticks / 2);
  } else {
    EXPECT_LT(onPool, Ticks / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CellWavePass, ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(2, 3, 8, 0, -8)),
                         [](const ::testing::TestParamInfo<SceneRun>& info) {
                           std::string name;
                           for (const char* c = std::get<0>(info.param).name; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           const int threads = std::get<1>(info.param);
                           if (threads == 0) return name + "_reversed";
                           if (threads < 0) return name + "_" + std::to_string(-threads) + "threadsHandingRows";
                           return name + "_" + std::to_string(threads) + "threads";
                         });

// A pass on the pool that stalls sends the next ticks to the one-thread pass, then the pool is
// tried again; every tick still matches the serial pass.
TEST_F(CellWavePass, AStalledPassRestsOnOneThread) {
  SandWorld::Configure(160, 120);
  SandWorld serial;
  GridScenes::MixedBands(serial);
  SandWorld world = serial;
  Pool pool(3);
  SandWorld::WaveStallMs = -1;  // every pass counts as stalled
  SandWorld::WaveRestTicks = 5;
  std::int64_t onPool = 0;
  for (int tick = 0; tick < 36; ++tick) {
    onPool += StepBoth(serial, world, pool.Runner());
    ASSERT_EQ(CellWaveProbe::Differs(serial, world), "") << "tick " << serial.Tick;
  }
  EXPECT_EQ(onPool, 6);  // ticks 1, 7, 13, 19, 25 and 31
}

// A kind the pass on the pool may not meet, put into the grid's last cell and later its first
// (where the threads' parts of the grid end and begin), keeps those ticks on the one-thread pass;
// taken out again, the pool steps the next ones. Every tick matches the serial pass, on three
// threads and with the items in reverse.
TEST_F(CellWavePass, AForeignCellAtEitherEndKeepsThePassSerial) {
  SandWorld::Configure(160, 120);
  Pool pool(3);
  for (const SandWorld::BandRunner& runner : {pool.Runner(), SandWorld::BandRunner(Reversed)}) {
    SandWorld serial;
    GridScenes::MixedBands(serial);
    SandWorld world = serial;
    const int last = serial.Width() - 1, top = serial.Height() - 1;
    for (int tick = 0; tick < 40; ++tick) {
      for (SandWorld* w : {&serial, &world}) {
        if (tick == 10) w->Set(last, top, E::Glass);
        if (tick == 20) w->Set(last, top, E::Empty);
        if (tick == 25) w->Set(0, 0, E::Glass);
        if (tick == 30) w->Set(0, 0, E::Stone);
      }
      const bool foreign = (tick >= 10 && tick < 20) || (tick >= 25 && tick < 30);
      ASSERT_EQ(StepBoth(serial, world, runner), foreign ? 0 : 1) << "tick " << serial.Tick;
      ASSERT_EQ(CellWaveProbe::Differs(serial, world), "") << "tick " << serial.Tick;
    }
  }
}

// Rows of uneven cost on eight threads, held while they wait and let go at once, with some chunks
// marked asleep: every chunk is passed once, in order along its row, its mark read and (when
// awake) the chunk stepped only after the row below has passed two chunks more (or all of them);
// asleep chunks are never stepped; with rows let go at once, rows change threads.
TEST(CellWaveOrder, AChunkStepsOnlyOnceTheRowBelowIsTwoChunksAhead) {
  constexpr int Rows = 120, Chunks = 9, Threads = 8;
  const int holdSpins = CellWave::HoldSpins;
  // Asleep: whole rows of chunks (as in an asleep sky), runs of them, and single ones.
  const auto asleep = [](int y, int j) { return (y / 16) % 3 == 2 || (y % 5 == 1 && j < 6) || (y * 3 + j) % 7 == 0; };
  for (const int spins : {holdSpins, 0}) {
    CellWave::HoldSpins = spins;
    CellWave wave(Rows, Chunks);
    std::vector<std::atomic<int>> passed(Rows);  // chunks whose mark was found clear, or stepped
    std::vector<int> last(Rows, -1);             // the item that stepped the row's last chunk
    std::atomic<int> early{0}, outOfOrder{0}, handed{0}, steppedAsleep{0}, stepped{0};
    const auto ahead = [&](int y, int j) { return y == 0 || passed[y - 1].load() >= std::min(Chunks, j + 2); };
    Pool pool(Threads);
    std::atomic<int> started{0};
    pool.For(Threads, [&](int k) {
      // All threads at once (each takes one item while the others wait here), however slowly
      // they start.
      ++started;
      while (started.load() < Threads) std::this_thread::yield();
      wave.Run(
          [&](int y, int j) {
            if (passed[y].load() != j) ++outOfOrder;
            if (!ahead(y, j)) ++early;
            if (asleep(y, j)) ++steppedAsleep;
            if (last[y] >= 0 && last[y] != k) ++handed;
            last[y] = k;
            ++stepped;
            // Some chunks take a while, so that rows catch up with the ones below.
            if ((y * 7 + j * 3) % 5 == 0) {
              const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
              while (std::chrono::steady_clock::now() < until) {
              }
            }
            passed[y].store(j + 1);
          },
          [&](int y, int j) {
            if (passed[y].load() != j) ++outOfOrder;
            if (!ahead(y, j)) ++early;
            if (asleep(y, j)) passed[y].store(j + 1);
            return !asleep(y, j);
          });
    });
    EXPECT_EQ(early.load(), 0) << "hold spins " << spins;
    EXPECT_EQ(outOfOrder.load(), 0) << "hold spins " << spins;
    EXPECT_EQ(steppedAsleep.load(), 0) << "hold spins " << spins;
    int awake = 0;
    for (int y = 0; y < Rows; ++y) {
      ASSERT_EQ(passed[y].load(), Chunks) << "row " << y;
      for (int j = 0; j < Chunks; ++j) awake += asleep(y, j) ? 0 : 1;
    }
    EXPECT_EQ(stepped.load(), awake);
    if (spins == 0) {
      EXPECT_GT(handed.load(), 0);
    }
  }
  CellWave::HoldSpins = holdSpins;
}

// A step that throws ends the pass on every thread and reaches the caller.
TEST(CellWaveOrder, AStepThatThrowsEndsThePass) {
  for (const int failing : {0, 37, 59}) {
    CellWave wave(60, 5);
    Pool pool(3);
    std::atomic<int> thrown{0};
    pool.For(3, [&](int) {
      try {
        wave.Run([&](int y, int j) {
          if (y == failing && j == 2) throw std::runtime_error("step");
        }, [](int, int) { return true; });
      } catch (const std::runtime_error&) {
        ++thrown;
      }
    });
    EXPECT_EQ(thrown.load(), 1) << "row " << failing;
  }
}

// The kinds the pass on the pool admits make only one another, within reach: a cell of each,
// with each kind in its eight neighbours, at a cold and a hot temperature, spent and fresh, on
// every tick of their rules' periods and several seeds, leaves only those kinds within Reach along
// its row and one row up or down, nothing beyond, and sets off, launches and grows nothing.
TEST_F(WorldTest, TheKindsOnThePoolMakeOnlyOneAnother) {
  std::vector<bool> admitted(65536, false);
  for (const E k : CellWave::Kinds()) admitted[Code(k)] = true;
  const int cx = 80, cy = 60, reach = CellWave::Reach;
  for (const E a : CellWave::Kinds()) {
    for (const E b : CellWave::Kinds()) {
      for (const int t : {20, 1300}) {
        for (const int life : {0, 100}) {
          for (int tick = 0; tick < 6; ++tick) {  // the periods of these kinds' rules: 2 and 3
            for (const std::uint32_t base : {1u, 77u, 4093u}) {
              for (int y = cy - 4; y <= cy + 4; ++y)
                for (int x = cx - 2 * reach; x <= cx + 2 * reach; ++x) {
                  w().Set(x, y, E::Empty);
                  w().moved[w().Id(x, y)] = -1;
                }
              for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                  w().Set(cx + dx, cy + dy, dx == 0 && dy == 0 ? a : b, life);
                  w().temperature[w().Id(cx + dx, cy + dy)] = static_cast<std::int16_t>(t);
                }
              w().Tick = tick;
              w().SetCellSeedBase(base);
              w().StepCell(cx, cy);
              for (int y = cy - 4; y <= cy + 4; ++y)
                for (int x = cx - 2 * reach; x <= cx + 2 * reach; ++x) {
                  const bool near = std::abs(x - cx) <= reach && std::abs(y - cy) <= 1;
                  ASSERT_TRUE(near ? admitted[At(x, y)] : At(x, y) == 0)
                      << Code(a) << " beside " << Code(b) << " made " << At(x, y) << " at " << x - cx << ", " << y - cy;
                }
              ASSERT_EQ(w().Explosions, 0);
              ASSERT_EQ(w().Grown, 0);
              ASSERT_TRUE(w().PendingBlasts.empty() && w().Blasts.empty() && w().Fireworks.Particles.empty());
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace Kestrum2D
