// Writing and reading a saved world: the autosave's cost every 30 s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/session/SaveStore.h"
#include "app/session/SaveWriter.h"
#include "app/session/SavedRecords.h"
#include "app/session/SavedWorld.h"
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

// What the autosave costs the main thread for a full world. Inline: the copy, the text and the
// write through the store, all on the caller. Background: the copy only; the save writer makes
// the text and writes it (that wait is not timed).
void AutosaveMainThread(benchmark::State& state) {
  const bool background = state.range(2) != 0;
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  SandWorld::Configure(w, h);
  SandWorld world;
  world.Rect(0, 0, w, h / 3, Element::Sand);
  world.Rect(0, h / 3, w, h / 6, Element::Water);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quillory-bench-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "mobile-last-session.json").string();
  SaveWriter writer;
  for (auto _ : state) {
    SavedWorld s(world.Save(4, false, 0));
    s.lifeStats.assign(SavedWorld::LifeStatCount, 0);
    if (background) {
      writer.Submit(path, std::move(s), false);
      state.PauseTiming();
      writer.Wait();
      state.ResumeTiming();
    } else {
      SaveStore::Write(path, s.ToJson(), SavedRecords::World);
    }
  }
  std::filesystem::remove_all(dir);
  SandWorld::Configure(320, 300);
}
BENCHMARK(AutosaveMainThread)
    ->ArgNames({"w", "h", "background"})
    ->Args({1600, 300, 0})
    ->Args({1600, 300, 1})
    ->Args({320, 300, 0})
    ->Args({320, 300, 1})
    ->Iterations(20)  // each iteration also waits for its write, untimed
    ->Unit(benchmark::kMillisecond);

}  // namespace
