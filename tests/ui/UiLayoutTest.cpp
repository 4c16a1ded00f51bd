/*
 * Checks the layout arithmetic without drawing anything. Laid measures a screen in pixels and lays
 * it out in UI points; the tests then set mode flags and compare rectangles and heights with
 * values worked out by hand. Most methods read the flags when they are called, so a changed flag
 * shows at once. The field rectangle is different: it is stored by LayOut and needs another call
 * after a flag changes.
 */
#include <gtest/gtest.h>

#include "ui/UiLayout.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;

// A safe area of zero width stands for the whole screen, so most cases can leave it out.
UiLayout Laid(float width, float height, float ratio, bool phone, Rect safe = {}) {
  if (safe.width == 0) safe = Rect(0, 0, width, height);
  UiLayout l;
  l.LayOut(UiScreen::Measure(width, height, safe, ratio, phone));
  return l;
}

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

// One row of the table: the screen in pixels, then the expected drawer shape and sizes in points.
// The numbers in the row names are drawer widths, 20 less than the screen's: 499 gives 479.
// Compact and wide can hold together, as at short 850, and the sizes are then the compact ones.
struct Screen {
  const char* name;
  float width, height, ratio;
  bool phone;
  Rect safe;
  bool compact, slim, wide;
  float touch, itemHeight, header, strip, controls, drawerTop, itemTop, playgroundTools;
};

// Pixels in, UI points out; the drawer shape and its sizes on each screen.
TEST(UiLayoutTest, DrawerShapesAndSizesOverScreens) {
  const Screen screens[] = {
      // A phone in portrait: 0.88 of the short side / 390, notch and home bar insets.
      {"phone portrait", 1170, 2532, 3, true, Rect(0, 102, 1170, 2289), false, true, false, 45.4545f, 44, 44, 32,
       210.3636f, 794.4545f, 870.4545f, 104},
      {"short 479", 499, 400, 1, false, {}, false, true, false, 40, 44, 44, 32, 156, 274, 350, 104},
      {"short 480", 500, 400, 1, false, {}, true, false, false, 40, 44, 44, 0, 164, 308, 352, 104},
      {"short 849", 869, 400, 1, false, {}, true, false, false, 40, 44, 44, 0, 110, 308, 352, 64},
      {"short 850", 870, 400, 1, false, {}, true, false, true, 40, 44, 44, 0, 110, 308, 352, 64},
      {"tall 849", 869, 600, 1, false, {}, false, true, false, 40, 44, 44, 32, 156, 474, 550, 104},
      {"tall 850", 870, 600, 1, false, {}, false, false, true, 40, 60, 44, 0, 52, 442, 486, 104},
      {"1280x720", 1280, 720, 1, false, {}, false, false, true, 40, 60, 44, 0, 52, 542, 586, 104},
      {"1920x1080", 1920, 1080, 1, false, {}, false, false, true, 40, 60, 44, 0, 52, 542, 586, 104},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    UiLayout l = Laid(s.width, s.height, s.ratio, s.phone, s.safe);
    EXPECT_EQ(l.CompactSandboxDrawer(), s.compact);
    EXPECT_EQ(l.SlimDrawer(), s.slim);
    EXPECT_EQ(l.WideDrawer(), s.wide);
    EXPECT_NEAR(l.TouchSize(), s.touch, 0.01f);
    EXPECT_NEAR(l.ItemHeight(), s.itemHeight, 0.01f);
    EXPECT_NEAR(l.DrawerHeaderHeight(), s.header, 0.01f);
    EXPECT_NEAR(l.CollectionStripHeight(), s.strip, 0.01f);
    EXPECT_NEAR(l.ControlsHeight(), s.controls, 0.01f);
    EXPECT_NEAR(l.DrawerTop(), s.drawerTop, 0.01f);
    // Items start below the header and the strip: 274 + 44 + 32 = 350 for short 479. Without a
    // strip, short 480 has 308 + 44 = 352.
    EXPECT_NEAR(l.ItemTop(), s.itemTop, 0.01f);
    EXPECT_NEAR(l.PlaygroundToolHeight(), s.playgroundTools, 0.01f);
    EXPECT_NEAR(l.field.height, l.UIH - l.DrawerBaseHeight(), 0.01f);
    // Expanded controls lift the drawer, the resting top stays.
    l.expanded = true;
    EXPECT_NEAR(l.DrawerTop(), s.drawerTop - s.controls, 0.01f);
    EXPECT_NEAR(l.RestingDrawerTop(), s.drawerTop, 0.01f);
  }
}

TEST(UiLayoutTest, PhonePortraitPointsAndInsets) {
  UiLayout l = Laid(1170, 2532, 3, true, Rect(0, 102, 1170, 2289));
  // 0.88 * 1170 / 390 = 2.64 pixels a point, so the width is 1170 / 2.64 = 443.18 points.
  EXPECT_NEAR(l.scale, 2.64f, 1e-4f);
  EXPECT_NEAR(l.UIW, 443.1818f, 0.01f);
  EXPECT_NEAR(l.UIH, 920.4545f, 0.01f);  // the home bar is outside the interface
  // The safe area's y counts from the bottom: 102 pixels of home bar below it and 2532 - 102 -
  // 2289 = 141 of notch above, which is 53.4 points.
  EXPECT_NEAR(l.safeTop, 53.409f, 0.01f);
  auto slim = l.SlimHeaderRects();
  // The 423.18 points of drawer width are split into eighths of 52.9, and a button loses one point
  // on both sides: x is 10 + 52.9 + 1 and the width 50.9.
  ExpectRect(slim[1], 63.898f, 796.4545f, 50.898f, 40);
  ExpectRect(l.CategoryViewport(), 10, 838.4545f, 423.1818f, 32);
  ExpectRect(l.PlaygroundHud(), 10, 63.409f, 423.1818f, 119);
  ExpectRect(l.TutorialBanner(), 41.59f, 71.409f, 360, 104);
  EXPECT_TRUE(UiLayout::NarrowSceneSettings(423));
  EXPECT_FALSE(UiLayout::NarrowSceneSettings(424));
}

TEST(UiLayoutTest, CompactHeaderSettingsSearchAndActionRows) {
  UiLayout narrow = Laid(500, 400, 1, false);  // drawer width 480: search under settings
  auto header = narrow.CompactHeaderRects();
  ExpectRect(header[0], 10, 310, 40, 40);
  ExpectRect(header[2], 102, 310, 48, 40);  // u clamped up to 52
  ExpectRect(header[6], 310, 310, 84, 40);
  ExpectRect(header[7], 402, 310, 40, 40);
  ExpectRect(header[8], 448, 310, 40, 40);
  ExpectRect(narrow.CatalogViewport(), 106, 352, 384, 44);
  ExpectRect(narrow.CompactCurrentToolRect(), 10, 352, 92, 40);
  // Rows are 48 high and 54 apart, at 400, 454 and 508. An action takes a seventh of the drawer,
  // 480 / 7 = 68.57, less a gap of 4.
  ExpectRect(narrow.CompactSettingsRect(), 10, 400, 480, 48);
  ExpectRect(narrow.CompactSearchRect(), 10, 454, 480, 48);
  ExpectRect(narrow.CompactActionRects()[1], 78.571f, 508, 64.571f, 48);

  UiLayout wide = Laid(869, 400, 1, false);  // drawer width 849: search beside settings
  // The row is split 67 to 33: 849 * 0.67 - 4 = 564.83 and 849 * 0.33 - 4 = 276.17. Sharing it
  // saves one row of 54, which is why the controls are 110 high here and 164 on the narrow drawer.
  ExpectRect(wide.CompactSettingsRect(), 10, 400, 564.83f, 48);
  ExpectRect(wide.CompactSearchRect(), 582.83f, 400, 276.17f, 48);
  EXPECT_NEAR(wide.CompactActionRects()[0].y, 454, 0.01f);
  ExpectRect(wide.CategoryViewport(), 382, 310, 381, 40);  // u capped at 70
  wide.viewMode = true;
  EXPECT_EQ(wide.ControlsHeight(), 0);
}

TEST(UiLayoutTest, WideHeaderHoldsTheCategoriesBesideTheTabs) {
  UiLayout l = Laid(870, 600, 1, false);
  EXPECT_FLOAT_EQ(l.NavigationWidth(), 340);
  // The categories start where the tabs end, at 10 + 340, and take the rest of the drawer, 850 -
  // 340 = 510.
  ExpectRect(l.CategoryViewport(), 350, 447, 510, 36);
  UiLayout desk = Laid(1280, 720, 1, false);
  EXPECT_NEAR(desk.NavigationWidth(), 480, 0.01f);
  EXPECT_NEAR(desk.ItemWidth(), 60, 0.01f);
}

TEST(UiLayoutTest, CampaignAndPlaygroundShapes) {
  UiLayout l = Laid(869, 400, 1, false);
  // Campaign mode turns off the compact sandbox drawer this size would otherwise have. With no
  // header and no strip, the items begin at the drawer's top.
  l.campaignRun = true;
  EXPECT_FALSE(l.CompactSandboxDrawer());
  EXPECT_TRUE(l.CompactCampaign());
  EXPECT_EQ(l.DrawerHeaderHeight(), 0);
  EXPECT_FALSE(l.HasCollectionStrip());
  EXPECT_FLOAT_EQ(l.ItemTop(), l.DrawerTop());
  EXPECT_NEAR(l.NormalDrawerBaseHeight(), l.ItemHeight() + 10, 1e-4f);
  EXPECT_NEAR(l.CampaignHudBottom(), 106, 1e-4f);

  UiLayout p = Laid(869, 400, 1, false);
  p.playground = true;
  p.expanded = true;
  EXPECT_TRUE(p.PlaygroundQuickTools());
  EXPECT_FLOAT_EQ(p.DrawerTop(), 400 - 64);  // the controls do not lift the quick tools
  // Laid ran before the flags were set, so the field still has the sandbox height. Laying out
  // again keeps the flags and updates it.
  p.LayOut(UiScreen::Measure(869, 400, Rect(0, 0, 869, 400), 1, false));
  EXPECT_FLOAT_EQ(p.field.height, 400 - 64);
  p.playgroundCatalogOpen = true;
  EXPECT_FALSE(p.PlaygroundQuickTools());
}

// The toast card keeps below the mode's HUD and the tutorial's banner.
TEST(UiLayoutTest, ToastCardSitsUnderTheHudOfTheMode) {
  struct Case {
    const char* name;
    float height;
    bool campaign, playground, tutorial;
    float top;
  };
  const Case cases[] = {
      {"sandbox", 600, false, false, false, 62},         {"sandbox tutorial", 600, false, false, true, 140},
      {"campaign", 600, true, false, false, 190},        {"compact campaign", 400, true, false, false, 112},
      {"campaign tutorial", 600, true, false, true, 190}, {"playground", 600, false, true, false, 135},
      {"short playground", 400, false, true, false, 94},  {"playground tutorial", 600, false, true, true, 140},
  };
  for (const Case& c : cases) {
    UiLayout l = Laid(1280, c.height, 1, false, Rect(0, 0, 1280, c.height - 30));  // 30 points of notch
    l.campaignRun = c.campaign;
    l.playground = c.playground;
    const Rect r = l.ToastRect(c.tutorial);
    EXPECT_NEAR(r.y, 30 + c.top, 0.01f) << c.name;
    EXPECT_NEAR(r.width, 330, 0.01f) << c.name;
    EXPECT_NEAR(r.x, (1280 - 330) / 2.0f, 0.01f) << c.name;
    EXPECT_EQ(r.height, 78) << c.name;
  }
  // A narrow screen keeps 12 points either side.
  ExpectRect(Laid(340, 300, 1, false).ToastRect(false), 12, 62, 316, 78);
}

TEST(UiLayoutTest, DrawerWidthStaysPositiveOnTinyScreens) {
  // 15 - 20 would give a width of -5, which is raised to 1. An eighth of that less 2 is -1.875,
  // hence the bound of -2 for the slim buttons.
  UiLayout l = Laid(15, 10, 1, false);  // narrower than its margins
  EXPECT_FLOAT_EQ(l.DrawerWidth(), 1);
  EXPECT_GT(l.NavigationWidth(), 0);
  for (const Rect& r : l.SlimHeaderRects()) EXPECT_GT(r.width, -2.0f);
}

}  // namespace
}  // namespace Kestrum2D
