/*
 * Checks the frame rate target and display ratio chosen for phones and desktops, first through the
 * pure functions with plain numbers, then through FramePacing::Apply on a headless backend. The
 * App is built before Apply, which takes no arguments and whose effect is read back from that App.
 */
#include "app/session/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"

namespace Kestrum2D {
namespace {

TEST(FramePacing, MobileTargetFromDisplayModes) {
  struct Case {
    std::vector<double> rates;
    bool failed;
    int target;
  };
  // The highest finite rate is rounded and held within 60 to 120; a failed query gives 60. Halves
  // go to the even number: 60.5 gives 60, 61.5 gives 62.
  const Case cases[] = {
      {{59.94}, false, 60},        {{60, 90}, false, 90},     {{144}, false, 120},
      {{59.5}, false, 60},         {{60.5}, false, 60},       {{61.5}, false, 62},
      {{}, false, 60},             {{120}, true, 60},         {{0.5}, false, 60},
      {{INFINITY, 90}, false, 90}, {{NAN}, false, 60},        {{30}, false, 60},
  };
  for (const auto& c : cases) {
    // An empty list has no front, so -1 labels that case.
    EXPECT_EQ(FramePacing::TargetFor(c.rates, c.failed), c.target)
        << (c.rates.empty() ? -1.0 : c.rates.front());
  }
}

TEST(FramePacing, DisplayRatio) {
  EXPECT_EQ(BrowserPersistence::DisplayRatioFor(true, 480), 3);
  EXPECT_EQ(BrowserPersistence::DisplayRatioFor(true, 100), 1);
  // The ratio stops at 4.
  EXPECT_EQ(BrowserPersistence::DisplayRatioFor(true, 800), 4);
  EXPECT_EQ(BrowserPersistence::DisplayRatioFor(true, 0), 1);  // unknown dpi
  EXPECT_EQ(BrowserPersistence::DisplayRatioFor(false, 480), 1);
}

TEST(FramePacing, PhoneTargetsTheBestDisplayMode) {
  Engine::HeadlessBackend::Options options;
  options.platform = Engine::Platform::Phone;
  options.dpi = 480;
  Engine::HeadlessBackend backend(options);
  backend.SetDisplayModes({1080, 2400, 60, 1}, {{1080, 2400, 60, 1}, {1080, 2400, 144, 1}});
  Engine::App app(backend);
  FramePacing::Apply();
  // The current mode runs at 60, but the listed 144 counts, capped to 120.
  EXPECT_EQ(app.TargetFrameRate(), 120);
  EXPECT_EQ(app.VSyncCount(), 0);
  EXPECT_EQ(BrowserPersistence::DisplayRatio(), 3);
  backend.SetDisplayModesFail(true);
  // The modes are queried again, so the earlier 120 does not stick.
  EXPECT_EQ(FramePacing::MobileTarget(), 60);
}

TEST(FramePacing, DesktopKeepsSixty) {
  Engine::HeadlessBackend backend;
  backend.SetDisplayModes({1920, 1080, 144, 1}, {});
  Engine::App app(backend);
  FramePacing::Apply();
  EXPECT_EQ(app.TargetFrameRate(), 60);
  EXPECT_EQ(BrowserPersistence::DisplayRatio(), 1);
}

}  // namespace
}  // namespace Kestrum2D
