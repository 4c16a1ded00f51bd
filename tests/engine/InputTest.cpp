/*
 * Feeds Input by hand, with one BeginFrame per simulated frame, and checks the edges, held states
 * and touch phases that each frame reports. Events sent after BeginFrame belong to that frame; the
 * next BeginFrame clears its edges and brings out releases that had to wait. The last test takes
 * the longer path: HeadlessBackend plays scripted events into an App, and a component reads the
 * resulting Input in Update.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"

using namespace Engine;

TEST(Input, PressHeldReleaseAcrossFrames) {
  Input in;
  in.BeginFrame();
  in.SetMouseButton(0, true);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  // The press is already a frame old here, so the release shows at once instead of waiting for the
  // next BeginFrame.
  in.SetMouseButton(0, false);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(0));
  in.BeginFrame();
  EXPECT_FALSE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButton(1));
  EXPECT_FALSE(in.GetMouseButton(7));  // out of range is never down
}

// When press and release arrive in the same frame, the release is held back. Code that polls once
// per frame then sees a full down frame followed by an up frame, and no tap is lost.
TEST(Input, QuickTapShowsItsReleaseNextFrame) {
  Input in;
  in.BeginFrame();
  in.SetKey(Key::Space, true);
  in.SetKey(Key::Space, false);
  in.SetMouseButton(1, true);
  in.SetMouseButton(1, false);
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_FALSE(in.GetKeyUp(Key::Space));
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_TRUE(in.AnyKeyDown());
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Space));
  EXPECT_FALSE(in.GetKey(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
  EXPECT_TRUE(in.GetMouseButtonUp(1));
  EXPECT_FALSE(in.AnyKeyDown());
}

TEST(Input, TouchPhasesAndMouseMirror) {
  Input in;
  in.BeginFrame();
  in.TouchEvent(5, TouchPhase::Began, {10, 20});
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.MousePosition(), (Vec2{10, 20}));
  in.TouchEvent(6, TouchPhase::Began, {100, 200});  // a second finger does not move the mouse
  EXPECT_EQ(in.MousePosition(), (Vec2{10, 20}));

  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.TouchEvent(5, TouchPhase::Moved, {15, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position minus the last one: 15 - 10 = 5 across, 0 up.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{5, 0}));
  EXPECT_EQ(in.MousePosition(), (Vec2{15, 20}));
  EXPECT_TRUE(in.GetMouseButton(0));

  in.BeginFrame();
  in.TouchEvent(5, TouchPhase::Ended, {15, 20});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  // An ended touch stays listed through the frame it ends in and is dropped here, so finger 6
  // moves from index 1 to index 0.
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);  // the ended touch is gone, finger 6 stays
  EXPECT_EQ(in.GetTouch(0).fingerId, 6);
  EXPECT_FALSE(in.GetMouseButton(0));  // finger 6 began while 5 was the mouse

  in.SetTouchesActAsMouse(false);
  in.TouchEvent(7, TouchPhase::Began, {1, 1});
  EXPECT_FALSE(in.GetMouseButtonDown(0));
}

TEST(Input, TapWithinOneFrameBeginsThenEnds) {
  Input in;
  in.BeginFrame();
  in.TouchEvent(1, TouchPhase::Began, {3, 4});
  in.TouchEvent(1, TouchPhase::Ended, {3, 4});
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, WheelAndTextLastOneFrame) {
  Input in;
  in.BeginFrame();
  in.AddWheel(1);
  in.AddWheel(0.5f);
  in.AddText("a");
  // These two bytes are one UTF-8 character; text is appended to what the frame already holds.
  in.AddText("\xC3\xA9");
  EXPECT_FLOAT_EQ(in.WheelDelta(), 1.5f);
  EXPECT_EQ(in.InputString(), "a\xC3\xA9");
  in.BeginFrame();
  EXPECT_EQ(in.WheelDelta(), 0);
  EXPECT_EQ(in.InputString(), "");
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
  Input in;
  in.BeginFrame();
  in.SetKey(Key::A, true);
  in.TouchEvent(1, TouchPhase::Began, {0, 0});
  // Makes the key and touch presses a frame old, so that ReleaseAll can show their releases in
  // this same frame.
  in.BeginFrame();
  in.ReleaseAll();
  EXPECT_TRUE(in.GetKeyUp(Key::A));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(in.AnyKey());
}

TEST(Input, ScriptedInputReachesTheFrameItIsScriptedFor) {
  // Writes one line per Update, with the events in a fixed order, so the whole run can be compared
  // as a list.
  struct Reader : Component {
    std::vector<std::string> seen;
    void Update() override {
      const Input& in = GetApp().GetInput();
      std::string s = std::to_string(GetApp().FrameCount()) + ":";
      if (in.GetMouseButtonDown(0)) s += " down";
      if (in.GetMouseButtonUp(0)) s += " up";
      if (in.GetKeyDown(Key::Z)) s += " z";
      if (in.WheelDelta() != 0) s += " wheel";
      if (!in.InputString().empty()) s += " text=" + in.InputString();
      s += " touches=" + std::to_string(in.TouchCount());
      seen.push_back(s);
    }
  };
  HeadlessBackend backend;
  // A click spans two frames: down in frame 2, up in frame 3.
  backend.Click(2, {50, 60});
  backend.TapKey(3, Key::Z);
  backend.Wheel(3, -1);
  backend.TypeText(4, "hi");
  // The touch also acts as the mouse, which is why frame 4 reports down and frame 5 up. Frame 5
  // still counts the ended touch.
  backend.TouchDown(4, 0, {1, 2});
  backend.TouchUp(5, 0, {1, 2});
  App app(backend);
  Reader* r = nullptr;
  // The callback sets r, so r can be read only after the scene has been created.
  app.SetFirstScene([&](App& a) { r = &a.Create<Reader>("Reader"); });
  app.Startup();
  for (int i = 0; i < 6; ++i) app.RunFrame();
  EXPECT_EQ(r->seen, (std::vector<std::string>{"1: touches=0", "2: down touches=0", "3: up z wheel touches=0",
                                               "4: down text=hi touches=1", "5: up touches=1", "6: touches=0"}));
  EXPECT_EQ(app.GetInput().MousePosition(), (Vec2{1, 2}));
}
