/*
 * Checks the starter world builder and its random generator against literal values. Make sets the
 * grid size, replaces the world, clears the recorded bodies and returns a builder for that world,
 * so a builder from an earlier Make must not be used after the next one. Stations and animal
 * counts depend on the width, which is why several tests repeat a scene on grids of different
 * sizes. TearDown puts the shared size back to 320 by 300.
 */
#include "app/scenes/StarterWorlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/scenes/SubtractiveRandom.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

class StarterWorldsTest : public ::testing::Test {
 protected:
  void TearDown() override { SandWorld::Configure(320, 300); }

  StarterWorlds Make(int w, int h) {
    SandWorld::Configure(w, h);
    world = std::make_unique<SandWorld>();
    bodies.clear();
    return StarterWorlds(*world, [this](const BodyPlacement& b) {
      bodies.push_back(b);
      return true;
    });
  }
  int At(int x, int y) const { return world->CellAt(x, y); }
  // Returns copies in the order they were placed. The list is empty if the species was never
  // placed, and callers that use at(0) then get an exception instead of a bad read.
  std::vector<BodyPlacement> Of(int species) const {
    std::vector<BodyPlacement> out;
    for (const BodyPlacement& b : bodies)
      if (b.species == species) out.push_back(b);
    return out;
  }

  std::unique_ptr<SandWorld> world;
  std::vector<BodyPlacement> bodies;
};

TEST(SubtractiveRandom, PinnedDraws) {
  SubtractiveRandom zero(0);
  EXPECT_EQ(zero.Sample(), 1559595546);
  EXPECT_EQ(zero.Sample(), 1755192844);
  SubtractiveRandom nine(9);
  EXPECT_EQ(nine.Sample(), 919275682);
  // A new generator with the same seed, because the one above has already moved on by a draw.
  SubtractiveRandom tens(9);
  std::vector<int> draws;
  for (int i = 0; i < 10; ++i) draws.push_back(tens.Next(10));
  // Next scales the draw instead of taking a remainder. The first draw, 919275682, is about 0.428
  // of the full 31-bit range, so Next(10) gives 4, where a remainder would give 2.
  EXPECT_EQ(draws, (std::vector<int>{4, 4, 0, 4, 2, 4, 9, 9, 0, 5}));
  EXPECT_EQ(SubtractiveRandom(-9).Sample(), 919275682);  // the seed's sign does not matter
}

TEST_F(StarterWorldsTest, GardenAtWidth320) {
  StarterWorlds s = Make(320, 300);
  StarterWorlds::GardenTargets t = s.BuildStarterGarden();
  // d 205, m 57, B 43, C 21, D 14, xw 94, xf 159, xa 225, E 129, Y1 155, Y2 169.
  EXPECT_EQ(t.water, (Engine::Vec2{94, 167}));
  EXPECT_EQ(t.fire, (Engine::Vec2{149, 133}));
  EXPECT_EQ(t.acid, (Engine::Vec2{223, 181}));
  EXPECT_EQ(At(143, 132), Code(Element::Fire));
  EXPECT_EQ(world->life[world->Id(143, 132)], 220);
  EXPECT_EQ(At(138, 129), Code(Element::Wood));   // shelf from Lf 138
  EXPECT_EQ(At(180, 131), Code(Element::Wood));   // 43 wide
  EXPECT_EQ(At(181, 129), 0);
  // Upper tank floor open over the pond from x 89 to 98.
  EXPECT_EQ(At(88, 155), Code(Element::Glass));
  // The gap is ten columns wide around xw 94, from 94 - 5 to 94 + 4, with glass on both sides at
  // 88 and 99.
  for (int x = 89; x <= 98; ++x) EXPECT_EQ(At(x, 155), 0) << x;
  EXPECT_EQ(At(99, 155), Code(Element::Glass));
  EXPECT_EQ(At(94, 20), Code(Element::Water));
  EXPECT_EQ(At(210, 175), Code(Element::Acid));
  EXPECT_EQ(At(319, 9), Code(Element::Soil));

  // The total is asserted before bodies are read by index, and those reads also depend on the
  // order of placement.
  ASSERT_EQ(bodies.size(), 7u);
  EXPECT_EQ(bodies[1].species, 16);
  EXPECT_EQ(bodies[1].x, 141);
  EXPECT_EQ(bodies[2].x, 176);
  EXPECT_EQ(Of(1).at(0).x, 194);
  EXPECT_FLOAT_EQ(Of(1).at(0).growth, 1.65f);
  EXPECT_EQ(Of(10).at(0).x, 239);
  EXPECT_FLOAT_EQ(Of(19).at(0).growth, 1.8f);
  EXPECT_FLOAT_EQ(Of(0).at(0).growth, 0);
}

TEST_F(StarterWorldsTest, NarrowGardenMovesItsStations) {
  StarterWorlds s = Make(200, 300);
  StarterWorlds::GardenTargets t = s.BuildStarterGarden();
  // At width 320 the heights are 133, 167 and 181. Here fire is 51 lower, water 10 lower and acid
  // 15 higher, so heights from one width cannot be reused at another.
  EXPECT_FLOAT_EQ(t.fire.y, 82);
  EXPECT_FLOAT_EQ(t.water.y, 157);
  EXPECT_FLOAT_EQ(t.acid.y, 196);
}

TEST_F(StarterWorldsTest, SurfaceAndPuttingBodies) {
  StarterWorlds s = Make(320, 300);
  // A column of nothing but water has its surface at 0, so water does not count as ground.
  world->Rect(10, 0, 1, 40, Element::Water);
  EXPECT_EQ(s.MoreSurface(10), 0);
  world->Rect(20, 0, 1, 14, Element::Soil);
  world->Rect(20, 14, 1, 20, Element::Water);
  // Soil fills rows 0 to 13, so the surface is 14 despite the water above it. The fraction is cut
  // off: 20.9 reads column 20, while column 21 is empty and would give 0.
  EXPECT_EQ(s.MoreSurface(20.9f), 14);
  EXPECT_EQ(s.MoreSurface(-50), 0);  // clamped to column 0

  // Species numbers run from 0 to 171. One outside that range is refused before the callback sees
  // it.
  EXPECT_FALSE(s.MorePut(-1, 50, 50, 0));
  EXPECT_FALSE(s.MorePut(172, 50, 50, 0));
  EXPECT_TRUE(bodies.empty());
  // The position is pulled into the grid instead of being refused: x 1 becomes 4, and y 400
  // becomes 298, two below the height.
  EXPECT_TRUE(s.MorePut(5, 1, 400, -1));
  EXPECT_EQ(bodies.back().x, 4);
  EXPECT_EQ(bodies.back().y, 298);
  EXPECT_EQ(bodies.back().direction, -1);
  EXPECT_TRUE(s.MorePutOnGround(5, 20, 0));
  EXPECT_EQ(bodies.back().y, 14);

  StarterWorlds refusing(*world, [](const BodyPlacement&) { return false; });
  // The callback's refusal comes back as the result of MorePut.
  EXPECT_FALSE(refusing.MorePut(5, 50, 50, 1));
}

TEST_F(StarterWorldsTest, MeadowAnimalsFollowTheWidth) {
  const std::vector<int> animals = {51, 105, 50, 106, 107, 104};
  struct Case { int width, count; };
  // The herd has five animals at both 320 and 549, six at 660 and ten at 2048.
  for (Case c : {Case{320, 5}, Case{549, 5}, Case{660, 6}, Case{2048, 10}}) {
    StarterWorlds s = Make(c.width, 300);
    s.BuildMoreScene(9);
    int n = 0;
    for (const BodyPlacement& b : bodies)
      if (std::find(animals.begin(), animals.end(), b.species) != animals.end()) {
        ++n;
        EXPECT_NE(b.direction, 0);
      }
    EXPECT_EQ(n, c.count) << c.width;
    EXPECT_EQ(At(c.width * 3 / 10 + 5, 17), Code(Element::Water));
  }
}

TEST_F(StarterWorldsTest, WormGardenKeepsWormsOutOfThePond) {
  for (int width : {320, 960, 1600, 2048}) {
    StarterWorlds s = Make(width, 300);
    s.BuildMoreScene(10);
    // The pond is worked out again from the width. At 320 it starts at 224 and is 60 wide, since
    // 40 is raised to the minimum, so no worm may stand from 216 to 292. At 2048 the width of 256
    // is cut to 140.
    int c = width * 7 / 10, d = std::clamp(width / 8, 60, 140);
    std::vector<BodyPlacement> worms = Of(125);
    // Without a minimum count, the loop below would pass on a garden with no worms.
    EXPECT_GE(worms.size(), 6u) << width;
    for (const BodyPlacement& w : worms) EXPECT_FALSE(w.x >= c - 8 && w.x <= c + d + 8) << width << " " << w.x;
    EXPECT_EQ(At(c + 1, 20), Code(Element::Water));
  }
}

TEST_F(StarterWorldsTest, ScenesAreDeterministicForASize) {
  for (int p : {9, 10, 11, 12}) {
    StarterWorlds a = Make(960, 300);
    a.BuildMoreScene(p);
    // The hash and the bodies are copied now, because the second Make replaces the world and
    // clears the list.
    std::int64_t hash = world->Hash();
    std::vector<BodyPlacement> first = bodies;
    StarterWorlds b = Make(960, 300);
    b.BuildMoreScene(p);
    EXPECT_EQ(world->Hash(), hash) << p;
    ASSERT_EQ(bodies.size(), first.size()) << p;
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(bodies[i].species, first[i].species);
      EXPECT_EQ(bodies[i].x, first[i].x);
    }
  }
}

TEST_F(StarterWorldsTest, TrafficTownAndVolcano) {
  StarterWorlds town = Make(960, 300);
  town.BuildMoreScene(11);
  EXPECT_EQ(At(500, 8), Code(Element::Concrete));
  EXPECT_EQ(At(10, 25), Code(Element::Glass));
  EXPECT_EQ(At(3, 99), Code(Element::Brick));
  ASSERT_EQ(Of(22).size(), 1u);
  EXPECT_FLOAT_EQ(Of(22)[0].x, 160 - 67.2f);

  StarterWorlds wide = Make(320, 300);
  wide.BuildMoreScene(12);
  // The cell just under the surface is lava, so MoreSurface counts lava as ground although it
  // looks through water.
  EXPECT_EQ(At(160, wide.MoreSurface(160) - 1), Code(Element::Lava));
  EXPECT_EQ(At(100, 12), Code(Element::Water));
  int sea = 0;
  for (int species : {68, 88, 86, 0}) sea += static_cast<int>(Of(species).size());
  EXPECT_EQ(sea, 4);
  // On a narrow grid the volcano's foot covers the first midway point: that creature is skipped.
  StarterWorlds narrow = Make(160, 300);
  narrow.BuildMoreScene(12);
  sea = 0;
  for (int species : {68, 88, 86, 0}) sea += static_cast<int>(Of(species).size());
  EXPECT_LT(sea, 4);
}

}  // namespace
}  // namespace Kestrum2D
