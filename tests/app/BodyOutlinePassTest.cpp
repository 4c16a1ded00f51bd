/*
 * These tests check the outline pass on small textures: the ink colour it picks, the line width,
 * when it renders again and which texture it hands out for display. Run takes a source, a size, an
 * ink and a frame number and says whether it rendered. Outlined then returns the pass's own
 * texture if it matches the source, or the source itself. The shader must be registered before the
 * first Run, because a failed lookup turns the pass off for good.
 */
#include "app/BodyOutlinePass.h"

#include <gtest/gtest.h>

#include <cmath>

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
  // The channel differences are summed, so one channel may stand still as long as the colour as a
  // whole moves.
  EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.05f);
  a = BodyOutlinePass::Ink(false, 7, false, 0), b = BodyOutlinePass::Ink(false, 7, false, 1.5f);
  EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.02f);
  EXPECT_FLOAT_EQ(BodyOutlinePass::Width(320, 320), 1);
  // Three times the first size gives 2.1, not 3: the line grows more slowly than the texture.
  EXPECT_NEAR(BodyOutlinePass::Width(960, 320), 2.1f, 1e-5f);
}

struct OutlineFixture : ::testing::Test {
  // Registers anew before each test, since one of them unregisters the shader.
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
  // The opaque pixel sits at (20 / 2, 10 / 2) = (10, 5), so this one is three columns away and
  // must stay clear of the ring.
  EXPECT_EQ(pass.bodyOutlineTexture->GetPixel(13, 5).a, 0);
  // The last render was at frame 0: 59 frames later nothing is due, at 60 it is. The runs at 61
  // and 62 follow a render by one frame, so only the new ink and the new upload can cause them.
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
