// The body frame of a full sandbox: 150 bodies over a 1600 x 300 grid, on the worker pool.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/session/BodyOutlinePass.h"
#include "engine/core/Image.h"
#include "life/CreatureState.h"
#include "life/LifeWorld.h"
#include "models/kit/BodyModels.h"
#include "render/BodyOutlineShader.h"
#include "render/NativeBodies.h"
#include "render/Workers.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace {

using namespace Kestrum2D;

constexpr int GridW = 1600, GridH = 300, BodyCount = 150;

struct Scene {
  std::unique_ptr<SandWorld> world;
  std::vector<CreatureState> bodies;
  std::unique_ptr<NativeBodies> renderer;
  BodySet Set() const { return {reinterpret_cast<const LifeWorld*>(this), bodies}; }
};

// Bodies of every species spread over the ground, a tenth of them hot, wet or charred, at the
// sandbox body scale; the body models draw them.
Scene Build(int count = BodyCount) {
  BodyModels::Install();
  SandWorld::Configure(GridW, GridH);
  LifeWorld::BodyScale = 2;
  Scene s;
  s.world = std::make_unique<SandWorld>();
  s.world->Rect(0, 0, GridW, 10, Element::Stone);
  for (int i = 0; i < count; ++i) {
    CreatureState c;
    c.id = i + 1;
    c.species = (i * 7) % 150;
    c.x = 6.0f + static_cast<float>(i) * (GridW - 12.0f) / static_cast<float>(count);
    c.y = 10;
    c.direction = i % 2 ? 1.0f : -1.0f;
    c.age = 0.37f * static_cast<float>(i);
    LifeWorld::Surface(c);
    if (i % 10 == 0) std::fill(c.heat.begin(), c.heat.begin() + 240, 0.8f);
    if (i % 10 == 1) std::fill(c.wet.begin(), c.wet.end(), 0.6f);
    if (i % 10 == 2) std::fill(c.charMap.begin() + 100, c.charMap.end(), 0.5f);
    s.bodies.push_back(c);
  }
  s.renderer = std::make_unique<NativeBodies>(GridW, GridH);
  return s;
}

// Rebuild and render: every body is drawn, rasterised, masked, shaded and lit.
void BM_FullBodyFrame(benchmark::State& state) {
  Scene s = Build();
  for (auto _ : state) {
    ++s.world->Tick;  // a stepped world: the geometry is rebuilt
    s.renderer->Render(*s.world, s.Set(), static_cast<float>(s.world->Tick) * 0.025f, false);
  }
  SandWorld::Configure(320, 300);
}
BENCHMARK(BM_FullBodyFrame)->Unit(benchmark::kMillisecond);

// Nothing changed since the last rebuild: the raster comes back from its checkpoint and the mask
// is written again.
void BM_ReusedGeometry(benchmark::State& state) {
  Scene s = Build();
  s.renderer->UpdateCollisionGeometry(*s.world, s.Set());
  for (auto _ : state) s.renderer->UpdateCollisionGeometry(*s.world, s.Set());
  SandWorld::Configure(320, 300);
}
BENCHMARK(BM_ReusedGeometry)->Unit(benchmark::kMillisecond);

// A paused world re-rendered: reused geometry, then shading, effects and the display canvas.
void BM_ReusedFrame(benchmark::State& state) {
  Scene s = Build();
  s.renderer->Render(*s.world, s.Set(), 0, false);
  for (auto _ : state) s.renderer->Render(*s.world, s.Set(), 0, false);
  SandWorld::Configure(320, 300);
}
BENCHMARK(BM_ReusedFrame)->Unit(benchmark::kMillisecond);

// The rendered bodies on their way to a 1920 x 1080 frame: the upload of the display canvas, the
// outline pass over it and the outlined texture drawn over the world's window, which shows the
// cells x0..x1 by y0..y1 in the w x h pixels at (px, py).
void BodiesToScreen(benchmark::State& state, int px, int py, int w, int h, float x0, float y0, float x1, float y1) {
  Scene s = Build();
  s.renderer->Render(*s.world, s.Set(), 0, false);
  BodyOutlineShader::Register();
  BodyOutlinePass outline;
  PixelPainter& display = *s.renderer->DetailCanvas();
  Engine::Image frame(1920, 1080, {40, 60, 90, 255});
  std::vector<PixelPainter::Box> shown;
  int n = 0;
  for (auto _ : state) {
    display.Apply();
    outline.Run(display.Texture, GridW, {0.01f, 0.03f, 0.09f, 1}, ++n, &display.UploadedBoxes());
    const auto texture = outline.Outlined(display.Texture, &shown);
    DrawBodyTexture(frame, *texture, px, py, w, h, x0, y0, x1, y1, GridW, GridH, &shown);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  SandWorld::Configure(320, 300);
}

// The whole grid at zoom 1.
void BM_BodiesToScreen(benchmark::State& state) { BodiesToScreen(state, 160, 390, GridW, GridH, 0, 0, GridW, GridH); }
BENCHMARK(BM_BodiesToScreen)->Unit(benchmark::kMillisecond);

// A third of the grid at zoom 4, as the garden shows it: each texture row is read by four frame
// rows, and most of the bodies' boxes are clear.
void BM_BodiesToScreenZoomed(benchmark::State& state) { BodiesToScreen(state, 0, 240, 1920, 840, 500, 0, 980, 210); }
BENCHMARK(BM_BodiesToScreenZoomed)->Unit(benchmark::kMillisecond);

// The outline pass alone over a few bodies spread across the grid, redrawn after each upload.
void BM_OutlineSpreadBodies(benchmark::State& state) {
  Scene s = Build(static_cast<int>(state.range(0)));
  s.renderer->Render(*s.world, s.Set(), 0, false);
  BodyOutlineShader::Register();
  BodyOutlinePass outline;
  PixelPainter& display = *s.renderer->DetailCanvas();
  int n = 0;
  for (auto _ : state) {
    display.Apply();
    outline.Run(display.Texture, GridW, {0.01f, 0.03f, 0.09f, 1}, ++n, &display.UploadedBoxes());
    benchmark::DoNotOptimize(outline.bodyOutlineTexture->Pixels().data());
  }
  SandWorld::Configure(320, 300);
}
BENCHMARK(BM_OutlineSpreadBodies)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The same frame on the calling thread alone: the work the pool shares.
void BM_FullBodyFrameSerial(benchmark::State& state) {
  Kestrum2D::Workers::Enabled = false;
  BM_FullBodyFrame(state);
  Kestrum2D::Workers::Enabled = true;
}
BENCHMARK(BM_FullBodyFrameSerial)->Unit(benchmark::kMillisecond);
}  // namespace
