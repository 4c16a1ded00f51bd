// Draws a sample GUI frame; with QUILLORY_GUI_SAMPLE set to a file path it is written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/gui/Gui.h"
#include "engine/storage/Png.h"
#include "engine/text/Font.h"

namespace Engine {
namespace {

// The client body runs again for every dispatched event and every repaint. The checks cover only
// the text selection and the symbol glyphs, so a change in the picture itself does not fail the
// test.
TEST(GuiSample, DrawsPanelsTextAndSymbols) {
  auto regular = Font::Load("Fonts/Inter-Regular");
  auto bold = Font::Load("Fonts/Inter-SemiBold");
  if (!regular || !bold) GTEST_SKIP() << "fonts-inter is not installed";
  Image frame(640, 560, {10, 19, 40, 255});
  Gui gui;
  gui.SetTarget(&frame);
  std::string search = "Water & ice";
  Texture2D ramp(1, 32);
  // Alpha climbs from 0 at y 0 to 31 * 8 = 248 at y 31, which still fits a byte.
  for (int y = 0; y < 32; ++y) ramp.SetPixel(0, y, {255, 255, 255, static_cast<uint8_t>(y * 8)});
  ramp.Apply();
  gui.AddClient([&] {
    // The matrix resets before every event, so the scale is set here each time. The 640 x 560
    // pixel frame becomes 320 x 280 points.
    gui.matrix = Matrix2D::Scale({2, 2});
    Texture2D* white = Gui::WhiteTexture();
    // Glass panel with shadow, sheen and rim.
    for (int n = 3; n >= 1; --n) {
      // Layers go from widest to narrowest, so their faint alphas add up towards the panel. For n
      // = 3, a is 6.6 and b is 3.3: the rect starts at x 16.7, is 286.6 wide and sticks out 3.3 on
      // both sides.
      const float a = n * 4 * 0.55f, b = a / 2;
      gui.DrawTexture(Rect(20 - b, 20 + 2.4f + 0.25f * a, 280 + a, 150 + b), white, ScaleMode::StretchToFill, true, 0,
                      {0, 0, 0, 0.07f}, {}, CornerRadii::All(18 + b));
    }
    gui.DrawTexture(Rect(20, 20, 280, 150), white, ScaleMode::StretchToFill, true, 0, {0.035f, 0.075f, 0.155f, 0.74f},
                    {}, CornerRadii::All(18));
    gui.DrawTexture(Rect(20, 20, 280, 60), &ramp, ScaleMode::StretchToFill, true, 0, {1, 1, 1, 0.09f}, {},
                    {18, 18, 0, 0});
    gui.DrawTexture(Rect(20, 20, 280, 150), white, ScaleMode::StretchToFill, true, 0, {1, 1, 1, 0.17f},
                    EdgeWidths::All(1), CornerRadii::All(18));
    GuiStyle title = gui.skin.label;
    title.font = bold;
    title.fontSize = 18;
    title.wordWrap = false;
    title.normal.textColor = {1, 1, 1, 1};
    gui.Label(Rect(36, 30, 250, 26), "Daily Lab ★ 3/3 ✓", title);
    GuiStyle body = gui.skin.label;
    body.font = regular;
    body.fontSize = 12;
    body.wordWrap = true;
    body.normal.textColor = {1, 1, 1, 0.8f};
    gui.Label(Rect(36, 60, 250, 50), "Mix water and lava to make steam · obsidian. Scene speed · 2× − ← ☰ ▶ Ⅱ", body);
    // Pill buttons.
    const Color pills[] = {{1, 0.776f, 0.36f, 1}, {0.31f, 0.89f, 1, 1}, {0.37f, 0.95f, 0.73f, 1}};
    const char* labels[] = {"▶ Play", "☰ Home", "Ⅱ Pause"};
    for (int i = 0; i < 3; ++i) {
      // Pills start at x 36, 122 and 208, with gaps of 8; the last ends at 286, inside the panel's
      // edge at 300.
      const Rect r(36 + i * 86, 120, 78, 34);
      gui.DrawTexture(r, white, ScaleMode::StretchToFill, true, 0, pills[i], {}, CornerRadii::All(17));
      GuiStyle pill = title;
      pill.fontSize = 13;
      pill.alignment = TextAnchor::MiddleCenter;
      pill.normal.textColor = {0.024f, 0.14f, 0.23f, 1};
      gui.Label(r, labels[i], pill);
    }
    // A sheet with a top-only rim and a rotated tile.
    gui.DrawTexture(Rect(0, 180, 320, 20), white, ScaleMode::StretchToFill, true, 0, {0.03f, 0.07f, 0.15f, 0.93f}, {},
                    {22, 22, 0, 0});
    gui.DrawTexture(Rect(0, 180, 320, 50), white, ScaleMode::StretchToFill, true, 0, {1, 1, 1, 0.5f}, {0, 1, 0, 0},
                    {22, 22, 0, 0});
    // The rotation changes the current matrix, so without the restore below the field and scroll
    // view would be tilted too. The pivot is the tile's centre, so it turns in place.
    const Matrix2D saved = gui.matrix;
    gui.RotateAroundPivot(20, {300, 40});
    gui.DrawTexture(Rect(288, 28, 24, 24), white, ScaleMode::StretchToFill, true, 0, {1, 0.48f, 0.62f, 1}, {},
                    CornerRadii::All(6));
    gui.matrix = saved;
    // A search field with a selection, and a scroll view with its bar.
    gui.SetNextControlName("search");
    search = gui.TextField(Rect(10, 205, 140, 26), search, 64);
    // Being local, the offset starts at 30 in every event. The 70 high viewport shows content y 30
    // to 100: the lower half of row 1 through row 4.
    Vec2 scroll(0, 30);
    scroll = gui.BeginScrollView(Rect(170, 200, 140, 70), scroll, Rect(0, 0, 130, 160));
    for (int i = 0; i < 8; ++i) gui.Label(Rect(6, i * 20, 120, 20), "Row " + std::to_string(i) + " · ice", body);
    gui.EndScrollView();
  });
  // The request takes effect once the named field runs in the next frame, so that frame must come
  // before the key events.
  gui.FocusControl("search");
  gui.RunFrame({});
  GuiEvent shiftLeft;
  shiftLeft.type = GuiEventType::KeyDown;
  shiftLeft.keyCode = Key::LeftArrow;
  shiftLeft.shift = true;
  // Each press extends the selection left from the caret at the end: first "e", then "ce".
  gui.Dispatch(shiftLeft);
  gui.Dispatch(shiftLeft);
  gui.RunFrame({});
  EXPECT_EQ(gui.FocusedEditor().SelectedText(), "ce");
  if (const char* path = std::getenv("QUILLORY_GUI_SAMPLE")) {
    const auto bytes = Png::Encode(frame);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The symbols all have ink.
  for (char32_t c : std::u32string(U"★✓·×−←☰▶Ⅱ")) {
    EXPECT_TRUE(regular->CanDraw(c)) << static_cast<uint32_t>(c);
    // A font can claim a character yet give an empty bitmap, so the area is checked as well.
    const Glyph& g = regular->GetGlyph(c, 24);
    EXPECT_GT(g.width * g.height, 0) << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace Engine
