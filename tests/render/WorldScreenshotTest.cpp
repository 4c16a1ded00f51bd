// A headless run of a small world: sand, water, lava, steam, fire and smoke drawn through the
// canvas into the frame and written as "world-scene.png" in the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/storage/Png.h"
#include "render/WorldScene.h"

namespace Kestrum2D {
namespace {

using Testing::ShotDir;
using Testing::WorldView;
constexpr int GridW = Testing::SceneW, GridH = Testing::SceneH, Zoom = 4;

struct WorldScreenshot : ::testing::Test {
  void SetUp() override { SandWorld::Configure(GridW, GridH); }
  void TearDown() override { SandWorld::Configure(320, 300); }
};

Engine::Image RunAndCapture(const std::filesystem::path& file, int sky, int frames, float zoom = 1) {
  Engine::HeadlessBackend::Options options;
  options.width = GridW * Zoom;
  options.height = GridH * Zoom;
  options.frames = frames;
  Engine::HeadlessBackend backend(options);
  Engine::App app(backend);
  app.SetFirstScene([sky, zoom](Engine::App& a) {
    WorldView& view = a.Create<WorldView>("World");
    view.sky = sky;
    // A close-up of the lava pit and the burning tree.
    const float hw = GridW / 2.0f / zoom, hh = GridH / 2.0f / zoom, cx = 240, cy = 40;
    view.x0 = zoom > 1 ? cx - hw : 0;
    view.x1 = zoom > 1 ? cx + hw : GridW;
    view.y0 = zoom > 1 ? cy - hh : 0;
    view.y1 = zoom > 1 ? cy + hh : GridH;
  });
  app.Startup();
  for (int f = 1; f <= frames; ++f) {
    if (f == frames) app.CaptureScreenshot(file);
    app.RunFrame();
  }
  app.Shutdown();
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Engine::Png::Decode(bytes);
}

// The frame pixel at the middle of a cell.
Engine::Rgba8 AtCell(const Engine::Image& shot, int cx, int cy) { return shot.At(cx * Zoom + Zoom / 2, cy * Zoom + Zoom / 2); }

TEST_F(WorldScreenshot, SceneLooksLikeItsMaterials) {
  const std::filesystem::path file = ShotDir() / "world-scene.png";
  const Engine::Image shot = RunAndCapture(file, 0, 50);
  ASSERT_EQ(shot.width, GridW * Zoom);
  ASSERT_EQ(shot.height, GridH * Zoom);
  const auto sand = AtCell(shot, 50, 10), water = AtCell(shot, 140, 8), stone = AtCell(shot, 20, 2);
  const auto sky = AtCell(shot, 160, 170);
  // Sand is warm yellow, water blue, stone grey, the lab sky a deep night blue.
  EXPECT_GT(sand.r, 180);
  EXPECT_GT(sand.g, sand.b + 50);
  EXPECT_GT(water.b, water.r + 80);
  EXPECT_LT(std::abs(stone.r - stone.g), 30);
  EXPECT_LT(sky.r + sky.g + sky.b, 180);
  EXPECT_GT(sky.b, sky.r);
  // Somewhere above the pit and the fire the steam and smoke are lighter than the sky.
  int hazy = 0;
  for (int y = 24; y < 120; ++y)
    for (int x = 188; x < 300; ++x) {
      const auto p = AtCell(shot, x, y);
      if (p.r + p.g + p.b > sky.r + sky.g + sky.b + 90) ++hazy;
    }
  EXPECT_GT(hazy, 20);
  // Something still glows red-orange in the pit or the fire.
  int hot = 0;
  for (int y = 6; y < 80; ++y)
    for (int x = 190; x < 290; ++x) {
      const auto p = AtCell(shot, x, y);
      if (p.r > 200 && p.g < 190 && p.b < 110) ++hot;
    }
  EXPECT_GT(hot, 20);
}

TEST_F(WorldScreenshot, DaySkyIsBright) {
  const std::filesystem::path file = ShotDir() / "world-scene-day.png";
  const Engine::Image shot = RunAndCapture(file, 9, 20);
  const auto sky = AtCell(shot, 160, 120);
  EXPECT_GT(sky.b, 200);
  EXPECT_GT(sky.r + sky.g + sky.b, 450);
}

TEST_F(WorldScreenshot, CloseUpKeepsCellsSquare) {
  const std::filesystem::path file = ShotDir() / "world-scene-closeup.png";
  const Engine::Image shot = RunAndCapture(file, 0, 50, 4);
  // At four times the zoom one cell is 16 frame pixels, and each of its 2 x 2 picture pixels a
  // flat 8 x 8 block (the window starts on a cell edge).
  int flat = 0, blocks = 0;
  for (int by = 0; by < shot.height / 8; by += 3)
    for (int bx = 0; bx < shot.width / 8; bx += 3) {
      ++blocks;
      const auto p = shot.At(bx * 8, by * 8);
      flat += p == shot.At(bx * 8 + 7, by * 8 + 7) && p == shot.At(bx * 8 + 5, by * 8 + 2);
    }
  EXPECT_EQ(flat, blocks);
}

}  // namespace
}  // namespace Kestrum2D
