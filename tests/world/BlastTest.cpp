#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using Blasts = WorldTest;

int D2(int x, int y, int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); }

TEST_F(Blasts, RadiusZeroRecordsTheBlastThrowsSixteenPiecesAndLightsTheCentre) {
  w().Tick = 7;
  w().Explode(50, 40, 0, false);
  EXPECT_EQ(w().Explosions, 1);
  ASSERT_EQ(w().Blasts.size(), 1u);
  EXPECT_EQ(w().Blasts[0].born, 7);
  EXPECT_EQ(w().VisualBlasts.size(), 1u);
  EXPECT_EQ(w().Debris.size(), 16u);
  EXPECT_EQ(At(50, 40), Code(E::Fire));
  EXPECT_EQ(L(50, 40), 100);
  EXPECT_EQ(At(51, 40), Code(E::Empty));
  EXPECT_EQ(w().ReactionType, 3);
  EXPECT_EQ(w().ReactionTick, 7);
  EXPECT_EQ(w().ReactionX, 50);
  EXPECT_EQ(w().ReactionY, 40);
  // Debris kinds by index: 2 every fifth, otherwise 1 every third.
  const int kinds[] = {2, 0, 0, 1, 0, 2, 1, 0, 0, 1, 2, 0, 1, 0, 0, 2};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w().Debris[static_cast<std::size_t>(i)].kind, kinds[i]) << i;
  for (const BlastDebris& d : w().Debris) {
    EXPECT_FLOAT_EQ(d.life, 0.9f);
    EXPECT_FLOAT_EQ(d.maxLife, 0.9f);
    const float s = std::hypot(d.vx, d.vy);
    EXPECT_GE(s, 25.0f);
    EXPECT_LT(s, 37.0f);
  }
}

TEST_F(Blasts, CellTransmissionByKind) {
  struct Case {
    int kind, d2;
    bool powerful;
    float expected;
  };
  const Case cases[] = {
      {Code(E::Wood), 4, false, 0.78f},      {Code(E::Glass), 4, true, 0.78f},
      {Code(E::KevlarFibre), 4, true, 0.78f}, {Code(E::Water), 4, false, 0.93f},
      {Code(E::SaltWater), 90, true, 0.93f}, {Code(E::FireRetardantGel), 1, false, 0.93f},
      {Code(E::Stone), 63, true, 0.83f},     {Code(E::Stone), 64, true, 0.0f},
      {Code(E::Concrete), 1, false, 0.0f},   {Code(E::Ceramic), 10, true, 0.83f},
      {Code(E::Sand), 1, false, 1.0f},       {Code(E::Empty), 1, true, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SandWorld::BlastCellTransmission(c.kind, c.d2, c.powerful), c.expected) << c.kind << " " << c.d2;
  const E barriers[] = {E::Stone, E::Copper, E::Brick, E::Concrete, E::Obsidian, E::Ceramic};
  int count = 0;
  for (int code = 0; code < 1000; ++code) count += SandWorld::BlastHardBarrier(code) ? 1 : 0;
  EXPECT_EQ(count, 6);
  for (E e : barriers) EXPECT_TRUE(SandWorld::BlastHardBarrier(Code(e)));
}

// A one-cell stone wall four columns right of a blast in a field of sand.
class BlastWall : public WorldTest {
 protected:
  static constexpr int cx = 80, cy = 60, wall = 84;
  void Build() {
    w().Rect(60, 40, 40, 40, E::Sand);
    w().Rect(wall, 40, 1, 40, E::Stone);
  }
};

TEST_F(BlastWall, AWeakBlastStopsAtTheWall) {
  Build();
  w().Explode(cx, cy, 10, false);
  for (int y = 50; y <= 70; ++y) {
    EXPECT_EQ(At(wall, y), Code(E::Stone)) << y;
    for (int x = wall + 1; x <= 90; ++x) {
      // Every cell whose ray crosses the wall is untouched.
      if (D2(x, y, cx, cy) > 100) continue;
      const float t = w().BlastRayTransmission(cx, cy, x, y, 70, 50, 21, false);
      if (t == 0.0f) {
        EXPECT_EQ(At(x, y), Code(E::Sand)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(w().BlastRayTransmission(cx, cy, 88, 60, 70, 50, 21, false), 0.0f);
  EXPECT_EQ(At(88, 60), Code(E::Sand));
  EXPECT_EQ(At(86, 60), Code(E::Sand));
  // The wall cell itself is not counted on its own ray.
  EXPECT_FLOAT_EQ(w().BlastRayTransmission(cx, cy, wall, 60, 70, 50, 21, false), 1.0f);
}

TEST_F(BlastWall, APowerfulBlastCrushesTheWallNearTheCentreAndPassesIt) {
  Build();
  w().Explode(cx, cy, 10, true);
  for (int y = 50; y <= 70; ++y) {
    const int d2 = D2(wall, y, cx, cy);
    EXPECT_EQ(At(wall, y), d2 < 64 ? Code(E::Sand) : Code(E::Stone)) << y;
  }
  EXPECT_FLOAT_EQ(w().BlastRayTransmission(cx, cy, 88, 60, 70, 50, 21, true), 0.83f);
  // Beyond the wall the blast still burns or smokes the sand.
  const int beyond = At(88, 60);
  EXPECT_TRUE(beyond == Code(E::Fire) || beyond == Code(E::Smoke)) << beyond;
}

TEST_F(Blasts, CellsChangeByWhatTheyWereAndHowMuchReachesThem) {
  const int cx = 80, cy = 60;
  w().Rect(60, 40, 41, 41, E::Sand);
  w().Set(cx + 1, cy, E::Gunpowder);
  w().Set(cx - 1, cy, E::Glass);
  w().Set(cx, cy + 1, E::Water);
  w().Set(cx, cy - 1, E::SaltWater);
  w().Set(cx + 1, cy + 1, E::TNT);
  w().Explode(cx, cy, 12, false);
  EXPECT_EQ(At(cx + 1, cy), Code(E::Gunpowder));
  EXPECT_GE(T(cx + 1, cy), 650);
  EXPECT_EQ(At(cx + 1, cy + 1), Code(E::TNT));
  EXPECT_GE(T(cx + 1, cy + 1), 650);
  EXPECT_EQ(At(cx - 1, cy), Code(E::GlassShards));
  EXPECT_EQ(At(cx, cy + 1), Code(E::Steam));
  EXPECT_EQ(L(cx, cy + 1), 120);
  EXPECT_EQ(At(cx, cy - 1), Code(E::Steam));
  int fire = 0, smoke = 0;
  for (int y = 40; y <= 80; ++y) {
    for (int x = 60; x <= 100; ++x) {
      if (std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1 && !(x == cx && y == cy)) continue;
      const int d2 = D2(x, y, cx, cy);
      if (d2 > 144) {
        EXPECT_EQ(At(x, y), Code(E::Sand)) << x << "," << y;
      } else if (d2 <= 35) {
        EXPECT_EQ(At(x, y), Code(E::Fire)) << x << "," << y;
      } else if (At(x, y) == Code(E::Fire)) {
        ++fire;
        EXPECT_GE(L(x, y), 30);
        EXPECT_LE(L(x, y), 109);
      } else {
        ++smoke;
        EXPECT_EQ(At(x, y), Code(E::Smoke)) << x << "," << y;
        EXPECT_EQ(L(x, y), 100);
      }
    }
  }
  EXPECT_GT(fire, 0);
  EXPECT_GT(smoke, fire);  // far cells burn with a chance of about a third
  EXPECT_EQ(At(cx, cy), Code(E::Fire));
  EXPECT_EQ(L(cx, cy), 100);
}

TEST_F(Blasts, EmptyCellsNearTheCentreBurnAndFarOnesBurnOnlyByChance) {
  w().Explode(80, 60, 12, false);
  int fire = 0, empty = 0;
  for (int y = 45; y <= 75; ++y) {
    for (int x = 65; x <= 95; ++x) {
      const int d2 = D2(x, y, 80, 60);
      if (d2 <= 35) {
        EXPECT_EQ(At(x, y), Code(E::Fire));
      } else if (d2 > 144) {
        EXPECT_EQ(At(x, y), Code(E::Empty));
      } else if (At(x, y) == Code(E::Fire)) {
        ++fire;
      } else {
        EXPECT_EQ(At(x, y), Code(E::Empty));
        ++empty;
      }
    }
  }
  EXPECT_GT(fire, 0);
  EXPECT_GT(empty, 0);
}

TEST_F(Blasts, CapsDropRecordsAndDebrisButNotTheDamage) {
  w().Debris.resize(250);
  for (BlastDebris& d : w().Debris) d.life = 0.5f;
  w().Blasts.resize(128);
  w().VisualBlasts.resize(64);
  w().Explode(80, 60, 30, true);
  EXPECT_EQ(w().Debris.size(), 256u);
  EXPECT_EQ(w().Blasts.size(), 128u);
  EXPECT_EQ(w().VisualBlasts.size(), 64u);
  EXPECT_EQ(w().Explosions, 1);
  EXPECT_EQ(At(80, 60), Code(E::Fire));
  EXPECT_EQ(At(82, 60), Code(E::Fire));
  // A full debris list draws nothing for debris, so the same blast gives the same cells.
  SandWorld other;
  other.Debris.resize(256);
  other.Explode(80, 60, 30, true);
  SandWorld fresh;
  fresh.Debris.resize(256);
  fresh.Explode(80, 60, 30, true);
  EXPECT_EQ(other.Hash(), fresh.Hash());
}

TEST_F(Blasts, OddCallsStayInsideTheGrid) {
  // A negative radius has no box; a centre outside the grid or a huge radius is clipped.
  w().Explode(40, 40, -20, false);
  EXPECT_EQ(w().Debris.size(), 0u);
  EXPECT_EQ(At(40, 40), Code(E::Fire));
  w().Explode(-3, 50, 8, false);
  EXPECT_EQ(At(0, 50), Code(E::Fire));
  w().Rect(0, 0, w().Width(), 1, E::Stone);
  w().Explode(10, 5, 1 << 30, true);
  EXPECT_EQ(w().Explosions, 3);
}

TEST_F(Blasts, VisualBlastsAgeOutAfterTwentyTicks) {
  w().Explode(80, 60, 3, false);
  Steps(20);
  EXPECT_EQ(w().VisualBlasts.size(), 1u);
  Steps(1);
  EXPECT_EQ(w().VisualBlasts.size(), 0u);
  EXPECT_EQ(w().Blasts.size(), 1u);  // only the life world drains the physical list
}

class DebrisFlight : public WorldTest {
 protected:
  BlastDebris& Throw(float x, float y, float vx, float vy, int kind = 0, float life = 0.9f) {
    w().Debris.push_back(BlastDebris{x, y, vx, vy, life, 0.9f, kind});
    return w().Debris.back();
  }
};

TEST_F(DebrisFlight, PiecesFlyUnderDragAndGravityThroughLooseMatter) {
  w().Rect(60, 50, 10, 10, E::Water);
  Throw(50.5f, 55.5f, 40.0f, 10.0f);
  w().StepDebris();
  const BlastDebris& d = w().Debris[0];
  EXPECT_FLOAT_EQ(d.vx, 40.0f * 0.985f);
  EXPECT_FLOAT_EQ(d.vy, 10.0f - 0.72f);
  EXPECT_FLOAT_EQ(d.x, 50.5f + d.vx * 0.025f);
  EXPECT_FLOAT_EQ(d.y, 55.5f + d.vy * 0.025f);
  EXPECT_FLOAT_EQ(d.life, 0.9f - 0.025f);
  for (int k = 0; k < 10; ++k) w().StepDebris();
  EXPECT_GT(w().Debris[0].x, 60.0f);  // through the water
}

TEST_F(DebrisFlight, PiecesBounceUpOffFixedMaterialAndComeToRest) {
  w().Rect(0, 0, w().Width(), 3, E::Stone);
  Throw(80.5f, 3.5f, 10.0f, -40.0f);
  w().StepDebris();
  BlastDebris d = w().Debris[0];
  EXPECT_FLOAT_EQ(d.x, 80.5f);
  EXPECT_FLOAT_EQ(d.y, 3.5f);
  EXPECT_FLOAT_EQ(d.vx, -0.28f * (10.0f * 0.985f));
  EXPECT_FLOAT_EQ(d.vy, 0.2f * (40.0f + 0.72f));
  // Against a ceiling the bounce still points up.
  w().Debris.clear();
  w().Rect(40, 60, 20, 1, E::Stone);
  Throw(50.5f, 59.5f, 0.0f, 40.0f);
  w().StepDebris();
  EXPECT_GT(w().Debris[0].vy, 0.0f);
  EXPECT_FLOAT_EQ(w().Debris[0].y, 59.5f);
  // A slow piece rests, and an ember leaves ash where it ends.
  w().Debris.clear();
  Throw(80.5f, 3.05f, 1.0f, -5.0f, BlastDebris::Ember);
  w().StepDebris();
  ASSERT_EQ(w().Debris.size(), 1u);
  EXPECT_EQ(w().Debris[0].life, 0.0f);
  w().StepDebris();
  EXPECT_TRUE(w().Debris.empty());
  EXPECT_EQ(At(80, 3), Code(E::Ash));
}

TEST_F(DebrisFlight, PiecesEndWhenTheirLifeRunsOutOrTheyLeaveTheGrid) {
  Throw(30.5f, 30.5f, 0.0f, 0.0f, BlastDebris::Ember, 0.02f);
  Throw(40.5f, 30.5f, 0.0f, 0.0f, 0, 0.02f);
  Throw(-0.5f, 30.5f, 0.0f, 0.0f);
  Throw(50.5f, 30.5f, 0.0f, 0.0f);
  w().StepDebris();
  ASSERT_EQ(w().Debris.size(), 1u);
  EXPECT_FLOAT_EQ(w().Debris[0].x, 50.5f);
  EXPECT_EQ(At(30, 30), Code(E::Ash));
  EXPECT_EQ(At(40, 30), Code(E::Empty));
}

TEST_F(DebrisFlight, AnExplosionsDebrisLandsWithinItsLife) {
  Floor();
  w().Rect(0, 1, w().Width(), 2, E::Stone);
  w().Explode(80, 10, 9, false);
  EXPECT_EQ(w().Debris.size(), 25u);
  bool bounced = false;
  for (int k = 0; k < 37; ++k) {
    w().StepDebris();
    for (const BlastDebris& d : w().Debris) bounced = bounced || (d.life > 0 && d.vy > 0 && d.y < 4.0f);
  }
  EXPECT_TRUE(w().Debris.empty());
  EXPECT_TRUE(bounced);
}

// Blasts of every radius the table covers, at the edge and in the middle of mixed material:
// the transmission each cell got is the one its own ray walk gives.
TEST_F(Blasts, SharedRayTablesGiveEachCellItsOwnRaysTransmission) {
  w().Rect(0, 0, w().Width(), 40, E::Sand);
  w().Rect(30, 10, 60, 3, E::Water);
  w().Rect(55, 0, 1, 40, E::Stone);
  w().Rect(70, 5, 2, 30, E::Glass);
  w().Rect(40, 25, 10, 2, E::Wood);
  struct Centre {
    int x, y;
  };
  const Centre centres[] = {{60, 20}, {2, 3}, {157, 38}};
  for (const Centre c : centres) w().Set(c.x + 1, c.y - 1, E::Glass);  // in every box
  for (const Centre c : centres)
    for (int r : {1, 2, 5, 9, 17, 19, 24, 30}) {
      for (bool powerful : {false, true}) {
        SandWorld copy = w();
        copy.Explode(c.x, c.y, r, powerful);
        const int xmin = std::max(0, c.x - r), xmax = std::min(copy.Width() - 1, c.x + r);
        const int ymin = std::max(0, c.y - r), ymax = std::min(copy.Height() - 1, c.y + r);
        const int width = xmax - xmin + 1;
        for (int y = ymin; y <= ymax; ++y)
          for (int x = xmin; x <= xmax; ++x) {
            if (D2(x, y, c.x, c.y) > r * r) continue;
            const float t = copy.blastTransmission[static_cast<std::size_t>((x - xmin) + width * (y - ymin))];
            ASSERT_EQ(t, copy.BlastRayTransmission(c.x, c.y, x, y, xmin, ymin, width, powerful))
                << "r " << r << " centre " << c.x << "," << c.y << " cell " << x << "," << y;
          }
      }
    }
}

// In a box with nothing that weakens a blast every cell of the disc gets all of it: the same
// cells as a box that does hold something, away from that something.
TEST_F(Blasts, AnOpenBoxActsAsFullTransmission) {
  w().Rect(0, 0, w().Width(), 60, E::Sand);
  SandWorld open = w();
  SandWorld walled = w();
  walled.Set(95, 45, E::Stone);  // inside the box, out of the disc and of every ray
  open.Explode(80, 30, 17, true);
  walled.Explode(80, 30, 17, true);
  walled.Set(95, 45, E::Sand);
  EXPECT_EQ(open.Hash(), walled.Hash());
  EXPECT_EQ(open.seed, walled.seed);
}

// A block of lit TNT: a tick stops at its blast work and the rest of the chain goes off over the
// next ticks, waiting blasts first, until the whole block is gone.
TEST_F(Blasts, AChainReactionSpreadsOverTicksAndEveryExplosiveGoesOff) {
  w().Rect(0, 0, w().Width(), 2, E::Stone);
  w().Rect(40, 2, 60, 60, E::TNT);
  w().temperature[static_cast<std::size_t>(w().Id(40, 2))] = 400;
  int most = 0;
  bool waited = false;
  for (int k = 0; k < 400 && w().Count(E::TNT) > 0; ++k) {
    const int before = w().Explosions;
    w().Step();
    most = std::max(most, w().Explosions - before);
    waited = waited || !w().PendingBlasts.empty();
  }
  EXPECT_TRUE(waited);
  EXPECT_EQ(w().Count(E::TNT), 0);
  // A TNT blast's box is 35 x 35 cells at most; a tick does its share and perhaps one more.
  EXPECT_LE(most, SandWorld::BlastWorkPerTick / (35 * 35 / 2) + 1);
  EXPECT_GE(w().Explosions, 3600 / 2);
}

}  // namespace
}  // namespace Kestrum2D
