/*
 * Checks how the kit sizes text and picks its ink. Sizes depend on the layout's display ratio, the
 * menu state and the width at hand; ink depends on the faces drawn earlier in the same pass. Most
 * tests therefore put both the drawing and the questions to the kit inside body, let Repaint run
 * it, and compare the captured results afterwards. Layout values have to be set before Repaint.
 */
#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace Kestrum2D {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

class TextTest : public UiKitTest {};

TEST_F(TextTest, TextScalesWithTheDisplayOutsideTheHomeMenu) {
  kit.layout.displayRatio = 2;
  kit.layout.scale = 1;
  EXPECT_FLOAT_EQ(kit.TextScale(), 1.8f);
  // 13 * 1.8 = 23.4, which is rounded to the whole size 23.
  EXPECT_EQ(kit.StudioText(13, UiPalette::glassText, true, TextAnchor::MiddleLeft).fontSize, 23);
  kit.state.menu = true;
  EXPECT_FLOAT_EQ(kit.TextScale(), 1);
  kit.state.menu = false;
  kit.layout.displayRatio = 1;
  EXPECT_FLOAT_EQ(kit.TextScale(), 1);  // never below 1
  Engine::GuiStyle s = kit.StudioText(12.5f, {1, 0, 0, 1}, false, TextAnchor::UpperRight);
  EXPECT_EQ(s.fontSize, 12);  // half to even
  EXPECT_EQ(s.alignment, TextAnchor::UpperRight);
  EXPECT_TRUE(s.wordWrap);
  EXPECT_EQ(s.clipping, Engine::TextClipping::Clip);
  EXPECT_EQ(s.normal.textColor, Color(1, 0, 0, 1));
}

// Measures the text at full size first, then draws it in widths derived from that measure, so the
// test doesn't depend on the font's exact metrics.
TEST_F(TextTest, CaptionsShrinkToFitDownToTheirFloor) {
  const std::string text = "Daily Lab 2/3  \u00b7  5-day streak";
  float full = 0;
  struct Case {
    float width;
    int size;  // 0: the largest size that fits
  };
  int drawn = 0;
  float width = 0;
  body = [&] {
    Engine::GuiStyle style = kit.StudioText(13, UiPalette::glassText, true, TextAnchor::MiddleLeft);
    style.wordWrap = false;
    full = gui.CalcSize(style, text).x;
    // The first pass has width 0 and only measures. The lambda captures by reference, so later
    // repaints see the new width without a new body.
    if (width > 0) drawn = kit.FitCaption(Rect(0, 0, width, 30), text, 13, true, UiPalette::glassText,
                                          TextAnchor::MiddleLeft, 10);
  };
  Repaint();
  ASSERT_GT(full, 100);
  width = full + 1;
  Repaint();
  EXPECT_EQ(drawn, 13);
  // At 85 % of the width, about 13 * 0.85 = 11 is expected. Glyph widths needn't scale evenly with
  // size, so a range is checked here and the exact choice below.
  width = full * 0.85f;
  Repaint();
  EXPECT_LT(drawn, 13);
  EXPECT_GE(drawn, 10);
  int fitted = drawn;
  // Proves that the chosen size is the largest that fits: the text fits at that size and overflows
  // one size up.
  body = [&] {
    Engine::GuiStyle style = kit.StudioText(13, UiPalette::glassText, true, TextAnchor::MiddleLeft);
    style.wordWrap = false;
    style.fontSize = fitted;
    EXPECT_LE(gui.CalcSize(style, text).x, width);
    style.fontSize = fitted + 1;
    EXPECT_GT(gui.CalcSize(style, text).x, width);
  };
  Repaint();
  body = [&] {
    drawn = kit.FitCaption(Rect(0, 0, 20, 30), text, 13, true, UiPalette::glassText, TextAnchor::MiddleLeft, 10);
  };
  Repaint();
  EXPECT_EQ(drawn, 10);  // clipped rather than smaller than the floor
}

// The same ten letters drop from 25 to 21 to 16 as the width shrinks. Ten stars take 30 bytes in
// UTF-8 yet get the size of ten letters, so characters are counted, not bytes.
TEST_F(TextTest, PageTitleSizeFollowsItsWidth) {
  EXPECT_EQ(UiKit::PageTitleSize(300, "Discoverie"), 25);
  EXPECT_EQ(UiKit::PageTitleSize(120, "Discoverie"), 21);
  EXPECT_EQ(UiKit::PageTitleSize(80, "Discoverie"), 16);
  EXPECT_EQ(UiKit::PageTitleSize(120, "\u2605\u2605\u2605\u2605\u2605\u2605\u2605\u2605\u2605\u2605"), 21);
}

// Ink changes when it is light, clearly visible and over a bright face; its alpha of 0.8 is kept.
// Dark ink, ink with alpha 0.2 and ink beside the face stay as they are.
TEST_F(TextTest, LightInkTurnsDeepOverBrightFacesOnly) {
  const Color white{1, 1, 1, 0.8f};
  Color onSun, onGlass, dark, faint, beside;
  body = [&] {
    kit.GlassPanel(Rect(20, 20, 120, 50), 12, UiPalette::toySun, 4);
    onSun = kit.OnSurface(Rect(30, 30, 60, 20), white);
    dark = kit.OnSurface(Rect(30, 30, 60, 20), UiPalette::toyInk);
    faint = kit.OnSurface(Rect(30, 30, 60, 20), {1, 1, 1, 0.2f});
    beside = kit.OnSurface(Rect(200, 30, 60, 20), white);
    // The cream panel covers the same spot, and the topmost face decides, so white stays white.
    // The questions about the sun face have to come before this call.
    kit.GlassPanel(Rect(25, 25, 100, 40), 12, UiPalette::toyCream, 0);
    onGlass = kit.OnSurface(Rect(30, 30, 60, 20), white);
  };
  Repaint();
  const Color deep = UiPalette::glassDeepInk;
  EXPECT_EQ(onSun, Color(deep.r, deep.g, deep.b, 0.8f));
  EXPECT_EQ(dark, UiPalette::toyInk);
  EXPECT_EQ(faint, Color(1, 1, 1, 0.2f));
  EXPECT_EQ(beside, white);
  EXPECT_EQ(onGlass, white);
}

// Faces are remembered where they show on screen, not by their coordinates inside the view. The
// panel at y 60, scrolled by 40, shows at 20, so a caption at 25 meets it. One at 65 lies within
// the panel's own 60..90 but on screen is below it.
TEST_F(TextTest, FacesInScrollViewsMeetCaptionsDrawnOutsideThem) {
  Color atScrolled, atUnscrolled;
  body = [&] {
    gui.BeginScrollView(Rect(0, 0, 200, 100), {0, 40}, Rect(0, 0, 200, 400), false, false,
                        Engine::GuiStyle::None(), Engine::GuiStyle::None());
    kit.GlassPanel(Rect(10, 60, 100, 30), 8, UiPalette::toySun, 0);  // shows at y 20..50
    gui.EndScrollView();
    atScrolled = kit.OnSurface(Rect(20, 25, 60, 20), UiPalette::glassText);
    atUnscrolled = kit.OnSurface(Rect(20, 65, 60, 20), UiPalette::glassText);
  };
  kit.layout.scale = 2;  // points are two pixels
  Repaint();
  EXPECT_EQ(atScrolled, UiPalette::glassDeepInk);
  EXPECT_EQ(atUnscrolled, UiPalette::glassText);
}

TEST_F(TextTest, CaptionOverABrightFaceIsDrawnInDeepInk) {
  body = [&] {
    kit.GlassPanel(Rect(20, 20, 200, 60), 12, UiPalette::toyAqua, 0);
    kit.Caption(Rect(30, 30, 180, 40), "\u2588\u2588\u2588\u2588", 30, true, UiPalette::glassText,
                TextAnchor::MiddleCenter);
  };
  Repaint();
  // Full block characters fill their cells, so one row of pixels through the caption's middle must
  // cross solid ink. The minimum is enough, as the aqua face alone would stay lighter.
  int darkest = 255;
  for (int x = 30; x < 210; ++x) darkest = std::min<int>(darkest, PixelTop(x, 50).g);
  EXPECT_LT(darkest, 100);  // the glyphs are deep ink over the bright aqua
}

}  // namespace
}  // namespace Kestrum2D
