#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;

class EffectsTest : public UiKitTest {};

TEST_F(EffectsTest, TransitionEaseIsAnEaseOutCubic) {
  kit.state.now = 10;
  EXPECT_EQ(kit.TransitionEase(10.5f, 0.24f), 0);
  EXPECT_NEAR(kit.TransitionEase(10 - 0.12f, 0.24f), 1 - 0.125f, 1e-5f);
  EXPECT_EQ(kit.TransitionEase(9, 0.24f), 1);
  kit.state.reducedMotion = true;
  EXPECT_EQ(kit.TransitionEase(10.5f, 0.24f), 1);
  kit.state.reducedMotion = false;
  kit.state.captureReview = true;
  EXPECT_EQ(kit.TransitionEase(10.5f, 0.24f), 1);
}

TEST_F(EffectsTest, StarsPopOneAfterAnother) {
  EXPECT_EQ(UiKit::StarScale(0), 0);
  EXPECT_NEAR(UiKit::StarScale(0.0001f), 0.1f, 1e-3f);
  EXPECT_NEAR(UiKit::StarScale(0.1f), 0.5967f, 1e-3f);
  EXPECT_GT(UiKit::StarScale(0.3f), 1);  // the overshoot
  EXPECT_EQ(UiKit::StarScale(0.45f), 1);

  kit.state.now = 20;
  kit.NoteResultShown(7);
  kit.state.now = 20.1f;
  body = [&] { kit.ToyStars({200, 150}, 40, 1, 3); };
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 2);  // only the first star, lit: its glow and its glyph
  // The same result noted again keeps its age; a new one starts again.
  kit.NoteResultShown(7);
  EXPECT_NEAR(kit.ResultAge(), 0.1f, 1e-4f);
  kit.state.now = 22;
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 4);  // one glow and three glyphs
  kit.NoteResultShown(8);
  EXPECT_EQ(kit.ResultAge(), 0);
}

TEST_F(EffectsTest, MiddleStarIsLargerAndRaised) {
  kit.state.reducedMotion = true;  // everything at its final state
  body = [&] { kit.ToyStars({200, 150}, 40, 3, 3); };
  Repaint();
  // Total width 3 x 40 + 2 gaps of 4.8; the middle star is 48.8 wide, centred 4.8 higher.
  auto lit = [&](int x, int y) { return PixelTop(x, y).r > 120; };
  EXPECT_TRUE(lit(200, 146));
  EXPECT_FALSE(lit(200, 150 - 4.8f + 25));  // below the raised middle star
  kit.resultShownAt = -1;
  EXPECT_EQ(kit.ResultAge(), 10);
}

TEST_F(EffectsTest, ConfettiAndSunburstStandStillUnderReducedMotion) {
  body = [&] {
    kit.ToyConfetti(Rect(0, 0, 400, 300));
  };
  kit.state.now = 3;
  kit.resultShownAt = 1;
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 36);
  kit.state.reducedMotion = true;
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 0);

  body = [&] { kit.ToySunburst({200, 150}, 200); };
  auto shot = [&](float now) {
    kit.state.now = now;
    Clear();
    Repaint();
    return frame.pixels;
  };
  EXPECT_EQ(shot(1), shot(2));
  kit.state.reducedMotion = false;
  EXPECT_NE(shot(1), shot(2));
  EXPECT_EQ(gui.matrix, Engine::Matrix2D::Scale({1, 1}));
}

TEST_F(EffectsTest, BurstTextureHasTwelveSoftRays) {
  const Engine::Texture2D* burst = kit.ToyBurst();
  ASSERT_EQ(burst->Width(), 128);
  int most = 0;
  for (const Engine::Rgba8& p : burst->Pixels()) most = std::max<int>(most, p.a);
  EXPECT_LE(most, 70);
  EXPECT_GT(most, 50);
  // On a ray (along x) brighter than between two rays at the same distance.
  EXPECT_GT(burst->GetPixel(64 + 20, 64).a, burst->GetPixel(64 + 19, 64 + 5).a);
  EXPECT_EQ(burst->GetPixel(0, 0).a, 0);
}

}  // namespace
}  // namespace Kestrum2D
