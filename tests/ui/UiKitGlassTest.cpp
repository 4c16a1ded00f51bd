/*
 * Checks the glass look by counting draw calls and reading pixels back from the fixture's small
 * frame. ClassifyFill sorts a colour into plain glass, a tint or a solid fill, and panels that end
 * up bright are kept in brightFaces until something dark covers them or the next event begins. The
 * remaining tests cover progress rings, shadows, the starry backdrop and the ramp textures. Frame
 * rows are stored from the bottom up, while PixelTop counts from the top.
 */
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace Kestrum2D {
namespace {

using Engine::Color;
using Engine::Rect;

TEST(UiKitClassifyTest, FillKinds) {
  struct Case {
    const char* name;
    Color fill;
    GlassKind kind;
  };
  // Both alpha and colour decide the kind: the same sun colour is solid when opaque and plain at
  // 0.5 alpha, and greys near black or white are plain.
  const Case cases[] = {
      {"cream is glass", UiPalette::toyCream, GlassKind::Plain},
      {"sun is solid", UiPalette::toySun, GlassKind::Solid},
      {"translucent sun", {UiPalette::toySun.r, UiPalette::toySun.g, UiPalette::toySun.b, 0.5f}, GlassKind::Plain},
      {"near black", {0.05f, 0.05f, 0.05f, 1}, GlassKind::Plain},
      {"dark blue", {0.1f, 0.2f, 0.5f, 1}, GlassKind::Solid},
      {"white", {1, 1, 1, 1}, GlassKind::Plain},
      {"pale pink", ColorBytes(255, 230, 230), GlassKind::Tint},
  };
  for (const Case& c : cases) {
    Color accent;
    float strength;
    EXPECT_EQ(UiKit::ClassifyFill(c.fill, accent, strength), c.kind) << c.name;
  }
  Color accent;
  float strength;
  UiKit::ClassifyFill(ColorBytes(255, 230, 230), accent, strength);
  float h, s, v;
  Color::ToHsv(accent, h, s, v);
  // The fill's saturation is (255 - 230) / 255, about 0.098, which gives a strength of 0.245. The
  // accent is made stronger than the fill, with a saturation of about 0.487, so that a pale tint
  // still reads as a colour.
  EXPECT_NEAR(strength, (25.0f / 255) / 0.4f, 1e-3f);
  EXPECT_NEAR(s, 1.4f * (25.0f / 255) + 0.35f, 1e-3f);
  EXPECT_NEAR(v, 1, 1e-4f);
}

class GlassDrawTest : public UiKitTest {};

TEST_F(GlassDrawTest, HomeRoundTurnsWhiteAndPastelsIntoTints) {
  body = [&] {
    kit.HomeRound(Rect(10, 10, 20, 20), 4, {1, 1, 1, 1});
    kit.HomeRound(Rect(50, 10, 20, 20), 4, ColorBytes(255, 230, 230));
    kit.HomeRound(Rect(90, 10, 20, 20), 4, UiPalette::toySun);  // small, bright and saturated
    kit.HomeRound(Rect(130, 10, 300, 100), 4, UiPalette::toySun);
  };
  Repaint();
  EXPECT_NEAR(PixelTop(20, 20).r, 0.13 * 255, 1.5);  // white at 0.13 over black
  Engine::Rgba8 pastel = PixelTop(60, 20);
  // Comes to about 0.204, so over black the red is near 52 and the green, at 0.28 of that, near
  // 15.
  float alpha = 0.45f * (25.0f / 255) + 0.16f;
  EXPECT_NEAR(pastel.r, 255 * alpha, 1.5);
  EXPECT_NEAR(pastel.g, 255 * 0.28f * alpha, 1.5);
  EXPECT_EQ(kit.brightFaces.size(), 1u);  // only the small bright fill is a face
}

TEST_F(GlassDrawTest, PanelsRecordBrightFacesAndDarkOnesCoverThem) {
  body = [&] {
    // Reset inside the body, so the counts below belong to this event alone.
    kit.drawCalls = 0;
    kit.GlassPanel(Rect(10, 10, 0, 40), 8, UiPalette::toySun, 4);
    EXPECT_EQ(kit.drawCalls, 0);
    EXPECT_TRUE(kit.brightFaces.empty());
    kit.GlassPanel(Rect(10, 10, 100, 40), 8, UiPalette::toySun, 4);
    // Three shadow layers, the fill, sheen, shade and rim.
    EXPECT_EQ(kit.drawCalls, 7);
    ASSERT_EQ(kit.brightFaces.size(), 1u);
    // The y value is flipped by the frame height: 300 - (10 + 40) = 250.
    EXPECT_EQ(kit.brightFaces[0], Rect(10, 300 - 50, 100, 40));  // screen pixels, y up
    kit.GlassPanel(Rect(200, 10, 50, 40), 8, UiPalette::toyCream, 0);
    EXPECT_EQ(kit.brightFaces.size(), 1u);  // no overlap
    // Overlaps the sun panel by a corner of 10 by 10 only, which is enough to drop the whole
    // recorded face.
    kit.GlassPanel(Rect(100, 40, 50, 40), 8, UiPalette::toyCream, 0);
    EXPECT_TRUE(kit.brightFaces.empty());
  };
  Repaint();
  Repaint();  // each GUI event starts with no faces
}

TEST_F(GlassDrawTest, RingDotsFollowTheFractionAndRadius) {
  struct Case {
    float radius, fraction;
    long long draws;
  };
  // One draw is fixed and the rest are lit dots: a full ring of radius 6.5 has 16, half of it 8,
  // and the small ring of radius 2 still gets 12. A fraction of 7 is treated as 1.
  const Case cases[] = {{6.5f, 0, 1}, {6.5f, 1, 1 + 16}, {2, 1, 1 + 12}, {6.5f, 0.5f, 1 + 8}, {6.5f, 7, 1 + 16}};
  for (const Case& c : cases) {
    kit.drawCalls = 0;
    body = [&] { kit.GlassRing({50, 50}, c.radius, 2.6f, c.fraction, UiPalette::toyMint); };
    Repaint();
    EXPECT_EQ(kit.drawCalls, c.draws) << c.radius << " " << c.fraction;
  }
  // The first dot sits at the top.
  Clear();
  // So small a fraction lights the first dot alone: red at (50, 40), straight above the centre,
  // and still dim at (60, 50), a quarter turn further on.
  body = [&] { kit.GlassRing({50, 50}, 10, 4, 1.0f / 25, {1, 0, 0, 1}); };
  Repaint();
  EXPECT_GT(PixelTop(50, 40).r, 200);
  EXPECT_LT(PixelTop(60, 50).r, 100);
}

TEST_F(GlassDrawTest, ShadowIsThreeSoftLayersBelowTheFace) {
  body = [&] { kit.GlassShadow(Rect(100, 100, 60, 30), 8, 4); };
  Repaint();
  EXPECT_EQ(kit.drawCalls, 3);
  EXPECT_EQ(PixelTop(130, 95).r, 0);  // nothing above the face
  Clear();
  // A dark shadow cannot be seen on black, so the frame is made white before looking below the
  // face, whose lower edge is at 130.
  frame.pixels.assign(frame.pixels.size(), {255, 255, 255, 255});
  Repaint();
  EXPECT_LT(PixelTop(130, 133).r, 255);  // darker just below it
  body = [&] { kit.GlassShadow(Rect(0, 0, 10, 10), 2, 0); };
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 0);
}

TEST_F(GlassDrawTest, BackdropStarsHoldStillUnderReducedMotion) {
  body = [&] { kit.ToyBackground(); };
  // Clears the frame before drawing, so two shots differ only through the time and the motion
  // setting.
  auto shot = [&](float now, bool reduced) {
    kit.state.now = now;
    kit.state.reducedMotion = reduced;
    Clear();
    Repaint();
    return frame.pixels;
  };
  EXPECT_NE(shot(1, false), shot(2.5f, false));
  EXPECT_EQ(shot(1, true), shot(2.5f, true));
  // The sky is darker at the top than at the bottom.
  EXPECT_LT(PixelTop(200, 2).b, PixelTop(200, 297).b);
  const auto& stars = UiKit::GlassStars();
  for (const UiKit::Star& s : stars) {
    EXPECT_GE(s.x, 0);
    EXPECT_LT(s.x, 1);
    // Stars keep to the first 72 percent of the height.
    EXPECT_LE(s.y, 0.72f);
  }
  // Repeated calls give the same star positions; a fresh scatter each time would make the sky jump
  // between frames.
  EXPECT_EQ(stars[7].x, UiKit::GlassStars()[7].x);
}

TEST_F(GlassDrawTest, LookTexturesHaveTheirRamps) {
  const Engine::Texture2D* sheen = kit.GlassSheen();
  EXPECT_EQ(sheen->Width(), 1);
  EXPECT_EQ(sheen->Height(), 32);
  EXPECT_EQ(sheen->GetPixel(0, 0).a, 0);     // clear at the bottom
  EXPECT_EQ(sheen->GetPixel(0, 31).a, 255);  // bright at the top
  EXPECT_EQ(kit.GlassShade()->GetPixel(0, 0).a, 255);
  EXPECT_EQ(kit.GlassShade()->GetPixel(0, 20).a, 0);
  EXPECT_EQ(kit.GlassGlowTexture()->GetPixel(32, 32).a, 243);
  EXPECT_EQ(kit.GlassGlowTexture()->GetPixel(0, 32).a, 0);
  // Row 0 is the bottom of the texture, so this is the colour at the lighter, lower end of the
  // sky.
  EXPECT_EQ(kit.ToySky()->GetPixel(0, 0), (Engine::Rgba8{24, 74, 106, 255}));
  // After this call the texture is fetched through its getter again, not through the pointer held
  // in sheen.
  kit.DestroyToyTextures();
  EXPECT_NE(kit.GlassSheen(), nullptr);  // made again on use
}

}  // namespace
}  // namespace Kestrum2D
