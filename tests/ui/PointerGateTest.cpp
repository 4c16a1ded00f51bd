#include <gtest/gtest.h>

#include "ui/PointerGate.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Vec2;

// A 1280 x 720 point screen with a 20-point top inset; the drawer begins at 560.
class PointerGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.LayOut(UiScreen::Measure(1280, 600, Rect(0, 0, 1280, 580), 1, false));
    screen.field = Rect(0, 0, 1280, 580);
    screen.drawerTop = 500;
  }
  bool Allows(Vec2 p) const { return gate.Allows(p, screen, layout); }
  static PointerGate::Over Box(Rect r) {
    return [r](Vec2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); };
  }

  UiLayout layout;
  PointerGate gate;
  PointerGate::Screen screen;
};

TEST_F(PointerGateTest, OpenWorldOnlyAboveTheDrawer) {
  EXPECT_TRUE(Allows({640, 300}));
  EXPECT_TRUE(Allows({0, 0}));
  EXPECT_TRUE(Allows({640, 499.9f}));
  EXPECT_FALSE(Allows({640, 500}));  // the drawer's top row
  EXPECT_FALSE(Allows({1280, 300}));
  EXPECT_FALSE(Allows({-1, 300}));
  EXPECT_FALSE(Allows({640, -0.5f}));
  // Anything open over the world takes the whole screen.
  for (bool PointerGate::Screen::*open : {&PointerGate::Screen::menu, &PointerGate::Screen::modalOpen,
                                           &PointerGate::Screen::searchFocused, &PointerGate::Screen::periodicOpen}) {
    PointerGate::Screen s = screen;
    s.*open = true;
    EXPECT_FALSE(gate.Allows({640, 300}, s, layout));
  }
}

TEST_F(PointerGateTest, CardsChipsAndHudsKeepTheirPlaces) {
  const Vec2 on{100, 100}, off{900, 300};
  PointerGate::Over PointerGate::*tests[] = {&PointerGate::overQuickStart,   &PointerGate::overNudge,
                                             &PointerGate::overReplayChip,   &PointerGate::overCampaignHud,
                                             &PointerGate::overPlaygroundHud, &PointerGate::overPlaygroundCatalogClose,
                                             &PointerGate::overExperiment};
  for (auto test : tests) {
    PointerGate g;
    g.*test = Box(Rect(50, 50, 100, 100));
    EXPECT_FALSE(g.Allows(on, screen, layout));
    EXPECT_TRUE(g.Allows(off, screen, layout));
  }
  // The experiment panel is a sandbox panel: the modes' own HUDs stand there instead.
  gate.overExperiment = Box(Rect(50, 50, 100, 100));
  layout.campaignRun = true;
  EXPECT_TRUE(Allows(on));
  layout.campaignRun = false;
  layout.playground = true;
  EXPECT_TRUE(Allows(on));
}

TEST_F(PointerGateTest, TutorialCardWhileItRuns) {
  const Rect banner = layout.TutorialBanner();  // 360 wide, 104 high, 18 under the inset
  ASSERT_NEAR(banner.y, 38, 0.01f);
  const Vec2 inside{banner.Center().x, banner.y + 1}, below{banner.Center().x, banner.yMax() + 1};
  EXPECT_TRUE(Allows(inside));
  screen.tutorialRunning = true;
  EXPECT_FALSE(Allows(inside));
  EXPECT_TRUE(Allows(below));
  EXPECT_TRUE(Allows({banner.x - 1, banner.y + 1}));
}

TEST_F(PointerGateTest, GalleryBoxAtTheTopRightOfItsScene) {
  // From 132 left of the right inset to the screen's edge, 7 to 55 under the top inset.
  struct Case {
    Vec2 p;
    bool box;
  };
  for (Case c : {Case{{1148, 27}, true}, Case{{1279, 74.9f}, true}, Case{{1147.9f, 40}, false},
                 Case{{1200, 26.9f}, false}, Case{{1200, 75}, false}}) {
    screen.scene = 6;
    EXPECT_EQ(Allows(c.p), !c.box) << c.p.x << "," << c.p.y;
    screen.scene = 0;
    EXPECT_TRUE(Allows(c.p)) << c.p.x << "," << c.p.y;
  }
}

}  // namespace
}  // namespace Kestrum2D
