#include "app/session/BodyOutlinePass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Shader.h"
#include "render/BodyOutlineShader.h"

namespace Kestrum2D {
namespace {

void ExpectInk(RgbaF got, RgbaF want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST(BodyOutline, InkTable) {
  const RgbaF dark{0.01f, 0.03f, 0.09f, 1}, gold{0.98f, 0.74f, 0.12f, 1};
  ExpectInk(BodyOutlinePass::Ink(true, 3, true, 0), dark);  // campaign or playground: always dark
  ExpectInk(BodyOutlinePass::Ink(false, 0, true, 0), gold);
  ExpectInk(BodyOutlinePass::Ink(false, 1, true, 0), gold);
  ExpectInk(BodyOutlinePass::Ink(false, 1, false, 0), dark);
  ExpectInk(BodyOutlinePass::Ink(false, 2, true, 0), {0.18f, 0.72f, 0.55f, 1});
  ExpectInk(BodyOutlinePass::Ink(false, 3, false, 0), {0.93f, 0.24f, 0.45f, 1});
  ExpectInk(BodyOutlinePass::Ink(false, 5, false, 0), {0.31f, 0.89f, 1, 1});
  // Sunset at t = 0: a = 0.5.
  ExpectInk(BodyOutlinePass::Ink(false, 6, false, 0), {1, 0.63f, 0.33f, 1});
  // Rainbow and galaxy move with time.
  RgbaF a = BodyOutlinePass::Ink(false, 4, false, 1), b = BodyOutlinePass::Ink(false, 4, false, 3);
  EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.05f);
  a = BodyOutlinePass::Ink(false, 7, false, 0), b = BodyOutlinePass::Ink(false, 7, false, 1.5f);
  EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.02f);
  EXPECT_FLOAT_EQ(BodyOutlinePass::Width(320, 320), 1);
  EXPECT_NEAR(BodyOutlinePass::Width(960, 320), 2.1f, 1e-5f);
}

struct OutlineFixture : ::testing::Test {
  void SetUp() override { BodyOutlineShader::Register(); }
  std::shared_ptr<Engine::Texture2D> Source(int w, int h) {
    auto t = std::make_shared<Engine::Texture2D>(w, h);
    t->Fill({0, 0, 0, 0});
    t->SetPixel(w / 2, h / 2, {200, 100, 50, 255});
    t->Apply(false);
    return t;
  }
};

TEST_F(OutlineFixture, RendersOnChangeAndEverySixtyFrames) {
  BodyOutlinePass pass;
  auto src = Source(20, 10);
  const RgbaF ink{0.01f, 0.03f, 0.09f, 1};
  EXPECT_TRUE(pass.Run(src, 20, ink, 0));
  EXPECT_EQ(pass.Outlined(src), pass.bodyOutlineTexture);
  // The ring around the opaque pixel is ink; the pixel itself is kept.
  EXPECT_EQ(pass.bodyOutlineTexture->GetPixel(10, 5), (Engine::Rgba8{200, 100, 50, 255}));
  EXPECT_EQ(pass.bodyOutlineTexture->GetPixel(11, 5).a, 255);
  EXPECT_EQ(pass.bodyOutlineTexture->GetPixel(13, 5).a, 0);
  EXPECT_FALSE(pass.Run(src, 20, ink, 59));
  EXPECT_TRUE(pass.Run(src, 20, ink, 60));
  EXPECT_TRUE(pass.Run(src, 20, {0.5f, 0.5f, 0.5f, 1}, 61));  // new ink
  src->Apply(false);
  EXPECT_TRUE(pass.Run(src, 20, {0.5f, 0.5f, 0.5f, 1}, 62));  // new upload
  // A display texture of another size shows plain until the pass has rendered it.
  auto bigger = Source(40, 10);
  EXPECT_EQ(pass.Outlined(bigger), bigger);
  EXPECT_TRUE(pass.Run(bigger, 20, ink, 63));
  EXPECT_EQ(pass.Outlined(bigger), pass.bodyOutlineTexture);
}

// The ring by its definition: a pixel at most r away (in x and in y) from an opaque one takes the
// ink under its own faint colour.
Engine::Image ReferenceOutline(const Engine::Texture2D& src, int r, Engine::Rgba8 ink) {
  Engine::Image out = src.GetImage();
  const int w = src.Width(), h = src.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Engine::Rgba8 in = src.GetPixel(x, y);
      if (in.a > BodyOutlineShader::OpaqueAlpha) continue;
      bool near = false;
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r) && !near; ++k)
        for (int j = std::max(0, x - r); j <= std::min(w - 1, x + r) && !near; ++j) near = src.GetPixel(j, k).a > BodyOutlineShader::OpaqueAlpha;
      if (!near) continue;
      const float a = in.a / 255.0f;
      auto mix = [a](uint8_t s, uint8_t d) { return static_cast<uint8_t>(std::lround(s * a + d * (1 - a))); };
      out.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {mix(in.r, ink.r), mix(in.g, ink.g),
                                                                                              mix(in.b, ink.b), ink.a};
    }
  return out;
}

// Frame after frame, a pass told where the bodies are redraws only there and still matches the
// ring's definition everywhere, as bodies move, vanish, come back, come near each other and part;
// the shown boxes hold it all.
TEST_F(OutlineFixture, UsedBoxRedrawMatchesTheWholeRing) {
  const RgbaF ink{0.93f, 0.24f, 0.45f, 1};
  const Engine::Rgba8 inkBytes = Engine::Color{ink.r, ink.g, ink.b, ink.a}.ToRgba8();
  BodyOutlinePass boxed, whole;
  auto src = std::make_shared<Engine::Texture2D>(64, 24);
  for (int frame = 0; frame < 8; ++frame) {
    src->Fill({0, 0, 0, 0});
    std::vector<PixelPainter::Box> used;
    auto body = [&](int bx, int by, int bw, int bh, int pad = 0) {
      for (int y = by; y < by + bh; ++y)
        for (int x = bx; x < bx + bw; ++x) {
          const int v = (5 * x + 3 * y + frame) % 4;
          src->SetPixel(x, y, {static_cast<uint8_t>(60 * v), 120, static_cast<uint8_t>(9 * x), static_cast<uint8_t>(v ? 255 : 90)});
        }
      used.push_back({bx, by, bx + bw - 1 + pad, by + bh - 1});
    };
    if (frame != 4) body(frame == 5 ? 58 : 4 + 6 * frame, 2 + frame, 6, 5);
    if (frame < 3) body(40, 0, 8, 4);
    // A body that comes within a ring of the first, and one far from both.
    if (frame >= 2 && frame < 7) body(30 - frame, 11, 4, 4);
    if (frame % 3 == 1) body(60, 18, 3, 3);
    // Rings that meet only where one box has no body.
    if (frame >= 5) body(49, 16, 4, 4), body(40, 16, 4, 4, 2);
    src->Apply(false);
    // Three source pixels a cell: a ring of two.
    ASSERT_TRUE(boxed.Run(src, 21, ink, frame, &used));
    ASSERT_TRUE(whole.Run(src, 21, ink, frame));
    const Engine::Image want = ReferenceOutline(*src, 2, inkBytes);
    EXPECT_EQ(boxed.bodyOutlineTexture->GetImage().pixels, want.pixels) << frame;
    EXPECT_EQ(whole.bodyOutlineTexture->GetImage().pixels, want.pixels) << frame;
    std::vector<PixelPainter::Box> shown;
    ASSERT_EQ(boxed.Outlined(src, &shown), boxed.bodyOutlineTexture);
    for (int y = 0; y < src->Height(); ++y)
      for (int x = 0; x < src->Width(); ++x)
        if (want.pixels[static_cast<size_t>(y * src->Width() + x)].a != 0) {
          ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& b) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }))
              << frame << ": " << x << "," << y;
        }
  }
}

TEST_F(OutlineFixture, MissingShaderTurnsThePassOff) {
  Engine::Shader::Unregister("BodyOutline");
  BodyOutlinePass pass;
  auto src = Source(8, 8);
  EXPECT_FALSE(pass.Run(src, 8, {0, 0, 0, 1}, 0));
  EXPECT_TRUE(pass.bodyOutlineFailed);
  BodyOutlineShader::Register();
  EXPECT_FALSE(pass.Run(src, 8, {0, 0, 0, 1}, 1));  // off for the rest of the run
  EXPECT_EQ(pass.Outlined(src), src);
  EXPECT_EQ(pass.Outlined(nullptr), nullptr);
}

}  // namespace
}  // namespace Kestrum2D
