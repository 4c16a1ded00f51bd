#include "engine/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::FilterMode;
using Engine::Graphics;
using Engine::Image;
using Engine::RenderTarget;
using Engine::Rgba8;
using Engine::Texture2D;
using Engine::TextureFormat;

namespace {

// w x h where pixel (x, y) is (x, y, 10 * x + y, 255).
Texture2D Ramp(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(10 * x + y), 255};
  return Texture2D(std::move(img));
}

}  // namespace

TEST(Graphics, BlitScalesWithTheSourceFilter) {
  Texture2D src = Ramp(2, 2);
  src.SetFilter(FilterMode::Point);
  RenderTarget dst(4, 4);
  Graphics::Blit(src, dst);
  ASSERT_TRUE(dst.IsCreated());
  EXPECT_EQ(dst.GetPixel(0, 0), src.GetPixel(0, 0));
  EXPECT_EQ(dst.GetPixel(1, 1), src.GetPixel(0, 0));
  EXPECT_EQ(dst.GetPixel(2, 1), src.GetPixel(1, 0));
  EXPECT_EQ(dst.GetPixel(3, 3), src.GetPixel(1, 1));

  // Bilinear down-scale of a 4-wide ramp to 2: pixel centres at 0.25 and 0.75 of the source,
  // i.e. halfway between texels 0,1 and 2,3.
  Image row(4, 1);
  for (int x = 0; x < 4; ++x) row.At(x, 0) = {static_cast<uint8_t>(x * 80), 0, 0, 255};
  Texture2D wide(std::move(row));
  wide.SetFilter(FilterMode::Bilinear);
  RenderTarget half(2, 1);
  Graphics::Blit(wide, half);
  EXPECT_EQ(half.GetPixel(0, 0).r, 40);
  EXPECT_EQ(half.GetPixel(1, 0).r, 200);

  // Same size: an exact copy.
  Texture2D same(2, 2);
  Graphics::Blit(src, same);
  EXPECT_EQ(same.GetPixels(), src.GetPixels());
}

TEST(Graphics, CopyTextureRegionAndBounds) {
  Texture2D src = Ramp(4, 4);
  Texture2D dst(3, 3);
  ASSERT_TRUE(Graphics::CopyTexture(src, 1, 2, 2, 2, dst, 1, 0));
  EXPECT_EQ(dst.GetPixel(1, 0), src.GetPixel(1, 2));
  EXPECT_EQ(dst.GetPixel(2, 1), src.GetPixel(2, 3));
  EXPECT_EQ(dst.GetPixel(0, 0), (Rgba8{}));
  EXPECT_EQ(dst.GetPixel(1, 2), (Rgba8{}));

  struct Case { int sx, sy, w, h, dx, dy; } bad[] = {
      {3, 0, 2, 1, 0, 0}, {0, 0, 1, 1, 3, 0}, {-1, 0, 1, 1, 0, 0}, {0, 0, 4, 1, 0, 0}, {0, 0, -1, 1, 0, 0}};
  const auto before = dst.GetPixels();
  for (const auto& c : bad) EXPECT_FALSE(Graphics::CopyTexture(src, c.sx, c.sy, c.w, c.h, dst, c.dx, c.dy));
  EXPECT_EQ(dst.GetPixels(), before);
  EXPECT_FALSE(Graphics::CopyTexture(src, dst));  // sizes differ

  // Overlapping copy inside one texture moves the original pixels.
  Texture2D self = Ramp(4, 1);
  ASSERT_TRUE(Graphics::CopyTexture(self, 0, 0, 3, 1, self, 1, 0));
  EXPECT_EQ(self.GetPixel(1, 0).r, 0);
  EXPECT_EQ(self.GetPixel(2, 0).r, 1);
  EXPECT_EQ(self.GetPixel(3, 0).r, 2);
}

TEST(Graphics, ReadPixelsFromTheActiveTarget) {
  RenderTarget rt(3, 2);
  rt.Create();
  Graphics::Blit(Ramp(3, 2), rt);
  Texture2D out(2, 2, TextureFormat::RGB24);
  Graphics::SetActiveTarget(nullptr);
  EXPECT_FALSE(Graphics::ReadPixels(0, 0, 2, 2, out, 0, 0));
  Graphics::SetActiveTarget(&rt);
  rt.SetPixel(2, 1, {9, 8, 7, 6});
  ASSERT_TRUE(Graphics::ReadPixels(1, 0, 2, 2, out, 0, 0));
  EXPECT_EQ(out.GetPixel(0, 0), (Rgba8{1, 0, 10, 255}));
  EXPECT_EQ(out.GetPixel(1, 1), (Rgba8{9, 8, 7, 255}));  // RGB24 drops alpha
  EXPECT_FALSE(Graphics::ReadPixels(2, 0, 2, 2, out, 0, 0));
  Graphics::SetActiveTarget(nullptr);
}

TEST(Graphics, ReleaseIsDeferredToTheEndOfTheFrameWhileRunning) {
  auto a = std::make_shared<Texture2D>(2, 2);
  auto b = std::make_shared<RenderTarget>(2, 2);
  b->Create();
  Graphics::Release(a);  // not deferring: at once
  EXPECT_FALSE(a->IsAlive());

  Graphics::SetDeferReleases(true);
  auto c = std::make_shared<Texture2D>(2, 2);
  Graphics::Release(b);
  Graphics::Release(c);
  c.reset();  // the frame still holds it
  EXPECT_TRUE(b->IsAlive());
  EXPECT_TRUE(b->IsCreated());
  EXPECT_EQ(Graphics::PendingReleases(), 2);
  Graphics::EndOfFrame();
  EXPECT_EQ(Graphics::PendingReleases(), 0);
  EXPECT_FALSE(b->IsAlive());
  EXPECT_FALSE(b->IsCreated());
  Graphics::SetDeferReleases(false);
}

TEST(Graphics, PointBlitMatchesPointSamplingAtEveryPixel) {
  // Odd sizes both ways, up and down, against the sampler itself.
  Texture2D src = Ramp(7, 5);
  src.SetFilter(FilterMode::Point);
  for (auto [w, h] : {std::pair{13, 3}, std::pair{3, 11}, std::pair{5, 5}, std::pair{1, 1}}) {
    Texture2D dst(w, h);
    Graphics::Blit(src, dst);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = (x + 0.5f) / static_cast<float>(w), v = (y + 0.5f) / static_cast<float>(h);
        ASSERT_EQ(dst.GetPixel(x, y), src.SampleRgba8(u, v)) << w << "x" << h << " at " << x << "," << y;
      }
  }
}

TEST(Graphics, DrawTextureMapsAUvRectangleAndBlendsStraightAlpha) {
  // 2 x 1 source: opaque red, half-transparent white.
  Texture2D src(2, 1);
  src.SetFilter(FilterMode::Point);
  src.SetPixel(0, 0, {255, 0, 0, 255});
  src.SetPixel(1, 0, {255, 255, 255, 128});
  Texture2D target(4, 4);
  Graphics::Clear(target, {0, 0, 0, 255});

  // The right half of the source over the top-right 2 x 2 block, blended.
  Graphics::DrawTexture(target, Engine::Rect(2, 2, 2, 2), src, Engine::Rect(0.5f, 0, 0.5f, 1));
  EXPECT_EQ(target.GetPixel(3, 3), (Rgba8{128, 128, 128, 255}));
  EXPECT_EQ(target.GetPixel(2, 2), (Rgba8{128, 128, 128, 255}));
  EXPECT_EQ(target.GetPixel(1, 2), (Rgba8{0, 0, 0, 255}));  // outside the rectangle
  EXPECT_EQ(target.GetPixel(2, 1), (Rgba8{0, 0, 0, 255}));

  // The whole source over the bottom row without blending: red on the left, white on the right.
  Graphics::DrawTexture(target, Engine::Rect(0, 0, 4, 1), src, Engine::Rect(0, 0, 1, 1), false);
  EXPECT_EQ(target.GetPixel(1, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel(2, 0), (Rgba8{255, 255, 255, 128}));

  // A rectangle partly outside the target draws only what lies inside.
  Graphics::DrawTexture(target, Engine::Rect(-2, 3, 4, 5), src, Engine::Rect(0, 0, 0.5f, 1), false);
  EXPECT_EQ(target.GetPixel(0, 3), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(target.GetPixel(2, 3), (Rgba8{128, 128, 128, 255}));
}
