// The built models standing, flying and swimming in a small world, drawn by the body renderer
// through the model hook: "models-world.png" and the grid's collision mask "models-world-mask.png"
// beside the test program, for a person to open.
#include <gtest/gtest.h>

#include <memory>
#include <set>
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
constexpr int Ground = 10;
constexpr int Pond = 22;

struct Placed {
  int species;
  float x, y;
};

// Plants first so that animals stand in front of them.
const std::vector<Placed>& Cast() {
  static const std::vector<Placed> cast = {
      {5, 30, Ground},   {17, 70, Ground},  {30, 100, Ground}, {16, 140, Ground}, {28, 178, Ground},
      {24, 204, Ground}, {34, 238, Ground}, {15, 150, Ground}, {10, 10, Ground},  {18, 22, Ground},
      {47, 38, Ground},  {3, 56, Ground},   {11, 84, Ground},  {12, 120, Ground}, {14, 164, Ground},
      {45, 196, Ground}, {21, 218, Ground}, {44, 232, Ground}, {13, 40, 110},     {23, 90, 125},
      {4, 150, 105},     {19, 172, 100},    {9, 200, 112},     {42, 275, 60},     {41, 230, 70},
      {0, 268, 13},      {39, 300, 14},     {37, 262, Pond - 2}, {38, 302, Pond - 3}, {29, 284, Pond - 1},
  };
  return cast;
}

// A flat meadow with a pond on the right.
class ModelsView : public Testing::BodyLayerView {
 public:
  void Awake() override {
    BodyLayerView::Awake();
    SandWorld& w = *world;
    w.Clear();
    w.Rect(0, 0, SceneW, Ground - 3, Element::Stone);
    w.Rect(0, Ground - 3, 250, 3, Element::Soil);
    w.Rect(250, 0, 3, Pond + 4, Element::Stone);
    w.Rect(253, Ground - 6, SceneW - 253, Pond - Ground + 6, Element::Water);
    int id = 1;
    for (const Placed& p : Cast()) {
      CreatureState c;
      c.id = id++;
      c.species = p.species;
      c.x = p.x;
      c.y = p.y;
      c.age = 0.1f * static_cast<float>(id);
      c.direction = id % 4 == 0 ? -1.0f : 1.0f;
      LifeWorld::Surface(c);
      bodies.push_back(c);
    }
  }
};

TEST(ModelWorld, BuiltModelsStandInTheWorldAndFillTheMask) {
  SandWorld::Configure(SceneW, SceneH);
  LifeWorld::BodyScale = 1;
  BodyModels::Install();
  Engine::HeadlessBackend::Options options;
  options.width = SceneW * Zoom;
  options.height = SceneH * Zoom;
  Engine::HeadlessBackend backend(options);
  Engine::App app(backend);
  ModelsView* view = nullptr;
  app.SetFirstScene([&](Engine::App& a) { view = &a.Create<ModelsView>("Models"); });
  app.Startup();
  const auto file = ShotDir() / "models-world.png";
  for (int f = 1; f <= 3; ++f) {
    if (f == 3) app.CaptureScreenshot(file);
    app.RunFrame();
  }
  SandWorld& w = *view->world;
  std::set<int> owners;
  for (size_t k = 0; k < w.bodyMask.size(); ++k)
    if (w.bodyMask[k]) owners.insert(w.bodyOwners[k]);
  Engine::Files::WriteAllBytes(ShotDir() / "models-world-mask.png", Engine::Png::Encode(Testing::OwnerMaskImage(w)));
  app.Shutdown();
  // Every body's model reached the mask under its own id.
  for (int id = 1; id <= static_cast<int>(Cast().size()); ++id) EXPECT_TRUE(owners.count(id)) << "body " << id;
  EXPECT_TRUE(std::filesystem::exists(file));
  SandWorld::Configure(320, 300);
}

}  // namespace
}  // namespace Kestrum2D
