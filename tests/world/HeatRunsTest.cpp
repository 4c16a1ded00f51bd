#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../bench/GridScenes.h"
#include "HeatScenes.h"
#include "SandWorldProbe.h"
#include "WorldFixture.h"

namespace Kestrum2D {

// The per-code temperature spans the heat pass reads before the stability table.
class HeatSpanProbe {
 public:
  static bool Stable(int code, int t) { return SandWorld::InSpan(SandWorld::stableSpans_, code, t); }
  static bool Quiet(int code, int t) { return SandWorld::InSpan(SandWorld::quietSpans_, code, t); }
};

namespace {

using E = Element;

// For every code, over the table's range and beyond: where its row of the stability table is one
// run, the span is that run; otherwise it is empty (the pass then asks the table). The quiet span
// is the same except for flames, which are left alone only at 650 degrees.
TEST(HeatSpans, EveryCodeSpansItsStableTemperatures) {
  const int lo = SandWorld::StableMin - 40;
  const int hi = SandWorld::StableMin + SandWorld::StableSpan + 40;
  int oneRun = 0;
  for (int code = 0; code < MaterialCodes::Count; ++code) {
    SCOPED_TRACE(code);
    int runs = 0;
    for (int t = lo; t <= hi; ++t) runs += SandWorld::StableAt(code, t) && !SandWorld::StableAt(code, t - 1);
    oneRun += runs == 1;
    const bool flame = SandWorld::Kind(code) == E::Fire && code != SandWorld::GalliumSample;
    for (int t = lo; t <= hi; ++t) {
      const bool stable = runs == 1 && SandWorld::StableAt(code, t);
      ASSERT_EQ(HeatSpanProbe::Stable(code, t), stable) << "at " << t;
      ASSERT_EQ(HeatSpanProbe::Quiet(code, t), flame ? t == 650 : stable) << "at " << t;
    }
  }
  EXPECT_GT(oneRun, MaterialCodes::Count / 2);
  EXPECT_FALSE(HeatSpanProbe::Stable(MaterialCodes::Count, 20));
  EXPECT_FALSE(HeatSpanProbe::Quiet(-1, 20));
}

// The heat pass that rules out the quiet cells of a chunk-wide run at once, against the plain
// pass that takes every cell in turn.
class HeatRuns : public WorldTest {
 protected:
  void TearDown() override {
    SandWorld::PlainHeatPass = false;
    WorldTest::TearDown();
  }
};

void SetHeat(SandWorld& w, int x, int y, int celsius) {
  w.temperature[w.Id(x, y)] = static_cast<std::int16_t>(celsius);
}

// xorshift32, for the scenes only.
struct Draws {
  std::uint32_t s = 2463534242u;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// Blocks of stone and copper (which conducts) at temperatures 0, 4, 5, 11 or 12 degrees apart,
// the steps at which heat starts to flow between two conductors or two others, with holes, flames
// at and off their pinned temperature, cells beyond the stability table and gallium beside its
// sample.
void Thresholds(SandWorld& w) {
  Draws r;
  const int steps[] = {0, 4, 5, 11, 12};
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < w.Width(); ++x) {
      const std::uint32_t v = r.Next();
      const int block = (x / 16 + y / 16) % 4;
      const E e = v % 23 == 0 ? E::Empty : block == 0 ? E::Copper : block == 3 && (x & 1) ? E::Copper : E::Stone;
      if (e == E::Empty) continue;
      w.Set(x, y, e, 0);
      SetHeat(w, x, y, 20 + steps[(v >> 8) % 5] * ((y / 16) % 2 ? 1 : -1));
    }
  }
  w.Rect(20, 91, 30, 1, E::Fire);
  w.Rect(60, 91, 30, 1, E::Fire);
  for (int x = 60; x < 90; ++x) SetHeat(w, x, 91, 650);
  for (int x = 100; x < 140; ++x) SetHeat(w, x, 40, x < 120 ? -600 : 2600);
  w.Rect(120, 92, 8, 2, E::LiquidGallium);
  w.Set(124, 94, static_cast<E>(SandWorld::GalliumSample), 0);
}

struct Scene {
  const char* name;
  int width, height;
  std::function<void(SandWorld&)> build;
  int ticks;
};

// Widths of 170 (a narrow last chunk column) and 176 (a full one at the edge); then the banded
// heat test's burning, melting and blasting.
std::vector<Scene> Scenes() {
  std::vector<Scene> scenes = {
      {"busy rain", 176, 160, [](SandWorld& w) { GridScenes::BusyRain(w, 30000); }, 60},
      {"mixed bands", 170, 150, GridScenes::MixedBands, 60},
      {"thresholds", 170, 120, Thresholds, 80},
      {"thresholds, full edge chunk", 176, 120, Thresholds, 40},
  };
  for (const HeatScenes::Scene& s : HeatScenes::Scenes())
    scenes.push_back({s.name, s.width, HeatScenes::Height, [&s](SandWorld& w) { HeatScenes::Build(w, s); }, 60});
  return scenes;
}

// Tick by tick the two passes leave the same world: cells, temperatures, generator, counters,
// marks, layers, which chunks the scan and the pass marked and the heat keys.
TEST_F(HeatRuns, RunWidePassHoldsThePlainPassTickByTick) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    SandWorld::Configure(scene.width, scene.height);
    SandWorld plain;
    scene.build(plain);
    SandWorld runs(plain);
    int heatTicksThatChanged = 0;
    for (int t = 0; t < scene.ticks; ++t) {
      const std::vector<std::int16_t> before = plain.temperature;
      SandWorld::PlainHeatPass = true;
      plain.Step();
      SandWorld::PlainHeatPass = false;
      runs.Step();
      if (plain.Tick % 4 == 0 && plain.temperature != before) ++heatTicksThatChanged;
      ASSERT_EQ(SandWorldProbe::FirstDifference(plain, runs) + HeatScenes::LayersDiffer(plain, runs), "")
          << "tick " << plain.Tick;
    }
    EXPECT_GT(heatTicksThatChanged, scene.ticks / 8) << "heat flows in the scene";
  }
}

}  // namespace
}  // namespace Kestrum2D
