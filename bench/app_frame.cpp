// The whole app on the headless backend at 1920 x 1080: one iteration is one frame (poll, update
// with its fixed steps, GUI pass, present). Reports the median and 99th percentile frame time,
// and the peak resident memory of the chain-reactions scene on a 1600 x 300 grid.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "HeadlessGame.h"
#include "app/Lumbra.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::Lumbra;
using Kestrum2D::SandWorld;

double CpuMs(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

void AppFrame(benchmark::State& state) {
  HeadlessGame game(static_cast<Scene>(state.range(0)));
  // Wall time, and the processor time of the main thread and of the whole process (steadier
  // than wall time on a loaded machine).
  std::vector<double> times, mainTimes;
  const double processStart = ProcessCpuMs();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double mainStart = ThreadCpuMs();
    game.app->RunFrame();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    mainTimes.push_back(ThreadCpuMs() - mainStart);
  }
  if (!times.empty()) {
    state.counters["process_cpu_ms"] = (ProcessCpuMs() - processStart) / static_cast<double>(times.size());
    auto at = [](std::vector<double>& v, size_t percent) {
      std::sort(v.begin(), v.end());
      return v[std::min(v.size() - 1, v.size() * percent / 100)];
    };
    state.counters["median_ms"] = at(times, 50);
    state.counters["p99_ms"] = at(times, 99);
    state.counters["main_cpu_median_ms"] = at(mainTimes, 50);
    state.counters["main_cpu_p99_ms"] = at(mainTimes, 99);
  }
}

// Peak resident memory of the process after the chain-reactions scene ran a while (registered
// first, so that no other benchmark of this program raised the peak before it). The window is
// one whose world field gives the scene a 1600 x 300 grid.
void AppPeakMemory(benchmark::State& state) {
  HeadlessGame game(Scene::ChainReactions, 1600, 1162);
  for (auto _ : state) game.app->RunFrame();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["grid_w"] = game.lumbra->Session().world->Width();
  state.counters["grid_h"] = game.lumbra->Session().world->Height();
}

// A hash of the frame shown after 90 frames of the scene, as two 32-bit halves: builds that
// must draw the same give the same figures.
void AppFrameHash(benchmark::State& state) {
  HeadlessGame game(static_cast<Scene>(state.range(0)));
  uint64_t hash = 1469598103934665603ull;
  for (auto _ : state) {
    for (int i = 0; i < 90; ++i) game.app->RunFrame();
    hash = 1469598103934665603ull;
    for (const Engine::Rgba8& p : game.backend.LastFrame().pixels) {
      hash = (hash ^ (p.r | p.g << 8 | p.b << 16 | static_cast<uint32_t>(p.a) << 24)) * 1099511628211ull;
    }
  }
  state.counters["hash_hi"] = static_cast<double>(hash >> 32);
  state.counters["hash_lo"] = static_cast<double>(hash & 0xFFFFFFFFu);
}

BENCHMARK(AppPeakMemory)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(AppFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(AppFrameHash)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
