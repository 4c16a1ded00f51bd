/*
 * Checks the UI system without a window: layout, canvas scaling, drawing into an in-memory Image,
 * pointer input and the hand-over of clicks to the game. Small helpers build canvas roots and
 * coloured boxes, and the tests then call UiLayout, Render or ProcessInput directly, except for
 * one that runs a whole App on a headless backend. Rects, taps and expected pixels count y
 * downwards, while Input and Image count it upwards, so the helpers flip between them. Tests that
 * send presses add a root with a UiEventSystem and get a frame drawn first.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace {

// Unscaled by default, so one UI unit is one pixel and the tests can state their rects in pixels.
UiObject& Canvas(UiSystem& ui, const char* name, int order, bool scaled = false) {
  UiObject& root = ui.CreateRoot(name);
  auto& c = root.Add<UiCanvas>();
  c.sortingOrder = order;
  c.scaleWithScreen = scaled;
  return root;
}

// Anchors and pivot all sit in the parent's top left corner, so the anchors span no area and
// sizeDelta is the full size: r reads directly as left, top, width and height within the parent.
UiObject& Box(UiObject& parent, const char* name, Color colour, Rect r) {
  UiObject& o = parent.AddChild(name);
  o.Add<UiImage>(colour);
  o.rect.anchorMin = o.rect.anchorMax = o.rect.pivot = {0, 0};
  o.rect.anchoredPosition = {r.x, r.y};
  o.rect.sizeDelta = {r.width, r.height};
  return o;
}

// A press at a point (screen pixels y down) in one frame and its release in the next.
void Tap(UiSystem& ui, Input& input, Vec2 p, int w, int h) {
  // BeginFrame before each half keeps the press and the release in separate frames; both happen at
  // the same point, so the pair can count as a click.
  input.BeginFrame();
  // Input measures y from the bottom: with h = 100, a tap at y 20 goes in as 80.
  input.SetMousePosition({p.x, static_cast<float>(h) - p.y});
  input.SetMouseButton(0, true);
  ui.ProcessInput(input, w, h);
  input.BeginFrame();
  input.SetMouseButton(0, false);
  ui.ProcessInput(input, w, h);
}

// Image row 0 is the bottom one, so in a 100 pixel high image the top row, y = 0, is read from row
// 99.
Rgba8 PixelTopDown(const Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

}  // namespace

TEST(UiLayoutTest, ColumnStacksChildrenAndFitsItsHeight) {
  UiSystem ui;
  UiObject& root = Canvas(ui, "root", 0);
  UiObject& card = root.AddChild("card");
  // The height of 10 is a placeholder that the size fitter replaces with 96; the width of 200
  // stays, and centred in 400 it puts the card's left edge at 100.
  card.rect.sizeDelta = {200, 10};
  auto& g = card.Add<UiLayoutGroup>(UiLayoutGroup::Axis::Vertical);
  // Order is left, right, top, bottom, as the expected rects show: items start 10 in and 5 down,
  // and their width is 200 - 10 - 20 = 170.
  g.padding = {10, 20, 5, 7};
  g.spacing = 4;
  card.Add<UiContentSizeFitter>();
  for (float h : {30.0f, 50.0f}) {
    auto& e = card.AddChild("item").Add<UiLayoutElement>();
    e.preferredHeight = h;
  }
  UiObject& hidden = card.AddChild("hidden");
  hidden.Add<UiLayoutElement>().preferredHeight = 999;
  hidden.active = false;

  UiLayout::Place(root, {0, 0, 400, 300}, 1);
  EXPECT_FLOAT_EQ(card.WorldRect().height, 5 + 30 + 4 + 50 + 7);  // the inactive child takes no room
  EXPECT_FLOAT_EQ(card.WorldRect().y, (300 - 96) / 2.0f);       // centred by its pivot
  // With the card at y = 102, the first item spans 107 to 137 and the second starts after the
  // spacing, at 141.
  const Rect a = card.Children()[0]->WorldRect(), b = card.Children()[1]->WorldRect();
  EXPECT_EQ(a, Rect(100 + 10, card.WorldRect().y + 5, 170, 30));
  EXPECT_EQ(b, Rect(110, a.yMax() + 4, 170, 50));
}

TEST(UiLayoutTest, RowSharesFreeWidthAndCentresVertically) {
  UiObject row("row");
  auto& g = row.Add<UiLayoutGroup>(UiLayoutGroup::Axis::Horizontal);
  g.spacing = 10;
  g.childAlignment = TextAnchor::MiddleLeft;
  UiObject& flex = row.AddChild("flex");
  flex.Add<UiLayoutElement>().flexibleWidth = 1;
  flex.Get<UiLayoutElement>()->preferredHeight = 20;
  UiObject& fixed = row.AddChild("fixed");
  auto& e = fixed.Add<UiLayoutElement>();
  e.preferredWidth = e.preferredHeight = 60;

  // A row is as tall as its tallest child: 60 from the fixed one, not the 20 of the flexible one.
  EXPECT_FLOAT_EQ(UiLayout::PreferredHeight(row, 300, 1), 60);
  UiLayout::Place(row, {0, 0, 300, 60}, 1);
  // The flexible child gets what the fixed width and the spacing leave, 300 - 60 - 10 = 230, and
  // its 20 units of height are centred in 60, which gives y = 20.
  EXPECT_EQ(flex.WorldRect(), Rect(0, 20, 230, 20));
  EXPECT_EQ(fixed.WorldRect(), Rect(240, 0, 60, 60));
}

TEST(UiLayoutTest, WrappedTextGrowsTallerWhenNarrower) {
  UiObject o("label");
  auto& t = o.Add<UiText>();
  t.text = "The game works the same either way, and you can change this at any time in Settings.";
  t.fontSize = 40;
  // Stops the test here if the font did not load, since the heights below are measured from its
  // glyphs.
  ASSERT_NE(UiText::BuiltinFont(false), nullptr);
  const float wide = UiLayout::PreferredHeight(o, 2000, 1), narrow = UiLayout::PreferredHeight(o, 300, 1);
  EXPECT_GT(wide, 0);
  EXPECT_GE(narrow, wide * 4);
  // Measured at the drawing scale: the same text at twice the pixels is as tall in units.
  EXPECT_NEAR(UiLayout::PreferredHeight(o, 300, 2), narrow, narrow * 0.15f);
}

TEST(UiCanvasTest, ScalerMatchesWidthOnTallScreensAndHeightOnWideOnes) {
  UiCanvas c;
  EXPECT_FLOAT_EQ(c.ScaleFor(540, 960), 1);  // no scaler: pixels
  c.scaleWithScreen = true;
  // 540 x 960 has the reference shape of 1080 x 1920, so either axis gives 0.5. The wide screen
  // below tells them apart: 0.375 by height, about 1.19 by width.
  EXPECT_FLOAT_EQ(c.ScaleFor(540, 960), 0.5f);
  EXPECT_FLOAT_EQ(c.ScaleFor(1280, 720), 720.0f / 1920.0f);
  c.match = UiCanvas::Match::Width;
  EXPECT_FLOAT_EQ(c.ScaleFor(1280, 720), 1280.0f / 1080.0f);
}

TEST(UiSystemTest, DrawsCanvasesInSortingOrderAboveTheFrame) {
  UiSystem ui;
  Image frame(100, 100, {10, 20, 30, 255});
  // The higher order is created first on purpose, so drawing in creation order would put blue over
  // red where the boxes overlap, from 25 to 50.
  UiObject& top = Canvas(ui, "top", 20);
  Box(top, "red", {1, 0, 0, 1}, {0, 0, 50, 50});
  UiObject& under = Canvas(ui, "under", 10);
  Box(under, "blue", {0, 0, 1, 1}, {25, 25, 50, 50});
  Box(under, "half", {1, 1, 1, 0.5f}, {80, 80, 20, 20});
  ui.Render(frame);
  EXPECT_EQ(PixelTopDown(frame, 30, 30), (Rgba8{255, 0, 0, 255}));  // red drawn last although created first
  EXPECT_EQ(PixelTopDown(frame, 60, 60), (Rgba8{0, 0, 255, 255}));
  // The top right corner must stay untouched. The half-transparent box lies in the bottom right
  // one, so drawing with y flipped would show up here.
  EXPECT_EQ(PixelTopDown(frame, 95, 5), (Rgba8{10, 20, 30, 255}));
  // Half white over the frame colour: red is about (255 + 10) / 2 = 132 and blue about 142, with a
  // tolerance of 2 for rounding.
  const Rgba8 blended = PixelTopDown(frame, 90, 90);
  EXPECT_NEAR(blended.r, (255 + 10) / 2, 2);
  EXPECT_NEAR(blended.b, (255 + 30) / 2, 2);
}

TEST(UiSystemTest, MeshFillsItsTrianglesWithVertexColoursAndTakesPresses) {
  UiSystem ui;
  ui.CreateRoot("events").Add<UiEventSystem>();
  UiObject& root = Canvas(ui, "splash", 5);
  UiObject& art = root.AddChild("art");
  // Stretched over the whole root, so the mesh's own coordinates match screen pixels in the checks
  // below.
  art.rect.Stretch();
  auto& mesh = art.Add<UiMesh>();
  int builds = 0;
  mesh.populate = [&builds](UiMesh& m) {
    ++builds;
    m.AddQuad(Rect(10, 10, 20, 20), {255, 200, 0, 255});
    m.AddQuad(Rect(40, 10, 10, 10), {0, 255, 0, 128});
  };
  // Starts outside the screen, so a handler that never ran cannot pass for a press.
  Vec2 pressed(-1, -1);
  mesh.onPointerDown = [&pressed](Vec2 p) { pressed = p; };
  Image frame(64, 64, {0, 0, 0, 255});
  ui.Render(frame);
  EXPECT_EQ(PixelTopDown(frame, 15, 15), (Rgba8{255, 200, 0, 255}));
  EXPECT_EQ(PixelTopDown(frame, 9, 15), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(PixelTopDown(frame, 30, 15), (Rgba8{0, 0, 0, 255}));  // right edge exclusive
  // Green at alpha 128 over black leaves about 128 of 255.
  EXPECT_NEAR(PixelTopDown(frame, 45, 15).g, 128, 2);
  ui.Render(frame);
  EXPECT_EQ(builds, 1);  // rebuilt only when dirty
  mesh.SetDirty();
  ui.Render(frame);
  EXPECT_EQ(builds, 2);

  Input input;
  Tap(ui, input, {12, 20}, 64, 64);
  EXPECT_EQ(pressed, Vec2(12, 20));
}

TEST(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameControlOfTheTopCanvas) {
  UiSystem ui;
  ui.CreateRoot("events").Add<UiEventSystem>();
  int backClicks = 0, frontClicks = 0;
  UiObject& back = Canvas(ui, "back", 1);
  // Covers the whole screen, so any point that the front canvas leaves free lands on this button.
  UiObject& b1 = Box(back, "button", {1, 1, 1, 1}, {0, 0, 100, 100});
  b1.Add<UiButton>().onClick = [&] { ++backClicks; };
  UiObject& front = Canvas(ui, "front", 2);
  UiObject& b2 = Box(front, "button", {1, 1, 1, 1}, {0, 0, 40, 40});
  auto& button = b2.Add<UiButton>();
  // The button tints this image while it is held; the tint checks below read it back.
  button.targetGraphic = b2.Get<UiImage>();
  button.onClick = [&] { ++frontClicks; };
  UiObject& toggleRow = Box(front, "toggle", {1, 1, 1, 1}, {50, 50, 40, 40});
  UiObject& check = toggleRow.AddChild("check");
  auto& toggle = toggleRow.Add<UiToggle>();
  toggle.checkGraphic = &check;
  toggle.SetIsOn(false, false);
  bool changedTo = true;
  toggle.onValueChanged = [&](bool on) { changedTo = on; };
  Image frame(100, 100);
  ui.Render(frame);

  Input input;
  Tap(ui, input, {10, 10}, 100, 100);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);  // the front canvas is hit first
  // Misses the front button (0 to 40) and the toggle (50 to 90 on both axes), so the press falls
  // through to the back canvas.
  Tap(ui, input, {70, 20}, 100, 100);
  EXPECT_EQ(backClicks, 1);

  // Pressed on one control, released on another: no click; the tint comes back.
  input.BeginFrame();
  // These positions go straight to Input and so count y from the bottom: (10, 90) is the front
  // button, 10 below the top.
  input.SetMousePosition({10, 90});
  input.SetMouseButton(0, true);
  ui.ProcessInput(input, 100, 100);
  EXPECT_TRUE(button.Pressed());
  EXPECT_LT(b2.Get<UiImage>()->tint.r, 1);
  input.BeginFrame();
  // From the top this is (70, 80), which is on the toggle, unlike the same numbers passed to Tap
  // above. The toggle must not switch either: the next tap is expected to turn it on.
  input.SetMousePosition({70, 20});
  input.SetMouseButton(0, false);
  ui.ProcessInput(input, 100, 100);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);
  EXPECT_FLOAT_EQ(b2.Get<UiImage>()->tint.r, 1);

  Tap(ui, input, {60, 60}, 100, 100);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(changedTo);
  EXPECT_TRUE(check.active);
  Tap(ui, input, {60, 60}, 100, 100);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.active);

  // A destroyed canvas is neither hit nor drawn, and is freed.
  front.Destroy();
  // From here on front, its boxes and their components must not be touched; the checks use the
  // local counters and a lookup by name.
  Tap(ui, input, {10, 10}, 100, 100);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 2);
  EXPECT_EQ(ui.FindRoot("front"), nullptr);
}

TEST(UiSystemTest, OpenCanvasWithholdsThePointerFromTheGameUntilItsPressEnds) {
  HeadlessBackend backend({.width = 100, .height = 100});
  App app(backend);
  UiSystem& ui = UiSystem::AttachTo(app);
  ui.CreateRoot("events").Add<UiEventSystem>();
  // Stands in for game code: it adds up the button edges seen in Update, so an edge that the UI
  // withholds is missing from the sums.
  struct Reader : Component {
    int downs = 0, ups = 0;
    void Update() override {
      downs += GetApp().GetInput().GetMouseButtonDown(0);
      ups += GetApp().GetInput().GetMouseButtonUp(0);
    }
  };
  Reader* reader = nullptr;
  // Has to be set before Startup, which creates the scene and fills in reader.
  app.SetFirstScene([&](App& a) { reader = &a.Create<Reader>("reader"); });
  app.Startup();
  UiObject& dialog = Canvas(ui, "dialog", 1);
  UiObject& close = Box(dialog, "close", {1, 1, 1, 1}, {0, 0, 100, 100});
  // Destroys the canvas from inside its own button's handler, so the system must cope with a root
  // going away while it handles the click.
  close.Add<UiButton>().onClick = [&] { dialog.Destroy(); };
  backend.Click(2, {50, 50});  // closes the dialog on release (frame 1 drew it)
  backend.Click(5, {50, 50});  // reaches the game
  for (int i = 0; i < 7; ++i) app.RunFrame();
  EXPECT_EQ(ui.FindRoot("dialog"), nullptr);
  // One press and one release, both from the second click. A count of two ups would mean that the
  // release which closed the dialog leaked through.
  EXPECT_EQ(reader->downs, 1);
  EXPECT_EQ(reader->ups, 1);
  // Runs while app and backend still exist, since both are locals that end with the test.
  UiSystem::Detach();
}

TEST(UiSystemTest, TextDrawsInkAndItsOutline) {
  UiSystem ui;
  UiObject& root = Canvas(ui, "root", 0);
  UiObject& label = root.AddChild("label");
  label.rect.Stretch();
  auto& t = label.Add<UiText>();
  t.text = "TEST";
  t.fontSize = 40;
  t.color = {0, 0, 0, 1};
  t.alignment = TextAnchor::MiddleCenter;
  // Counts exact matches, so the blended pixels at glyph edges are left out and the limits below
  // stay low.
  auto count = [](const Image& img, Rgba8 c) {
    int n = 0;
    for (const Rgba8& p : img.pixels) n += p == c;
    return n;
  };
  Image plain(200, 80, {255, 255, 255, 255});
  ui.Render(plain);
  EXPECT_GT(count(plain, {0, 0, 0, 255}), 50);
  // Centred: ink on both halves.
  int left = 0, right = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x)
      if (plain.At(x, y) == Rgba8{0, 0, 0, 255}) (x < 100 ? left : right)++;
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 10);
  // Changes the live component between two renders with no dirty call; the next Render has to pick
  // it up.
  t.outlineColor = {1, 0.78f, 0.1f, 1};
  t.outlineDistance = 2;
  Image outlined(200, 80, {255, 255, 255, 255});
  ui.Render(outlined);
  EXPECT_GT(count(outlined, Color(1, 0.78f, 0.1f, 1).ToRgba8()), 50);
  // The black fill must survive, so the outline may not cover the glyphs.
  EXPECT_GT(count(outlined, {0, 0, 0, 255}), 50);
}
