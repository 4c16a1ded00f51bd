/*
 * Checks with worked numbers how frame time becomes steps of 0.025 s and which of those steps may
 * rebuild the geometry. Steps carries unused time to the next frame in the accumulator it takes by
 * reference. GeometryDue counts its calls in the plan's done field, so it has to be asked once per
 * step.
 */
#include "app/session/StepPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Kestrum2D {
namespace {

struct PlanCase {
  const char* name;
  float accum, frameTime, speed;
  int budget;
  int steps;
  float accumAfter;
};

TEST(StepPlanner, FrameTimesAndSpeedsToSteps) {
  // Frame time is capped at 0.1 s, then multiplied by a speed held between 0.1 and 4. A 0.5 s
  // frame at 4x gives 0.1 * 4 = 0.4 s, or 16 steps. The budget runs 4, and the 0.3 s left over is
  // trimmed to 0.024975, just under one step.
  const PlanCase cases[] = {
      {"one exact step", 0, 0.025f, 1, 4, 1, 0},
      {"half a step is carried", 0, 0.0125f, 1, 4, 0, 0.0125f},
      {"carried time completes a step", 0.0125f, 0.0125f, 1, 4, 1, 0},
      {"long frame at 4x is capped and trimmed", 0, 0.5f, 4, 4, 4, 0.024975f},
      {"long frame at 4x on a phone", 0, 0.5f, 4, 2, 2, 0.024975f},
      {"frame time capped at 0.1 s", 0, 3.0f, 1, 4, 4, 0},
      {"negative frame time is none", 0, -1.0f, 1, 4, 0, 0},
      {"speed below range is 0.1", 0, 0.1f, 0.05f, 4, 0, 0.01f},
      {"speed above range is 4", 0, 0.05f, 10, 4, 4, 0.024975f},
      {"2x at 60 fps", 0, 1.0f / 60, 2, 4, 1, 1.0f / 30 - 0.025f},
      {"budget hit with small remainder keeps it", 0.02f, 0.1f, 1, 4, 4, 0.02f},
      {"not a number counts as nothing", 0, NAN, NAN, 4, 0, 0},
  };
  for (const auto& c : cases) {
    float accum = c.accum;
    int steps = StepPlanner::Steps(accum, c.frameTime, c.speed, c.budget);
    EXPECT_EQ(steps, c.steps) << c.name;
    // The tolerance is finer than the 0.000025 between a trimmed remainder and a whole step, so
    // the two can't be confused.
    EXPECT_NEAR(accum, c.accumAfter, 1e-6f) << c.name;
  }
}

TEST(StepPlanner, SixtyFramesASecondRunFortySteps) {
  float accum = 0;
  std::vector<int> pattern;
  int total = 0;
  for (int frame = 0; frame < 60; ++frame) {
    int n = StepPlanner::Steps(accum, 1.0f / 60, 1, 4);
    if (frame < 6) pattern.push_back(n);
    total += n;
  }
  // Time left after each frame runs 0.0167, 0.0083, 0, then repeats: two steps in three frames, so
  // 40 in 60. The third frame lands right on 0.025, and float rounding must not lose that step.
  EXPECT_EQ(pattern, (std::vector<int>{0, 1, 1, 0, 1, 1}));
  EXPECT_EQ(total, 40);
}

TEST(StepPlanner, SlowFramesNeverBuildABacklog) {
  float accum = 0;
  for (int frame = 0; frame < 100; ++frame) {
    // Each frame asks for 0.1 * 4 = 0.4 s, or 16 steps, and gets 2. Without trimming, the
    // accumulator would grow by 0.35 s a frame.
    int n = StepPlanner::Steps(accum, 0.25f, 4, StepPlanner::MaxStepsPerFrame(true));
    ASSERT_EQ(n, 2);
    ASSERT_LT(accum, StepPlanner::StepSeconds);
  }
}

TEST(StepPlanner, Budgets) {
  EXPECT_EQ(StepPlanner::MaxStepsPerFrame(true), 2);
  EXPECT_EQ(StepPlanner::MaxStepsPerFrame(false), 4);
}

// A state in which nothing but the clock can make a rebuild due: 50 bodies count as many, and the
// geometry was rebuilt at the current clock.
StepPlanner::GeometryState Dense(int frame) {
  StepPlanner::GeometryState s;
  s.frame = frame;
  s.bodies = 50;
  s.now = 1.0f;
  s.bodiesAt = 2.0f;  // no body render due
  s.clock = 10.0f;
  s.geometryClock = 10.0f;
  return s;
}

TEST(StepPlanner, OnlyTheLastPlannedStepMayRebuild) {
  StepPlanner::Plan plan{7, 2, 0};
  auto state = Dense(7);
  EXPECT_FALSE(StepPlanner::GeometryDue(plan, state));  // first of two
  state.clock += StepPlanner::StepSeconds;
  // Last step: clock + 0.025 - geometryClock = 0.05 >= 0.0499.
  EXPECT_TRUE(StepPlanner::GeometryDue(plan, state));
  EXPECT_EQ(plan.done, 2);
}

TEST(StepPlanner, DenseLastStepRules) {
  struct Case {
    const char* name;
    int bodies;
    bool phone;
    float now, bodiesAt, clock, geometryClock;
    bool due;
  };
  // Each plan has a single step, so the last-step rule is always met and the other conditions
  // decide. One step after a rebuild gives 10 + 0.025 - 10 = 0.025, below 0.0499, while starting
  // from 10.025 gives 0.05 and is due.
  const Case cases[] = {
      {"few bodies on desktop", 40, false, 1, 2, 10, 10, true},
      {"a phone with one body", 1, true, 1, 2, 10, 10, false},
      {"a phone with no bodies", 0, true, 1, 2, 10, 10, true},
      {"body render due", 50, false, 3, 2, 10, 10, true},
      {"one step since rebuild", 50, false, 1, 2, 10, 10, false},
      {"two steps since rebuild", 50, false, 1, 2, 10.025f, 10, true},
      {"clock went back", 50, false, 1, 2, 5, 10, true},
      {"first rebuild of a run", 50, false, 1, 2, 0, -1, true},
  };
  for (const auto& c : cases) {
    StepPlanner::Plan plan{3, 1, 0};
    StepPlanner::GeometryState s;
    s.frame = 3;
    s.bodies = c.bodies;
    s.phone = c.phone;
    s.now = c.now;
    s.bodiesAt = c.bodiesAt;
    s.clock = c.clock;
    s.geometryClock = c.geometryClock;
    EXPECT_EQ(StepPlanner::GeometryDue(plan, s), c.due) << c.name;
  }
}

TEST(StepPlanner, StepsOutsideThePlanAlwaysRebuild) {
  StepPlanner::Plan plan{4, 1, 0};
  auto state = Dense(5);  // another frame: a single-step key while paused
  EXPECT_TRUE(StepPlanner::GeometryDue(plan, state));
  // A step from another frame must not use up the plan's count.
  EXPECT_EQ(plan.done, 0);
  state.frame = 4;
  StepPlanner::Plan spent{4, 1, 1};  // beyond the plan
  EXPECT_TRUE(StepPlanner::GeometryDue(spent, state));
}

}  // namespace
}  // namespace Kestrum2D
