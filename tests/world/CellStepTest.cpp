#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ShortStepMatch.h"
#include "WorldFixture.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

// Reaches the chunk marks a wake leaves.
class WakePairProbe {
 public:
  static void ClearMarks(SandWorld& w) {
    std::fill(w.awake_.begin(), w.awake_.end(), 0);
    std::fill(w.touched_.begin(), w.touched_.end(), 0);
    std::fill(w.thermActive_.begin(), w.thermActive_.end(), 0);
    std::fill(w.changeStamp_.begin(), w.changeStamp_.end(), 0);
  }
  static void WakePair(SandWorld& w, int ax, int ay, int bx, int by) { w.WakePair(ax, ay, bx, by); }
  static void WakeMove(SandWorld& w, int ax, int ay, int bx, int by) { w.WakeMove(ax, ay, bx, by); }
  static bool SameMarks(const SandWorld& a, const SandWorld& b) {
    return a.awake_ == b.awake_ && a.touched_ == b.touched_ && a.thermActive_ == b.thermActive_ &&
           a.changeStamp_ == b.changeStamp_;
  }
};

namespace {

using E = Element;
using CellStep = WorldTest;

// A pair wake marks exactly the chunks of both cells' own wakes, for every move a rule makes
// (up to 8 columns along a row, or one column and one row) and for pairs farther apart, near
// chunk corners and the grid's edges; the wake of a rule's move the same for those moves.
TEST_F(CellStep, PairWakeMarksBothBlocks) {
  SandWorld pair;
  SandWorld apart;
  pair.EnsureChunks();
  apart.EnsureChunks();
  const int W = pair.Width(), H = pair.Height();
  const auto near = [](int v, int n) { return v < 40 || v >= n - 24; };
  int checked = 0, moves = 0;
  for (int ay = 0; ay < H; ++ay) {
    if (!near(ay, H)) continue;
    for (int ax = 0; ax < W; ++ax) {
      if (!near(ax, W)) continue;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -10; dx <= 10; ++dx) {
          const int bx = ax + dx, by = ay + dy;
          if (!pair.Inside(bx, by)) continue;
          WakePairProbe::ClearMarks(pair);
          WakePairProbe::ClearMarks(apart);
          WakePairProbe::WakePair(pair, ax, ay, bx, by);
          apart.Wake(ax, ay);
          apart.Wake(bx, by);
          ASSERT_TRUE(WakePairProbe::SameMarks(pair, apart)) << ax << "," << ay << " -> " << bx << "," << by;
          ++checked;
          const bool ruleMove = (dy == 0 && std::abs(dx) <= 8) || (std::abs(dx) <= 1 && std::abs(dy) <= 1);
          if (!ruleMove) continue;
          WakePairProbe::ClearMarks(pair);
          WakePairProbe::WakeMove(pair, ax, ay, bx, by);
          ASSERT_TRUE(WakePairProbe::SameMarks(pair, apart)) << "move " << ax << "," << ay << " -> " << bx << "," << by;
          ++moves;
        }
      }
    }
  }
  EXPECT_GT(checked, 100000);
  EXPECT_GT(moves, 50000);
}

// A move never goes into a cell of its own code, but gas into gas; the cell step's early answer
// for such targets relies on it.
TEST_F(CellStep, SameCodeNeverEnters) {
  for (int c = 1; c < MaterialCodes::Count; ++c) {
    const E k = SandWorld::Kind(c);
    if (k == E::Empty || k == E::Gas) continue;
    for (const bool down : {false, true}) EXPECT_FALSE(SandWorld::MayEnter(k, c, c, down)) << "code " << c;
  }
}

// Acid pools at rest, on stone they eat, beside water, sand, wood and charged copper, drops
// falling through air onto a body plank, soil heaps in water, acid and air, and a lava pool
// beside water, wood and stone with a lava drop falling onto it.
void AcidScene(SandWorld& w) {
  const int W = w.Width();
  w.Rect(0, 0, W, 3, E::Stone);
  w.Rect(0, 3, W / 2, 12, E::Acid);
  w.Rect(W / 2, 3, W / 2, 12, E::Water);
  w.Rect(W / 2 - 10, 15, 20, 6, E::Sand);
  w.Rect(20, 15, 3, 10, E::Stone);
  w.Rect(30, 15, 10, 6, E::Wood);
  w.Rect(60, 3, 1, 20, E::Copper);
  w.life[w.Id(60, 8)] = 30;
  w.Rect(10, 40, 40, 4, E::Acid);
  w.Rect(90, 40, 30, 3, E::Acid);
  for (int x = 90; x < 120; ++x) w.bodyMask[w.Id(x, 30)] = 1;
  w.Rect(70, 60, 20, 5, E::Acid);
  w.Rect(70, 65, 20, 3, E::Oil);
  w.Rect(W / 2 + 20, 3, 12, 20, E::Soil);
  w.Rect(40, 12, 8, 10, E::Soil);
  w.Rect(130, 40, 20, 8, E::Soil);
  w.Rect(130, 48, 20, 4, E::Water);
  w.Rect(0, 70, W, 2, E::Stone);
  w.Rect(10, 72, 40, 10, E::Lava);
  w.Rect(50, 72, 10, 10, E::Water);
  w.Rect(0, 72, 10, 12, E::Wood);
  w.Rect(25, 95, 4, 3, E::Lava);
  w.Rect(100, 72, 30, 6, E::Lava);
  w.Rect(100, 78, 30, 3, E::Oil);
}

// The short steps of acid, soil and lava change nothing the full rules would not, tick by tick.
TEST_F(CellStep, AcidSoilAndLavaShortStepsMatchTheFullRules) {
  SandWorld last;
  ASSERT_NO_FATAL_FAILURE(ExpectShortStepsMatch(&AcidScene, 300, &last));
  EXPECT_GT(last.Corroded, 0);
  EXPECT_GT(last.Cooled, 0);
}

}  // namespace
}  // namespace Kestrum2D
