/*
 * Checks how a view over the sand grid turns surface sizes, zooms, pans and pinches into a mapping
 * between GUI points and grid cells. The view tests call LayoutSurface first, because scale and
 * field come from it, then move the view and compare the cell under a point before and after. GUI
 * y runs down from the top while cell y runs up from the floor. The grid size is set through
 * SandWorld::Configure and belongs to no single view, so the fixture sets it around each test.
 */
#include "app/view/WorldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/view/TwoFingerPinch.h"
#include "app/view/Gestures.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Vec2;

class WorldViewTest : public ::testing::Test {
 protected:
  // The expected numbers below rest on 1600 columns and 300 rows. The size outlives a test, so
  // TearDown puts 320 x 300 back for whatever runs next in the same program.
  void SetUp() override { SandWorld::Configure(1600, 300); }
  void TearDown() override { SandWorld::Configure(320, 300); }

  // A 1280 x 720 desktop window with no drawer, the view in its overview.
  WorldView Desktop() {
    WorldView v;
    v.overview = true;
    // The scale becomes 720 / 700, so the field is about 1244.4 x 700 points. At zoom 1 the 300
    // rows fill those 700 points, about 2.33 points a row.
    v.LayoutSurface(1280, 720, Rect(0, 0, 1280, 720), 1, false);
    return v;
  }
};

TEST_F(WorldViewTest, LayoutScalesForPhonesAndDesktops) {
  WorldView portrait;
  // The phone's shorter side counts as 390 points and portrait shrinks by a further 0.88: 1080 /
  // 390 * 0.88 is about 2.437 pixels a point, which leaves 390 / 0.88, about 443.2 points, across.
  portrait.LayoutSurface(1080, 2340, Rect(0, 0, 1080, 2340), 3, true);
  EXPECT_FLOAT_EQ(portrait.scale, 1080.0f / 390 * 0.88f);
  EXPECT_NEAR(portrait.UIW, 390 / 0.88f, 1e-3);
  EXPECT_FLOAT_EQ(portrait.uiShrinkApplied, 0.88f);

  WorldView landscape;
  landscape.LayoutSurface(2340, 1080, Rect(0, 0, 2340, 1080), 3, true);
  EXPECT_FLOAT_EQ(landscape.scale, 1080.0f / 390);

  WorldView desktop = Desktop();
  EXPECT_FLOAT_EQ(desktop.scale, 720.0f / 700);
  EXPECT_EQ(desktop.field, Rect(0, 0, 1280 / desktop.scale, 720 / desktop.scale));

  // Safe insets: 40 px notch at the top and 20 px home bar at the bottom.
  WorldView notch;
  // The rectangle's y counts up from the bottom edge, so 2340 - 20 - 2280 = 40 px remain above it.
  // The bottom inset is taken off UIH, while the notch stays part of UIH and is reported by
  // safeTop.
  notch.LayoutSurface(1080, 2340, Rect(0, 20, 1080, 2280), 3, true);
  EXPECT_NEAR(notch.safeTop, 40 / notch.scale, 1e-4);
  EXPECT_NEAR(notch.UIH, 2320 / notch.scale, 1e-3);
}

TEST_F(WorldViewTest, CellAndGuiAreInverse) {
  WorldView v = Desktop();
  v.ZoomViewAt(2.5f, {300, 200});
  for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 456.25f}, Vec2{1000, 10}}) {
    Vec2 back = v.CellToGui(v.Cell(p));
    EXPECT_NEAR(back.x, p.x, 1e-2);
    EXPECT_NEAR(back.y, p.y, 1e-2);
  }
  // At zoom 1 the whole grid height fills the field: the field's top edge is the top row.
  WorldView o = Desktop();
  EXPECT_NEAR(o.Cell({0, 0}).y, 300, 1e-3);
  EXPECT_NEAR(o.Cell({0, o.field.height}).y, 0, 1e-3);
}

TEST_F(WorldViewTest, ZoomStaysWithinOneToSix) {
  WorldView v = Desktop();
  v.ZoomViewAt(10, {100, 100});
  EXPECT_FLOAT_EQ(v.zoom, 6);
  WorldView w = Desktop();
  w.ZoomViewAt(0.5f, {100, 100});
  EXPECT_FLOAT_EQ(w.zoom, 1);
  // A zoom that is held at the limit still ends the overview.
  EXPECT_FALSE(w.overview);
}

TEST_F(WorldViewTest, NonFiniteZoomAndPanAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  WorldView v = Desktop();
  v.ZoomViewAt(2, {300, 200});
  const float zoom = v.zoom;
  const Vec2 center = v.center;
  v.ZoomViewAt(nan, {300, 200});
  v.ZoomViewAt(inf, {300, 200});
  // The factor is valid here, so the bad anchor alone must be enough to refuse the call.
  v.ZoomViewAt(2, {nan, 200});
  v.PanView({nan, 0});
  v.PanView({0, -inf});
  // Exact comparison is intended: a refused call leaves the view untouched, and a NaN that slipped
  // in would fail because it never equals itself.
  EXPECT_EQ(v.zoom, zoom);
  EXPECT_EQ(v.center.x, center.x);
  EXPECT_EQ(v.center.y, center.y);
  EXPECT_TRUE(std::isfinite(v.Cell({10, 10}).x));
}

TEST_F(WorldViewTest, ZoomKeepsTheCellUnderTheAnchorAndTheFloor) {
  // Resting on the floor: the anchor's column stays, the floor stays at the bottom.
  WorldView v = Desktop();
  Vec2 anchor{v.field.width * 0.3f, v.field.height * 0.8f};
  float column = v.Cell(anchor).x;
  v.ZoomViewAt(2, anchor);
  EXPECT_NEAR(v.Cell(anchor).x, column, 1e-2);
  EXPECT_NEAR(v.Cell({0, v.field.height}).y, 0, 1e-3);
  EXPECT_TRUE(v.floorAnchored);

  // Lifted off the floor: the whole cell under the anchor stays under it.
  v.PanView({0, 200});
  // Without this the floor rule would decide the vertical position, and the row under the anchor
  // could not be expected to stay.
  ASSERT_FALSE(v.floorAnchored);
  Vec2 p{500, 300};
  Vec2 before = v.Cell(p);
  v.ZoomViewAt(1.5f, p);
  Vec2 after = v.Cell(p);
  EXPECT_NEAR(after.x, before.x, 1e-2);
  EXPECT_NEAR(after.y, before.y, 1e-2);
}

TEST_F(WorldViewTest, WheelZoomKeepsThePointUnderThePointer) {
  WorldView v = Desktop();
  v.ZoomViewAt(3, {640, 100});
  // The pan releases the floor, so the zoom has to hold the row as well as the column.
  v.PanView({0, 150});
  Vec2 p{333, 222};
  Vec2 before = v.Cell(p);
  v.ZoomViewAt(*Gestures::WheelZoomFactor(1), p);
  EXPECT_NEAR(v.Cell(p).x, before.x, 1e-2);
  EXPECT_NEAR(v.Cell(p).y, before.y, 1e-2);
}

TEST_F(WorldViewTest, PanFollowsTheFingerAndClamps) {
  WorldView v = Desktop();
  // Even a pan by nothing counts as taking over the view: it ends the overview and releases the
  // floor.
  v.PanView({0, 0});
  EXPECT_FALSE(v.overview);
  EXPECT_FALSE(v.floorAnchored);

  v.ZoomViewAt(2, {600, 300});
  Vec2 p{400, 300};
  Vec2 cell = v.Cell(p);
  v.PanView({50, 30});
  // The cell that was under p must now be under p plus the drag, which holds only while no edge
  // stops the pan.
  Vec2 moved = v.Cell(p + Vec2{50, 30});
  EXPECT_NEAR(moved.x, cell.x, 1e-2);
  EXPECT_NEAR(moved.y, cell.y, 1e-2);

  v.PanView({-100000, 100000});  // to the right edge and the top
  // The centre stays half a view away from each edge. At zoom 2 the view shows 150 of the 300
  // rows, so HalfY is 75 and center.y can run from 75 to 225.
  EXPECT_FLOAT_EQ(v.center.x, 1600 - v.HalfX());
  EXPECT_FLOAT_EQ(v.center.y, 300 - v.HalfY());
  v.PanView({100000, -100000});  // to the left edge and the floor
  EXPECT_FLOAT_EQ(v.center.x, v.HalfX());
  EXPECT_FLOAT_EQ(v.center.y, v.HalfY());
}

TEST_F(WorldViewTest, DrawerStripHidesTheBottomOfTheWorld) {
  WorldView v;
  v.overview = true;
  v.drawerBaseHeight = 100;
  v.collectionStripHeight = 50;
  v.LayoutSurface(1280, 720, Rect(0, 0, 1280, 720), 1, false);
  EXPECT_FLOAT_EQ(v.field.height, v.UIH - 100);
  // The field is 700 - 100 = 600 points high, so the 50 point strip covers 300 * 50 / 600 = 25
  // rows. The centre drops from 150 to 125, which lifts row 0 to 50 points above the field's
  // bottom edge.
  float hidden = 300 * 50 / v.field.height;
  EXPECT_NEAR(v.HiddenBelow(), hidden, 1e-3);
  EXPECT_NEAR(v.center.y, 150 - hidden, 1e-3);
  // The bottom row sits just above the resting drawer.
  EXPECT_NEAR(v.CellToGui({0, 0}).y, v.RestingDrawerTop(), 1e-2);
}

TEST_F(WorldViewTest, WorkspaceNeverBelowSixty) {
  WorldView v;
  v.drawerBaseHeight = 5000;
  // The drawer is far taller than the 700 points of the window, so plain subtraction would give a
  // negative height.
  v.LayoutSurface(1280, 720, Rect(0, 0, 1280, 720), 1, false);
  EXPECT_FLOAT_EQ(v.ViewWorkspace().height, 60);
}

TEST_F(WorldViewTest, PhoneFramingShowsTheFloorOnNarrowScreens) {
  WorldView v;
  v.LayoutSurface(1080, 2340, Rect(0, 0, 1080, 2340), 3, true);
  v.overview = true;
  v.PhoneSandboxView();
  EXPECT_FALSE(v.overview);
  EXPECT_TRUE(v.floorAnchored);
  EXPECT_FLOAT_EQ(v.center.y, v.HalfY());
  EXPECT_FLOAT_EQ(v.center.x, 800);

  WorldView wide = Desktop();
  Vec2 c = wide.center;
  wide.PhoneSandboxView();
  // A wide window already has its framing, so the call must leave both the centre and the overview
  // alone.
  EXPECT_EQ(wide.center, c);
  EXPECT_TRUE(wide.overview);
}

TEST_F(WorldViewTest, PinchKeepsThePointUnderTheFingers) {
  WorldView v = Desktop();
  v.ZoomViewAt(2, {640, 100});
  v.PanView({0, 120});
  TwoFingerPinch pinch;
  auto allowed = [](Vec2) { return true; };
  auto apply = [&](Vec2 a, Vec2 b) {
    // A step can ask for a zoom, a pan, both or neither, so the two flags are tested separately.
    // The pinch keeps the last finger positions between calls.
    TwoFingerPinch::Step s = pinch.Update(2, a, b, false, allowed);
    if (s.zoom) v.ZoomViewAt(s.factor, s.anchor);
    if (s.pan) v.PanView(s.delta);
  };
  apply({500, 300}, {600, 300});
  Vec2 mid{550, 300};
  Vec2 under = v.Cell(mid);
  // Fingers spread symmetrically: the cell at the midpoint stays.
  apply({480, 300}, {620, 300});
  EXPECT_NEAR(v.Cell(mid).x, under.x, 1e-2);
  EXPECT_NEAR(v.Cell(mid).y, under.y, 1e-2);
  // Both fingers slide: the world moves with them.
  Vec2 slide{-40, 25};
  // The fingers stay 140 points apart and only their midpoint moves, by (-40, 25), so the cell has
  // to follow that midpoint.
  apply(Vec2{480, 300} + slide, Vec2{620, 300} + slide);
  EXPECT_NEAR(v.Cell(mid + slide).x, under.x, 1e-2);
  EXPECT_NEAR(v.Cell(mid + slide).y, under.y, 1e-2);
}

TEST_F(WorldViewTest, PinchStartsOnlyOnTheCanvasAndIgnoresCloseFingers) {
  TwoFingerPinch pinch;
  TwoFingerPinch::Step s = pinch.Update(2, {0, 0}, {100, 0}, false, [](Vec2) { return false; });
  EXPECT_FALSE(pinch.pinching);
  EXPECT_FALSE(s.zoom);

  auto yes = [](Vec2) { return true; };
  // Fingers 6 points apart may start a pinch; closeness holds back the zoom, not the pinch itself.
  pinch.Update(2, {0, 0}, {6, 0}, false, yes);
  ASSERT_TRUE(pinch.pinching);
  s = pinch.Update(2, {10, 10}, {18, 10}, false, yes);  // 8 points apart: no zoom, but a pan
  EXPECT_FALSE(s.zoom);
  EXPECT_TRUE(s.pan);
  pinch.Update(1, {0, 0}, {0, 0}, false, yes);
  EXPECT_FALSE(pinch.pinching);
  pinch.Update(2, {0, 0}, {100, 0}, false, yes);
  // Two fingers are still down, so it is the flag alone that ends the pinch here, as lifting one
  // finger did above.
  pinch.Update(2, {0, 0}, {100, 0}, true, yes);
  EXPECT_FALSE(pinch.pinching);
}

}  // namespace
}  // namespace Kestrum2D
