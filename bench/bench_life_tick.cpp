// The life tick: 150 mixed bodies (walkers, swimmers in a pool, a drowning mix under a ceiling,
// plants, spiders and flies, flytraps, vehicles, props) on a 1600 x 300 grid, sandbox scale.
#include <benchmark/benchmark.h>

#include <memory>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::LifeWorld;
using Kestrum2D::SandWorld;

struct Habitat {
  std::unique_ptr<SandWorld> world;
  LifeWorld life;
};

void Build(Habitat& h) {
  SandWorld::Configure(1600, 300);
  h.world = std::make_unique<SandWorld>();
  SandWorld& w = *h.world;
  w.Rect(0, 0, 1600, 10, Element::Stone);
  w.Rect(200, 10, 400, 60, Element::Water);  // open pool
  w.Rect(700, 10, 200, 40, Element::Water);  // flooded cave
  w.Rect(700, 50, 200, 3, Element::Stone);
  w.Rect(1000, 10, 300, 8, Element::Soil);
  w.Rect(1000, 18, 300, 1, Element::Water);

  const int fish[] = {0, 39, 58, 68, 86, 135, 138, 113};
  const int land[] = {1, 2, 3, 6, 7, 10, 11, 12, 14, 18};
  const int plants[] = {5, 15, 16, 17, 24, 30, 126};
  const int props[] = {22, 96, 99, 150, 163, 166};
  int n = 0;
  auto put = [&](int species, float x, float y) {
    if (n < LifeWorld::Limit && h.life.Spawn(species, x, y, w).ends_with(" placed")) ++n;
  };
  for (int i = 0; i < 30; ++i) put(fish[i % 8], 220.0f + 12.0f * static_cast<float>(i), 20.0f + static_cast<float>(i % 5) * 8);
  for (int i = 0; i < 20; ++i) put(land[i % 10], 220.0f + 18.0f * static_cast<float>(i), 12);   // in the pool
  for (int i = 0; i < 10; ++i) put(land[i % 10], 720.0f + 16.0f * static_cast<float>(i), 12);   // under the ceiling
  for (int i = 0; i < 30; ++i) put(land[i % 10], 940.0f + 20.0f * static_cast<float>(i), 18);
  for (int i = 0; i < 25; ++i) put(plants[i % 7], 1010.0f + 11.0f * static_cast<float>(i), 30);
  for (int i = 0; i < 10; ++i) {
    put(8, 80.0f + 10.0f * static_cast<float>(i), 120);
    put(9, 84.0f + 10.0f * static_cast<float>(i), 125);
  }
  for (int i = 0; i < 15; ++i) put(props[i % 6], 1320.0f + 17.0f * static_cast<float>(i), 10);
}

void BM_LifeTick(benchmark::State& state) {
  const float scale = LifeWorld::BodyScale;
  LifeWorld::BodyScale = 2;
  Habitat h;
  Build(h);
  int ticks = 0;
  for (auto _ : state) {
    h.life.Step(*h.world, 0.025f);
    // Rebuild every 2.5 s, before the first swallowed fly leaves, so 150 bodies always tick.
    if (++ticks % 100 == 0) {
      state.PauseTiming();
      Build(h);
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(h.life.Count());
  LifeWorld::BodyScale = scale;
  SandWorld::Configure(320, 300);
}
BENCHMARK(BM_LifeTick)->Unit(benchmark::kMicrosecond);

}  // namespace
