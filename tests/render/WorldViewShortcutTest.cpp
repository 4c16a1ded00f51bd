#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "render/MaterialCanvas.h"
#include "render/WorldShaders.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

// Burning wood and the fire over it, soil, acid, smoke, steam and gas drifting, water, oil, lava,
// red-hot stone and frozen sand, hot oil and frozen acid, a battery, embers and sparks; fire and smoke reach the grid's
// edges and corners.
void PaintMixed(SandWorld& world) {
  const int w = world.Width(), h = world.Height();
  world.Rect(0, 0, w, 4, Element::Stone);
  world.Rect(0, 4, 10, 30, Element::Wood);
  world.Paint(3, 36, 4, Element::Fire);
  world.Rect(12, 4, 14, 12, Element::Soil);
  world.Rect(28, 4, 12, 10, Element::Acid);
  world.Rect(42, 4, 12, 8, Element::Water);
  world.Rect(56, 4, 8, 8, Element::Oil);
  world.Rect(66, 4, 12, 6, Element::Lava);
  world.Rect(80, 4, 10, 10, Element::Stone);
  world.Rect(92, 4, 10, 10, Element::Sand);
  world.Rect(30, 30, 20, 10, Element::Smoke);
  world.Rect(56, 24, 12, 8, Element::Steam);
  world.Rect(70, 40, 12, 6, Element::Gas);
  world.Rect(w - 14, h - 10, 14, 10, Element::Smoke);
  world.Rect(w - 6, 4, 6, 20, Element::Wood);
  world.Paint(w - 3, 26, 3, Element::Fire);
  world.Rect(w - 20, 4, 10, 16, Element::Plant);
  for (int i = 0; i < 16; ++i) world.Step();
  // Written after the steps so that they stay: red- and white-hot stone, frozen sand.
  for (int y = 4; y < 14; ++y) {
    for (int x = 80; x < 90; ++x) world.temperature[static_cast<size_t>(world.Id(x, y))] = static_cast<int16_t>(450 + 90 * (x - 80));
    for (int x = 92; x < 102; ++x) world.temperature[static_cast<size_t>(world.Id(x, y))] = -60;
    // Hot oil and frozen acid: tinted liquid.
    for (int x = 56; x < 59; ++x) world.temperature[static_cast<size_t>(world.Id(x, y))] = 700;
    for (int x = 28; x < 31; ++x) world.temperature[static_cast<size_t>(world.Id(x, y))] = -40;
  }
  // Devices and sparks look alike in both picture rows of a cell.
  world.Rect(104, 4, 6, 5, Element::Battery);
  world.Rect(112, 4, 4, 3, Element::Ember);
  world.Rect(112, 7, 4, 1, Element::Spark);
}

// The shortcuts of the world view (cells reading the fluid for all their pixels at once, tints
// worked out a cell at a time, rows of a cell coloured once) give every pixel of the plain path,
// on grids of even and odd width, in the garden, the rooms, the backdrops and the heat view, at
// two picture pixels a cell, close up and zoomed out, at several clocks.
TEST(WorldViewShortcut, MatchesThePlainPathEverywhere) {
  struct View {
    const char* name;
    int sky, room;
    bool garden, heat;
  };
  const View views[] = {
      {"lab", 0, 0, false, false},      {"garden", 9, 0, true, false},  {"power room", 0, 3, false, false},
      {"chaos room", 0, 5, false, false}, {"night", 2, 0, false, false}, {"heat view", 0, 0, false, true},
  };
  struct Window {
    float x0, y0, x1, y1;
    int fw, fh;
  };
  // An odd height, an odd width.
  for (const auto& [width, height] : {std::pair{160, 121}, std::pair{161, 120}}) {
    SandWorld::Configure(width, height);
    SandWorld world;
    PaintMixed(world);
    const Window windows[] = {
        {0, 0, static_cast<float>(width), static_cast<float>(height), 2 * width, 2 * height},  // two pixels a cell
        {0, 0, 40, 24, 400, 240},  // close up on the fire
        {static_cast<float>(width - 30), static_cast<float>(height - 24), static_cast<float>(width),
         static_cast<float>(height), 300, 240},  // the far corner
        {0, 0, static_cast<float>(width), static_cast<float>(height), 70, 50},  // zoomed out
    };
    for (const View& v : views) {
      for (float clock : {0.4f, 2.35f}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << ", " << v.name << ", clock " << clock);
        std::vector<std::vector<Engine::Rgba8>> pictures, frames;
        for (bool shortcut : {true, false}) {
          WorldShaders::RowShortcut = shortcut;
          MaterialCanvas canvas;
          canvas.SkyTheme = v.sky;
          canvas.Room = v.room;
          canvas.Garden = v.garden;
          canvas.Heat = v.heat;
          canvas.Glow = false;
          canvas.Draw(world, false, clock);
          pictures.push_back(canvas.ImageTexture().GetImage().pixels);
          for (const Window& at : windows) {
            Engine::Image frame(at.fw, at.fh);
            canvas.RenderView(frame, 0, 0, at.fw, at.fh, at.x0, at.y0, at.x1, at.y1);
            frames.push_back(frame.pixels);
          }
        }
        WorldShaders::RowShortcut = true;
        EXPECT_EQ(pictures[0], pictures[1]);
        const size_t n = std::size(windows);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(frames[i], frames[n + i]) << "window " << i;
      }
    }
  }
  SandWorld::Configure(320, 300);
}

// Frame after frame, the shortcuts keep the pixels of the plain path where cells are kept: the
// world steps (smoke and fire drift past still stone, soil and wood, flames burn beside still
// cells, a lid is lifted off plants), the window stays, pans by one cell a frame, or shows the
// world zoomed out (target rows skip cell rows), over still and moving backdrops and with water
// and lava in view.
TEST(WorldViewShortcut, KeptCellsMatchThePlainPathFrameAfterFrame) {
  constexpr int width = 160, height = 121;
  SandWorld::Configure(width, height);
  struct View {
    const char* name;
    int sky;
    bool garden;
  };
  const View views[] = {{"lab", 0, false}, {"night", 2, false}, {"garden", 9, true}};
  struct Window {
    int fw, fh;
    float x0, y0, x1, y1, panX;  // panX: cells the window moves a frame
  };
  const Window windows[] = {
      {2 * width, 2 * height, 0, 0, width, height, 0},  // two pixels a cell, still
      {320, 200, 20, 2, 100, 52, 1},                    // panning, two pixels a cell
      {90, 60, 0, 0, width, height, 0},                 // zoomed out
      {120, 40, 100, 10, 160, 30, 0},                   // edges through the burning wood
      {120, 60, 100, 20, 160, 50, 0},
  };
  for (const View& v : views) {
    for (const Window& at : windows) {
      SCOPED_TRACE(testing::Message() << v.name << ", " << at.fw << " x " << at.fh);
      SandWorld world;
      PaintMixed(world);
      // A lid over the plants, taken off later: the plants' tops open to the sky.
      world.Rect(width - 20, 20, 10, 2, Element::Stone);
      // One canvas for each path, drawing into its own target run after run.
      MaterialCanvas on, off;
      for (MaterialCanvas* c : {&on, &off}) {
        c->SkyTheme = v.sky;
        c->Garden = v.garden;
        c->Glow = false;
      }
      Engine::Image frameOn(at.fw, at.fh), frameOff(at.fw, at.fh);
      for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (frame % 3 != 2) world.Step();
        if (frame == 4) world.Rect(width - 20, 20, 10, 2, Element::Empty);
        const float dx = at.panX * static_cast<float>(frame);
        for (bool shortcut : {true, false}) {
          WorldShaders::RowShortcut = shortcut;
          MaterialCanvas& c = shortcut ? on : off;
          c.Draw(world, false, 1.0f / 60);
          c.RenderView(shortcut ? frameOn : frameOff, 0, 0, at.fw, at.fh, at.x0 + dx, at.y0, at.x1 + dx, at.y1);
        }
        WorldShaders::RowShortcut = true;
        ASSERT_EQ(frameOn.pixels, frameOff.pixels);
      }
    }
  }
  SandWorld::Configure(320, 300);
}

}  // namespace
}  // namespace Kestrum2D
