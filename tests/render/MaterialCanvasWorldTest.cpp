#include <gtest/gtest.h>

#include <utility>

#include "render/MaterialCanvas.h"
#include "render/WorldShaders.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

// A 160 x 192 grid (10 x 12 chunks) for the test, the default size afterwards.
struct CanvasOnGrid : ::testing::Test {
  void SetUp() override { SandWorld::Configure(160, 192); }
  void TearDown() override { SandWorld::Configure(320, 300); }
};

// Packs the world whole in a fresh canvas: what an incremental canvas must hold.
std::vector<Engine::Rgba8> Repacked(SandWorld& world) {
  MaterialCanvas fresh;
  fresh.Sync(world);
  return fresh.Pixels();
}

TEST_F(CanvasOnGrid, SetStampsAreSeenAndBandsUploaded) {
  SandWorld world;
  MaterialCanvas canvas;
  canvas.Sync(world);
  EXPECT_EQ(canvas.Stats().fullPacks, 1);
  // A new world woke everything at its first epoch; the next sync is incremental.
  EXPECT_FALSE(canvas.Sync(world));
  EXPECT_EQ(canvas.Stats().fullPacks, 1);

  world.Set(40, 70, Element::Sand);
  const auto before = canvas.Stats();
  EXPECT_TRUE(canvas.Sync(world));
  EXPECT_EQ(canvas.Stats().fullPacks, 1);
  EXPECT_EQ(canvas.Stats().bandUploads - before.bandUploads, 1);
  EXPECT_EQ(canvas.DataTexture()->GetPixel(40, 70).r, 1);

  // Waking every chunk forces a full pack.
  world.WakeAll();
  canvas.Sync(world);
  EXPECT_EQ(canvas.Stats().fullPacks, 2);
}

TEST_F(CanvasOnGrid, LiveWorldStaysEqualToAFullPack) {
  // Also grids whose last chunk column or row is narrower than a chunk.
  for (const auto& [width, height] : {std::pair{160, 192}, std::pair{170, 192}, std::pair{170, 185}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    SandWorld::Configure(width, height);
    SandWorld world;
    MaterialCanvas canvas;
    world.Rect(0, 0, 160, 4, Element::Stone);
    world.Rect(20, 100, 30, 20, Element::Sand);
    world.Rect(80, 120, 30, 20, Element::Water);
    world.Rect(120, 4, 20, 6, Element::Lava);
    world.Rect(60, 4, 4, 30, Element::Wood);
    world.Set(61, 34, Element::Fire);
    canvas.Sync(world);
    for (int tick = 0; tick < 90; ++tick) {
      world.Step();
      // Code outside the grid may write the arrays directly; the grid stamps it on its next tick.
      if (tick == 30) world.cells[static_cast<size_t>(world.Id(5, 150))] = static_cast<uint16_t>(Element::Stone);
      canvas.Sync(world);
    }
    world.Step();
    canvas.Sync(world);
    EXPECT_EQ(canvas.Stats().fullPacks, 1);
    EXPECT_EQ(canvas.Pixels(), Repacked(world));
    EXPECT_EQ(canvas.DataTexture()->GetImage().pixels, Repacked(world));
    EXPECT_EQ(canvas.DataTexture()->GetPixel(5, 150).r, static_cast<int>(Element::Stone));
    MaterialCanvas fresh;
    fresh.Sync(world);
    EXPECT_EQ(canvas.FluidPixels(), fresh.FluidPixels());
    EXPECT_EQ(canvas.FluidTexture()->GetImage().pixels, fresh.FluidPixels());
    ASSERT_EQ(canvas.FluidTexture()->MipCount(), fresh.FluidTexture()->MipCount());
    for (int level = 1; level < fresh.FluidTexture()->MipCount(); ++level) {
      EXPECT_EQ(canvas.FluidTexture()->MipLevel(level).pixels, fresh.FluidTexture()->MipLevel(level).pixels) << level;
    }
  }
}

TEST_F(CanvasOnGrid, ReplacedOrResizedWorldsPackWhole) {
  SandWorld a, b;
  MaterialCanvas canvas;
  canvas.Sync(a);
  canvas.Sync(b);
  EXPECT_EQ(canvas.Stats().fullPacks, 2);
  canvas.Sync(b);
  EXPECT_EQ(canvas.Stats().fullPacks, 2);
  // A fresh world assigned in place keeps the object and its arrays but starts its epochs again.
  b.Rect(0, 0, 40, 40, Element::Sand);
  canvas.Sync(b);
  b = SandWorld();
  b.Set(100, 100, Element::Stone);
  canvas.Sync(b);
  EXPECT_EQ(canvas.Stats().fullPacks, 3);
  EXPECT_EQ(canvas.Pixels(), Repacked(b));
  // The grid size changed: this canvas no longer fits and packs whole each time.
  SandWorld::Configure(200, 192);
  canvas.Sync(b);
  canvas.Sync(b);
  EXPECT_EQ(canvas.Stats().fullPacks, 5);
}

TEST_F(CanvasOnGrid, DrawShowsTheWorld) {
  SandWorld world;
  world.Rect(0, 0, 160, 10, Element::Water);
  MaterialCanvas canvas;
  canvas.Draw(world, true, 0);
  Engine::Image frame(320, 384);
  canvas.RenderView(frame, 0, 0, 320, 384, 0, 0, 160, 192);
  // Water below is blue, the lab sky above is a dark blue.
  const Engine::Rgba8 water = frame.At(100, 8), sky = frame.At(100, 300);
  EXPECT_GT(water.b, water.r + 60);
  EXPECT_LT(sky.r + sky.g + sky.b, water.r + water.g + water.b);
}

// Frame after frame as the world view draws, each picture equals a fresh canvas's at the same
// clock: pixels kept from the last frame are the pixels. Still matter is uncovered, wetted and
// burnt on the way; the window moves away and back.
TEST_F(CanvasOnGrid, KeptCellsMatchAFreshDrawing) {
  struct Case {
    const char* name;
    int sky;
    bool glow, heat;
    float x0, y0, x1, y1;
    int fw, fh;
  };
  const Case cases[] = {
      {"lab, glow, two pixels a cell", 0, true, false, 0, 0, 160, 192, 320, 384},
      {"lab, no glow, close-up", 0, false, false, 20, 0, 70, 50, 250, 250},
      {"night, zoomed out", 2, true, false, 0, 0, 160, 192, 120, 144},
      {"day with clouds", 9, true, false, 0, 0, 160, 192, 320, 384},
      {"heat view", 0, true, true, 10, 0, 90, 80, 320, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SandWorld world;
    world.Rect(0, 0, 160, 4, Element::Stone);
    world.Rect(10, 4, 30, 6, Element::Plant);
    world.Rect(10, 10, 30, 8, Element::Sand);
    world.Rect(50, 4, 20, 30, Element::Sand);
    world.Rect(90, 4, 6, 40, Element::Wood);
    world.Rect(100, 4, 30, 20, Element::Copper);
    world.Rect(130, 4, 20, 10, Element::Lava);
    world.Rect(40, 150, 20, 8, Element::Stone);
    MaterialCanvas canvas;
    canvas.SkyTheme = c.sky;
    canvas.Glow = c.glow;
    canvas.Heat = c.heat;
    Engine::Image frame(c.fw, c.fh);
    for (int f = 0; f < 12; ++f) {
      world.Step();
      if (f == 3) world.Rect(10, 10, 30, 8, Element::Empty);  // the plant is open above now
      if (f == 5) world.Rect(72, 4, 6, 20, Element::Water);   // beside the sand heap
      if (f == 6) world.Paint(93, 46, 3, Element::Fire);      // the wood catches
      const float shift = f == 8 || f == 9 ? 3.0f : 0.0f;
      canvas.Draw(world, false, 0.25f);
      frame = Engine::Image(c.fw, c.fh);
      canvas.RenderView(frame, 0, 0, c.fw, c.fh, c.x0 + shift, c.y0, c.x1 + shift, c.y1);
      const Engine::RenderTarget& whole = canvas.ImageTexture();
      if (f < 2 || f % 2 == 1) continue;
      MaterialCanvas fresh;
      fresh.SkyTheme = c.sky;
      fresh.Glow = c.glow;
      fresh.Heat = c.heat;
      fresh.Draw(world, false, canvas.Clock());
      Engine::Image expected(c.fw, c.fh);
      fresh.RenderView(expected, 0, 0, c.fw, c.fh, c.x0 + shift, c.y0, c.x1 + shift, c.y1);
      ASSERT_EQ(frame.pixels, expected.pixels) << "frame " << f;
      ASSERT_EQ(whole.GetImage().pixels, fresh.ImageTexture().GetImage().pixels) << "frame " << f;
    }
  }
}

// Every look at once: still matter, liquids, lava, fire and smoke, steam over a heap, devices,
// sparks, metal, plants.
void PaintBusy(SandWorld& world) {
  world.Rect(0, 0, 160, 4, Element::Stone);
  world.Rect(4, 4, 24, 14, Element::Sand);
  world.Rect(30, 4, 16, 10, Element::Water);
  world.Rect(48, 4, 12, 8, Element::Oil);
  world.Rect(62, 4, 10, 8, Element::Acid);
  world.Rect(74, 4, 16, 6, Element::Lava);
  world.Rect(78, 10, 8, 4, Element::Water);  // boils into steam
  world.Rect(94, 4, 4, 30, Element::Wood);
  world.Paint(95, 35, 3, Element::Fire);
  world.Rect(102, 4, 10, 6, Element::Battery);
  world.Rect(114, 4, 6, 6, Element::Firework);
  world.Rect(122, 4, 14, 8, Element::Copper);
  world.Rect(138, 4, 18, 5, Element::Plant);
  world.Rect(10, 40, 20, 10, Element::Steam);
  world.Rect(60, 60, 16, 8, Element::Smoke);
  world.Rect(120, 30, 10, 3, Element::Spark);
  world.Rect(40, 120, 30, 6, Element::Gas);
}

// A row of a cell's pixels worked out once is what working out each of them gives, in every
// backdrop, at two pixels a cell and close up.
TEST_F(CanvasOnGrid, RowShortcutMatchesEveryPixel) {
  SandWorld world;
  PaintBusy(world);
  for (int i = 0; i < 12; ++i) world.Step();
  struct Case {
    int sky;
    bool heat;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false}, Case{7, false}, Case{0, true}}) {
    SCOPED_TRACE(testing::Message() << "sky " << c.sky << (c.heat ? ", heat view" : ""));
    std::vector<Engine::Image> frames, overviews;
    std::vector<std::vector<Engine::Rgba8>> pictures;
    for (bool shortcut : {true, false}) {
      WorldShaders::RowShortcut = shortcut;
      MaterialCanvas canvas;
      canvas.SkyTheme = c.sky;
      canvas.Heat = c.heat;
      canvas.Glow = false;
      canvas.Draw(world, false, 1.3f);
      pictures.push_back(canvas.ImageTexture().GetImage().pixels);
      Engine::Image frame(400, 300);
      canvas.RenderView(frame, 0, 0, 400, 300, 20, 0, 100, 60);
      frames.push_back(frame);
      // Zoomed out: fewer frame pixels than picture pixels.
      Engine::Image overview(130, 150);
      canvas.RenderView(overview, 0, 0, 130, 150, 0, 0, 160, 192);
      overviews.push_back(overview);
    }
    WorldShaders::RowShortcut = true;
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(frames[0].pixels, frames[1].pixels);
    EXPECT_EQ(overviews[0].pixels, overviews[1].pixels);
  }
}

// Frame after frame of a busy world, with steam and smoke drifting over still matter, the kept
// pixels are a fresh drawing's.
TEST_F(CanvasOnGrid, KeptCellsUnderDriftingFluid) {
  for (int sky : {0, 1}) {
    SCOPED_TRACE(sky);
    SandWorld world;
    PaintBusy(world);
    MaterialCanvas canvas;
    canvas.SkyTheme = sky;
    Engine::Image frame(320, 384);
    for (int f = 0; f < 14; ++f) {
      world.Step();
      if (f == 6) world.Rect(20, 60, 12, 6, Element::Steam);
      canvas.Draw(world, false, 0.25f);
      canvas.RenderView(frame, 0, 0, 320, 384, 0, 0, 160, 192);
      if (f < 2) continue;
      MaterialCanvas fresh;
      fresh.SkyTheme = sky;
      fresh.Draw(world, false, canvas.Clock());
      Engine::Image expected(320, 384);
      fresh.RenderView(expected, 0, 0, 320, 384, 0, 0, 160, 192);
      ASSERT_EQ(frame.pixels, expected.pixels) << "frame " << f;
    }
  }
}

}  // namespace
}  // namespace Kestrum2D
