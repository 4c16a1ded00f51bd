// The discoveries catalogue: every pair of materials meeting in a scratch grid, built in slices
// of 0.004 s a frame. Reports the whole build and the longest slice (one pair may overrun).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "progress/DiscoveryCatalog.h"

namespace {

using Kestrum2D::DiscoveryCatalog;

void CatalogWhole(benchmark::State& state) {
  std::size_t pairs = 0;
  for (auto _ : state) {
    std::map<std::int32_t, std::int32_t> into;
    DiscoveryCatalog catalog(into);
    while (!catalog.Slice(1e9)) {
    }
    pairs = into.size();
    benchmark::DoNotOptimize(into);
  }
  state.counters["catalogued"] = static_cast<double>(pairs);
}
BENCHMARK(CatalogWhole)->Unit(benchmark::kMillisecond);

void CatalogInFrameSlices(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double largest = 0, slices = 0;
  for (auto _ : state) {
    std::map<std::int32_t, std::int32_t> into;
    DiscoveryCatalog catalog(into);
    slices = 0;
    for (bool done = false; !done;) {
      const Clock::time_point start = Clock::now();
      done = catalog.Slice(0.004);
      largest = std::max(largest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      ++slices;
    }
  }
  state.counters["slices"] = slices;
  state.counters["largest_slice_ms"] = largest;
}
BENCHMARK(CatalogInFrameSlices)->Unit(benchmark::kMillisecond);

}  // namespace
