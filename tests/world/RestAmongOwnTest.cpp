#include <gtest/gtest.h>

#include "ShortStepMatch.h"
#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using RestAmongOwn = WorldTest;

// Pools of one code each, edge to edge so that they reach the chunks at the grid's sides, with
// what changes a pool's cells in the middle of a row's sweep: empty pockets its cells fall into,
// hydrogen rising through water, sand sinking into it, charged salt water (a conductor that rests
// only without a charge), fire and lava at its surface and at the grid's edges, and acid and lava
// pools that rest on some ticks only.
void PoolScene(SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  w.Rect(0, 0, W, 2, E::Stone);
  w.Rect(0, 2, W, 12, E::Water);
  w.Rect(0, 14, W, 8, E::SaltWater);
  w.Rect(0, 22, W, 8, E::Oil);
  w.Rect(0, 30, W / 2, 6, E::WetSand);
  w.Rect(W / 2, 30, W / 2, 6, E::Sand);
  w.Rect(0, 36, W, 2, E::Stone);
  w.Rect(0, 38, W / 3, 10, E::Acid);
  w.Rect(W / 3, 38, W / 3, 10, E::Lava);
  w.Rect(2 * W / 3, 38, W - 2 * W / 3, 10, E::Soil);
  w.Rect(0, 48, W, 2, E::Stone);
  w.Rect(0, 50, W, 20, E::Water);
  // Pockets: cells above them fall on the first ticks, the pool above follows.
  w.Rect(20, 6, 5, 3, E::Empty);
  w.Rect(W - 4, 17, 4, 2, E::Empty);
  w.Rect(0, 25, 3, 2, E::Empty);
  w.Rect(70, 55, 6, 4, E::Empty);
  // Hydrogen under and inside the water swaps upwards through it.
  w.Rect(40, 50, 6, 2, E::Hydrogen);
  w.Rect(100, 3, 3, 2, E::Hydrogen);
  // Sand sinks through the upper pool.
  w.Rect(120, 70, 12, 4, E::Sand);
  // Charge in the salt water, and a charged copper rod through it.
  w.life[w.Id(60, 18)] = 40;
  w.life[w.Id(61, 18)] = 40;
  w.Rect(90, 14, 1, 8, E::Copper);
  w.life[w.Id(90, 16)] = 30;
  // Fire and lava on the surface, inside and under a pool, and beside it at the grid's edges.
  w.Rect(30, 70, 4, 2, E::Fire);
  w.Rect(0, 56, 1, 4, E::Lava);
  w.Rect(W - 1, 60, 1, 4, E::Fire);
  w.Rect(W / 2, 70, 6, 3, E::Lava);
  w.Rect(150, 2, 4, 2, E::Lava);
  w.Rect(110, 60, 2, 2, E::Fire);
  // Lava drops that sink through the upper pool: the water they pass meets them in its own rules.
  for (int x = 8; x + 3 < W; x += 24) w.Rect(x, 74, 2, 3, E::Lava);
  w.Rect(0, H - 10, W, 4, E::Water);
}

// Cells among their own code, passed over before their step, and water that meets no fire
// without its four-neighbour loop, change nothing the full rules would not, tick by tick.
TEST_F(RestAmongOwn, PoolsMatchTheFullRules) {
  SandWorld last;
  ASSERT_NO_FATAL_FAILURE(ExpectShortStepsMatch(&PoolScene, 240, &last));
  EXPECT_GT(last.Cooled, 0);
}

// The same in a world whose width is no multiple of the chunk's.
TEST_F(RestAmongOwn, PoolsMatchInAWorldOfPartChunks) {
  SandWorld::Configure(250, 130);
  ASSERT_NO_FATAL_FAILURE(ExpectShortStepsMatch(&PoolScene, 120));
}

// One step of a water cell with fire or lava on one side, and its other sides water, empty or a
// wall, taken with short steps on and off: the same cells, temperatures, lives and draws, and for
// the sides whose contacts the water does not sample (the neighbour reacts itself), its own
// rules turn the water to steam and the fire or lava to steam or obsidian.
TEST_F(RestAmongOwn, WaterBesideFireStepsAsTheFullRules) {
  struct Side {
    int dx, dy;
    bool ownRules;  // the water does not sample this contact, its four-neighbour loop meets it
  };
  const Side sides[] = {{1, 0, false}, {-1, 0, true}, {0, 1, false}, {0, -1, true}};
  for (const Side side : sides) {
    for (const E hot : {E::Fire, E::Lava}) {
      for (const E around : {E::Water, E::Empty, E::Stone}) {
        SCOPED_TRACE(testing::Message() << "side " << side.dx << "," << side.dy << " hot " << Code(hot)
                                        << " around " << Code(around));
        SandWorld on;
        const int x = 40, y = 30;
        on.Rect(x - 1, y - 1, 3, 3, around);
        on.Set(x, y, E::Water);
        on.Set(x + side.dx, y + side.dy, hot, 60);
        on.Tick = 8;
        on.SetCellSeedBase(0x1234567u);
        SandWorld off(on);
        SandWorld::ShortSteps = true;
        on.StepCell(x, y);
        SandWorld::ShortSteps = false;
        off.StepCell(x, y);
        SandWorld::ShortSteps = true;
        EXPECT_EQ(on.cells, off.cells);
        EXPECT_EQ(on.temperature, off.temperature);
        EXPECT_EQ(on.life, off.life);
        EXPECT_EQ(on.moved, off.moved);
        EXPECT_EQ(on.seed, off.seed);
        if (side.ownRules) {
          EXPECT_EQ(on.CellAt(x, y), Code(E::Steam));
          EXPECT_EQ(on.CellAt(x + side.dx, y + side.dy), Code(hot == E::Lava ? E::Obsidian : E::Steam));
        }
      }
    }
  }
}

}  // namespace
}  // namespace Kestrum2D
