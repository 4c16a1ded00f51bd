#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "render/GlowRows.h"
#include "render/MaterialCanvas.h"
#include "render/StretchRows.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

constexpr int GridW = 512, GridH = 128;

// Bands of every kind of matter, burning and flowing, over a stone floor.
void MixedBands(SandWorld& w) {
  static constexpr Element bands[] = {Element::Sand, Element::Water, Element::Oil,  Element::Lava,
                                      Element::Wood, Element::Fire,  Element::Soil, Element::Acid,
                                      Element::Ice,  Element::Steam, Element::Smoke, Element::Copper};
  const int n = static_cast<int>(std::size(bands));
  w.Rect(0, 0, GridW, 4, Element::Stone);
  for (int i = 0; i < n; ++i) w.Rect(i * GridW / n, 4, GridW / n, GridH * 2 / 3, bands[i]);
}

// Two canvases on one live world: one lights the glow only where pictures read it and stretches
// a view into the frame as it is composed; the other lights the whole glow at every redraw and
// stretches the finished picture, composing and stretching eight pixels at a time where sixteen
// would go, working out the light's taps and the stretch into the frame at every view. Every
// picture either makes must be the same.
struct GlowPair : ::testing::Test {
  void SetUp() override {
    SandWorld::Configure(GridW, GridH);
    world = std::make_unique<SandWorld>();
    MixedBands(*world);
    for (int i = 0; i < 5; ++i) world->Step();
    lazy = std::make_unique<MaterialCanvas>();
    whole = std::make_unique<MaterialCanvas>();
  }
  void TearDown() override {
    MaterialCanvas::GlowWhenRead = true;
    MaterialCanvas::StretchWhileComposing = true;
    SandWorld::Configure(320, 300);
  }

  void Draw(bool paused) {
    MaterialCanvas::GlowWhenRead = false;
    whole->Draw(*world, paused, 1.0f / 60);
    MaterialCanvas::GlowWhenRead = true;
    lazy->Draw(*world, paused, 1.0f / 60);
  }
  // The window [x0, x1] x [y0, y1] of cells into a frame of w x h from both canvases, or into the
  // rectangle w x h at (ox, oy) of a frame of fw x fh.
  void ExpectSameView(const std::string& what, int w, int h, float x0, float y0, float x1, float y1, int fw = 0,
                      int fh = 0, int ox = 0, int oy = 0) {
    Engine::Image a(fw > 0 ? fw : w, fh > 0 ? fh : h), b(a.width, a.height);
    // The lazy one first: it finds the taps the last view of either left.
    lazy->RenderView(b, ox, oy, w, h, x0, y0, x1, y1);
    MaterialCanvas::StretchWhileComposing = MaterialCanvas::KeepStretch = false;
    GlowRows::Widest = StretchRows::Widest = GlowRows::KeepTaps = false;
    whole->RenderView(a, ox, oy, w, h, x0, y0, x1, y1);
    GlowRows::Widest = StretchRows::Widest = GlowRows::KeepTaps = true;
    MaterialCanvas::StretchWhileComposing = MaterialCanvas::KeepStretch = true;
    ASSERT_EQ(a.pixels, b.pixels) << what;
  }

  std::unique_ptr<SandWorld> world;
  std::unique_ptr<MaterialCanvas> lazy, whole;
};

TEST_F(GlowPair, EveryViewMatchesTheWholeGlowAndPicture) {
  // A frame's shape shows about a third of the grid across.
  const float span = GridH * 480.0f / 270.0f;
  float x0 = (GridW - span) / 2;
  for (int frame = 0; frame < 6; ++frame) {
    world->Step();
    Draw(false);
    ExpectSameView("middle", 480, 270, x0, 0, x0 + span, GridH);
  }
  ASSERT_TRUE(lazy->DrewGlow());
  // Panned across while running, then while paused (no redraw, the window moves).
  for (int frame = 0; frame < 4; ++frame) {
    world->Step();
    Draw(false);
    x0 += 23;
    ExpectSameView("panned", 480, 270, x0, 0, x0 + span, GridH);
  }
  for (int frame = 0; frame < 3; ++frame) {
    Draw(true);
    x0 -= 61;
    ExpectSameView("panned while paused", 480, 270, x0, 0, x0 + span, GridH);
  }
  // Zoomed in near the right edge, then out to the whole grid and a little past it.
  world->Step();
  Draw(false);
  ExpectSameView("zoomed in", 480, 270, GridW - 40, 10, GridW - 4, 30);
  ExpectSameView("whole grid", 480, 270, 0, 0, GridW, GridH);
  ExpectSameView("whole grid but its left edge", 480, 270, 10, 0, GridW, GridH);
  world->Step();
  Draw(false);
  ExpectSameView("past the grid", 480, 270, -30, -5, GridW + 30, GridH + 5);
  // The whole picture and the glow itself after frames that lit only a part.
  world->Step();
  Draw(false);
  ExpectSameView("left edge", 480, 270, 0, 0, span, GridH);
  ASSERT_EQ(whole->ImageTexture().GetImage().pixels, lazy->ImageTexture().GetImage().pixels);
  world->Step();
  Draw(false);
  ExpectSameView("middle again", 480, 270, x0, 0, x0 + span, GridH);
  ASSERT_EQ(whole->GlowTexture()->GetImage().pixels, lazy->GlowTexture()->GetImage().pixels);
  // A preview of another part into a small picture between frames, and a resized frame.
  world->Step();
  Draw(false);
  ExpectSameView("frame", 480, 270, x0, 0, x0 + span, GridH);
  // The same cells placed elsewhere, cut by the frame's edges, squeezed, and again where they were.
  ExpectSameView("frame elsewhere", 480, 270, x0, 0, x0 + span, GridH, 640, 360, 70, 45);
  ExpectSameView("cut by the frame", 480, 270, x0, 0, x0 + span, GridH, 400, 300, -50, 60);
  ExpectSameView("squeezed", 400, 270, x0, 0, x0 + span, GridH);
  ExpectSameView("frame back", 480, 270, x0, 0, x0 + span, GridH);
  ExpectSameView("left edge out", 480, 270, x0 - 20, 0, x0 + span, GridH);
  ExpectSameView("preview", 96, 72, 300, 20, 380, 80);
  ExpectSameView("resized", 640, 200, x0, 0, x0 + GridH * 640.0f / 200.0f, GridH);
  // The heat view draws no glow; back from it the glow is lit again.
  lazy->Heat = whole->Heat = true;
  world->Step();
  Draw(false);
  ExpectSameView("heat", 480, 270, x0, 0, x0 + span, GridH);
  lazy->Heat = whole->Heat = false;
  world->Step();
  Draw(false);
  ExpectSameView("after heat", 480, 270, x0 + 40, 0, x0 + 40 + span, GridH);
  // Unlit, then lit again.
  lazy->Glow = whole->Glow = false;
  world->Step();
  Draw(false);
  ExpectSameView("unlit", 480, 270, x0, 0, x0 + span, GridH);
  lazy->Glow = whole->Glow = true;
  world->Step();
  Draw(false);
  ExpectSameView("lit again", 480, 270, x0, 0, x0 + span, GridH);
}

}  // namespace
}  // namespace Kestrum2D
