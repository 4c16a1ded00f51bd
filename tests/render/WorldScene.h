#pragma once
// A small stepped world for the picture tests: sand, water running into lava (steam), a burning
// tree (fire and smoke), drawn through the canvas over the whole frame each frame.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "render/MaterialCanvas.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D::Testing {

constexpr int SceneW = 320, SceneH = 180;

// Where the pictures go: beside the test program (in the build tree), else the temp folder.
inline std::filesystem::path ShotDir() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::temp_directory_path() : exe.parent_path();
}

class WorldView : public Engine::Component {
 public:
  int sky = 0;
  // The cells shown: the whole grid unless a close-up was asked for.
  float x0 = 0, y0 = 0, x1 = SceneW, y1 = SceneH;
  std::unique_ptr<SandWorld> world;
  std::unique_ptr<MaterialCanvas> canvas;

  void Awake() override {
    world = std::make_unique<SandWorld>();
    SandWorld& w = *world;
    w.Rect(0, 0, SceneW, 6, Element::Stone);
    for (int x = 4; x < 96; ++x) w.Rect(x, 6, 1, 34 - std::abs(x - 50) * 2 / 3, Element::Sand);
    w.Rect(104, 6, 4, 44, Element::Stone);
    w.Rect(108, 6, 80, 34, Element::Water);
    w.Rect(188, 20, 4, 30, Element::Stone);
    w.Rect(192, 6, 60, 14, Element::Lava);
    w.Rect(252, 6, 4, 30, Element::Stone);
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
    canvas->RenderView(frame, 0, 0, frame.width, frame.height, x0, y0, x1, y1);
  }
};

}  // namespace Kestrum2D::Testing
