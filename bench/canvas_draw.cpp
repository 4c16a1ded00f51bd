// Drawing a 1600 x 300 grid into a 1920 x 1080 frame, the way the world view does each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "GridScenes.h"
#include "engine/core/Image.h"
#include "render/MaterialCanvas.h"
#include "render/Workers.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::MaterialCanvas;
using Kestrum2D::SandWorld;

constexpr int GridW = 1600, GridH = 300, FrameW = 1920, FrameH = 1080;

// A busy sandbox: ground, sand dunes, pools of water, lava pits, burning trees; stepped a while so
// that steam, smoke and fire are spread the way play leaves them.
std::unique_ptr<SandWorld> BuildScene() {
  SandWorld::Configure(GridW, GridH);
  auto world = std::make_unique<SandWorld>();
  SandWorld& w = *world;
  w.Rect(0, 0, GridW, 8, Element::Stone);
  for (int x = 0; x < GridW; ++x) {
    const int ground = 8 + static_cast<int>(8 + 6 * std::sin(x * 0.01));
    w.Rect(x, 8, 1, ground - 8, Element::Soil);
    const int seg = x % 400;
    if (seg < 170) w.Rect(x, ground, 1, static_cast<int>(28 + 22 * std::sin(x * 0.023)), Element::Sand);
  }
  for (int base = 0; base < GridW; base += 400) {
    w.Rect(base + 196, 16, 4, 60, Element::Stone);
    w.Rect(base + 200, 24, 96, 40, Element::Water);
    w.Rect(base + 296, 40, 4, 36, Element::Stone);
    w.Rect(base + 300, 24, 60, 16, Element::Lava);
    w.Rect(base + 360, 16, 4, 40, Element::Stone);
    w.Rect(base + 374, 24, 10, 60, Element::Wood);
    w.Paint(base + 379, 90, 7, Element::Fire);
  }
  for (int i = 0; i < 40; ++i) w.Step();
  return world;
}

// One frame: the clock advances (the desktop redraws every frame), the grid may have stepped,
// then the visible window is drawn over the whole frame. Zoom z shows H / z rows; the width
// follows the frame's shape, as the world view does.
void DrawFrame(benchmark::State& state) {
  const float zoom = static_cast<float>(state.range(0));
  const bool stepping = state.range(1) == 1, paused = state.range(1) == 2;
  Kestrum2D::Workers::Enabled = state.range(2) != 0;
  auto world = BuildScene();
  MaterialCanvas canvas;
  Engine::Image frame(FrameW, FrameH);
  const float halfY = GridH / 2.0f / zoom;
  const float halfX = std::min<float>(GridW, static_cast<float>(FrameW) * GridH / FrameH) / 2.0f / zoom;
  const float cx = 340, cy = halfY;
  canvas.Draw(*world, false, 1.0f / 60);
  for (auto _ : state) {
    if (stepping) {
      state.PauseTiming();
      world->Step();
      state.ResumeTiming();
    }
    canvas.Draw(*world, paused, 1.0f / 60);
    canvas.RenderView(frame, 0, 0, FrameW, FrameH, cx - halfX, cy - halfY, cx + halfX, cy + halfY);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  Kestrum2D::Workers::Enabled = true;
  SandWorld::Configure(320, 300);
}

// stepping 1: the grid steps between frames (outside the timing), so the canvas syncs changed
// chunks and relights the glow each frame; stepping 2: the world is paused and nothing changes.
// pool 0 runs everything on the calling thread: the whole work of a frame.
BENCHMARK(DrawFrame)
    ->Args({1, 0, 1})
    ->Args({6, 0, 1})
    ->Args({1, 1, 1})
    ->Args({6, 1, 1})
    ->Args({1, 2, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->ArgNames({"zoom", "stepping", "pool"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every kind of matter in bands over a 2048 x 297 grid, stepped a while.
std::unique_ptr<SandWorld> BuildMixed() {
  constexpr int MixedW = 2048, MixedH = 297;
  SandWorld::Configure(MixedW, MixedH);
  auto world = std::make_unique<SandWorld>();
  Kestrum2D::GridScenes::MixedBands(*world);
  for (int i = 0; i < 30; ++i) world->Step();
  return world;
}

// The mixed bands with nearly every cell changing each frame, shown the way the world view fits
// them into the frame: all rows, the frame's shape across.
void DrawMixed(benchmark::State& state) {
  constexpr int MixedW = 2048, MixedH = 297;
  const bool stepping = state.range(0) != 0;
  Kestrum2D::Workers::Enabled = state.range(1) != 0;
  auto world = BuildMixed();
  MaterialCanvas canvas;
  Engine::Image frame(FrameW, FrameH);
  const float halfX = static_cast<float>(FrameW) * MixedH / FrameH / 2.0f, halfY = MixedH / 2.0f;
  const float cx = MixedW / 2.0f;
  canvas.Draw(*world, false, 1.0f / 60);
  // The sync and glow apart from the picture and its stretch into the frame.
  using Clock = std::chrono::steady_clock;
  Clock::duration drawing{}, viewing{};
  for (auto _ : state) {
    if (stepping) {
      state.PauseTiming();
      world->Step();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    canvas.Draw(*world, false, 1.0f / 60);
    const auto drawn = Clock::now();
    canvas.RenderView(frame, 0, 0, FrameW, FrameH, cx - halfX, 0, cx + halfX, 2 * halfY);
    viewing += Clock::now() - drawn;
    drawing += drawn - start;
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(drawing).count() / frames;
  state.counters["view_ms"] = std::chrono::duration<double, std::milli>(viewing).count() / frames;
  Kestrum2D::Workers::Enabled = true;
  SandWorld::Configure(320, 300);
}

BENCHMARK(DrawMixed)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"stepping", "pool"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sync alone of the mixed bands stepping between frames (outside the timing): the cells of
// the changed chunks packed into the data and fluid textures and their mips.
void SyncMixed(benchmark::State& state) {
  Kestrum2D::Workers::Enabled = state.range(0) != 0;
  auto world = BuildMixed();
  MaterialCanvas canvas;
  canvas.Sync(*world);
  for (auto _ : state) {
    state.PauseTiming();
    world->Step();
    state.ResumeTiming();
    canvas.Sync(*world);
  }
  Kestrum2D::Workers::Enabled = true;
  SandWorld::Configure(320, 300);
}

BENCHMARK(SyncMixed)->Arg(0)->Arg(1)->ArgName("pool")->Unit(benchmark::kMillisecond)->UseRealTime();

// The world picture alone (no glow) of the mixed bands at the game's zoom 1: the middle 680 cells
// of every row into a 1920 x 830 field, two picture pixels a cell, the grid stepping between
// frames (outside the timing). pool 0: the whole work on the calling thread.
void ViewMixedZoom1(benchmark::State& state) {
  constexpr int MixedW = 2048, MixedH = 297, FieldW = 1920, FieldH = 830;
  Kestrum2D::Workers::Enabled = state.range(0) != 0;
  auto world = BuildMixed();
  MaterialCanvas canvas;
  canvas.Glow = false;
  Engine::Image frame(FieldW, FieldH);
  const float x0 = MixedW / 2.0f - 340, x1 = MixedW / 2.0f + 340;
  canvas.Draw(*world, false, 1.0f / 60);
  for (auto _ : state) {
    state.PauseTiming();
    world->Step();
    canvas.Draw(*world, false, 1.0f / 60);
    state.ResumeTiming();
    canvas.RenderView(frame, 0, 0, FieldW, FieldH, x0, 0, x1, MixedH);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  Kestrum2D::Workers::Enabled = true;
  SandWorld::Configure(320, 300);
}

BENCHMARK(ViewMixedZoom1)->Arg(0)->Arg(1)->ArgName("pool")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
