#include "render/MaterialCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/graphics/Shader.h"
#include "render/WorldShaders.h"
#include "world/Element.h"
#include "world/MaterialCodes.h"
#include "world/SandTables.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;

// Cell arrays with chunk change stamps, written the way the grid stamps them.
struct StampedCells {
  int w, h, cw, ch;
  std::vector<uint16_t> cells, life;
  std::vector<int16_t> temperature;
  std::vector<int32_t> stamps;
  int32_t epoch = 1, allChanged = 1;

  StampedCells(int w_, int h_)
      : w(w_), h(h_), cw((w_ + 15) >> 4), ch((h_ + 15) >> 4), cells(static_cast<size_t>(w_ * h_)),
        life(cells.size()), temperature(cells.size()), stamps(static_cast<size_t>(cw * ch)) {}

  void Set(int x, int y, Element e, int16_t t = 20, uint16_t l = 0) {
    const size_t i = static_cast<size_t>(x + y * w);
    cells[i] = static_cast<uint16_t>(e);
    temperature[i] = t;
    life[i] = l;
    stamps[static_cast<size_t>((x >> 4) + (y >> 4) * cw)] = epoch;
  }
  void WakeAll() { allChanged = epoch; }

  MaterialCanvas::Source Source() {
    MaterialCanvas::Source s;
    s.world = this;
    s.width = w;
    s.height = h;
    s.cells = &cells;
    s.life = &life;
    s.temperature = &temperature;
    s.stamps = &stamps;
    s.chunkColumns = cw;
    s.chunkRows = ch;
    s.allChangedEpoch = allChanged;
    s.consumeChanges = [this] { return epoch++; };
    return s;
  }
};

TEST(MaterialCanvasPacking, DataPixelChannels) {
  struct Case {
    int16_t t;
    uint8_t alpha;
  } temps[] = {{-31, 0}, {-30, 0}, {20, 8}, {1000, 183}, {1500, 255}, {32767, 255}, {-32768, 0}};
  for (auto c : temps) EXPECT_EQ(MaterialCanvas::DataPixel(1, c.t, 0).a, c.alpha) << c.t;
  EXPECT_EQ(MaterialCanvas::DataPixel(1, 20, 127).b, 254);
  EXPECT_EQ(MaterialCanvas::DataPixel(1, 20, 128).b, 255);
  EXPECT_EQ(MaterialCanvas::DataPixel(1, 20, 65535).b, 255);
  for (int code = 256; code <= 268; ++code) {
    Rgba8 p = MaterialCanvas::DataPixel(static_cast<uint16_t>(code), 20, 0);
    EXPECT_EQ(p.r, code - 256);
    EXPECT_EQ(p.g, 150);
  }
  // Codes below 256 carry their kind: samples by state, everything else itself.
  EXPECT_EQ(MaterialCanvas::DataPixel(33, 20, 0).g, 10);   // hydrogen, a gas
  EXPECT_EQ(MaterialCanvas::DataPixel(112, 20, 0).g, 11);  // mercury, a liquid
  EXPECT_EQ(MaterialCanvas::DataPixel(38, 20, 0).g, 12);   // carbon, a mineral
  EXPECT_EQ(MaterialCanvas::DataPixel(200, 20, 0).g, 200);
  EXPECT_EQ(MaterialCanvas::DataPixel(200, 20, 0).r, 200);
  // Past the catalogue: no shade class.
  EXPECT_EQ(MaterialCanvas::DataPixel(static_cast<uint16_t>(MaterialCodes::Count), 20, 0).g, 0);
  EXPECT_EQ(MaterialCanvas::ShadeClass(300), static_cast<uint8_t>(151 - 1));
  EXPECT_EQ(MaterialCanvas::PaletteWidth(), 512);
}

TEST(MaterialCanvasPacking, FluidPixelByClass) {
  struct Case {
    Element e;
    uint16_t life;
    Rgba8 expected;
  } cases[] = {
      {Element::Water, 0, {0, 255, 0, 0}},      {Element::Water, 900, {0, 255, 0, 0}},
      {Element::SaltWater, 7, {0, 255, 0, 0}},  {Element::Fire, 200, {255, 0, 0, 0}},
      {Element::Fire, 10, {90, 0, 0, 0}},       {Element::Smoke, 97, {0, 0, 254, 0}},
      {Element::Smoke, 0, {0, 0, 60, 0}},       {Element::Steam, 68, {0, 0, 0, 254}},
      {Element::Steam, 69, {0, 0, 0, 255}},     {Element::Sand, 50, {0, 0, 0, 0}},
      {Element::Lava, 50, {0, 0, 0, 0}},        {Element::Empty, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaterialCanvas::FluidPixel(static_cast<uint16_t>(c.e), c.life), c.expected) << static_cast<int>(c.e);
  }
  // Every code whose class is not one of the five packs nothing.
  for (int code = 0; code < MaterialCodes::Count; ++code) {
    uint8_t s = MaterialCanvas::ShadeClass(code);
    if (s == 2 || s == 5 || s == 9 || s == 21 || s == 174) continue;
    ASSERT_EQ(MaterialCanvas::FluidPixel(static_cast<uint16_t>(code), 40), (Rgba8{})) << code;
  }
}

TEST(MaterialCanvasPacking, DarkSkies) {
  for (int t : {0, 2, 3, 4, 5, 7, 8}) EXPECT_TRUE(MaterialCanvas::DarkSky(t)) << t;
  for (int t : {1, 6, 9}) EXPECT_FALSE(MaterialCanvas::DarkSky(t)) << t;
}

// 160 x 192 cells: 10 chunk columns, 12 chunk rows.
struct CanvasSync : ::testing::Test {
  StampedCells world{160, 192};
  MaterialCanvas canvas{160, 192};
};

TEST_F(CanvasSync, FirstSyncPacksEverything) {
  world.Set(3, 4, Element::Sand);
  EXPECT_TRUE(canvas.Sync(world.Source()));
  EXPECT_EQ(canvas.Stats().fullPacks, 1);
  EXPECT_TRUE(canvas.PackedValid());
  EXPECT_EQ(canvas.DataTexture()->GetPixel(3, 4), MaterialCanvas::DataPixel(1, 20, 0));
  // Nothing changed: nothing uploaded.
  const int dataUploads = canvas.DataTexture()->UpdateCount();
  EXPECT_FALSE(canvas.Sync(world.Source()));
  EXPECT_EQ(canvas.DataTexture()->UpdateCount(), dataUploads);
  EXPECT_EQ(canvas.Stats().fullPacks, 1);
}

TEST_F(CanvasSync, BandsOrWholeTexture) {
  canvas.Sync(world.Source());
  struct Case {
    int dirtyRows;
    int bands, whole;
  } cases[] = {{1, 1, 0}, {6, 6, 0}, {7, 0, 1}, {12, 0, 1}};
  for (auto c : cases) {
    const auto before = canvas.Stats();
    for (int j = 0; j < c.dirtyRows; ++j) world.Set(5 + j, 16 * j + 3, Element::Stone);
    EXPECT_TRUE(canvas.Sync(world.Source()));
    EXPECT_EQ(canvas.Stats().bandUploads - before.bandUploads, c.bands) << c.dirtyRows;
    EXPECT_EQ(canvas.Stats().wholeDataUploads - before.wholeDataUploads, c.whole) << c.dirtyRows;
    EXPECT_EQ(canvas.Stats().fullPacks, 1);
    for (int j = 0; j < c.dirtyRows; ++j) {
      EXPECT_EQ(canvas.DataTexture()->GetPixel(5 + j, 16 * j + 3).r, 3);
    }
    // Reset for the next case.
    for (int j = 0; j < c.dirtyRows; ++j) world.Set(5 + j, 16 * j + 3, Element::Empty, 20);
    canvas.Sync(world.Source());
  }
}

TEST_F(CanvasSync, WithoutRegionCopiesEveryUploadIsWhole) {
  canvas.Sync(world.Source());
  MaterialCanvas::BandCopySupported = false;
  const auto before = canvas.Stats();
  world.Set(5, 5, Element::Sand);
  canvas.Sync(world.Source());
  MaterialCanvas::BandCopySupported = true;
  EXPECT_EQ(canvas.Stats().bandUploads, before.bandUploads);
  EXPECT_EQ(canvas.Stats().wholeDataUploads, before.wholeDataUploads + 1);
  EXPECT_EQ(canvas.DataTexture()->GetPixel(5, 5).r, 1);
}

TEST_F(CanvasSync, UnstampedChangesWaitForTheirStamp) {
  canvas.Sync(world.Source());
  // A write without a stamp is not seen...
  world.cells[static_cast<size_t>(10 + 10 * world.w)] = static_cast<uint16_t>(Element::Sand);
  EXPECT_FALSE(canvas.Sync(world.Source()));
  // ...until the chunk is stamped (the grid does so when it detects the write).
  world.stamps[0] = world.epoch;
  EXPECT_TRUE(canvas.Sync(world.Source()));
  EXPECT_EQ(canvas.DataTexture()->GetPixel(10, 10).r, 1);
}

TEST_F(CanvasSync, SmallTemperatureChangeUploadsNothing) {
  world.Set(20, 20, Element::Stone, 22);
  canvas.Sync(world.Source());
  const auto before = canvas.Stats();
  const int uploads = canvas.DataTexture()->UpdateCount();
  // 22 and 23 degrees share a byte step.
  ASSERT_EQ(MaterialCanvas::TemperatureByte(22), MaterialCanvas::TemperatureByte(23));
  world.Set(20, 20, Element::Stone, 23);
  EXPECT_FALSE(canvas.Sync(world.Source()));
  EXPECT_EQ(canvas.DataTexture()->UpdateCount(), uploads);
  EXPECT_EQ(canvas.Stats().bandUploads, before.bandUploads);
  EXPECT_EQ(canvas.Stats().fluidUploads, before.fluidUploads);
}

TEST_F(CanvasSync, FluidUploadsOnlyWhenFluidChanges) {
  canvas.Sync(world.Source());
  int fluid = canvas.Stats().fluidUploads;
  world.Set(30, 30, Element::Sand);
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fluidUploads, fluid);
  world.Set(31, 30, Element::Water);
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fluidUploads, fluid + 1);
  EXPECT_EQ(canvas.FluidTexture()->GetPixel(31, 30), (Rgba8{0, 255, 0, 0}));
}

TEST_F(CanvasSync, FullPackWhenEverythingWokeOrArraysChanged) {
  canvas.Sync(world.Source());
  world.WakeAll();
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 2);
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 2);

  // Replaced arrays, another world object, or stamps that do not fit the chunk layout.
  std::vector<uint16_t> otherCells(world.cells);
  auto s = world.Source();
  s.cells = &otherCells;
  canvas.Sync(s);
  EXPECT_EQ(canvas.Stats().fullPacks, 3);
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 4);
  StampedCells other(160, 192);
  canvas.Sync(other.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 5);
  // A world whose epochs start again (a new world in the old one's place) is packed whole.
  canvas.Sync(other.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 5);
  other.epoch = 1;
  canvas.Sync(other.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 6);
  canvas.Sync(other.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 6);
  other.stamps.resize(3);
  canvas.Sync(other.Source());
  canvas.Sync(other.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 8);
}

// Fluid packed chunk by chunk leaves every mip level as a fresh canvas has it, also on sizes
// whose levels run out of rows or columns inside the first chunk.
TEST(MaterialCanvasSync, FluidMipsMatchAFreshCanvas) {
  for (const auto& [w, h] : {std::pair{20, 9}, std::pair{33, 17}, std::pair{1, 1}, std::pair{40, 3}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    StampedCells world(w, h);
    MaterialCanvas canvas(w, h);
    canvas.Sync(world.Source());
    for (int round = 0; round < 4; ++round) {
      for (int k = 0; k < 7; ++k) {
        const int x = (k * 13 + round * 5) % w, y = (k * 7 + round) % h;
        world.Set(x, y, k % 2 ? Element::Water : Element::Fire, 20, static_cast<uint16_t>(10 * k + round));
      }
      canvas.Sync(world.Source());
    }
    MaterialCanvas fresh(w, h);
    fresh.Sync(world.Source());
    ASSERT_EQ(canvas.FluidTexture()->MipCount(), fresh.FluidTexture()->MipCount());
    for (int level = 0; level < fresh.FluidTexture()->MipCount(); ++level) {
      EXPECT_EQ(canvas.FluidTexture()->MipLevel(level).pixels, fresh.FluidTexture()->MipLevel(level).pixels) << level;
    }
  }
}

// Every cell changing at every sync, to any code (past the table too), life and temperature:
// packed sixteen at a time or cell by cell, the textures hold what a fresh canvas packs, on widths
// whose rows end in a whole run of sixteen and in a short one, and after switching between the two.
TEST(MaterialCanvasSync, BusyRunsPackAsAFreshCanvas) {
  std::mt19937 random(17);
  for (const auto& [w, h] : {std::pair{64, 40}, std::pair{37, 21}}) {
    for (bool wide : {true, false}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << (wide ? " sixteen at a time" : " cell by cell"));
      MaterialCanvas::WidePack = wide;
      StampedCells world(w, h);
      MaterialCanvas canvas(w, h);
      canvas.Sync(world.Source());
      for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < world.cells.size(); ++i) {
          const uint32_t pick = random() % 8;
          world.cells[i] = static_cast<uint16_t>(pick == 0 ? random() : random() % MaterialCodes::Count);
          world.life[i] = static_cast<uint16_t>(pick == 1 ? random() : random() % 140);
          world.temperature[i] = static_cast<int16_t>(pick == 2 ? random() : random() % 1500 - 60);
        }
        world.cells[3] = 65535;
        world.temperature[4] = -32768;
        world.temperature[5] = 32767;
        std::fill(world.stamps.begin(), world.stamps.end(), world.epoch);
        canvas.Sync(world.Source());
        MaterialCanvas fresh(w, h);
        fresh.Sync(world.Source());
        ASSERT_EQ(canvas.Pixels(), fresh.Pixels()) << "round " << round;
        ASSERT_EQ(canvas.FluidPixels(), fresh.FluidPixels()) << "round " << round;
      }
      EXPECT_EQ(canvas.Stats().fullPacks, 1);
      // Switched over between syncs, the cells back to what the first sync packed.
      MaterialCanvas::WidePack = !wide;
      std::fill(world.cells.begin(), world.cells.end(), 0);
      std::fill(world.life.begin(), world.life.end(), 0);
      std::fill(world.temperature.begin(), world.temperature.end(), 0);
      world.Set(1, 1, Element::Fire, 900, 30);
      std::fill(world.stamps.begin(), world.stamps.end(), world.epoch);
      canvas.Sync(world.Source());
      MaterialCanvas fresh(w, h);
      fresh.Sync(world.Source());
      EXPECT_EQ(canvas.Pixels(), fresh.Pixels());
      EXPECT_EQ(canvas.FluidPixels(), fresh.FluidPixels());
    }
  }
  MaterialCanvas::WidePack = true;
}

TEST(MaterialCanvasSync, ShortArraysPackAsEmptyEveryTime) {
  MaterialCanvas canvas(160, 128);
  StampedCells world(160, 128);
  world.cells.resize(100);
  world.cells[5] = static_cast<uint16_t>(Element::Sand);
  canvas.Sync(world.Source());
  canvas.Sync(world.Source());
  EXPECT_EQ(canvas.Stats().fullPacks, 2);
  EXPECT_EQ(canvas.DataTexture()->GetPixel(5, 0).r, 1);
  EXPECT_EQ(canvas.DataTexture()->GetPixel(150, 100), MaterialCanvas::DataPixel(0, 0, 0));
}

struct CanvasDraw : ::testing::Test {
  StampedCells world{160, 128};
  MaterialCanvas canvas{160, 128};
  void TearDown() override { MaterialCanvas::MobileShadeThrottle = false; }
};

TEST_F(CanvasDraw, FirstDrawPacksAndDrawsWhilePaused) {
  canvas.Draw(world.Source(), true, 0.016f);
  EXPECT_EQ(canvas.Clock(), 0.0f);
  EXPECT_EQ(canvas.Stats().fullPacks, 1);
  EXPECT_EQ(canvas.Stats().redraws, 1);
  EXPECT_TRUE(canvas.DrawnValid());
  // Unchanged world, paused clock, same flags: nothing more.
  canvas.Draw(world.Source(), true, 0.016f);
  EXPECT_EQ(canvas.Stats().redraws, 1);
  // A change redraws even while paused.
  world.Set(1, 1, Element::Sand);
  canvas.Draw(world.Source(), true, 0.016f);
  EXPECT_EQ(canvas.Stats().redraws, 2);
}

TEST_F(CanvasDraw, ClockRedrawsAndPhoneThrottle) {
  canvas.Draw(world.Source(), false, 0.016f);
  canvas.Draw(world.Source(), false, 0.016f);
  EXPECT_EQ(canvas.Stats().redraws, 2);  // desktop: every advance
  MaterialCanvas::MobileShadeThrottle = true;
  canvas.Draw(world.Source(), false, 0.02f);
  EXPECT_EQ(canvas.Stats().redraws, 2);
  canvas.Draw(world.Source(), false, 0.02f);  // 0.04 s since the last redraw
  EXPECT_EQ(canvas.Stats().redraws, 3);
}

TEST_F(CanvasDraw, FlagsRedrawAndHeatDropsGlow) {
  canvas.Draw(world.Source(), true, 0);
  EXPECT_TRUE(canvas.DrewGlow());
  canvas.Heat = true;
  canvas.Draw(world.Source(), true, 0);
  EXPECT_EQ(canvas.Stats().redraws, 2);
  EXPECT_FALSE(canvas.DrewGlow());
  EXPECT_EQ(canvas.ViewMaterial()->GetFloat("_HeatView"), 1.0f);
  canvas.Heat = false;
  canvas.SkyTheme = 6;
  canvas.Draw(world.Source(), true, 0);
  EXPECT_EQ(canvas.Stats().redraws, 3);
  EXPECT_TRUE(canvas.DrewGlow());
  EXPECT_EQ(canvas.GlowMaterial()->GetFloat("_Dark"), 0.0f);
  EXPECT_EQ(canvas.GlowMaterial()->GetFloat("_Strength"), 0.85f);
  EXPECT_EQ(canvas.ViewMaterial()->GetFloat("_SkyTheme"), 6.0f);
}

TEST_F(CanvasDraw, LostImageRedraws) {
  canvas.Draw(world.Source(), true, 0);
  const_cast<Engine::RenderTarget&>(canvas.ImageTexture()).Release();
  canvas.Draw(world.Source(), true, 0);
  EXPECT_EQ(canvas.Stats().redraws, 2);
  EXPECT_TRUE(canvas.ImageTexture().IsCreated());
}

TEST_F(CanvasDraw, DisposedCanvasDrawsNothing) {
  canvas.Draw(world.Source(), true, 0);
  canvas.Dispose();
  EXPECT_FALSE(canvas.DrawnValid());
  EXPECT_FALSE(canvas.PackedValid());
  EXPECT_EQ(canvas.DataTexture(), nullptr);
  world.Set(3, 3, Element::Sand);
  EXPECT_FALSE(canvas.Sync(world.Source()));
  canvas.Draw(world.Source(), false, 0.1f);
  Engine::Image frame(64, 64, Rgba8{9, 9, 9, 9});
  canvas.RenderView(frame, 0, 0, 64, 64, 0, 0, 160, 128);
  EXPECT_EQ(frame.At(10, 10), (Rgba8{9, 9, 9, 9}));
  EXPECT_EQ(canvas.Stats().redraws, 1);
}

TEST(MaterialCanvasGlow, RefreshedRowsMatchAFreshCanvas) {
  StampedCells world(160, 128);
  for (int x = 40; x < 60; ++x) world.Set(x, 10, Element::Lava, 1100);
  MaterialCanvas canvas(160, 128);
  canvas.Draw(world.Source(), false, 0.1f);
  // New light far from the old one, and the old one put out.
  for (int x = 100; x < 110; ++x) world.Set(x, 100, Element::Fire, 600, 30);
  for (int x = 40; x < 60; ++x) world.Set(x, 10, Element::Stone, 20);
  canvas.Draw(world.Source(), false, 0.1f);
  MaterialCanvas fresh(160, 128);
  fresh.Draw(world.Source(), false, 0.2f);
  ASSERT_TRUE(canvas.DrewGlow());
  EXPECT_EQ(canvas.GlowTexture()->GetImage().pixels, fresh.GlowTexture()->GetImage().pixels);
  EXPECT_NE(canvas.GlowTexture()->GetPixel(104 / 4, 100 / 4), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(canvas.GlowTexture()->GetPixel(50 / 4, 10 / 4), (Rgba8{0, 0, 0, 255}));
}

TEST(MaterialCanvasGlow, MissingGlowShaderTurnsGlowOff) {
  {
    MaterialCanvas canvas(160, 128);
    Engine::Shader::Unregister("WorldGlow");
    StampedCells world(160, 128);
    canvas.Draw(world.Source(), true, 0);
    EXPECT_FALSE(canvas.Glow);
    EXPECT_FALSE(canvas.DrewGlow());
    EXPECT_EQ(canvas.Stats().redraws, 1);
    EXPECT_FALSE(canvas.EnsureGlow());
  }
  WorldShaders::Register();
  EXPECT_NE(Engine::Shader::Find("WorldGlow"), nullptr);
}

TEST(MaterialCanvasView, RenderViewWritesOnlyTheWorld) {
  StampedCells world(160, 128);
  for (int x = 0; x < 160; ++x) world.Set(x, 0, Element::Stone);
  MaterialCanvas canvas(160, 128);
  canvas.Draw(world.Source(), true, 0);
  // The world drawn at 2 px a cell, shifted so that its left part lies outside the frame and the
  // frame's right part lies past the world.
  Engine::Image frame(300, 300, Rgba8{1, 2, 3, 4});
  canvas.RenderView(frame, -40, 10, 320, 256, 0, 0, 160, 128);
  EXPECT_EQ(frame.At(0, 5), (Rgba8{1, 2, 3, 4}));       // below the world
  EXPECT_EQ(frame.At(290, 100), (Rgba8{1, 2, 3, 4}));   // right of the world
  EXPECT_NE(frame.At(0, 10), (Rgba8{1, 2, 3, 4}));      // stone row
  EXPECT_NE(frame.At(279, 265), (Rgba8{1, 2, 3, 4}));   // top right cell
  EXPECT_EQ(frame.At(100, 266), (Rgba8{1, 2, 3, 4}));   // above the world
  // At two pixels a cell the view equals the whole picture.
  const Engine::RenderTarget& image = canvas.ImageTexture();
  for (int y = 10; y < 266; y += 7) {
    for (int x = 0; x < 280; x += 5) ASSERT_EQ(frame.At(x, y), image.GetPixel(x + 40, y - 10)) << x << "," << y;
  }
}

TEST(MaterialCanvasView, UnchangedPictureIsNotComputedAgain) {
  StampedCells world(160, 128);
  world.Set(10, 10, Element::Sand);
  MaterialCanvas canvas(160, 128);
  Engine::Image frame(320, 256), again(320, 256);
  canvas.Draw(world.Source(), true, 0);
  canvas.RenderView(frame, 0, 0, 320, 256, 0, 0, 160, 128);
  EXPECT_EQ(canvas.Stats().viewRenders, 1);
  // Paused and unchanged: the next frame shows the same picture without computing it.
  canvas.Draw(world.Source(), true, 0.016f);
  canvas.RenderView(again, 0, 0, 320, 256, 0, 0, 160, 128);
  EXPECT_EQ(canvas.Stats().viewRenders, 1);
  EXPECT_EQ(again.pixels, frame.pixels);
  // Another window, a change or a running clock computes it again.
  canvas.RenderView(again, 0, 0, 320, 256, 10, 0, 170, 128);
  EXPECT_EQ(canvas.Stats().viewRenders, 2);
  world.Set(11, 10, Element::Sand);
  canvas.Draw(world.Source(), true, 0);
  canvas.RenderView(again, 0, 0, 320, 256, 10, 0, 170, 128);
  EXPECT_EQ(canvas.Stats().viewRenders, 3);
  canvas.Draw(world.Source(), false, 0.016f);
  canvas.RenderView(again, 0, 0, 320, 256, 10, 0, 170, 128);
  EXPECT_EQ(canvas.Stats().viewRenders, 4);
}

TEST(MaterialCanvasView, ZoomedViewMatchesPicture) {
  StampedCells world(160, 128);
  for (int x = 0; x < 160; ++x)
    for (int y = 0; y < 40; ++y) world.Set(x, y, (x + y) % 3 ? Element::Sand : Element::Water, 20);
  MaterialCanvas canvas(160, 128);
  canvas.Draw(world.Source(), true, 0);
  const Engine::RenderTarget& image = canvas.ImageTexture();
  // Cells 10..30 x 5..25 at 12 frame pixels a cell: each picture pixel becomes a 6 x 6 block.
  Engine::Image frame(240, 240);
  canvas.RenderView(frame, 0, 0, 240, 240, 10, 5, 30, 25);
  for (int y = 0; y < 240; y += 5) {
    for (int x = 0; x < 240; x += 5) ASSERT_EQ(frame.At(x, y), image.GetPixel(20 + x / 6, 10 + y / 6)) << x << "," << y;
  }
  // Zoomed out (a thumbnail) every frame pixel still shows a picture pixel of its cell.
  Engine::Image thumb(40, 32);
  canvas.RenderView(thumb, 0, 0, 40, 32, 0, 0, 160, 128);
  EXPECT_NE(thumb.At(20, 2), thumb.At(20, 30));
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

// The picture of one 16 x 16 block of a single material, read at the block's middle.
struct BlockPicture {
  StampedCells world{160, 128};
  MaterialCanvas canvas{160, 128};
  Rgba8 Render(int code, int16_t t = 20, uint16_t life = 0) {
    for (int y = 56; y < 72; ++y)
      for (int x = 72; x < 88; ++x) world.Set(x, y, static_cast<Element>(code), t, life);
    canvas.Draw(world.Source(), true, 0);
    Engine::Image frame(320, 256);
    canvas.RenderView(frame, 0, 0, 320, 256, 0, 0, 160, 128);
    // Average a few cells, so the grain of powders does not decide.
    int r = 0, g = 0, b = 0;
    for (int k = 0; k < 16; ++k) {
      const Rgba8 p = frame.At(2 * (76 + k % 4) + 1, 2 * (60 + k / 4));
      r += p.r;
      g += p.g;
      b += p.b;
    }
    return Rgba8{static_cast<uint8_t>(r / 16), static_cast<uint8_t>(g / 16), static_cast<uint8_t>(b / 16), 255};
  }
};

TEST(MaterialViewLooks, HighCodesReadThePalette) {
  // Charcoal (266) packs R = 10 like Gas (10); G = 150 tells them apart.
  BlockPicture a, b;
  const Rgba8 charcoal = a.Render(static_cast<int>(Element::Charcoal));
  const Rgba8 gas = b.Render(static_cast<int>(Element::Gas));
  const Rgba8 swatch = a.canvas.PaletteTexture()->GetPixel(static_cast<int>(Element::Charcoal), 0);
  EXPECT_NE(charcoal, gas);
  EXPECT_LT(std::abs(charcoal.r - swatch.r) + std::abs(charcoal.g - swatch.g) + std::abs(charcoal.b - swatch.b), 90);
  // Palette entries of the catalogues are written, the core ones are not.
  EXPECT_EQ(a.canvas.PaletteTexture()->GetPixel(5, 0), (Rgba8{}));
  EXPECT_NE(a.canvas.PaletteTexture()->GetPixel(33, 0), (Rgba8{}));
}

TEST(MaterialViewLooks, HeatViewMapsTemperature) {
  BlockPicture hot, cold, mild;
  hot.canvas.Heat = cold.canvas.Heat = mild.canvas.Heat = true;
  const Rgba8 h = hot.Render(static_cast<int>(Element::Stone), 1000);
  const Rgba8 c = cold.Render(static_cast<int>(Element::Stone), -25);
  const Rgba8 m = mild.Render(static_cast<int>(Element::Stone), 20);
  EXPECT_GT(h.r, h.b + 60);
  EXPECT_GT(c.b, c.r + 60);
  EXPECT_GT(m.g, m.r);
}

TEST(MaterialViewLooks, SkyOffIsPlainAndWaterIsBlue) {
  BlockPicture plain;
  plain.canvas.Sky = false;
  EXPECT_EQ(plain.Render(0), (Rgba8{10, 19, 40, 255}));
  BlockPicture water;
  const Rgba8 w = water.Render(static_cast<int>(Element::Water));
  EXPECT_GT(w.b, w.r + 80);
  BlockPicture lava;
  const Rgba8 l = lava.Render(static_cast<int>(Element::Lava), 1100);
  EXPECT_GT(l.r, 200);
  EXPECT_LT(l.b, 120);
}

}  // namespace
}  // namespace Kestrum2D
