// Grid ticks: busy worlds of several sizes, and a large world that is mostly asleep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GridScenes.h"
#include "render/Workers.h"
#include "world/SandWorld.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::SandWorld;

// The busy rain with long-lived flames.
void BusyScene(SandWorld& w) { Kestrum2D::GridScenes::BusyRain(w, 30000); }

// A full sandbox: sand heaps, a pool of water beside a lava pit, burning wood with smoke and
// steam above, oil, gases and snow. Most of it soon rests; with sleeping off every chunk is
// still stepped.
void SandboxScene(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 3, Element::Stone);
  for (int x0 = 0; x0 + 80 <= W; x0 += 80) {
    for (int k = 0; k < 30; ++k) w.Rect(x0 + k, 3, 60 - 2 * k, 1 + k / 2, Element::Sand);
    w.Rect(x0 + 60, 3, 2, 60, Element::Stone);
    w.Rect(x0 + 62, 3, 16, 40, Element::Water);
    w.Rect(x0 + 78, 3, 2, 60, Element::Stone);
  }
  w.Rect(0, H / 3, W, 2, Element::Stone);
  w.Rect(0, H / 3 + 2, W / 2, 10, Element::Lava);
  w.Rect(W / 2, H / 3 + 2, W / 2, 12, Element::Wood);
  w.Rect(W / 2, H / 3 + 14, W / 2, 2, Element::Fire);
  w.Rect(0, H / 2, W / 3, 20, Element::Oil);
  w.Rect(W / 3, H / 2, W / 3, 20, Element::Smoke);
  w.Rect(2 * W / 3, H / 2, W / 3, 20, Element::Steam);
  w.Rect(0, 3 * H / 4, W / 2, 20, Element::CarbonDioxide);
  w.Rect(W / 2, 3 * H / 4, W / 2, 20, Element::Snow);
}

// Settled sand and still pools everywhere, and one small spring of water in a corner.
void SleepyScene(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 2, Element::Stone);
  for (int x = 0; x < W; x += 64) {
    w.Rect(x, 2, 1, H / 3, Element::Stone);
    w.Rect(x + 1, 2, 63 < W - x - 1 ? 63 : W - x - 1, H / 4, (x / 64) % 2 ? Element::Water : Element::Sand);
  }
  w.Rect(0, H / 3 + 2, W, 1, Element::Stone);
}

// Ticks between resets to the pristine scene.
constexpr int Cycle = 400;

// busy: the scene keeps every chunk awake by itself; otherwise it is first left to settle.
// As in the app, large worlds run their band passes on the worker threads unless serial is set.
void RunTicks(benchmark::State& state, int width, int height, void (*scene)(SandWorld&), bool busy,
              bool sleepOff = false, bool serial = false) {
  const bool awake = busy;
  SandWorld::SetBandRunner(serial ? SandWorld::BandRunner() : SandWorld::BandRunner(Kestrum2D::Workers::For));
  SandWorld::Configure(width, height);
  SandWorld::DisableSleep = sleepOff;
  auto pristine = std::make_unique<SandWorld>();
  scene(*pristine);
  if (!awake) {
    for (int k = 0; k < 2000 && pristine->SleepingChunks() < pristine->ChunkCount(); ++k) pristine->Step();
  }
  auto world = std::make_unique<SandWorld>(*pristine);
  int ticks = 0;
  const double passMsBefore = SandWorld::CellPassMs;
  const std::int64_t wavesBefore = SandWorld::WavePasses;
  const double heatMsBefore = SandWorld::HeatPassMs;
  const std::int64_t heatsBefore = SandWorld::HeatPasses;
  double awakeSum = 0;
  long samples = 0;
  for (auto _ : state) {
    if (!awake) world->Set(5, world->Height() / 3 - 20, Element::Water);
    world->Step();
    awakeSum += world->ChunkCount() - world->SleepingChunks();
    ++samples;
    if (++ticks == Cycle) {
      state.PauseTiming();
      *world = *pristine;
      ticks = 0;
      state.ResumeTiming();
    }
  }
  // Wall time of the cell pass alone, per tick.
  state.counters["pass_ms"] = (SandWorld::CellPassMs - passMsBefore) / static_cast<double>(samples);
  // Wall time of one heat pass (every fourth tick).
  const auto heats = static_cast<double>(std::max<std::int64_t>(1, SandWorld::HeatPasses - heatsBefore));
  state.counters["heat_ms"] = (SandWorld::HeatPassMs - heatMsBefore) / heats;
  state.counters["cells"] = static_cast<double>(width) * height;
  state.counters["awake%"] = 100.0 * awakeSum / (static_cast<double>(world->ChunkCount()) * samples);
  // Ticks whose cell pass ran on the worker threads.
  state.counters["pool%"] = 100.0 * static_cast<double>(SandWorld::WavePasses - wavesBefore) / static_cast<double>(samples);
  SandWorld::DisableSleep = false;
  SandWorld::Configure(320, 300);
}

void BusyAwake320x300(benchmark::State& s) { RunTicks(s, 320, 300, BusyScene, true); }
void BusySleepOff320x300(benchmark::State& s) { RunTicks(s, 320, 300, BusyScene, true, true); }
void SandboxSleepOff320x300(benchmark::State& s) { RunTicks(s, 320, 300, SandboxScene, true, true); }
void BusyAwake1600x300(benchmark::State& s) { RunTicks(s, 1600, 300, BusyScene, true); }
void BusyAwake2048x2048(benchmark::State& s) { RunTicks(s, 2048, 2048, BusyScene, true); }
void MostlyAsleep2048x2048(benchmark::State& s) { RunTicks(s, 2048, 2048, SleepyScene, false); }
void MostlyAsleep320x300(benchmark::State& s) { RunTicks(s, 320, 300, SleepyScene, false); }
void Mixed2048x297(benchmark::State& s) { RunTicks(s, 2048, 297, Kestrum2D::GridScenes::MixedBands, true); }
void MixedSerial2048x297(benchmark::State& s) { RunTicks(s, 2048, 297, Kestrum2D::GridScenes::MixedBands, true, false, true); }
void MostlyAsleepSerial2048x2048(benchmark::State& s) {
  RunTicks(s, 2048, 2048, SleepyScene, false, false, true);
}

// One heat pass of the mixed scene: the world taken just before each of its heat ticks over one
// cycle, each stepped once in turn. heat_ms is the median heat pass, heat_min_ms the fastest.
void HeatPassMixed2048x297(benchmark::State& state) {
  SandWorld::SetBandRunner(SandWorld::BandRunner(Kestrum2D::Workers::For));
  SandWorld::Configure(2048, 297);
  std::vector<std::unique_ptr<SandWorld>> before;
  auto world = std::make_unique<SandWorld>();
  Kestrum2D::GridScenes::MixedBands(*world);
  while (world->Tick < Cycle) {
    if ((world->Tick + 1) % 4 == 0) before.push_back(std::make_unique<SandWorld>(*world));
    world->Step();
  }
  std::vector<double> heat;
  std::size_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    *world = *before[k];
    k = (k + 1) % before.size();
    const double at = SandWorld::HeatPassMs;
    state.ResumeTiming();
    world->Step();
    heat.push_back(SandWorld::HeatPassMs - at);
  }
  std::sort(heat.begin(), heat.end());
  state.counters["heat_ms"] = heat[heat.size() / 2];
  state.counters["heat_min_ms"] = heat.front();
  SandWorld::Configure(320, 300);
}

// The fastest repetition beside the mean and median: on a shared machine the least disturbed
// run is the steadiest figure to hold before and after against each other.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A scene's ticks differ widely in cost (a busy scene's rain first falls, then settles), so each
// run covers exactly one cycle of 400 ticks: a faster build then averages over the same ticks
// instead of more of the cheap late ones. The large busy world keeps a timed run.
BENCHMARK(BusyAwake320x300)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(BusySleepOff320x300)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(SandboxSleepOff320x300)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(BusyAwake1600x300)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(BusyAwake2048x2048)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
BENCHMARK(MostlyAsleep2048x2048)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(MostlyAsleep320x300)->Unit(benchmark::kMicrosecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(Mixed2048x297)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(MixedSerial2048x297)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);
BENCHMARK(HeatPassMixed2048x297)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(MostlyAsleepSerial2048x2048)->Unit(benchmark::kMillisecond)->Iterations(Cycle)->ComputeStatistics("min", Fastest);

}  // namespace
