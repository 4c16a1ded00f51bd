// Drawing the body models the way the body render does: every built model at a sandbox body
// size, into one world-size painter, and the same models recorded for a deferred raster.
#include <benchmark/benchmark.h>

#include "life/tables/SpeciesTable.h"
#include "models/kit/BodyModels.h"

namespace {

using Kestrum2D::BodyModels;
using Kestrum2D::NativeBodies;
using Kestrum2D::PixelPainter;
using Kestrum2D::SpeciesTable;

void DrawAll(NativeBodies& r, PixelPainter& p, float time) {
  int slot = 0;
  for (int id = 0; id <= 204; ++id) {
    if (!BodyModels::HasModel(id)) continue;
    float height = id < SpeciesTable::Count ? SpeciesTable::At(id).Height() * 2 : 13;
    float x = 40.0f + static_cast<float>(slot % 10) * 90, y = 20.0f + static_cast<float>(slot / 10) * 100;
    p.Owner = ++slot;
    r.Draw(p, id, {x, y}, height / 100, 1, time, 0, 0, 1, 0, 0);
  }
  p.Owner = 0;
}

void BM_DrawBuiltModels(benchmark::State& state) {
  BodyModels::Install();
  NativeBodies r{8, 8};
  PixelPainter p(960, 540);
  float time = 0;
  for (auto _ : state) {
    p.Clear();
    DrawAll(r, p, time += 1.0f / 30);
    benchmark::DoNotOptimize(p.Pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawBuiltModels)->Unit(benchmark::kMicrosecond);

void BM_RecordBuiltModels(benchmark::State& state) {
  BodyModels::Install();
  NativeBodies r{8, 8};
  PixelPainter rec(960, 540, PixelPainter::RecordOnlyTag{});
  float time = 0;
  for (auto _ : state) {
    rec.BeginContours(true);
    DrawAll(r, rec, time += 1.0f / 30);
    rec.StopRecording();
    benchmark::DoNotOptimize(rec.ContourCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordBuiltModels)->Unit(benchmark::kMicrosecond);

}  // namespace
