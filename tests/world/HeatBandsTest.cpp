#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BandRunners.h"
#include "SandWorldProbe.h"
#include "WorldFixture.h"

namespace Kestrum2D {

// The heat scan's own per-chunk arrays, which the sleep-state compare leaves out.
class HeatScanProbe {
 public:
  static std::string Differs(const SandWorld& a, const SandWorld& b) {
    if (a.heatNext_ != b.heatNext_) return "heat next";
    if (a.heatScan_ != b.heatScan_) return "heat scan";
    if (a.copyShadow_ != b.copyShadow_) return "copy shadow";
    if (a.sleepNear_ != b.sleepNear_) return "sleep near";
    if (a.discoveredPair_ != b.discoveredPair_) return "discovered pairs";
    if (a.blastWaiting_ != b.blastWaiting_ || a.blastWork_ != b.blastWork_) return "waiting blasts";
    return {};
  }
};

namespace {

using E = Element;

// `threads` threads at once; 0: one thread, last index first.
SandWorld::BandRunner Runner(int threads) {
  if (threads != 0) return OnThreads(threads);
  return [](int n, const std::function<void(int)>& body) {
    for (int i = n - 1; i >= 0; --i) body(i);
  };
}

// Every counter, mark and layer a heat rule may leave behind.
std::string LayersDiffer(const SandWorld& a, const SandWorld& b) {
  if (a.Cooled != b.Cooled || a.Burned != b.Burned || a.Explosions != b.Explosions || a.Grown != b.Grown ||
      a.Corroded != b.Corroded)
    return "counters";
  if (a.ReactionTick != b.ReactionTick || a.ReactionType != b.ReactionType || a.ReactionX != b.ReactionX ||
      a.ReactionY != b.ReactionY)
    return "reaction mark";
  if (a.Discovered != b.Discovered) return "discoveries";
  const auto sameBlasts = [](const std::vector<Blast>& p, const std::vector<Blast>& q) {
    return p.size() == q.size() && (p.empty() || std::memcmp(p.data(), q.data(), p.size() * sizeof(Blast)) == 0);
  };
  if (!sameBlasts(a.Blasts, b.Blasts) || !sameBlasts(a.VisualBlasts, b.VisualBlasts)) return "blasts";
  if (a.PendingBlasts.size() != b.PendingBlasts.size()) return "pending blasts";
  for (std::size_t k = 0; k < a.PendingBlasts.size(); ++k) {
    const PendingBlast& p = a.PendingBlasts[k];
    const PendingBlast& q = b.PendingBlasts[k];
    if (p.x != q.x || p.y != q.y || p.radius != q.radius || p.powerful != q.powerful) return "pending blasts";
  }
  if (a.Fireworks.Particles != b.Fireworks.Particles || a.Fireworks.Launched != b.Fireworks.Launched ||
      a.Fireworks.Burst != b.Fireworks.Burst)
    return "fireworks";
  if (a.CellSeedBase() != b.CellSeedBase()) return "cell seed";
  return {};
}

struct Box {
  int x, y, w, h;
  E kind;
  int celsius = 0;  // 0: the kind's own temperature
};

struct Scene {
  const char* name;
  int width;
  std::vector<Box> boxes;  // over a stone floor two cells high
  int ticks = 48;
};

// 170 wide: the last chunk column is narrow and the scan's column parts are uneven.
const Scene kScenes[] = {
    {"wood, oil, coal and plants burning", 170,
     {{4, 2, 40, 40, E::Wood}, {44, 2, 30, 30, E::Oil}, {80, 2, 30, 20, E::Coal}, {115, 2, 40, 3, E::Soil},
      {115, 5, 40, 20, E::Plant}, {4, 42, 150, 3, E::Fire}, {60, 32, 40, 4, E::Lava}}},
    {"ice, lava into water, steam", 170,
     {{0, 2, 80, 30, E::Water}, {20, 60, 40, 20, E::Lava}, {90, 2, 40, 30, E::Ice}, {130, 2, 40, 20, E::Snow},
      {90, 40, 70, 20, E::Steam}, {100, 32, 30, 6, E::Stone, 900}, {0, 90, 160, 10, E::Steam}}},
    {"gunpowder, fireworks and explosives lit", 176,
     {{10, 2, 30, 6, E::Gunpowder}, {60, 2, 8, 8, E::Explosive}, {100, 2, 6, 6, E::Firework}, {10, 8, 120, 2, E::Fire},
      {140, 2, 30, 10, E::Water}, {20, 40, 100, 20, E::Sand}, {70, 2, 20, 10, E::Wood}}},
};

class HeatBands : public WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    parallelMin = SandWorld::ParallelMinCells;
  }
  void TearDown() override {
    SandWorld::SetBandRunner({});
    SandWorld::ParallelMinCells = parallelMin;
    WorldTest::TearDown();
  }
  std::int64_t parallelMin = 0;
};

// Tick by tick, worlds whose heat scan and other band passes run on 2, 3 and 8 threads and on one
// thread in reverse hold the serial world exactly: cells, temperatures, generator, counters, marks,
// layers and every chunk array.
TEST_F(HeatBands, BurningMeltingAndBlastingWorldsOnThreadsHoldTheSerialWorld) {
  const int runners[] = {2, 3, 8, 0};
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    SandWorld::Configure(scene.width, 120);
    SandWorld serial;
    serial.Rect(0, 0, serial.Width(), 2, E::Stone);
    for (const Box& b : scene.boxes) {
      serial.Rect(b.x, b.y, b.w, b.h, b.kind);
      if (b.celsius != 0)
        for (int y = b.y; y < b.y + b.h; ++y)
          for (int x = b.x; x < b.x + b.w; ++x) serial.temperature[serial.Id(x, y)] = static_cast<std::int16_t>(b.celsius);
    }
    std::vector<SandWorld> banded(std::size(runners), serial);
    const int burnedBefore = serial.Burned;
    const int cooledBefore = serial.Cooled;
    int busiestScan = 0;
    for (int t = 0; t < scene.ticks; ++t) {
      SandWorld::SetBandRunner({});
      SandWorld::ParallelMinCells = parallelMin;
      serial.Step();
      if (serial.Tick % 4 == 0) busiestScan = std::max(busiestScan, serial.ThermalActiveChunks());
      for (std::size_t k = 0; k < banded.size(); ++k) {
        SandWorld::SetBandRunner(Runner(runners[k]));
        SandWorld::ParallelMinCells = 0;
        banded[k].Step();
        const std::string differs = SandWorldProbe::FirstDifference(serial, banded[k]) +
                                    HeatScanProbe::Differs(serial, banded[k]) + LayersDiffer(serial, banded[k]);
        ASSERT_EQ(differs, "") << "runner " << runners[k] << ", tick " << serial.Tick;
      }
    }
    // The scenes do what they are named for.
    EXPECT_GT(busiestScan, 4);
    const E first = scene.boxes[0].kind;
    EXPECT_TRUE(first != E::Wood || serial.Burned > burnedBefore);
    EXPECT_TRUE(first != E::Water || serial.Cooled > cooledBefore);
    EXPECT_TRUE(first != E::Gunpowder || serial.Explosions > 0);
  }
}

}  // namespace
}  // namespace Kestrum2D
