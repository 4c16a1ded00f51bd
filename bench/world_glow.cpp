// The world's light passes on the sizes of a 2048 x 297 grid drawn into a 1920 x 1080 frame:
// the blur of the 512 x 74 light (both ways, twice, as a frame does; pass by pass and in one) and
// the light composed over the 1364 x 594 picture of the view, mostly lit or lit by a few sparks.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"
#include "render/WorldShaders.h"
#include "render/Workers.h"
#if __has_include("render/GlowRows.h")
#include "render/GlowRows.h"
#define HAVE_GLOW_ROWS 1
#endif

namespace {

using Engine::Rgba8;

struct GlowScene {
  Engine::Texture2D picture{1364, 594};
  Engine::RenderTarget light{512, 74}, blurA{512, 74}, blurB{512, 74}, out{1364, 594};
  std::unique_ptr<Engine::Material> material;

  // Light over the lower two thirds in patches, or only a few sparks.
  explicit GlowScene(bool sparks = false) {
    Kestrum2D::WorldShaders::Register();
    material = std::make_unique<Engine::Material>(Engine::Shader::Find("WorldGlow"));
    std::mt19937 random(11);
    std::vector<Rgba8> pixels(static_cast<size_t>(picture.Width() * picture.Height()));
    for (Rgba8& p : pixels) p = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 255};
    picture.SetPixels(pixels);
    picture.Apply(false);
    light.Create();
    std::vector<Rgba8> lit(static_cast<size_t>(512 * 74), Rgba8{0, 0, 0, 255});
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 512; ++x)
        if (sparks ? (x % 97 < 3 && y % 11 < 2) : (x / 16 + y / 8) % 3 != 0)
          lit[static_cast<size_t>(y * 512 + x)] = {200, static_cast<uint8_t>(random() % 120), 30, 255};
    light.SetPixels(lit);
    light.Apply(false);
    for (Engine::RenderTarget* t : {&blurA, &blurB, &out}) t->Create();
    material->SetFloat("_Strength", 0.85f);
    material->SetFloat("_Dark", 0);
  }
};

// Runs the passes on the worker pool or on the calling thread alone.
struct PoolScope {
  bool was = Kestrum2D::Workers::Enabled;
  explicit PoolScope(bool pool) { Kestrum2D::Workers::Enabled = pool; }
  ~PoolScope() { Kestrum2D::Workers::Enabled = was; }
};

void GlowBlur(benchmark::State& state) {
  GlowScene s;
  PoolScope pool(state.range(0) != 0);
  for (auto _ : state) {
    Engine::Graphics::Blit(&s.light, s.blurB, *s.material, 1);
    Engine::Graphics::Blit(&s.blurB, s.blurA, *s.material, 2);
    Engine::Graphics::Blit(&s.blurA, s.blurB, *s.material, 1);
    Engine::Graphics::Blit(&s.blurB, s.blurA, *s.material, 2);
  }
}

// The same four passes as one, over the whole light or over the 190 columns a view of a third of
// the grid reads.
void GlowBlurOnce(benchmark::State& state) {
  GlowScene s;
  PoolScope pool(state.range(0) != 0);
  const float from = state.range(1) != 0 ? 160.0f : 0.0f, to = state.range(1) != 0 ? 350.0f : 512.0f;
  s.material->SetVector("_Columns", Engine::Vector4{from, to, 0, 0});
  for (auto _ : state) Engine::Graphics::Blit(&s.light, s.blurA, *s.material, 4);
}

void GlowCompose(benchmark::State& state) {
  GlowScene s(state.range(2) != 0);
  Engine::Graphics::Blit(&s.light, s.blurB, *s.material, 1);
  Engine::Graphics::Blit(&s.blurB, s.blurA, *s.material, 2);
  s.material->SetTexture("_Glow", &s.blurA);
  PoolScope pool(state.range(1) != 0);
#if defined(HAVE_GLOW_ROWS)
  const bool was = Kestrum2D::GlowRows::Wide;
  Kestrum2D::GlowRows::Wide = state.range(0) != 0;
#endif
  for (auto _ : state) Engine::Graphics::Blit(&s.picture, s.out, *s.material, 3);
#if defined(HAVE_GLOW_ROWS)
  Kestrum2D::GlowRows::Wide = was;
#endif
}

// The light of a 2048 x 297 grid of cells into the 512 x 74 light: about one cell in a hundred
// of any code and heat, the rest empty or cool plain matter. widest 0: eight cells at a time
// where sixteen would go.
void GlowExtract(benchmark::State& state) {
  Kestrum2D::WorldShaders::Register();
  Engine::Material material(Engine::Shader::Find("WorldGlow"));
  Engine::Texture2D data(2048, 297);
  std::mt19937 random(5);
  std::vector<Rgba8> cells(static_cast<size_t>(2048 * 297));
  for (Rgba8& c : cells) {
    const uint32_t pick = random() % 100;
    c = pick == 0   ? Rgba8{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 3, static_cast<uint8_t>(random())}
        : pick < 50 ? Rgba8{static_cast<uint8_t>(1 + random() % 40), 1, 3, 10}
                   : Rgba8{0, 0, 0, 10};
  }
  data.SetPixels(cells);
  data.Apply(false);
  Engine::RenderTarget light(512, 74);
  light.Create();
  PoolScope pool(state.range(0) != 0);
#if defined(HAVE_GLOW_ROWS)
  const bool was = Kestrum2D::GlowRows::Widest;
  Kestrum2D::GlowRows::Widest = state.range(1) != 0;
#endif
  for (auto _ : state) Engine::Graphics::Blit(&data, light, material, 0);
#if defined(HAVE_GLOW_ROWS)
  Kestrum2D::GlowRows::Widest = was;
#endif
}

BENCHMARK(GlowExtract)->ArgNames({"pool", "widest"})->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(GlowBlur)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(GlowBlurOnce)->ArgNames({"pool", "view"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(GlowCompose)
    ->ArgNames({"wide", "pool", "sparks"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
