// Writing and reading a saved world: the autosave's cost every 30 s.
#include <benchmark/benchmark.h>

#include "app/SavedWorld.h"
#include "world/SandWorld.h"

namespace {

using namespace Kestrum2D;

SavedWorld Filled(int w, int h) {
  SandWorld::Configure(w, h);
  SandWorld world;
  world.Rect(0, 0, w, h / 3, Element::Sand);
  world.Rect(0, h / 3, w, h / 6, Element::Water);
  SavedWorld s(world.Save(4, false, 0));
  s.lifeStats.assign(SavedWorld::LifeStatCount, 0);
  SandWorld::Configure(320, 300);
  return s;
}

void WriteWorld(benchmark::State& state) {
  SavedWorld s = Filled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = s.ToJson();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteWorld)->Args({320, 300})->Args({1600, 300})->Unit(benchmark::kMillisecond);

void ReadWorld(benchmark::State& state) {
  std::string text = Filled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))).ToJson();
  for (auto _ : state) benchmark::DoNotOptimize(SavedWorld::FromJson(text));
}
BENCHMARK(ReadWorld)->Args({320, 300})->Args({1600, 300})->Unit(benchmark::kMillisecond);

}  // namespace
