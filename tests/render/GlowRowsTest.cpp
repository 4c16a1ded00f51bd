#include "render/GlowRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"
#include "render/WorldShaders.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;

// The picture under the glow, through the kernel's last pass, with the wide rows on or off,
// lighting only the runs light reaches or whole rows, and copying rows under dark light or not.
std::vector<Rgba8> Composed(const Engine::Texture2D& picture, const Engine::Texture2D& glow, bool wide, bool dark,
                            const Engine::Vector4* window, bool runs = true, bool darkRows = true) {
  WorldShaders::Register();
  Engine::Material m(Engine::Shader::Find("WorldGlow"));
  m.SetTexture("_Glow", &glow);
  m.SetFloat("_Strength", 0.85f);
  m.SetFloat("_Dark", dark ? 1.0f : 0.0f);
  if (window) m.SetVector("_Window", *window);
  Engine::RenderTarget out(picture.Width(), picture.Height());
  out.Create();
  const bool was = GlowRows::Wide, wasRuns = GlowRows::Runs;
  GlowRows::Wide = wide;
  GlowRows::Runs = runs;
  GlowRows::DarkRows = darkRows;
  Engine::Graphics::Blit(&picture, out, m, 3);
  GlowRows::Wide = was;
  GlowRows::Runs = wasRuns;
  GlowRows::DarkRows = true;
  return out.GetPixels();
}

TEST(GlowRows, WideRowsGiveTheBytesOfTheOnePixelForm) {
  if (!GlowRows::Enabled()) GTEST_SKIP() << "no AVX2 here";
  std::mt19937 random(7);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  // Widths that leave tails of every length; a glow with dark texels, dark rows and full light,
  // coarser than the picture (eight pixels reach a few texels) and finer (they reach many).
  for (const auto& [w, h, fine] : {std::tuple{61, 23, false}, std::tuple{64, 9, false}, std::tuple{135, 40, false},
                                   std::tuple{7, 5, false}, std::tuple{67, 12, true}}) {
    Engine::Texture2D picture(w, h);
    std::vector<Rgba8> pixels(static_cast<size_t>(w * h));
    for (Rgba8& p : pixels) p = {byte(), byte(), byte(), byte()};
    picture.SetPixels(pixels);
    picture.Apply(false);
    Engine::Texture2D glow(fine ? w * 3 : std::max(8, w / 8), std::max(8, h / 8));
    std::vector<Rgba8> light(static_cast<size_t>(glow.Width() * glow.Height()));
    for (size_t i = 0; i < light.size(); ++i) {
      const bool darkRow = (i / static_cast<size_t>(glow.Width())) % 3 == 1;
      const uint32_t pick = random() % 4;
      if (darkRow || pick == 0) light[i] = {0, 0, 0, 255};
      else if (pick == 1) light[i] = {255, 255, 255, 255};
      else light[i] = {byte(), byte(), byte(), 255};
    }
    glow.SetPixels(light);
    glow.Apply(false);
    const Engine::Vector4 part{0.1f, 0.2f, 0.7f, 0.9f};
    for (const Engine::Vector4* window : {static_cast<const Engine::Vector4*>(nullptr), &part})
      for (bool dark : {false, true}) {
        const std::vector<Rgba8> wide = Composed(picture, glow, true, dark, window);
        const std::vector<Rgba8> narrow = Composed(picture, glow, false, dark, window);
        EXPECT_EQ(wide, narrow) << w << "x" << h << " dark " << dark << " window " << (window != nullptr);
        EXPECT_NE(wide, pixels);
        // Eight at a time where sixteen would go.
        GlowRows::Widest = false;
        EXPECT_EQ(Composed(picture, glow, true, dark, window), narrow) << w << "x" << h << " eight at a time";
        GlowRows::Widest = true;
      }
  }
}

// Light in runs with dark gaps of every width, the runs at the row ends too, and dark light rows:
// lighting only what the runs reach gives the bytes of lighting whole rows, and copying the rows
// under dark light those of lighting every row, wide rows or not, whole or part window.
TEST(GlowRows, LightRunsGiveTheBytesOfWholeRows) {
  std::mt19937 random(5);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  for (const auto& [w, h, gw] : {std::tuple{203, 17, 40}, std::tuple{64, 9, 8}, std::tuple{9, 30, 12}}) {
    Engine::Texture2D picture(w, h);
    std::vector<Rgba8> pixels(static_cast<size_t>(w * h));
    for (Rgba8& p : pixels) p = {byte(), byte(), byte(), 255};
    picture.SetPixels(pixels);
    picture.Apply(false);
    const int gh = 8;
    Engine::Texture2D glow(gw, gh);
    std::vector<Rgba8> light(static_cast<size_t>(gw * gh), Rgba8{0, 0, 0, 255});
    for (int gy = 0; gy < gh; ++gy)
      for (int gx = 0; gx < gw;) {
        const int run = 1 + static_cast<int>(random() % 4), gap = static_cast<int>(random() % 5);
        for (int k = 0; k < run && gx < gw; ++k, ++gx)
          if (gy != 3) light[static_cast<size_t>(gy * gw + gx)] = {byte(), byte(), static_cast<uint8_t>(1 + byte() % 200), 255};
        gx += gap;
      }
    glow.SetPixels(light);
    glow.Apply(false);
    const Engine::Vector4 part{0.05f, 0.1f, 0.6f, 0.8f};
    for (const Engine::Vector4* window : {static_cast<const Engine::Vector4*>(nullptr), &part})
      for (bool wide : {true, false}) {
        const std::vector<Rgba8> runs = Composed(picture, glow, wide, false, window, true);
        EXPECT_EQ(runs, Composed(picture, glow, wide, false, window, false)) << w << "x" << h << " wide " << wide;
        EXPECT_EQ(runs, Composed(picture, glow, wide, false, window, false, false)) << w << "x" << h << " every row";
        EXPECT_NE(runs, pixels);
      }
  }
}

// The light of the cells, a few of every kind among empty ones: skipping the blocks where no
// cell may give light gives the bytes of visiting every cell, on sizes that do and do not
// divide into the light.
TEST(GlowExtract, SkippedDarkBlocksGiveTheBytesOfEveryCell) {
  WorldShaders::Register();
  std::mt19937 random(9);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  for (const auto& [cw, ch, gw, gh] : {std::tuple{64, 32, 16, 8}, std::tuple{37, 29, 9, 8}, std::tuple{203, 41, 50, 10}}) {
    std::vector<Rgba8> cells(static_cast<size_t>(cw * ch), Rgba8{0, 0, 0, 0});
    for (Rgba8& c : cells) {
      const uint32_t pick = random() % 10;
      if (pick == 0) c = {byte(), byte(), byte(), byte()};
      else if (pick == 1) c = {byte(), 150, byte(), byte()};
      else if (pick == 2) c = {28, 0, static_cast<uint8_t>(random() % 2), byte()};
      else if (pick == 3) c = {0, 0, 0, 255};
    }
    Engine::Texture2D data(cw, ch);
    data.SetPixels(cells);
    data.Apply(false);
    // Sixteen cells at a time, eight, one by one.
    std::vector<Rgba8> got[3];
    for (int form = 0; form < 3; ++form) {
      Engine::Material m(Engine::Shader::Find("WorldGlow"));
      Engine::RenderTarget out(gw, gh);
      out.Create();
      GlowRows::Wide = form < 2;
      GlowRows::Widest = form == 0;
      Engine::Graphics::Blit(&data, out, m, 0);
      GlowRows::Wide = GlowRows::Widest = true;
      got[form == 0 ? 1 : form == 1 ? 2 : 0] = out.GetPixels();
    }
    EXPECT_EQ(got[1], got[0]) << cw << "x" << ch;
    EXPECT_EQ(got[2], got[0]) << cw << "x" << ch << ", eight at a time";
    EXPECT_TRUE(std::any_of(got[1].begin(), got[1].end(), [](Rgba8 p) { return (p.r | p.g | p.b) != 0; }));
    EXPECT_TRUE(std::any_of(got[1].begin(), got[1].end(), [](Rgba8 p) { return (p.r | p.g | p.b) == 0; }));
  }
}

// The 9-tap binomial blur of the light, edges clamped, faint light dropped, by the wide rows and
// by the one-pixel form, on widths that leave tails of every kind.
TEST(GlowBlur, BlursAcrossAndUpWithClampedEdges) {
  WorldShaders::Register();
  std::mt19937 random(3);
  static const int weights[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  for (const auto& [w, h] : {std::pair{37, 13}, std::pair{64, 9}, std::pair{5, 11}, std::pair{8, 3}}) {
    std::vector<Rgba8> light(static_cast<size_t>(w * h), Rgba8{0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t pick = random() % 6;
        // Full light, faint light that blurs to the edge of the cut, and any light.
        if (y % 4 == 2 || pick > 2) continue;
        const uint8_t faint = static_cast<uint8_t>(random() % 12);
        light[static_cast<size_t>(y * w + x)] =
            pick == 0 ? Rgba8{255, 255, 255, 255}
            : pick == 1 ? Rgba8{faint, static_cast<uint8_t>(faint / 2), 0, 255}
                        : Rgba8{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 255};
      }
    Engine::Texture2D source(w, h);
    source.SetPixels(light);
    source.Apply(false);
    for (bool wide : {true, false})
      for (int pass : {1, 2}) {
        Engine::Material m(Engine::Shader::Find("WorldGlow"));
        Engine::RenderTarget out(w, h);
        out.Create();
        const bool was = GlowRows::Wide;
        GlowRows::Wide = wide;
        Engine::Graphics::Blit(&source, out, m, pass);
        GlowRows::Wide = was;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            int sum[3] = {};
            for (int k = -4; k <= 4; ++k) {
              const int sx = pass == 1 ? std::clamp(x + k, 0, w - 1) : x, sy = pass == 2 ? std::clamp(y + k, 0, h - 1) : y;
              const Rgba8 p = light[static_cast<size_t>(sy * w + sx)];
              sum[0] += p.r * weights[k + 4];
              sum[1] += p.g * weights[k + 4];
              sum[2] += p.b * weights[k + 4];
            }
            for (int& c : sum) c >>= 8;
            if (sum[0] < 3 && sum[1] < 3 && sum[2] < 3) sum[0] = sum[1] = sum[2] = 0;
            const Rgba8 want{static_cast<uint8_t>(sum[0]), static_cast<uint8_t>(sum[1]), static_cast<uint8_t>(sum[2]), 255};
            ASSERT_EQ(out.GetPixel(x, y), want) << w << "x" << h << " wide " << wide << " pass " << pass << " at " << x << "," << y;
          }
      }
  }
}

}  // namespace
}  // namespace Kestrum2D
