// The campaign step: grid, life and the room's observation, 0.025 s each, in the busiest rooms
// while their experiment runs (the lava lake being quenched, the pond filling with a fish in it,
// the acid spill over the circuit, the firework show), on a 320 x 300 and a 1280 x 300 grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "life/LifeWorld.h"
#include "modes/campaign/CampaignCatalog.h"
#include "modes/campaign/CampaignRun.h"
#include "modes/campaign/CampaignWorld.h"
#include "world/SandWorld.h"

namespace {

using namespace Kestrum2D;

struct Room {
  std::unique_ptr<SandWorld> world;
  LifeWorld life;
  std::unique_ptr<CampaignWorld> room;
  std::unique_ptr<CampaignRun> run;
};

void Paint(Room& r, int code, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) r.world->Set(x + r.room->OffsetX(), y, code);
}

// The room a moment into its experiment.
void Build(Room& r, int level, int width) {
  SandWorld::Configure(width, 300);
  LifeWorld::BodyScale = 1;
  r.world = std::make_unique<SandWorld>();
  r.room = std::make_unique<CampaignWorld>(CampaignCatalog::Get(level));
  r.run = std::make_unique<CampaignRun>(r.room->Start(*r.world, r.life, false));
  const int ox = r.room->OffsetX();
  switch (level) {
    case 16:
      Paint(r, Code(Element::Water), 62, 257, 24);
      Paint(r, Code(Element::Snow), 62, 257, 26);
      break;
    case 7:
      r.world->Rect(151 + ox, 98, 18, 3, Element::Empty);
      r.life.Spawn(0, static_cast<float>(160 + ox), 20, *r.world);
      break;
    case 11: r.world->Set(57 + ox, 27, Element::Fire, 0); break;
    default: break;
  }
  // Into the busy part of the run.
  for (int i = 0; i < 80; ++i) {
    r.world->Step();
    r.life.Step(*r.world, 0.025f);
  }
}

void CampaignStep(benchmark::State& state) {
  Room r;
  Build(r, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    r.world->Step();
    r.life.Step(*r.world, 0.025f);
    const CampaignObservation o = r.room->Observe(*r.world, r.life);
    benchmark::DoNotOptimize(o);
    r.run->Step(o, 0.025f);
  }
  state.SetLabel(CampaignCatalog::Get(static_cast<int>(state.range(0)))->Title);
}
BENCHMARK(CampaignStep)
    ->ArgsProduct({{16, 7, 10, 11}, {320, 1280}})
    ->ArgNames({"level", "width"})
    ->Unit(benchmark::kMicrosecond);

// Observation alone, on the room with the largest region scans (the pond).
void CampaignObserve(benchmark::State& state) {
  Room r;
  Build(r, 7, 320);
  for (auto _ : state) benchmark::DoNotOptimize(r.room->Observe(*r.world, r.life));
}
BENCHMARK(CampaignObserve)->Unit(benchmark::kMicrosecond);

}  // namespace
