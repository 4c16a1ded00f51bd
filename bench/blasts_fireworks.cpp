// Explosions of growing radius in a full world, and a screen of fireworks bursting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "world/SandWorld.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::SandWorld;

// A 320 x 300 world of sand with a few walls, glass and water: rays cross mixed material.
std::unique_ptr<SandWorld> Field() {
  SandWorld::Configure(320, 300);
  auto w = std::make_unique<SandWorld>();
  w->Rect(0, 0, 320, 2, Element::Stone);
  w->Rect(0, 2, 320, 200, Element::Sand);
  w->Rect(40, 100, 240, 8, Element::Water);
  for (int x = 20; x < 320; x += 60) w->Rect(x, 20, 1, 180, Element::Glass);
  return w;
}

// One explosion of radius state.range(0) at the middle of a full world. Each run starts from the
// same cells, so every blast does the same work; the copy back is timed apart.
void BM_Explode(benchmark::State& state) {
  const int radius = static_cast<int>(state.range(0));
  const bool powerful = state.range(1) != 0;
  const auto pristine = Field();
  auto world = std::make_unique<SandWorld>(*pristine);
  for (auto _ : state) {
    world->Explode(160, 120, radius, powerful);
    benchmark::DoNotOptimize(world->cells.data());
    state.PauseTiming();
    *world = *pristine;  // also a fresh tick's blast work: no blast waits
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(radius) * radius * 3.14159;
}
// 19 is the largest radius any material explodes with; the larger ones show how the cost grows.
BENCHMARK(BM_Explode)->Args({9, 0})->Args({19, 1})->Args({40, 1})->Args({150, 1})->Unit(benchmark::kMicrosecond);

// A whole show: rockets launched from every fourth column of a 320 x 300 world climb, burst
// into sparks up to the particle cap and burn out. One iteration is the show, ticked to the end.
void BM_FireworkShow(benchmark::State& state) {
  const bool layerOnly = state.range(0) != 0;
  SandWorld::Configure(320, 300);
  auto pristine = std::make_unique<SandWorld>();
  pristine->Rect(0, 0, 320, 2, Element::Stone);
  long ticks = 0;
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<SandWorld>(*pristine);
    for (int x = 2; x < 320; x += 4) world->Fireworks.Launch(*world, x, 2 + (x % 9));
    state.ResumeTiming();
    while (!world->Fireworks.Particles.empty()) {
      if (layerOnly) {
        ++world->Tick;
        world->Fireworks.Step(*world);
      } else {
        world->Step();
      }
      ++ticks;
      peak = std::max<long>(peak, static_cast<long>(world->Fireworks.Particles.size()));
    }
  }
  state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
  state.counters["per_tick_us"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_particles"] = static_cast<double>(peak);
}
BENCHMARK(BM_FireworkShow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A chain reaction: a square block of TNT (or, with size 0, a 320 x 300 world packed with it)
// on a stone floor, lit at one corner, stepped until the chain has burnt out. The figure that
// matters is the worst single tick.
void BM_TntChain(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  SandWorld::Configure(width, 300);
  auto pristine = std::make_unique<SandWorld>();
  pristine->Rect(0, 0, width, 2, Element::Stone);
  if (size == 0) pristine->Rect(0, 2, width, 298, Element::TNT);
  else pristine->Rect((width - size) / 2, 2, size, size, Element::TNT);
  const int lit = size == 0 ? pristine->Id(5, 5) : pristine->Id((width - size) / 2, 2);
  pristine->temperature[static_cast<std::size_t>(lit)] = 400;
  double worst = 0;
  long ticks = 0;
  long explosions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<SandWorld>(*pristine);
    state.ResumeTiming();
    int quiet = 0;
    for (int t = 0; t < 2000 && quiet < 40; ++t) {
      const int before = world->Explosions;
      const auto start = std::chrono::steady_clock::now();
      world->Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, ms);
      quiet = world->Explosions == before ? quiet + 1 : 0;
      ++ticks;
    }
    explosions += world->Explosions;
  }
  SandWorld::Configure(320, 300);
  state.counters["worst_tick_ms"] = worst;
  state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
  state.counters["explosions"] = benchmark::Counter(static_cast<double>(explosions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TntChain)->Args({40, 320})->Args({80, 320})->Args({0, 320})->Args({0, 1600})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
