#include <gtest/gtest.h>

#include "render/MaterialCanvas.h"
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

}  // namespace
}  // namespace Kestrum2D
