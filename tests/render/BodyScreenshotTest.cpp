// Pictures of the body layer for a person to open: modelled bodies standing in a small world,
// a close-up of heat, wetness and char on one body, and the collision mask the grid reads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "life/LifeWorld.h"
#include "models/kit/BodyModels.h"
#include "render/BodyScene.h"

namespace Kestrum2D {
namespace {

using Testing::SceneH;
using Testing::SceneW;
using Testing::ShotDir;

constexpr int Zoom = 4;

// The picture-test world with bodies over it.
class BodiesView : public Testing::BodyLayerView {
 public:
  void Awake() override {
    BodyLayerView::Awake();
    const int species[] = {7, 2, 1, 11, 12, 6, 14, 17, 5, 13, 19, 22, 0};
    const float xs[] = {20, 34, 46, 60, 80, 126, 205, 250, 262, 40, 170, 300, 150};
    const float ys[] = {36, 38, 38, 36, 34, 34, 34, 20, 20, 80, 90, 6, 14};
    for (int i = 0; i < 13; ++i) {
      CreatureState c;
      c.id = i + 1;
      c.species = species[i];
      c.x = xs[i];
      c.y = ys[i];
      c.direction = i % 3 == 0 ? -1.0f : 1.0f;
      LifeWorld::Surface(c);
      bodies.push_back(c);
    }
    // The T. rex stands half in the hot pit side: heat on its lower half, its front wet.
    CreatureState& rex = bodies[5];
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 24; ++col) {
        const size_t k = static_cast<size_t>(col + 24 * row);
        if (row < 9) rex.heat[k] = 0.9f;
        if (col > 14) rex.wet[k] = 0.8f;
        if (col < 9 && row > 4) rex.charMap[k] = 0.7f;
      }
    rex.burnTime = 1;
  }
};

struct BodyPictures : ::testing::Test {
  void SetUp() override {
    SandWorld::Configure(SceneW, SceneH);
    LifeWorld::BodyScale = 2;
    BodyModels::Install();
  }
  void TearDown() override {
    NativeBodies::SetModelDraw(nullptr);
    SandWorld::Configure(320, 300);
    LifeWorld::BodyScale = 1;
  }
};

Engine::Image Shoot(const std::filesystem::path& file, float zoom, float cx, float cy, BodiesView** out = nullptr) {
  Engine::HeadlessBackend::Options options;
  options.width = SceneW * Zoom;
  options.height = SceneH * Zoom;
  Engine::HeadlessBackend backend(options);
  Engine::App app(backend);
  BodiesView* view = nullptr;
  app.SetFirstScene([&](Engine::App& a) {
    view = &a.Create<BodiesView>("Bodies");
    const float hw = SceneW / 2.0f / zoom, hh = SceneH / 2.0f / zoom;
    view->x0 = zoom > 1 ? cx - hw : 0;
    view->x1 = zoom > 1 ? cx + hw : SceneW;
    view->y0 = zoom > 1 ? cy - hh : 0;
    view->y1 = zoom > 1 ? cy + hh : SceneH;
  });
  app.Startup();
  for (int f = 1; f <= 3; ++f) {
    if (f == 3) app.CaptureScreenshot(file);
    app.RunFrame();
  }
  Engine::Image shot = Engine::Png::Decode(Engine::Files::ReadAllBytes(file));
  if (out) {
    // The mask the grid reads: owner colours on black.
    Engine::Files::WriteAllBytes(ShotDir() / "bodies-mask.png", Engine::Png::Encode(Testing::OwnerMaskImage(*view->world)));
    *out = view;
  }
  app.Shutdown();
  return shot;
}

TEST_F(BodyPictures, BodiesStandInTheWorld) {
  BodiesView* view = nullptr;
  Engine::Image shot = Shoot(ShotDir() / "bodies-world.png", 1, 0, 0, &view);
  ASSERT_EQ(shot.width, SceneW * Zoom);
}

TEST_F(BodyPictures, HeatWetAndCharCloseUp) {
  Engine::Image shot = Shoot(ShotDir() / "bodies-surface.png", 2.5f, 126, 50);
  ASSERT_EQ(shot.width, SceneW * Zoom);
}

}  // namespace
}  // namespace Kestrum2D
