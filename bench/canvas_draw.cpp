// Drawing a 1600 x 300 grid into a 1920 x 1080 frame, the way the world view does each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Image.h"
#include "render/MaterialCanvas.h"
#include "render/Workers.h"
#include "world/Element.h"

namespace {

using Kestrum2D::Element;
using Kestrum2D::MaterialCanvas;

// A busy sandbox: ground, sand dunes, pools of water, lava with steam, fire with smoke.
struct Scene {
  static constexpr int W = 1600, H = 300;
  std::vector<uint16_t> cells, life;
  std::vector<int16_t> temperature;
  std::vector<int32_t> stamps;
  int32_t epoch = 1;

  Scene()
      : cells(W * H), life(W * H), temperature(W * H, 20), stamps(static_cast<size_t>(((W + 15) >> 4) * ((H + 15) >> 4)), 1) {
    uint32_t seed = 12345;
    auto rnd = [&] {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      return seed;
    };
    auto set = [&](int x, int y, Element e, int t = 20, int l = 0) {
      if (x < 0 || y < 0 || x >= W || y >= H) return;
      size_t i = static_cast<size_t>(x + y * W);
      cells[i] = static_cast<uint16_t>(e);
      temperature[i] = static_cast<int16_t>(t);
      life[i] = static_cast<uint16_t>(l);
    };
    for (int x = 0; x < W; ++x) {
      int ground = 20 + static_cast<int>(10 * std::sin(x * 0.01));
      for (int y = 0; y < ground; ++y) set(x, y, y < 8 ? Element::Stone : Element::Soil);
      int dune = ground + static_cast<int>(30 + 25 * std::sin(x * 0.023));
      if (x % 400 < 180)
        for (int y = ground; y < dune; ++y) set(x, y, Element::Sand);
      if (x % 400 >= 200 && x % 400 < 300)
        for (int y = ground; y < ground + 40; ++y) set(x, y, Element::Water);
      if (x % 400 >= 320 && x % 400 < 380) {
        for (int y = ground; y < ground + 15; ++y) set(x, y, Element::Lava, 1100);
        for (int y = ground + 15; y < ground + 80; ++y)
          if (rnd() % 3 == 0) set(x, y, Element::Steam, 110, static_cast<int>(rnd() % 70));
      }
      if (x % 400 >= 180 && x % 400 < 196) {
        for (int y = ground; y < ground + 50; ++y) set(x, y, Element::Wood);
        for (int y = ground + 50; y < ground + 70; ++y) set(x, y, Element::Fire, 700, static_cast<int>(rnd() % 60));
        for (int y = ground + 70; y < ground + 140; ++y)
          if (rnd() % 2 == 0) set(x, y, Element::Smoke, 60, static_cast<int>(rnd() % 100));
      }
    }
  }

  MaterialCanvas::Source Source() {
    MaterialCanvas::Source s;
    s.world = this;
    s.width = W;
    s.height = H;
    s.cells = &cells;
    s.life = &life;
    s.temperature = &temperature;
    s.stamps = &stamps;
    s.chunkColumns = (W + 15) >> 4;
    s.chunkRows = (H + 15) >> 4;
    s.allChangedEpoch = 0;
    s.consumeChanges = [this] { return epoch++; };
    return s;
  }
};

// One frame: the clock advances (the desktop redraws every frame), then the visible window is
// drawn over the whole frame. Zoom z shows H / z rows; the width follows the frame's shape.
void DrawFrame(benchmark::State& state) {
  const float zoom = static_cast<float>(state.range(0));
  const bool changing = state.range(1) != 0;
  Kestrum2D::Workers::Enabled = state.range(2) != 0;
  Scene scene;
  MaterialCanvas canvas(Scene::W, Scene::H);
  Engine::Image frame(1920, 1080);
  const float halfY = Scene::H / 2.0f / zoom;
  const float halfX = std::min<float>(Scene::W, 1920.0f * Scene::H / 1080.0f) / 2.0f / zoom;
  const float cx = Scene::W * 0.3f, cy = halfY;
  canvas.Draw(scene.Source(), false, 1.0f / 60);
  int frameNo = 0;
  for (auto _ : state) {
    if (changing) {
      // A few moving grains: two chunks change each frame.
      for (int k = 0; k < 2; ++k) {
        int x = (frameNo * 37 + k * 500) % Scene::W, y = 150 + k * 20;
        scene.cells[static_cast<size_t>(x + y * Scene::W)] ^= 1;
        scene.stamps[static_cast<size_t>((x >> 4) + (y >> 4) * ((Scene::W + 15) >> 4))] = scene.epoch;
      }
    }
    ++frameNo;
    canvas.Draw(scene.Source(), false, 1.0f / 60);
    canvas.RenderView(frame, 0, 0, 1920, 1080, cx - halfX, cy - halfY, cx + halfX, cy + halfY);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  Kestrum2D::Workers::Enabled = true;
}

// pool 0 runs everything on the calling thread: the total work of a frame.
BENCHMARK(DrawFrame)
    ->Args({1, 0, 1})
    ->Args({6, 0, 1})
    ->Args({1, 1, 1})
    ->Args({6, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->ArgNames({"zoom", "changing", "pool"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
