/*
 * Tests rockets and sparks, which fly as free particles over the cell grid. A launch empties a
 * firework cell and appends a rocket; each firework step then moves the particles, and a rocket
 * that burns out or strikes something solid is replaced by up to 48 sparks. Some tests run the
 * firework step alone, so the cells around stay still, while others step the whole world. The
 * particle list and the launch and burst counters are shared state, and the last tests check how
 * restoring, clearing and resetting treat them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WorldFixture.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

using E = Element;

class Fireworks : public WorldTest {
 protected:
  FireworkWorld& F() { return w().Fireworks; }
  // One firework step on its own, at the given tick.
  void FireworkStep(int tick) {
    // The tick is set first because the smoke trail depends on it: smoke is left on ticks
    // divisible by three. No other part of the world is stepped.
    w().Tick = tick;
    F().Step(w());
  }
  PyroParticle Particle(float x, float y, float vx, float vy, float time, bool rocket) {
    return PyroParticle{x, y, vx, vy, time, 1, rocket};
  }
};

TEST_F(Fireworks, LaunchFollowsTheColumn) {
  struct Case {
    int x;
    float vx, time;
    int color;
  };
  // The expected fuses fit 1.7 plus 0.09 times x mod 7: column 20 gives 6 and 2.24, column 37
  // gives 2 and 1.88, columns 35 and 70 give 0 and 1.7.
  const Case cases[] = {{0, -2, 1.7f, 0}, {20, 2, 2.24f, 2}, {35, 2, 1.7f, 0}, {37, 0, 1.88f, 0}, {70, 0, 1.7f, 0}};
  for (const Case& c : cases) {
    w().Set(c.x, 30, E::Firework);
    F().Launch(w(), c.x, 30);
    // Launch appends, so the newest rocket is the last element. The reference is taken afresh
    // after each launch because a growing vector may move its elements.
    const PyroParticle& p = F().Particles.back();
    EXPECT_FLOAT_EQ(p.vx, c.vx) << c.x;
    EXPECT_FLOAT_EQ(p.vy, 48.0f);
    EXPECT_FLOAT_EQ(p.time, c.time) << c.x;
    EXPECT_EQ(p.color, c.color) << c.x;
    EXPECT_TRUE(p.rocket);
    EXPECT_EQ(At(c.x, 30), Code(E::Empty));
  }
  EXPECT_EQ(F().Launched, 5);
  F().Launch(w(), -8, 30);  // left of the grid the colour still names a palette entry
  // In C++ the remainder of a negative number is zero or negative, so both ends of the palette
  // range are checked for column -8.
  EXPECT_GE(F().Particles.back().color, 0);
  EXPECT_LT(F().Particles.back().color, PyroParticle::Colors);
}

TEST_F(Fireworks, LaunchesStopAboveSevenHundredParticles) {
  F().Particles.assign(700, Particle(10, 10, 0, 0, 1, false));
  // With exactly 700 particles a launch still succeeds. With 701 the next one is refused, and the
  // launch counter stays as it was.
  F().Launch(w(), 50, 10);
  EXPECT_EQ(F().Particles.size(), 701u);
  EXPECT_EQ(F().Launched, 1);
  F().Launch(w(), 50, 10);
  EXPECT_EQ(F().Particles.size(), 701u);
  EXPECT_EQ(F().Launched, 1);
}

TEST_F(Fireworks, ARocketClimbsTrailsSmokeAndBurstsIntoSparks) {
  Floor();
  // Column 70 gives no sideways speed, so the rocket stays in that column and the trail can be
  // read there.
  F().Launch(w(), 70, 5);
  int smokes = 0;
  int tick = 0;
  float lastY = 5;
  // The bound of 200 ticks ends the loop even if the rocket never bursts.
  while (F().Burst == 0 && tick < 200) {
    ++tick;
    // A copy, not a reference, since the step changes the particle and may replace the whole list.
    const PyroParticle before = F().Particles[0];
    const int trailY = static_cast<int>(before.y) - 3;
    // Looked up before the step, because afterwards the cell may already hold the new smoke. The
    // trail cell lies three rows below where the rocket was before moving.
    const bool trailFree = At(70, trailY) == Code(E::Empty);
    FireworkStep(tick);
    if (F().Burst == 0) {
      ASSERT_EQ(F().Particles.size(), 1u);
      EXPECT_GT(F().Particles[0].y, lastY);
      EXPECT_FLOAT_EQ(F().Particles[0].vy, before.vy + 0.225f);
      lastY = F().Particles[0].y;
    }
    if (tick % 3 == 0 && trailFree && trailY >= 1) {
      EXPECT_EQ(At(70, trailY), Code(E::Smoke)) << tick;
      EXPECT_EQ(L(70, trailY), 40);
      ++smokes;
    }
  }
  int fuseTicks = 0;  // a 1.7 s fuse burnt in single precision
  // Exact arithmetic gives 1.7 / 0.025 = 68 ticks, but repeated float subtraction can round to a
  // different count. The loop repeats the same subtraction instead of relying on 68.
  for (float t = 1.7f; t > 0.0f; t -= 0.025f) ++fuseTicks;
  EXPECT_EQ(tick, fuseTicks);
  EXPECT_GT(smokes, 15);
  EXPECT_EQ(F().Burst, 1);
  ASSERT_EQ(F().Particles.size(), 48u);
  for (int j = 0; j < 48; ++j) {
    const PyroParticle& s = F().Particles[static_cast<std::size_t>(j)];
    EXPECT_FALSE(s.rocket);
    EXPECT_EQ(s.color, 0);
    // The sparks still sit at the rocket's x although they have sideways speeds, so they are not
    // moved in the step that creates them.
    EXPECT_FLOAT_EQ(s.x, 70.0f);
    // Speeds cycle through 17, 24 and 31 with j % 3. Lifetimes cycle separately through five
    // values from 1.1 to 1.74 with j % 5.
    EXPECT_FLOAT_EQ(std::hypot(s.vx, s.vy), static_cast<float>((j % 3) * 7 + 17)) << j;
    EXPECT_FLOAT_EQ(s.time, static_cast<float>(j % 5) * 0.16f + 1.1f);
  }
  // The sparks fall and burn out within 1.74 s.
  for (int k = 0; k < 70; ++k) FireworkStep(++tick);
  EXPECT_TRUE(F().Particles.empty());
  EXPECT_EQ(F().Burst, 1);
}

TEST_F(Fireworks, ABurstNearTheCapAddsOnlyWhatFits) {
  F().Particles.assign(759, Particle(10.5f, 60, 0, 0, 1, false));
  // A fuse of 0.02 is shorter than one 0.025 step, so this rocket bursts in the next step.
  F().Particles.push_back(Particle(80, 60, 0, 48, 0.02f, true));
  FireworkStep(1);
  // The rocket goes and 759 particles remain, so only 9 of its 48 sparks fit below the cap of 768.
  // The burst still counts as one.
  EXPECT_EQ(F().Particles.size(), 768u);
  EXPECT_EQ(F().Burst, 1);
  EXPECT_FALSE(F().Particles.back().rocket);
  EXPECT_FALSE(F().Particles[758].rocket);
}

TEST_F(Fireworks, WhatARocketStrikes) {
  // Water douses it without a burst.
  w().Set(80, 62, E::Water);
  // At speed 60 a step of 0.025 covers 1.5 cells, from y 60 to 61.5, which is enough to strike the
  // cell in row 62.
  F().Particles.push_back(Particle(80, 60, 0, 60, 1, true));
  FireworkStep(1);
  EXPECT_TRUE(F().Particles.empty());
  EXPECT_EQ(F().Burst, 0);
  // A stone ceiling is heated and the rocket bursts.
  w().Set(40, 62, E::Stone);
  F().Particles.push_back(Particle(40, 60, 0, 60, 1, true));
  FireworkStep(1);
  EXPECT_EQ(T(40, 62), 450);
  EXPECT_EQ(F().Burst, 1);
  EXPECT_EQ(F().Particles.size(), 48u);
  // Copper is charged too; hotter material keeps its heat.
  F().Particles.clear();
  w().Set(100, 62, E::Copper);
  w().Set(120, 62, E::Lava);
  F().Particles.push_back(Particle(100, 60, 0, 60, 1, true));
  F().Particles.push_back(Particle(120, 60, 0, 60, 1, true));
  FireworkStep(1);
  EXPECT_EQ(L(100, 62), 24);
  EXPECT_EQ(T(100, 62), 450);
  // The strike raises a cell to 450 but does not lower a hotter one, so lava stays at 1200.
  EXPECT_EQ(T(120, 62), 1200);
  EXPECT_EQ(F().Burst, 3);
  // Fire, steam and smoke do not stop it.
  F().Particles.clear();
  w().Set(20, 61, E::Fire);
  w().Set(20, 62, E::Smoke);
  w().Set(20, 63, E::Steam);
  // Speed 160 covers 4 cells in one step, so the rocket passes rows 61 to 63 and ends at exactly
  // 64.
  F().Particles.push_back(Particle(20, 60, 0, 160, 1, true));
  FireworkStep(1);
  ASSERT_EQ(F().Particles.size(), 1u);
  EXPECT_FLOAT_EQ(F().Particles[0].y, 64.0f);
}

TEST_F(Fireworks, ASparkSetsABodyCellOnFire) {
  // Both cells are covered by a body, but only the second also holds sand. Each spark moves down
  // one cell (40 * 0.025) and is used up; fire appears only where the covered cell was empty.
  w().bodyMask[static_cast<std::size_t>(w().Id(50, 59))] = 1;
  w().bodyMask[static_cast<std::size_t>(w().Id(60, 59))] = 1;
  w().Set(60, 59, E::Sand);
  F().Particles.push_back(Particle(50, 60, 0, -40, 1, false));
  F().Particles.push_back(Particle(60, 60, 0, -40, 1, false));
  FireworkStep(1);
  EXPECT_TRUE(F().Particles.empty());
  EXPECT_EQ(At(50, 59), Code(E::Fire));
  EXPECT_EQ(L(50, 59), 25);
  EXPECT_EQ(At(60, 59), Code(E::Sand));
}

TEST_F(Fireworks, LeavingTheGridBurstsOutside) {
  // The step adds 1.2 to y, which takes the rocket from 0.6 below the grid height to 0.6 above it.
  F().Particles.push_back(Particle(80, w().Height() - 0.6f, 0, 48, 1, true));
  FireworkStep(1);
  EXPECT_EQ(F().Burst, 1);
  EXPECT_EQ(F().Particles.size(), 48u);
  FireworkStep(2);
  // The burst outside still makes the full 48 sparks, and some of them are dropped on the very
  // next step.
  EXPECT_LT(F().Particles.size(), 48u);
}

TEST_F(Fireworks, AFireworkCellThatHeatsUpLaunchesAndWaterDousesIt) {
  Floor();
  w().Set(70, 1, E::Firework);
  w().temperature[static_cast<std::size_t>(w().Id(70, 1))] = 200;
  Steps(4);
  EXPECT_EQ(F().Launched, 1);
  EXPECT_EQ(At(70, 1), Code(E::Empty));
  // A sheet of water overhead puts it out.
  w().Rect(60, 30, 20, 2, E::Water);
  // The 44 steps so far are well short of the roughly 68 tick fuse of column 70, so an empty list
  // with no burst means the water put the rocket out.
  Steps(40);
  EXPECT_TRUE(F().Particles.empty());
  EXPECT_EQ(F().Burst, 0);
}

TEST_F(Fireworks, ASparkBesideAFireworkLaunchesItAndItBursts) {
  // A spark beside it or above it, or a brush of sparks all round it: each time the rocket climbs
  // through the sparks that lit it and bursts in the air.
  const int at[][2] = {{-1, 0}, {1, 0}, {0, 1}, {-1, 1}, {0, 0}};
  for (const auto& d : at) {
    w().Clear();
    Floor();
    w().Set(70, 1, E::Firework);
    // The pair {0, 0} stands for the brush of sparks painted round the firework; the other pairs
    // are offsets of a single spark.
    if (d[0] == 0 && d[1] == 0) w().Paint(70, 3, 3, E::Spark);
    else w().Set(70 + d[0], 1 + d[1], E::Spark, 40);
    float highest = 0;
    size_t most = 0;
    for (int k = 0; k < 120; ++k) {
      Steps(1);
      // Height and particle count are recorded at each tick, because the rocket is gone after the
      // burst and the final state no longer shows how far it flew.
      for (const PyroParticle& p : F().Particles) if (p.rocket) highest = std::max(highest, p.y);
      most = std::max(most, F().Particles.size());
    }
    EXPECT_EQ(F().Launched, 1) << d[0] << "," << d[1];
    EXPECT_EQ(F().Burst, 1) << d[0] << "," << d[1];
    EXPECT_GT(highest, 40.0f) << "it flew, " << d[0] << "," << d[1];
    EXPECT_GE(most, 48u) << "a full ring, " << d[0] << "," << d[1];
  }
}

void ExpectRefused(SandWorld& w, const Snapshot& s, const char* message) {
  // Copied before the attempt, so a restore that changed the fireworks before finding the error
  // would show up here.
  const std::vector<PyroParticle> particles = w.Fireworks.Particles;
  const int launched = w.Fireworks.Launched;
  ExpectRestoreRefused(w, s, message);
  EXPECT_EQ(w.Fireworks.Particles, particles);
  EXPECT_EQ(w.Fireworks.Launched, launched);
}

TEST_F(Fireworks, RestoreValidatesTheParticles) {
  // The saved state holds one valid rocket, so each bad particle is appended behind a good one and
  // has to be found there.
  F().Launch(w(), 70, 5);
  FireworkStep(1);
  const Snapshot good = w().Save(4, false, 0);
  ASSERT_TRUE(good.fireworks.has_value());
  EXPECT_EQ(good.launched, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float W = static_cast<float>(w().Width()), H = static_cast<float>(w().Height());
  struct Case {
    const char* what;
    PyroParticle p;
  };
  // Each particle breaks one limit. NaN and infinity are listed separately because comparisons
  // with NaN are false, so a test of the form x < low or x > high would let NaN through.
  const Case cases[] = {
      {"time 10.5", {10, 10, 0, 0, 10.5f, 0, false}},  {"time NaN", {10, 10, 0, 0, nan, 0, false}},
      {"time -101", {10, 10, 0, 0, -101, 0, false}},  {"x W+6", {W + 6, 10, 0, 0, 1, 0, false}},
      {"x -6", {-6, 10, 0, 0, 1, 0, false}},          {"y H+6", {10, H + 6, 0, 0, 1, 0, false}},
      {"x NaN", {nan, 10, 0, 0, 1, 0, false}},        {"y inf", {10, inf, 0, 0, 1, 0, false}},
      {"vx 201", {10, 10, 201, 0, 1, 0, false}},      {"vy -201", {10, 10, 0, -201, 1, 0, false}},
      {"vx NaN", {10, 10, nan, 0, 1, 0, false}},      {"vy inf", {10, 10, 0, inf, 1, 0, true}},
      {"colour 5", {10, 10, 0, 0, 1, 5, false}},      {"colour -1", {10, 10, 0, 0, 1, -1, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Snapshot bad = good;
    bad.fireworks->push_back(c.p);
    ExpectRefused(w(), bad, "Invalid firework particle");
  }
  Snapshot many = good;
  // One more than the cap of 768, with particles that are valid by themselves, so only the count
  // can be refused.
  many.fireworks->assign(769, PyroParticle{10, 10, 0, 0, 1, 0, false});
  ExpectRefused(w(), many, "Too many firework particles");

  SandWorld other;
  Snapshot edge = good;
  // These values lie on the limits and must be accepted: five cells outside the grid, speed 200
  // either way, times -100 and 10, and colour 4.
  edge.fireworks->push_back({W + 5, -5, 200, -200, -100, 4, false});
  edge.fireworks->push_back({10, 10, 0, 0, 10, 0, true});
  edge.launched = 9;
  edge.bursts = 4;
  other.Restore(edge);
  EXPECT_EQ(other.Fireworks.Particles, *edge.fireworks);
  EXPECT_EQ(other.Fireworks.Launched, 9);
  EXPECT_EQ(other.Fireworks.Burst, 4);
  Snapshot absent = good;
  // A save without a firework list is valid and empties the list that the previous restore filled.
  absent.fireworks.reset();
  other.Restore(absent);
  EXPECT_TRUE(other.Fireworks.Particles.empty());
}

TEST_F(Fireworks, ClearEmptiesParticlesAndCounters) {
  F().Launch(w(), 70, 5);
  F().Burst = 3;
  w().Clear();
  EXPECT_TRUE(F().Particles.empty());
  EXPECT_EQ(F().Launched, 0);
  EXPECT_EQ(F().Burst, 0);
  F().Launch(w(), 70, 5);
  w().ResetScratch(80, 60, 10);
  EXPECT_TRUE(F().Particles.empty());
  // ResetScratch drops the particles but keeps the counters, whereas Clear above set them back to
  // zero.
  EXPECT_EQ(F().Launched, 1);
}

}  // namespace
}  // namespace Kestrum2D
