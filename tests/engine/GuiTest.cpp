#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/text/Font.h"

namespace Engine {
namespace {

GuiEvent Mouse(GuiEventType type, float x, float y) {
  GuiEvent e;
  e.type = type;
  e.pixelPosition = {x, y};
  return e;
}

GuiEvent KeyPress(Key key, bool shift = false, bool control = false) {
  GuiEvent e;
  e.type = GuiEventType::KeyDown;
  e.keyCode = key;
  e.shift = shift;
  e.control = control;
  return e;
}

GuiEvent Char(char32_t c) {
  GuiEvent e;
  e.type = GuiEventType::KeyDown;
  e.character = c;
  return e;
}

// One GUI with one client whose body the test sets.
class GuiTest : public ::testing::Test {
 protected:
  GuiTest() : frame(200, 100) {
    gui.SetTarget(&frame);
    gui.AddClient([this] {
      if (body) body();
    });
  }
  // A press and a release at pixel positions; returns how often `fired` was set.
  void Tap(float x, float y) { Tap(x, y, x, y); }
  void Tap(float x0, float y0, float x1, float y1) {
    gui.Dispatch(Mouse(GuiEventType::MouseDown, x0, y0));
    gui.Dispatch(Mouse(GuiEventType::MouseUp, x1, y1));
  }
  Image frame;
  Gui gui;
  std::function<void()> body;
};

TEST_F(GuiTest, ButtonFiresOnPressThenReleaseInside) {
  int fired = 0;
  body = [&] { fired += gui.InvisibleButton(Rect(10, 10, 50, 20)); };
  Tap(20, 15);
  EXPECT_EQ(fired, 1);
  Tap(20, 15, 100, 15);  // released outside
  EXPECT_EQ(fired, 1);
  Tap(100, 15, 20, 15);  // pressed outside
  EXPECT_EQ(fired, 1);
  Tap(59.9f, 29.9f);  // the far edges are outside, just inside them is in
  EXPECT_EQ(fired, 2);
  Tap(60, 15);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(gui.HotControl(), 0);
  // A drag that leaves and comes back still fires.
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 20, 15));
  gui.Dispatch(Mouse(GuiEventType::MouseDrag, 150, 80));
  gui.Dispatch(Mouse(GuiEventType::MouseUp, 21, 16));
  EXPECT_EQ(fired, 3);
}

TEST_F(GuiTest, FirstControlInCallOrderTakesThePress) {
  int star = 0, face = 0;
  bool disabled = false;
  body = [&] {
    gui.enabled = !disabled;
    star += gui.InvisibleButton(Rect(40, 0, 20, 20));
    gui.enabled = true;
    face += gui.InvisibleButton(Rect(0, 0, 60, 20));
  };
  Tap(50, 10);
  EXPECT_EQ(star, 1);
  EXPECT_EQ(face, 0);
  Tap(10, 10);
  EXPECT_EQ(face, 1);
  // A disabled control ignores the press; the next one gets it.
  disabled = true;
  Tap(50, 10);
  EXPECT_EQ(star, 1);
  EXPECT_EQ(face, 2);
  // A control disabled between press and release does not fire.
  disabled = false;
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 50, 10));
  disabled = true;
  gui.Dispatch(Mouse(GuiEventType::MouseUp, 50, 10));
  EXPECT_EQ(star, 1);
  EXPECT_EQ(face, 2);
}

TEST_F(GuiTest, GroupsOffsetAndClipHits) {
  int fired = 0;
  Vec2 seen;
  body = [&] {
    gui.BeginGroup(Rect(50, 20, 40, 30));
    gui.BeginGroup(Rect(10, 5, 100, 100));  // reaches past its parent: clipped to it
    seen = gui.EventPosition();
    fired += gui.InvisibleButton(Rect(-10, 0, 70, 10));
    gui.EndGroup();
    gui.EndGroup();
  };
  Tap(65, 30);  // local (5, 5) of the inner group
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(seen, Vec2(5, 5));
  Tap(95, 30);  // inside the button's rect but right of the outer group
  EXPECT_EQ(fired, 1);
  Tap(55, 30);  // inside the button's rect and the outer group, left of the inner group
  EXPECT_EQ(fired, 1);
}

TEST_F(GuiTest, GroupsAndScrollViewsClipDrawing) {
  body = [&] {
    gui.BeginGroup(Rect(20, 10, 30, 30));
    gui.DrawTexture(Rect(-10, -10, 100, 100), Gui::WhiteTexture());  // covers the whole group
    gui.EndGroup();
    gui.BeginScrollView(Rect(100, 10, 40, 40), Vec2(0, 15), Rect(0, 0, 40, 100), false, false, GuiStyle::None(),
                        GuiStyle::None());
    gui.DrawTexture(Rect(0, 20, 40, 10), Gui::WhiteTexture(), ScaleMode::StretchToFill, true, 0, {0, 1, 0, 1});
    gui.EndScrollView();
  };
  gui.RunFrame({});
  auto alpha = [&](int x, int y) { return frame.At(x, 99 - y).a; };
  EXPECT_EQ(alpha(20, 10), 255);
  EXPECT_EQ(alpha(49, 39), 255);
  EXPECT_EQ(alpha(19, 20), 0);
  EXPECT_EQ(alpha(50, 20), 0);
  EXPECT_EQ(alpha(30, 40), 0);
  // Content y 20..30 scrolled by 15 shows 5..15 below the viewport's top (y 10).
  EXPECT_EQ(alpha(110, 14), 0);
  EXPECT_EQ(frame.At(110, 99 - 15), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(frame.At(110, 99 - 24), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(alpha(110, 25), 0);
}

TEST_F(GuiTest, ScrollViewOffsetsClipsAndScrollsWithTheWheel) {
  int fired = 0;
  Vec2 scroll{0, 250};
  body = [&] {
    scroll = gui.BeginScrollView(Rect(0, 0, 100, 100), scroll, Rect(0, 0, 92, 500));
    fired += gui.InvisibleButton(Rect(0, 300, 50, 20));
    gui.EndScrollView();
  };
  Tap(10, 55);  // content y 305
  EXPECT_EQ(fired, 1);
  Tap(10, 45);  // content y 295
  EXPECT_EQ(fired, 1);
  Tap(10, 150);  // below the viewport: content y 400 would be clipped anyway
  EXPECT_EQ(fired, 1);
  // The wheel moves the view; the new offset shows from the next event.
  GuiEvent wheel = Mouse(GuiEventType::ScrollWheel, 20, 20);
  wheel.delta = {0, 3};
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(scroll.y, 250 + 3 * gui.wheelStep);
  wheel.delta = {0, 1000};
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(scroll.y, 400);  // clamped to content - viewport
  scroll = {0, -50};
  gui.RunFrame({});
  EXPECT_EQ(scroll.y, 0);
  // Outside the viewport the wheel does nothing.
  wheel.pixelPosition = {150, 20};
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(scroll.y, 0);
}

TEST_F(GuiTest, InnerScrollViewTakesTheWheelUntilItsEnd) {
  Vec2 outer{0, 0}, inner{0, 0};
  body = [&] {
    outer = gui.BeginScrollView(Rect(0, 0, 100, 100), outer, Rect(0, 0, 100, 400), false, false, GuiStyle::None(),
                                GuiStyle::None());
    inner = gui.BeginScrollView(Rect(0, 0, 100, 50), inner, Rect(0, 0, 100, 90), false, false, GuiStyle::None(),
                                GuiStyle::None());
    gui.EndScrollView();
    gui.EndScrollView();
  };
  GuiEvent wheel = Mouse(GuiEventType::ScrollWheel, 10, 10);
  wheel.delta = {0, 1};
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(inner.y, 20);
  EXPECT_EQ(outer.y, 0);
  wheel.delta = {0, 5};
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(inner.y, 40);  // its end
  gui.Dispatch(wheel);
  gui.RunFrame({});
  EXPECT_EQ(inner.y, 40);
  EXPECT_EQ(outer.y, 100);
}

TEST_F(GuiTest, VerticalBarThumbDrags) {
  Vec2 scroll{0, 0};
  body = [&] {
    scroll = gui.BeginScrollView(Rect(0, 0, 100, 100), scroll, Rect(0, 0, 92, 400));
    gui.EndScrollView();
  };
  // Bar 8 wide at x 92..100; thumb 25 high over a track of 75 for 300 of scroll.
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 96, 10));
  EXPECT_NE(gui.HotControl(), 0);
  gui.Dispatch(Mouse(GuiEventType::MouseDrag, 96, 35));
  EXPECT_FLOAT_EQ(scroll.y, 100);
  gui.Dispatch(Mouse(GuiEventType::MouseDrag, 96, 500));
  EXPECT_FLOAT_EQ(scroll.y, 300);
  gui.Dispatch(Mouse(GuiEventType::MouseUp, 96, 500));
  EXPECT_EQ(gui.HotControl(), 0);
  // A press on the track above the thumb pages up.
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 96, 5));
  gui.Dispatch(Mouse(GuiEventType::MouseUp, 96, 5));
  EXPECT_FLOAT_EQ(scroll.y, 200);
}

TEST_F(GuiTest, MatrixMapsEventsAndScreenPoints) {
  Vec2 seen, pivotOnScreen, pointOnScreen;
  Rect screen;
  body = [&] {
    gui.matrix = Matrix2D::TRS({10, 20}, 0, {2, 2});
    gui.BeginGroup(Rect(5, 5, 50, 50));
    seen = gui.EventPosition();
    screen = gui.GuiToScreenRect(Rect(0, 0, 10, 5));
    gui.RotateAroundPivot(90, {10, 10});
    pivotOnScreen = gui.GuiToScreenPoint({10, 10});
    pointOnScreen = gui.GuiToScreenPoint({20, 10});
    gui.EndGroup();
  };
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 40, 60));
  EXPECT_EQ(seen, Vec2(10, 15));  // (40 - 10) / 2 - 5, (60 - 20) / 2 - 5
  // Screen pixels have y up: GUI (5, 5) -> pixel (20, 30) -> screen y 100 - 30.
  EXPECT_EQ(screen, Rect(20, 60, 20, 10));
  EXPECT_NEAR(pivotOnScreen.x, 40, 1e-4);
  EXPECT_NEAR(pivotOnScreen.y, 50, 1e-4);
  // A point 10 to the right of the pivot turns to 10 below it (clockwise), 20 pixels at scale 2.
  EXPECT_NEAR(pointOnScreen.x, 40, 1e-4);
  EXPECT_NEAR(pointOnScreen.y, 30, 1e-4);
}

TEST_F(GuiTest, ScreenAndGuiPointsRoundTripThroughScrollViewsAndPivots) {
  Vec2 back, scaledPivot, scaledPoint;
  body = [&] {
    gui.matrix = Matrix2D::TRS({7, 3}, 0, {1.5f, 1.5f});
    gui.BeginScrollView(Rect(10, 10, 80, 40), Vec2(0, 25), Rect(0, 0, 80, 200), false, false, GuiStyle::None(),
                        GuiStyle::None());
    gui.RotateAroundPivot(33, {20, 40});
    back = gui.ScreenToGuiPoint(gui.GuiToScreenPoint({12.5f, 61}));
    gui.ScaleAroundPivot({2, 2}, {20, 40});
    scaledPivot = gui.ScreenToGuiPoint(gui.GuiToScreenPoint({20, 40}));
    scaledPoint = gui.GuiToScreenPoint({21, 40}) - gui.GuiToScreenPoint({20, 40});
    gui.EndScrollView();
  };
  gui.RunFrame({});
  EXPECT_NEAR(back.x, 12.5f, 1e-3);
  EXPECT_NEAR(back.y, 61, 1e-3);
  EXPECT_NEAR(scaledPivot.x, 20, 1e-3);
  EXPECT_NEAR(scaledPivot.y, 40, 1e-3);
  EXPECT_NEAR(scaledPoint.Length(), 3, 1e-3);  // 1 point, doubled, at 1.5 pixels a point
}

TEST_F(GuiTest, DrawingHappensOnlyInRepaintsWithColourAndFit) {
  Texture2D tex(2, 1);
  tex.Fill({255, 255, 255, 255});
  Texture2D gone(2, 2);
  gone.Destroy();
  body = [&] {
    gui.color = {1, 0, 0, 1};
    // A 2:1 picture fitted into a square keeps its shape, centred.
    gui.DrawTexture(Rect(0, 0, 40, 40), &tex, ScaleMode::ScaleToFit);
    gui.DrawTexture(Rect(100, 0, 40, 40), &gone);
    gui.color = {0, 1, 0, 1};
    gui.DrawTextureWithTexCoords(Rect(50, 0, 10, 10), &tex, Rect(0, 0, 0.5f, 1));
  };
  gui.Dispatch(Mouse(GuiEventType::MouseDown, 1, 1));
  EXPECT_EQ(frame.At(20, 99 - 20), (Rgba8{}));  // nothing outside repaints
  gui.RunFrame({});
  EXPECT_EQ(frame.At(20, 99 - 20), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(frame.At(20, 99 - 5), (Rgba8{}));  // above the fitted 40 x 20 band
  EXPECT_EQ(frame.At(20, 99 - 29), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(frame.At(20, 99 - 31), (Rgba8{}));
  EXPECT_EQ(frame.At(120, 99 - 20), (Rgba8{}));  // a destroyed texture draws nothing
  EXPECT_EQ(frame.At(55, 99 - 5), (Rgba8{0, 255, 0, 255}));
}

TEST_F(GuiTest, StateResetsForEveryEvent) {
  std::vector<Color> colors;
  body = [&] {
    colors.push_back(gui.color);
    EXPECT_TRUE(gui.enabled);
    EXPECT_EQ(gui.matrix, Matrix2D::Identity());
    EXPECT_EQ(gui.GroupOffset(), Vec2(0, 0));
    gui.color = {1, 0, 0, 1};
    gui.enabled = false;
    gui.matrix = Matrix2D::Scale({3, 3});
    gui.BeginGroup(Rect(5, 5, 5, 5));  // left open on purpose
  };
  gui.RunFrame(std::vector<GuiEvent>{Mouse(GuiEventType::MouseDown, 1, 1), Mouse(GuiEventType::MouseUp, 1, 1)});
  ASSERT_EQ(colors.size(), 3u);  // two input events and the repaint
  for (const Color& c : colors) EXPECT_EQ(c, Color(1, 1, 1, 1));
  EXPECT_EQ(gui.FrameCount(), 1);
}

TEST_F(GuiTest, DepthOrdersClientsForInputAndDrawing) {
  int back = 0, front = 0;
  body = [&] {
    gui.depth = 0;
    back += gui.InvisibleButton(Rect(0, 0, 100, 100));
    gui.DrawTexture(Rect(0, 0, 10, 10), Gui::WhiteTexture(), ScaleMode::StretchToFill, true, 0, {1, 0, 0, 1});
  };
  gui.AddClient([&] {
    gui.depth = -1000;  // in front, though added later
    front += gui.InvisibleButton(Rect(0, 0, 100, 100));
    gui.DrawTexture(Rect(0, 0, 10, 10), Gui::WhiteTexture(), ScaleMode::StretchToFill, true, 0, {0, 0, 1, 1});
  });
  gui.RunFrame({});  // learns the depths
  Tap(5, 5);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  gui.RunFrame({});
  EXPECT_EQ(frame.At(5, 99 - 5), (Rgba8{0, 0, 255, 255}));  // the front client drew last
}

TEST_F(GuiTest, ClientsJoinAndLeaveSafelyAndThrowingOnesAreLogged) {
  int calls = 0, added = 0;
  int self = 0;
  body = [&] {
    ++calls;
    if (calls == 1) {
      gui.AddClient([&] { ++added; });
      self = gui.AddClient([&] { throw std::runtime_error("broken panel"); });
    }
  };
  LogCapture log;
  gui.RunFrame({});  // the new clients join after this event
  EXPECT_EQ(added, 0);
  gui.RunFrame({});
  EXPECT_EQ(added, 1);
  EXPECT_EQ(calls, 2);  // the throwing client did not stop the others
  bool logged = false;
  for (const auto& line : log.Lines()) logged |= line.text.find("broken panel") != std::string::npos;
  EXPECT_TRUE(logged);
  gui.RemoveClient(self);
  EXPECT_EQ(gui.ClientCount(), 2u);
}

TEST_F(GuiTest, TextFieldEditsWithFocusByClickAndName) {
  std::string text = "sand";
  int other = 0;
  body = [&] {
    gui.SetNextControlName("search");
    text = gui.TextField(Rect(10, 10, 120, 24), text, 8);
    other += gui.InvisibleButton(Rect(10, 50, 50, 20));
  };
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
  Tap(125, 20);  // focus, caret at the end
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "search");
  for (char32_t c : std::u32string(U" ★")) gui.Dispatch(Char(c));
  EXPECT_EQ(text, "sand ★");
  gui.Dispatch(KeyPress(Key::Backspace));
  gui.Dispatch(KeyPress(Key::LeftArrow));
  gui.Dispatch(KeyPress(Key::LeftArrow, true));  // select the "d"
  gui.Dispatch(Char(U'l'));
  EXPECT_EQ(text, "sanl ");
  gui.Dispatch(KeyPress(Key::Home));
  gui.Dispatch(KeyPress(Key::Delete));
  EXPECT_EQ(text, "anl ");
  // Paste through the clipboard, cut to the maximum length.
  std::string clipboard = "water and more";
  gui.getClipboard = [&] { return clipboard; };
  gui.setClipboard = [&](const std::string& s) { clipboard = s; };
  gui.Dispatch(KeyPress(Key::V, false, true));
  EXPECT_EQ(text, "wateanl ");
  gui.Dispatch(KeyPress(Key::A, false, true));
  gui.Dispatch(KeyPress(Key::C, false, true));
  EXPECT_EQ(clipboard, "wateanl ");
  gui.Dispatch(KeyPress(Key::X, false, true));
  EXPECT_EQ(text, "");
  // Typing a character key does not also type its key code.
  gui.Dispatch(KeyPress(Key::Q));
  EXPECT_EQ(text, "");
  gui.RunFrame({});  // repaints with the caret
  // A press elsewhere takes the focus away, even when a button takes the press.
  Tap(20, 60);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
  gui.Dispatch(Char(U'z'));
  EXPECT_EQ(text, "");
  // Named focus from code, and a press on empty space clears it.
  gui.FocusControl("search");
  gui.RunFrame({});
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "search");
  gui.Dispatch(Char(U'z'));
  EXPECT_EQ(text, "z");
  Tap(190, 90);
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
  gui.FocusControl("search");
  gui.RunFrame({});
  gui.ClearKeyboardFocus();
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
}

TEST_F(GuiTest, NamedFieldKeepsFocusWhenControlsBeforeItChange) {
  std::string text;
  body = [&] {
    // One button per letter typed, drawn before the field (a filtered item row, say).
    for (size_t i = 0; i < text.size(); ++i) gui.InvisibleButton(Rect(0, 50, 10, 10));
    gui.SetNextControlName("search");
    text = gui.TextField(Rect(0, 0, 100, 20), text, 64);
  };
  Tap(5, 5);
  for (char32_t c : std::u32string(U"lava")) gui.Dispatch(Char(c));
  EXPECT_EQ(text, "lava");
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "search");
}

TEST_F(GuiTest, TextFieldCaretFollowsClicksAndDragsAndStopsAtMaxLength) {
  if (!Font::Load("Fonts/Inter-Regular")) GTEST_SKIP() << "fonts-inter is not installed";
  std::string text = "steam";
  body = [&] { text = gui.TextField(Rect(0, 0, 150, 24), text, 7); };
  const float padding = gui.skin.textField.padding.left;
  Tap(padding + 0.5f, 12);  // before the first letter
  EXPECT_EQ(gui.FocusedEditor().Cursor(), 0u);
  // Press at the start, drag past the end: everything selected.
  gui.Dispatch(Mouse(GuiEventType::MouseDown, padding, 12));
  gui.Dispatch(Mouse(GuiEventType::MouseDrag, 149, 12));
  gui.Dispatch(Mouse(GuiEventType::MouseUp, 149, 12));
  EXPECT_EQ(gui.FocusedEditor().SelectedText(), "steam");
  gui.Dispatch(KeyPress(Key::End));
  for (char32_t c : std::u32string(U"ers!"))
    gui.Dispatch(Char(c));
  EXPECT_EQ(text, "steamer");  // seven at most
}

TEST_F(GuiTest, DisabledTextFieldTakesNoFocus) {
  std::string text;
  body = [&] {
    gui.enabled = false;
    gui.SetNextControlName("search");
    text = gui.TextField(Rect(0, 0, 100, 20), text, 64);
  };
  Tap(5, 5);
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
  gui.FocusControl("search");
  gui.RunFrame({});
  EXPECT_EQ(gui.GetNameOfFocusedControl(), "");
}

// Measured text against drawn ink.
class GuiTextTest : public GuiTest {
 protected:
  void SetUp() override {
    if (!Font::Load("Fonts/Inter-Regular")) GTEST_SKIP() << "fonts-inter is not installed";
    frame = Image(400, 300);
  }
  // The ink's bounding box in GUI points of a label drawn at scale s.
  Rect Ink(const Rect& r, std::string_view text, const GuiStyle& style, float s) {
    frame = Image(400, 300);
    body = [&] {
      gui.matrix = Matrix2D::Scale({s, s});
      gui.Label(r, text, style);
    };
    gui.RunFrame({});
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.At(x, frame.height - 1 - y).a > 0) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    if (x0 == INT_MAX) return {};
    return Rect(x0 / s, y0 / s, (x1 - x0) / s, (y1 - y0) / s);
  }
};

TEST_F(GuiTextTest, CalcSizeAgreesWithDrawnInk) {
  GuiStyle style = gui.skin.label;
  style.wordWrap = false;
  style.fontSize = 16;
  style.normal.textColor = {1, 1, 1, 1};
  for (float scale : {1.0f, 2.0f}) {
    for (const char* text : {"Water", "Lava + Ice", "Scene speed · 2×"}) {
      Vec2 size;
      body = [&] {
        gui.matrix = Matrix2D::Scale({scale, scale});
        size = gui.CalcSize(style, text);
      };
      gui.RunFrame({});
      const Rect box(20, 20, size.x, size.y);
      const Rect ink = Ink(box, text, style, scale);
      // The ink lies in the measured box (a pixel of side bearing allowed) and spans most of it.
      EXPECT_GE(ink.x, box.x - 1) << text << " at " << scale;
      EXPECT_LE(ink.xMax(), box.xMax() + 1) << text << " at " << scale;
      EXPECT_GE(ink.y, box.y) << text;
      EXPECT_LE(ink.yMax(), box.yMax()) << text;
      EXPECT_GT(ink.width, size.x - 3) << text << " at " << scale;
      // Centred in a wider box, the ink moves by half the difference.
      GuiStyle centred = style;
      centred.alignment = TextAnchor::MiddleCenter;
      const Rect wide(20, 20, size.x + 60, size.y + 40);
      const Rect inkC = Ink(wide, text, centred, scale);
      EXPECT_NEAR(inkC.x - ink.x, 30, 1.0) << text;
      EXPECT_NEAR(inkC.y - ink.y, 20, 1.0) << text;
    }
  }
}

TEST_F(GuiTextTest, CalcHeightAgreesWithWrappedDrawing) {
  GuiStyle style = gui.skin.label;
  style.wordWrap = true;
  style.fontSize = 14;
  style.padding = {4, 4, 3, 5};
  const std::string text = "Water beside lava turns to steam and the lava to obsidian.";
  const float h1 = gui.skin.label.CalcHeight("x", 1000);  // outside events: scale 1
  EXPECT_GT(h1, 0);
  float height = 0, single = 0;
  body = [&] {
    height = gui.CalcHeight(style, text, 120);
    single = gui.CalcHeight(style, "Water", 120);
  };
  gui.RunFrame({});
  const float line = single - style.padding.vertical();
  const int lines = static_cast<int>(std::lround((height - style.padding.vertical()) / line));
  EXPECT_GE(lines, 3);
  const Rect ink = Ink(Rect(10, 10, 120, height), text, style, 1);
  EXPECT_LE(ink.xMax(), 10 + 120 - 4 + 1);  // wrapped inside the padding
  EXPECT_GT(ink.height, (lines - 1) * line);
  EXPECT_LE(ink.yMax(), 10 + height - style.padding.bottom);
  // Clipping cuts what overflows a short rect.
  style.clipping = TextClipping::Clip;
  const Rect clipped = Ink(Rect(10, 10, 120, 20), text, style, 1);
  EXPECT_LE(clipped.yMax(), 30);
}

TEST_F(GuiTextTest, RotatedLabelsTurnWithTheMatrix) {
  GuiStyle style = gui.skin.label;
  style.fontSize = 20;
  style.wordWrap = false;
  style.normal.textColor = {1, 1, 1, 1};
  const Rect flat = Ink(Rect(100, 100, 200, 40), "Rotated text", style, 1);
  frame = Image(400, 300);
  body = [&] {
    gui.RotateAroundPivot(90, {100, 100});
    gui.Label(Rect(100, 100, 200, 40), "Rotated text", style);
  };
  gui.RunFrame({});
  int x0 = 400, y0 = 300, x1 = 0, y1 = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (frame.At(x, 299 - y).a > 0)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
  // A quarter turn clockwise about the rect's corner: width becomes height, below the pivot.
  EXPECT_NEAR(y1 - y0, flat.width, 2);
  EXPECT_NEAR(x1 - x0, flat.height, 2);
  EXPECT_GE(y0, 99);
  EXPECT_LE(x1, 101);
}

TEST_F(GuiTextTest, TextIsRasterisedAtSizeTimesScale) {
  GuiStyle style = gui.skin.label;
  style.fontSize = 20;
  style.wordWrap = false;
  style.normal.textColor = {1, 1, 1, 1};
  const Rect at1 = Ink(Rect(0, 0, 200, 40), "H", style, 1);
  const Rect at2 = Ink(Rect(0, 0, 200, 40), "H", style, 2);
  // In points the cap height is the same; in pixels it doubles (Inter's caps are 0.73 em).
  EXPECT_NEAR(at2.height, at1.height, 0.5);
  EXPECT_NEAR(at2.height * 2, 0.73 * 40, 1.5);
  // The top of the H is hinted onto whole pixel rows: its first or second ink row is solid.
  const int top = static_cast<int>(at2.y * 2);
  int full = 0;
  for (int row = top; row < top + 2; ++row)
    for (int x = 0; x < frame.width; ++x) full += frame.At(x, frame.height - 1 - row).a == 255;
  EXPECT_GT(full, 4);
}

}  // namespace
}  // namespace Engine
