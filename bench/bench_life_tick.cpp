// The life tick: 150 mixed bodies (walkers, swimmers in a pool, a drowning mix under a ceiling,
// plants, spiders and flies, flytraps, vehicles, props) on a 1600 x 300 grid, sandbox scale.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Stands in for the renderer's owner grid: each body owns the box of its contact bounds'
// middle half, so the contact scan takes its masked path.
void Geometry(Habitat& h) {
  SandWorld& w = *h.world;
  std::fill(w.bodyOwners.begin(), w.bodyOwners.end(), 0);
  for (const Kestrum2D::CreatureState& b : h.life.Creatures()) {
    const LifeWorld::CellRect r = LifeWorld::ContactBounds(b, true);
    for (int y = r.y + r.h / 4; y < r.y + 3 * r.h / 4; ++y)
      for (int x = r.x + r.w / 4; x < r.x + 3 * r.w / 4; ++x)
        if (w.Inside(x, y)) w.bodyOwners[static_cast<std::size_t>(w.Id(x, y))] = b.id;
  }
  w.hasBodyGeometry = true;
}

// Ticks the habitat, rebuilding it every 2.5 s so the list stays near full (before the first
// swallowed body leaves); with geometry, the owner grid is redrawn every fourth tick as the
// renderer would.
void RunTicks(benchmark::State& state, float scale, void (*build)(Habitat&), bool geometry = false) {
  const float saved = LifeWorld::BodyScale;
  LifeWorld::BodyScale = scale;
  Habitat h;
  build(h);
  if (geometry) Geometry(h);
  int ticks = 0;
  for (auto _ : state) {
    h.life.Step(*h.world, 0.025f);
    if (++ticks % 100 == 0) {
      state.PauseTiming();
      build(h);
      if (geometry) Geometry(h);
      state.ResumeTiming();
    } else if (geometry && ticks % 4 == 0) {
      state.PauseTiming();
      Geometry(h);
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(h.life.Count());
  LifeWorld::BodyScale = saved;
  SandWorld::Configure(320, 300);
}

void BM_LifeTick(benchmark::State& state) { RunTicks(state, 2, Build); }
void BM_LifeTickWithGeometry(benchmark::State& state) { RunTicks(state, 2, Build, true); }
BENCHMARK(BM_LifeTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LifeTickWithGeometry)->Unit(benchmark::kMicrosecond);

// 150 bodies that all run a behaviour: walkers and grazers on open ground with a caged lion,
// flyers with flowers and their predators, and swimming hunters, eels and pufferfish in a lake.
void BuildBehaviours(Habitat& h) {
  SandWorld::Configure(1600, 300);
  h.world = std::make_unique<SandWorld>();
  SandWorld& w = *h.world;
  w.Rect(0, 0, 1600, 10, Element::Stone);
  w.Rect(900, 10, 600, 70, Element::Water);
  w.Rect(300, 10, 4, 70, Element::Wood);
  w.Rect(400, 10, 4, 70, Element::Wood);

  const int walkers[] = {1, 2, 3, 6, 7, 10, 12, 14, 18, 49, 51, 100, 103, 104, 106, 109, 120, 125, 136, 145};
  const int flyers[] = {4, 9, 19, 41, 89, 90, 115, 130};
  const int swimmers[] = {0, 39, 58, 68, 113, 133, 135, 138, 143};
  int n = 0;
  auto put = [&](int species, float x, float y) {
    if (n < LifeWorld::Limit && h.life.Spawn(species, x, y, w).ends_with(" placed")) ++n;
  };
  put(11, 350, 10);
  for (int i = 0; i < 10; ++i) put(17, 60.0f + 80.0f * static_cast<float>(i), 10);
  for (int i = 0; i < 49; ++i) put(walkers[i % 20], 60.0f + 16.0f * static_cast<float>(i), 10);
  for (int i = 0; i < 45; ++i)
    put(flyers[i % 8], 80.0f + 17.0f * static_cast<float>(i), 60.0f + static_cast<float>(i % 6) * 15);
  for (int i = 0; i < 45; ++i)
    put(swimmers[i % 9], 920.0f + 12.5f * static_cast<float>(i), 20.0f + static_cast<float>(i % 5) * 10);
}

void BM_LifeTickBehaviours(benchmark::State& state) { RunTicks(state, 1, BuildBehaviours); }
BENCHMARK(BM_LifeTickBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
