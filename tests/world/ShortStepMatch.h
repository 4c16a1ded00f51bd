#pragma once
#include <gtest/gtest.h>

#include "world/SandWorld.h"

namespace Kestrum2D {

// Steps the scene with short steps on beside a copy with them off, tick by tick, with sleeping
// on and then off, and fails at the first tick where the two differ. last, when given, gets the
// world stepped with short steps on the last run.
inline void ExpectShortStepsMatch(void (*scene)(SandWorld&), int ticks = 300, SandWorld* last = nullptr) {
  for (const bool sleepOff : {false, true}) {
    SandWorld::DisableSleep = sleepOff;
    SandWorld fast;
    scene(fast);
    SandWorld full(fast);
    for (int t = 0; t < ticks; ++t) {
      SandWorld::ShortSteps = true;
      fast.Step();
      SandWorld::ShortSteps = false;
      full.Step();
      SandWorld::ShortSteps = true;
      ASSERT_EQ(fast.cells, full.cells) << "tick " << t;
      ASSERT_EQ(fast.temperature, full.temperature) << "tick " << t;
      ASSERT_EQ(fast.life, full.life) << "tick " << t;
      ASSERT_EQ(fast.corrosion, full.corrosion) << "tick " << t;
      ASSERT_EQ(fast.moved, full.moved) << "tick " << t;
      ASSERT_EQ(fast.SleepingChunks(), full.SleepingChunks()) << "tick " << t;
      ASSERT_EQ(fast.seed, full.seed) << "tick " << t;
    }
    if (last != nullptr) *last = fast;
  }
}

}  // namespace Kestrum2D
