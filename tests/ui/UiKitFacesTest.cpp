/*
 * Checks how buttons look and react when they are tapped, held, disabled or covered. UiHit notes
 * the time of an accepted tap in uiTaps under the button's key, and UiFace reads that time back to
 * grow the face for a moment, so both calls need the same key. The tests set the clock and the
 * pointer through kit.state and send events through the fixture, whose body runs once for each
 * event.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/UiFixture.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Vec2;

TEST(UiReboundTest, BounceOverTime) {
  struct Case {
    float age, size;
  };
  // The bounce lasts 0.32 s and is zero at both ends. Halfway, at 0.16 s, it is 2.5 times e to the
  // power -1.12, about 0.8158.
  const Case cases[] = {{-0.01f, 0}, {0, 0}, {0.16f, 2.5f * std::exp(-1.12f)}, {0.32f, 0}, {0.5f, 0}};
  for (const Case& c : cases) EXPECT_NEAR(UiKit::UiRebound(c.age, false), c.size, 1e-4f) << c.age;
  EXPECT_EQ(UiKit::UiRebound(0.16f, true), 0);
  EXPECT_NEAR(UiKit::UiRebound(0.16f, false), 0.8158f, 1e-3f);
}

class FaceTest : public UiKitTest {
 protected:
  Rect DrawFace(const Rect& r, const std::string& key, Vec2 pointer = {0, 0}) {
    Rect drawn;
    body = [&] { drawn = kit.UiFace(r, key, UiPalette::toySun, false, -1); };
    Repaint(pointer);
    return drawn;
  }
};

TEST_F(FaceTest, TappedFaceBouncesAndSettles) {
  const Rect r(100, 100, 60, 40);
  kit.uiTaps["face"] = 5;
  struct Case {
    float now, grow;
  };
  const Case cases[] = {{5, 0}, {5.16f, 0.8158f}, {5.32f, 0}, {6, 0}};
  for (const Case& c : cases) {
    kit.state.now = c.now;
    Rect d = DrawFace(r, "face");
    EXPECT_NEAR(d.x, r.x - c.grow, 1e-3f) << c.now;
    // The face grows on both sides, so at 5.16 the left edge moves from 100 to 99.18 and the width
    // goes from 60 to 61.63.
    EXPECT_NEAR(d.width, r.width + 2 * c.grow, 1e-3f) << c.now;
  }
  kit.state.reducedMotion = true;
  kit.state.now = 5.16f;
  EXPECT_EQ(DrawFace(r, "face"), r);
  // Another key does not bounce.
  kit.state.reducedMotion = false;
  EXPECT_EQ(DrawFace(r, "other"), r);
}

TEST_F(FaceTest, HeldFaceShrinksByItsHeightUpToAFloor) {
  kit.state.pointerHeld = true;
  struct Case {
    float height, shrink;
  };
  // The shrink is 4 percent of the height, held to 2.5 at most: 40 gives 1.6, while 100 would give
  // 4 and gets 2.5.
  for (const Case& c : {Case{40, 1.6f}, Case{100, 2.5f}}) {
    const Rect r(100, 50, 120, c.height);
    Rect d = DrawFace(r, "held", {150, 60});
    EXPECT_NEAR(d.x, r.x + c.shrink, 1e-4f);
    EXPECT_NEAR(d.height, r.height - 2 * c.shrink, 1e-4f);
    // The press replaces a bounce; a pointer outside or not held leaves the face alone.
    EXPECT_EQ(DrawFace(r, "held", {10, 10}), r);
  }
  kit.state.pointerHeld = false;
  EXPECT_EQ(DrawFace(Rect(100, 50, 120, 40), "held", {150, 60}), Rect(100, 50, 120, 40));
}

TEST_F(FaceTest, DisabledFaceIsFadedAndNeverFires) {
  const Rect r(100, 100, 80, 40);
  kit.state.now = 1;
  bool fired = false;
  bool disabled = false;
  body = [&] {
    // The flag is read when the body runs, so changing it between events turns the same button off
    // and on.
    gui.enabled = !disabled;
    kit.UiFace(r, "k", UiPalette::toySun, false, -1);
    fired |= kit.UiHit(r, "k");
  };
  Repaint();
  int lit = PixelTop(140, 125).r;
  Clear();
  disabled = true;
  Repaint();
  // The frame was cleared to black, so a face drawn at 0.45 alpha shows about 0.45 of its former
  // red.
  EXPECT_NEAR(PixelTop(140, 125).r, lit * 0.45, 12);
  EXPECT_FLOAT_EQ(kit.glassAlpha, 1);  // restored after the face
  Tap({140, 120});
  EXPECT_FALSE(fired);
  disabled = false;
  Tap({140, 120});
  EXPECT_TRUE(fired);
}

class HitTest : public UiKitTest {};

TEST_F(HitTest, TapsAreIgnoredUnderOpenOverlaysAndRightAfterGestures) {
  const Rect page(10, 10, 100, 40), sheet(150, 10, 100, 40);
  int pageTaps = 0, sheetTaps = 0, homeTaps = 0;
  body = [&] {
    pageTaps += kit.UiHit(page, "page");
    homeTaps += kit.HomeHit(Rect(10, 100, 100, 40), 3);
    // Set after the page and the card, so the sheet alone counts as part of the overlay. The kit
    // has to clear it at the start of the next event, or the page would be taken for overlay
    // content too.
    kit.uiOverlayLayer = true;
    sheetTaps += kit.UiHit(sheet, "sheet");
  };
  kit.state.now = 4;
  Tap({50, 30});
  Tap({50, 120});
  EXPECT_EQ(pageTaps, 1);
  EXPECT_EQ(homeTaps, 1);
  EXPECT_FLOAT_EQ(kit.uiTaps["page"], 4);
  // Two taps were accepted, yet one call uses them up: this is a flag, not a count.
  EXPECT_TRUE(kit.ConsumeTap());
  EXPECT_FALSE(kit.ConsumeTap());

  for (int overlay = 0; overlay < 5; ++overlay) {
    UiState s;
    s.now = 4;
    bool* flags[] = {&s.modalOpen, &s.challengeEntryOpen, &s.ageGateOpen, &s.tuneOpen, &s.raceMenuOpen};
    *flags[overlay] = true;
    // Replacing the whole state leaves just one overlay flag set in each round.
    kit.state = s;
    Tap({50, 30});
    Tap({50, 120});
    Tap({200, 30});
    EXPECT_EQ(pageTaps, 1) << overlay;
    EXPECT_EQ(homeTaps, 1) << overlay;  // starter cards too
    // The sheet takes one tap per round while the page and the card stay at the count they had
    // before the loop.
    EXPECT_EQ(sheetTaps, 1 + overlay) << overlay;
  }

  kit.state = UiState{};
  kit.state.now = 10;
  kit.state.suppressTapUntil = 10;  // up to and including this instant
  Tap({50, 30});
  Tap({50, 120});
  EXPECT_EQ(pageTaps, 1);
  EXPECT_EQ(homeTaps, 1);
  kit.state.now = 10.01f;
  Tap({50, 30});
  EXPECT_EQ(pageTaps, 2);
}

TEST_F(HitTest, AcceptedTapEndsKeyboardNavigationAndFocusRingShowsOnlyWithIt) {
  kit.homeKeyboardNavigation = true;
  kit.homeFocus = 2;
  kit.state.now = 1;
  body = [&] {
    kit.FocusHome(Rect(20, 20, 80, 40), 2);
    kit.UiHit(Rect(200, 20, 80, 40), "x");
  };
  kit.drawCalls = 0;
  Repaint();
  // UiHit draws nothing itself, so the single draw is the focus ring.
  EXPECT_EQ(kit.drawCalls, 1);
  EXPECT_EQ(kit.homeTargets[2], Rect(20, 20, 80, 40));
  Tap({240, 40});
  EXPECT_FALSE(kit.homeKeyboardNavigation);
  kit.drawCalls = 0;
  Repaint();
  EXPECT_EQ(kit.drawCalls, 0);
}

TEST_F(HitTest, StudioButtonsBounceByPlace) {
  // The position is part of the key because two buttons may share a label; without it, tapping one
  // Undo would make the other bounce as well.
  EXPECT_EQ(UiKit::StudioKey("Play", "", 12, 40.5f), "studio-Play12,40.5");
  EXPECT_NE(UiKit::StudioKey("Undo", "Undo", 10, 10), UiKit::StudioKey("Undo", "Undo", 60, 10));
  int fired = 0;
  body = [&] {
    fired += kit.StudioButton(Rect(10, 10, 44, 44), "Undo", "", false);
    fired += kit.StudioButton(Rect(60, 10, 44, 44), "Undo", "", false);
  };
  kit.state.now = 1;
  // Falls inside the first button, which spans 10 to 54, and short of the second, which starts at
  // 60.
  Tap({30, 30});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(kit.uiTaps.count(UiKit::StudioKey("Undo", "", 10, 10)), 1u);
  EXPECT_EQ(kit.uiTaps.count(UiKit::StudioKey("Undo", "", 60, 10)), 0u);
}

}  // namespace
}  // namespace Kestrum2D
