// The built models standing, flying and swimming in a small world, drawn by the body renderer
// through the model hook: "models-world.png" and the grid's collision mask "models-world-mask.png"
// beside the test program, for a person to open.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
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
  void (*set)(CreatureState&) = nullptr;  // damage, action and the like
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
      {49, 130, Ground}, {60, 246, Ground}, {53, 120, 140},   {54, 250, 135},
  };
  return cast;
}

// Species of the later ranges: walkers, machines and props on the meadow, fliers above it and
// swimmers in the pond.
const std::vector<Placed>& LateCast() {
  static const std::vector<Placed> cast = {
      {150, 20, Ground},  {159, 50, Ground},  {126, 70, Ground},  {162, 88, Ground},   {153, 112, Ground},
      {170, 138, Ground}, {166, 152, Ground}, {164, 168, Ground}, {169, 184, Ground},  {163, 198, Ground},
      {165, 212, Ground}, {171, 228, Ground}, {100, 12, Ground},  {106, 40, Ground},   {119, 80, Ground},
      {109, 122, Ground}, {128, 148, Ground}, {136, 176, Ground}, {125, 202, Ground},  {155, 236, Ground},
      {130, 30, 110},     {117, 90, 120},     {151, 160, 130},    {149, 210, 112},     {115, 250, 100},
      {124, 130, 95},     {160, 60, 140},     {161, 300, 60},     {138, 270, 12},      {113, 300, 8},
      {135, 285, Pond - 4},
  };
  return cast;
}

// The researcher among the road vehicles: a dented car, a crushed truck, a swatting researcher,
// a scratched police car with its springs at work, and the monster truck wading in the pond.
const std::vector<Placed>& RoadCast() {
  static const std::vector<Placed> cast = {
      {22, 22, Ground, [](CreatureState& b) { b.chassisDamage = 0.3f, b.damageFront = 0.7f; }},
      {61, 62, Ground, [](CreatureState& b) { b.action = 9; }},
      {62, 96, Ground, [](CreatureState& b) { b.action = 15; }},
      {63, 140, Ground},
      {64, 190, Ground, [](CreatureState& b) { b.action = 13; }},
      {96, 230, Ground, [](CreatureState& b) { b.chassisDamage = 0.15f, b.suspensionFront = 0.6f; }},
      {148, 292, Ground - 6},
      {7, 44, Ground},
      {7, 118, Ground, [](CreatureState& b) { b.action = 3; }},
  };
  return cast;
}

// A flat meadow with a pond on the right.
class ModelsView : public Testing::BodyLayerView {
 public:
  static inline const std::vector<Placed>* cast = nullptr;

  void Awake() override {
    BodyLayerView::Awake();
    SandWorld& w = *world;
    w.Clear();
    w.Rect(0, 0, SceneW, Ground - 3, Element::Stone);
    w.Rect(0, Ground - 3, 250, 3, Element::Soil);
    w.Rect(250, 0, 3, Pond + 4, Element::Stone);
    w.Rect(253, Ground - 6, SceneW - 253, Pond - Ground + 6, Element::Water);
    int id = 1;
    for (const Placed& p : *cast) {
      CreatureState c;
      c.id = id++;
      c.species = p.species;
      c.x = p.x;
      c.y = p.y;
      c.age = 0.1f * static_cast<float>(id);
      c.direction = id % 4 == 0 ? -1.0f : 1.0f;
      if (p.set) p.set(c);
      LifeWorld::Surface(c);
      bodies.push_back(c);
    }
  }
};

// Runs the scene with `cast` for three frames, writes its picture and the grid's owner mask,
// and checks that every body reached the mask under its own id.
void RunScene(const std::vector<Placed>& cast, const std::string& name) {
  SandWorld::Configure(SceneW, SceneH);
  LifeWorld::BodyScale = 1;
  BodyModels::Install();
  ModelsView::cast = &cast;
  Engine::HeadlessBackend::Options options;
  options.width = SceneW * Zoom;
  options.height = SceneH * Zoom;
  Engine::HeadlessBackend backend(options);
  Engine::App app(backend);
  ModelsView* view = nullptr;
  app.SetFirstScene([&](Engine::App& a) { view = &a.Create<ModelsView>("Models"); });
  app.Startup();
  const auto file = ShotDir() / (name + ".png");
  for (int f = 1; f <= 3; ++f) {
    if (f == 3) app.CaptureScreenshot(file);
    app.RunFrame();
  }
  SandWorld& w = *view->world;
  std::set<int> owners;
  for (size_t k = 0; k < w.bodyMask.size(); ++k)
    if (w.bodyMask[k]) owners.insert(w.bodyOwners[k]);
  Engine::Files::WriteAllBytes(ShotDir() / (name + "-mask.png"), Engine::Png::Encode(Testing::OwnerMaskImage(w)));
  app.Shutdown();
  for (int id = 1; id <= static_cast<int>(cast.size()); ++id)
    EXPECT_TRUE(owners.count(id)) << "body " << id << ", species " << cast[static_cast<size_t>(id - 1)].species;
  EXPECT_TRUE(std::filesystem::exists(file));
  SandWorld::Configure(320, 300);
}

TEST(ModelWorld, BuiltModelsStandInTheWorldAndFillTheMask) { RunScene(Cast(), "models-world"); }

TEST(ModelWorld, LateModelsStandInTheWorldAndFillTheMask) { RunScene(LateCast(), "models-late-world"); }

TEST(ModelWorld, RoadVehiclesAndTheResearcherFillTheMask) { RunScene(RoadCast(), "models-road-world"); }

}  // namespace
}  // namespace Kestrum2D
