// The start-up cost of the item pictures: measuring the preview fits of every model, setting up
// every preview, painting every material icon; and one animation round of the drawer's previews.
#include <benchmark/benchmark.h>

#include "life/tables/SpeciesTable.h"
#include "models/kit/BodyModels.h"
#include "render/BodyPreviews.h"
#include "render/SampleIcons.h"

namespace {

using Kestrum2D::BodyModels;
using Kestrum2D::BodyPreviews;
using Kestrum2D::NativeBodies;

void BM_MeasurePreviewFits(benchmark::State& state) {
  BodyModels::Install();
  for (auto _ : state) benchmark::DoNotOptimize(BodyPreviews::MeasureAllPreviewFits(BodyPreviews::Count()));
}
BENCHMARK(BM_MeasurePreviewFits)->Unit(benchmark::kMillisecond);

// Set-up with the fits already measured: 177 first frames.
void BM_SetUpPreviews(benchmark::State& state) {
  BodyModels::Install();
  NativeBodies r{8, 8};
  BodyPreviews warm(r);
  for (auto _ : state) {
    BodyPreviews previews(r);
    benchmark::DoNotOptimize(previews.Texture(0));
  }
}
BENCHMARK(BM_SetUpPreviews)->Unit(benchmark::kMillisecond);

// One 0.1 s round of the Life tab: its eleven category pictures and about twenty items.
void BM_AnimateDrawerPreviews(benchmark::State& state) {
  BodyModels::Install();
  NativeBodies r{8, 8};
  BodyPreviews previews(r);
  std::vector<int> ids = {7, 12, 2, 0, 4, 17, 6, 8, 13, 22, 100};
  for (int i = 30; i < 50; ++i) ids.push_back(i);
  float time = 0;
  for (auto _ : state) previews.AnimatePreviews(time += 0.1f, ids);
}
BENCHMARK(BM_AnimateDrawerPreviews)->Unit(benchmark::kMicrosecond);

void BM_PaintAllIcons(benchmark::State& state) {
  for (auto _ : state) {
    Kestrum2D::SampleIcons icons;
    benchmark::DoNotOptimize(icons.Icon(1));
  }
}
BENCHMARK(BM_PaintAllIcons)->Unit(benchmark::kMillisecond);

}  // namespace
