/*
 * Checks the scene tables and cell layouts against literal values, without opening the app. The
 * fixture gives each test a fresh 320 by 300 grid, and Build lays a scene out through two
 * callbacks that record the bodies and devices they are handed. A test then reads cells from the
 * grid and placements from the two vectors. The last test passes null callbacks and steps the
 * world instead.
 */
#include "app/scenes/ScenePresets.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

class ScenePresetsTest : public ::testing::Test {
 protected:
  // The grid size is set through a static call, not a constructor argument, so it has to be in
  // place before the world is built.
  void SetUp() override {
    SandWorld::Configure(320, 300);
    world = std::make_unique<SandWorld>();
  }
  void Build(int p) {
    bodies.clear();
    devices.clear();
    // The slab fills the ten top rows, 290 to 299. The check at (10, 295) can therefore read 0
    // only if Layout cleared the grid before drawing.
    world->Rect(0, 290, 320, 10, Element::Stone);  // whatever was there before
    ScenePresets::Layout(
        *world, p,
        [this](const BodyPlacement& b) {
          bodies.push_back(b);
          return true;
        },
        [this](int type, int x, int y) {
          devices.emplace_back(type, x, y);
          return true;
        });
  }
  int At(int x, int y) const { return world->CellAt(x, y); }

  std::unique_ptr<SandWorld> world;
  std::vector<BodyPlacement> bodies;
  std::vector<std::tuple<int, int, int>> devices;
};

TEST_F(ScenePresetsTest, EveryScenesCaptionHintAndTools) {
  struct Case {
    int scene;
    const char* caption;
    const char* hint;
    int selected, brush;
    bool paused;
    int tab;
  };
  const Case cases[] = {
      {0, "Garden discovery", "Choose something below, then touch the world", 2, 4, false, 0},
      {1, "Hot & cold", "Erase the middle divider, then press Play", 0, 4, true, 0},
      {2, "Build a circuit", "Press Play, then C or tap the switch. Fireworks ignite along the upper fuse", 8, 3, true, 0},
      {3, "Reaction theatre",
       "Slow motion \u00b7 Play to watch bite, swallow and contact burning. Use Speed \u2212/+ below.", 2, 4, true, 0},
      {4, "Blank sandbox", "Choose something below, then touch the world", 1, 4, false, 0},
      {5, "Chain reactions", "Press Play: pouring, growth, cooling and combustion chains", 2, 4, true, 0},
      {6, "Animal gallery", "Pixel menagerie \u00b7 use the arrows to explore each room", 1, 4, true, 2},
      {7, "Wild encounters", "Press Play to watch food chains, fly swatting and elephant stomping", 1, 4, true, 2},
      {8, "Dinosaur park", "Press Play to watch dinosaur fights and lions breaking cage walls", 1, 4, true, 2},
      {9, "Farm meadow", "Press Play: cows, sheep and horses graze the meadow plants", 1, 4, true, 2},
      {10, "Worm garden", "Press Play: earthworms tunnel the damp soil into compost", 1, 4, true, 2},
      {11, "Traffic town", "Press Play: traffic drives head-on. Watch the crashes!", 1, 4, true, 2},
      {12, "Volcano island", "Press Play: lava pours down the volcano into the sea", 1, 4, true, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScenePresets::Caption(c.scene), c.caption);
    EXPECT_EQ(ScenePresets::Hint(c.scene), c.hint);
    ScenePresets::Setup s = ScenePresets::SetupOf(c.scene);
    EXPECT_EQ(s.selected, c.selected) << c.scene;
    EXPECT_EQ(s.brush, c.brush) << c.scene;
    EXPECT_EQ(s.paused, c.paused) << c.scene;
    EXPECT_EQ(s.tab, c.tab) << c.scene;
  }
  // A scene number beyond the table gets the volcano note of scene 12 instead of an empty text or
  // a failure.
  EXPECT_EQ(ScenePresets::MoreSceneNote(42), "Press Play: lava pours down the volcano into the sea");
  EXPECT_EQ(ScenePresets::SetupOf(2).cursor, (Engine::Vec2{105, 79}));
  // Scene 3 zooms by the size it is given, 1.4 at 1600 by 300 and about 1.11 at 300 by 200, while
  // scene 0 stays at 1 even in the wide view.
  EXPECT_FLOAT_EQ(ScenePresets::ShowcaseZoom(3, 1600, 300), 1.4f);
  EXPECT_FLOAT_EQ(ScenePresets::ShowcaseZoom(3, 300, 200), 1.1111112f);
  EXPECT_FLOAT_EQ(ScenePresets::ShowcaseZoom(0, 1600, 300), 1);
}

TEST_F(ScenePresetsTest, FixedLayouts) {
  Build(1);
  EXPECT_EQ(At(157, 143), Code(Element::Stone));  // the divider stops two rows below the walls
  EXPECT_EQ(At(157, 144), 0);
  // The side walls at x 30 and 288 end at row 145. With the divider ending at 143, rows 144 and
  // 145 stay open between the two halves.
  EXPECT_EQ(At(30, 145), Code(Element::Stone));
  EXPECT_EQ(At(288, 145), Code(Element::Stone));
  EXPECT_EQ(At(30, 146), 0);
  EXPECT_EQ(At(100, 100), Code(Element::Water));
  EXPECT_EQ(At(200, 100), Code(Element::Lava));
  EXPECT_EQ(At(100, 8), Code(Element::Sand));
  EXPECT_EQ(At(10, 295), 0);  // the grid was cleared first

  Build(2);
  // Comparing the whole vector pins the order of the device callbacks as well as each type, x and
  // y.
  EXPECT_EQ(devices, (std::vector<std::tuple<int, int, int>>{{27, 45, 35}, {29, 105, 75}, {28, 185, 75}}));
  EXPECT_EQ(At(60, 50), Code(Element::Copper));
  EXPECT_EQ(At(150, 20), Code(Element::Copper));
  EXPECT_EQ(At(158, 135), Code(Element::Firework));
  EXPECT_EQ(At(72, 135), Code(Element::Fire));
  // Burning cells carry a value in the separate life array, indexed by Id. A layout that wrote
  // just the element would pass the line above and fail here.
  EXPECT_EQ(world->life[world->Id(72, 135)], 220);
  EXPECT_EQ(At(25, 240), Code(Element::TNT));
  EXPECT_EQ(At(250, 240), Code(Element::CarbonDioxide));

  Build(3);
  // An assertion, because the lines below index up to bodies[4] and would read past the end of a
  // shorter list.
  ASSERT_EQ(bodies.size(), 5u);
  EXPECT_EQ(bodies[0].species, 1);
  EXPECT_EQ(bodies[1].species, 6);
  EXPECT_EQ(bodies[4].species, 9);
  EXPECT_EQ(bodies[4].y, 115);
  EXPECT_EQ(At(55, 29), Code(Element::Fire));
  EXPECT_EQ(At(300, 17), Code(Element::Sand));

  Build(5);
  EXPECT_EQ(At(20, 80), Code(Element::CalciumCarbide));
  EXPECT_EQ(At(23, 20), Code(Element::Seed));
  EXPECT_EQ(At(46, 154), 0);  // the draining tank's gap
  EXPECT_EQ(At(250, 35), Code(Element::Ice));
  EXPECT_EQ(At(283, 77), Code(Element::Fire));
  EXPECT_EQ(At(123, 57), Code(Element::Fire));

  // For these scenes Layout clears the grid and draws nothing, so all 96,000 cells are empty, the
  // slab from Build included. StarterWorlds::BuildMoreScene draws scenes 9 to 12.
  for (int p : {0, 4, 6, 7, 8, 9, 10, 11, 12}) {
    Build(p);
    EXPECT_EQ(world->Count(0), 320 * 300) << p;
    EXPECT_TRUE(bodies.empty() && devices.empty()) << p;
  }
}

TEST_F(ScenePresetsTest, ScenesRunWithoutHelpers) {
  // Without a life world or a circuit layer the layouts still draw their cells.
  ScenePresets::Layout(*world, 2, nullptr, nullptr);
  EXPECT_EQ(At(60, 50), Code(Element::Copper));
  ScenePresets::Layout(*world, 3, nullptr, nullptr);
  EXPECT_EQ(At(55, 29), Code(Element::Fire));
  // Nothing is compared after these steps. They show that a world laid out without its bodies and
  // devices can still be stepped.
  for (int i = 0; i < 40; ++i) world->Step();
}

}  // namespace
}  // namespace Kestrum2D
