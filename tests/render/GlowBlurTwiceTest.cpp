#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"
#include "render/GlowRows.h"
#include "render/WorldShaders.h"
#include "render/Workers.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;

// The blur of the light in one pass (across and up, twice) against the four passes one by one,
// the first two over four more columns either side, on the columns asked for: light with dark
// rows, a dark top and dark stretches, faint light, sizes under a group of eight, column spans at either edge
// and in the middle, wide rows or not, on the pool or not. The target starts with other pixels.
TEST(GlowBlurTwice, GivesTheBytesOfFourPasses) {
  WorldShaders::Register();
  std::mt19937 random(13);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  struct Case {
    int w, h, from, to;
  };
  const Case cases[] = {{512, 74, 150, 340}, {512, 74, 0, 512}, {64, 20, 0, 9}, {61, 9, 50, 61},
                        {7, 13, 2, 5},      {300, 40, 1, 299}, {40, 3, 0, 40}};
  for (const Case& c : cases) {
    std::vector<Rgba8> light(static_cast<size_t>(c.w * c.h), Rgba8{0, 0, 0, 255});
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t pick = random() % 8;
        if (y % 5 == 3 || y >= c.h * 2 / 3 || (x / 16) % 3 == 1 || pick > 3) continue;
        const uint8_t faint = static_cast<uint8_t>(random() % 12);
        light[static_cast<size_t>(y * c.w + x)] =
            pick == 0 ? Rgba8{255, 255, 255, 255} : pick == 1 ? Rgba8{faint, faint, 0, 255} : Rgba8{byte(), byte(), byte(), 255};
      }
    std::vector<Rgba8> other(light.size());
    for (Rgba8& p : other) p = {byte(), byte(), byte(), byte()};
    Engine::Texture2D source(c.w, c.h);
    source.SetPixels(light);
    source.Apply(false);
    for (bool wide : {true, false})
      for (bool pool : {true, false}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " columns " << c.from << ".." << c.to << " wide " << wide
                                          << " pool " << pool);
        const bool wasWide = GlowRows::Wide, wasPool = Workers::Enabled;
        GlowRows::Wide = wide;
        Workers::Enabled = pool;
        Engine::Material m(Engine::Shader::Find("WorldGlow"));
        Engine::RenderTarget a(c.w, c.h), b(c.w, c.h), once(c.w, c.h);
        for (Engine::RenderTarget* t : {&a, &b, &once}) {
          t->Create();
          t->SetPixels(other);
        }
        const float from = static_cast<float>(c.from), to = static_cast<float>(c.to);
        m.SetVector("_Columns", Engine::Vector4{std::max(0.0f, from - 4), std::min<float>(c.w, to + 4), 0, 0});
        Engine::Graphics::Blit(&source, b, m, 1);
        Engine::Graphics::Blit(&b, a, m, 2);
        m.SetVector("_Columns", Engine::Vector4{from, to, 0, 0});
        Engine::Graphics::Blit(&a, b, m, 1);
        Engine::Graphics::Blit(&b, a, m, 2);
        Engine::Graphics::Blit(&source, once, m, 4);
        GlowRows::Wide = wasWide;
        Workers::Enabled = wasPool;
        bool anyLit = false, anyDark = false;
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x) {
            const Rgba8 want = x >= c.from && x < c.to ? a.GetPixel(x, y) : other[static_cast<size_t>(y * c.w + x)];
            ASSERT_EQ(once.GetPixel(x, y), want) << "at " << x << "," << y;
            if (x >= c.from && x < c.to) ((want.r | want.g | want.b) ? anyLit : anyDark) = true;
          }
        EXPECT_TRUE(anyLit);
        // Far over the dark top the light is gone.
        EXPECT_TRUE(anyDark || c.h < 40);
      }
  }
}

}  // namespace
}  // namespace Kestrum2D
