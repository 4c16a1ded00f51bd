#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BandRunners.h"
#include "HeatScenes.h"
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
  for (const HeatScenes::Scene& scene : HeatScenes::Scenes()) {
    SCOPED_TRACE(scene.name);
    SandWorld::Configure(scene.width, HeatScenes::Height);
    SandWorld serial;
    HeatScenes::Build(serial, scene);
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
                                    HeatScanProbe::Differs(serial, banded[k]) + HeatScenes::LayersDiffer(serial, banded[k]);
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
