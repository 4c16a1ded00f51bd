#include <gtest/gtest.h>

#include <cmath>

#include "app/sound/WorldJuice.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

constexpr float Frame = 1.0f / 60;

struct WorldJuiceTest : ::testing::Test {
  void SetUp() override {
    SandWorld::Configure(320, 300);
    j.Poll(&w, 0, Frame, false, &best);  // first sight of the world
  }
  WorldJuice::Result Poll(float now) { return j.Poll(&w, now, Frame, false, &best); }
  SandWorld w;
  WorldJuice j;
  std::int32_t best = 0;
};

TEST_F(WorldJuiceTest, ExplosionsStartShakeFlashAndHitStop) {
  struct Case {
    int explosions;
    float carried;  // strength of a shake still running
    float strength;
  };
  const Case cases[] = {{1, 0, 0.65f}, {3, 0, 1.0f}, {1, 1.0f, 1.0f}, {2, 0.5f, 0.85f}, {1, 0.9f, 0.9f}};
  float now = 10;
  for (const Case& c : cases) {
    j.shakeStrength = c.carried;
    j.shakeUntil = c.carried > 0 ? now + 0.2f : 0;
    w.Explosions += c.explosions;
    EXPECT_TRUE(Poll(now).blast);
    EXPECT_FLOAT_EQ(j.shakeStrength, c.strength) << c.explosions << " " << c.carried;
    EXPECT_FLOAT_EQ(j.shakeUntil, now + 0.42f);
    EXPECT_FLOAT_EQ(j.flashUntil, now + 0.22f);
    EXPECT_FLOAT_EQ(j.hitStopUntil, now + 0.06f);
    now += 5;
  }
  // A shake that has run out carries nothing.
  j.shakeStrength = 1;
  j.shakeUntil = now - 0.01f;
  w.Explosions += 1;
  Poll(now);
  EXPECT_FLOAT_EQ(j.shakeStrength, 0.65f);
}

TEST_F(WorldJuiceTest, ShakeAndFlashFadeAndStayOffWhenTheEffectsAre) {
  w.Explosions = 1;
  Poll(2);
  for (float dt : {0.0f, 0.1f, 0.3f}) {
    const float now = 2 + dt;
    const float a = (0.42f - dt) / 0.42f * 0.65f * 7;
    Engine::Vec2 s = j.WorldShake(now, true);
    EXPECT_NEAR(s.x, a * std::sin(61 * now), 1e-4f) << dt;
    EXPECT_NEAR(s.y, 0.7f * a * std::cos(0.83f * 61 * now), 1e-4f) << dt;
  }
  EXPECT_EQ(j.WorldShake(2.42f, true).x, 0);
  EXPECT_EQ(j.WorldShake(2.1f, false).x, 0);
  EXPECT_FLOAT_EQ(j.FlashAlpha(2), 0.32f);
  EXPECT_NEAR(j.FlashAlpha(2.11f), 0.16f, 1e-5f);
  EXPECT_EQ(j.FlashAlpha(2.22f), 0);

  // Reduced motion: no visual effects, no hold. Review capture: no hold; effects only with juice capture.
  EXPECT_FALSE(j.JuiceActive(true, false));
  EXPECT_FALSE(j.HitStopActive(2.01f, true, false));
  EXPECT_TRUE(j.HitStopActive(2.01f, false, false));
  EXPECT_FALSE(j.HitStopActive(2.06f, false, false));
  EXPECT_FALSE(j.HitStopActive(2.01f, false, true));
  EXPECT_FALSE(j.JuiceActive(false, true));
  j.juiceCapture = true;
  EXPECT_TRUE(j.JuiceActive(false, true));
  EXPECT_FALSE(j.HitStopActive(2.01f, false, true));
}

TEST_F(WorldJuiceTest, ChainMeterCountsBigChainsOnly) {
  // A steady trickle of one burned cell a frame heats to about 15 but counts nothing.
  float now = 1;
  for (int f = 0; f < 600; ++f) {
    w.Burned += 1;
    Poll(now += Frame);
  }
  EXPECT_NEAR(j.chainHeat, 0.35f / (1 - std::exp(-1.4f / 60)), 0.1f);
  EXPECT_EQ(j.chainTotal, 0);

  // Blasts and burning together: the total counts, steps are marked every 5 or more, the best grows.
  int steps = 0;
  for (int f = 0; f < 20; ++f) {
    w.Explosions += 1;
    w.Burned += 10;
    if (Poll(now += Frame).chainStep) ++steps;
  }
  EXPECT_EQ(j.chainTotal, 20 * 12);  // 8 + 3.5 rounded, each frame
  EXPECT_GE(steps, 20 - 3);
  EXPECT_EQ(j.chainMark, j.chainTotal);
  EXPECT_EQ(best, j.chainTotal);

  // Review capture keeps the best as it is.
  w.Explosions += 3;
  j.Poll(&w, now += Frame, Frame, true, &best);
  EXPECT_GT(j.chainTotal, best);

  // The heat decays: at 4 or less the chain ends.
  for (int f = 0; f < 600; ++f) Poll(now += Frame);
  EXPECT_LT(j.chainHeat, 4);
  EXPECT_EQ(j.chainTotal, 0);
  EXPECT_EQ(j.chainMark, 0);
}

TEST_F(WorldJuiceTest, NewOrClearedWorldStartsAfreshWithoutShaking) {
  w.Explosions = 3;
  w.Burned = 50;
  Poll(1);
  ASSERT_GT(j.chainHeat, 4);
  const float shakeEnd = j.shakeUntil;

  SandWorld other;
  other.Explosions = 90;
  other.Burned = 1000;
  auto r = j.Poll(&other, 5, Frame, false, &best);
  EXPECT_FALSE(r.blast);
  EXPECT_EQ(j.juiceWorld, &other);
  EXPECT_EQ(j.juiceExplosions, 90);
  EXPECT_EQ(j.chainHeat, 0);
  EXPECT_EQ(j.shakeUntil, shakeEnd);

  // Cleared in place: the counters drop; heat must not go negative, and the next blast counts.
  Poll(6);
  w.Burned = 500;
  Poll(7);
  w.Clear();
  r = Poll(8);
  EXPECT_FALSE(r.blast);
  EXPECT_EQ(j.chainHeat, 0);
  w.Explosions = 1;
  r = Poll(9);
  EXPECT_TRUE(r.blast);
  EXPECT_FLOAT_EQ(j.chainHeat, 8);

  EXPECT_FALSE(j.Poll(nullptr, 10, Frame, false, &best).blast);
}

}  // namespace
}  // namespace Kestrum2D
