// A headless run of a small world: sand, water, lava, steam, fire and smoke drawn through the
// canvas into the frame and written as "world-scene.png" in the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/storage/Png.h"
#include "render/MaterialCanvas.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

constexpr int GridW = 320, GridH = 180, Zoom = 4;

// Builds the scene, steps it every frame and draws it over the whole frame.
class WorldView : public Engine::Component {
 public:
  int sky = 0;
  std::unique_ptr<SandWorld> world;
  std::unique_ptr<MaterialCanvas> canvas;

  void Awake() override {
    world = std::make_unique<SandWorld>();
    SandWorld& w = *world;
    w.Rect(0, 0, GridW, 6, Element::Stone);
    // A sand dune on the left.
    for (int x = 4; x < 96; ++x) w.Rect(x, 6, 1, 34 - std::abs(x - 50) * 2 / 3, Element::Sand);
    // A pool of water that runs into a lava pit through a gap.
    w.Rect(104, 6, 4, 44, Element::Stone);
    w.Rect(108, 6, 80, 34, Element::Water);
    w.Rect(188, 20, 4, 30, Element::Stone);
    w.Rect(192, 6, 60, 14, Element::Lava);
    w.Rect(252, 6, 4, 30, Element::Stone);
    // A burning tree trunk on the right.
    w.Rect(272, 6, 10, 50, Element::Wood);
    w.Rect(264, 56, 26, 6, Element::Plant);
    w.Paint(277, 66, 6, Element::Fire);
    canvas = std::make_unique<MaterialCanvas>();
  }

  void Update() override {
    world->Step();
    canvas->SkyTheme = sky;
    canvas->Draw(*world, false);
  }

  void LateUpdate() override {
    Engine::Image& frame = GetApp().Framebuffer();
    canvas->RenderView(frame, 0, 0, frame.width, frame.height, 0, 0, GridW, GridH);
  }
};

struct WorldScreenshot : ::testing::Test {
  void SetUp() override { SandWorld::Configure(GridW, GridH); }
  void TearDown() override { SandWorld::Configure(320, 300); }
};

Engine::Image RunAndCapture(const std::filesystem::path& file, int sky, int frames) {
  Engine::HeadlessBackend::Options options;
  options.width = GridW * Zoom;
  options.height = GridH * Zoom;
  options.frames = frames;
  Engine::HeadlessBackend backend(options);
  Engine::App app(backend);
  app.SetFirstScene([sky](Engine::App& a) { a.Create<WorldView>("World").sky = sky; });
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
  const std::filesystem::path file = std::filesystem::current_path() / "world-scene.png";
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
  const std::filesystem::path file = std::filesystem::current_path() / "world-scene-day.png";
  const Engine::Image shot = RunAndCapture(file, 9, 20);
  const auto sky = AtCell(shot, 160, 120);
  EXPECT_GT(sky.b, 200);
  EXPECT_GT(sky.r + sky.g + sky.b, 450);
}

}  // namespace
}  // namespace Kestrum2D
