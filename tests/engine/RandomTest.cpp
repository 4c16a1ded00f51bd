/*
 * Checks that the static generator repeats its sequence from the same seed and that values stay in
 * half-open ranges.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Random;

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  Random::InitState(42);
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), first[i]);

  int seen[5] = {};
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    int r = Random::Range(-2, 3);
    ASSERT_GE(r, -2);
    ASSERT_LT(r, 3);
    // r runs from -2 to 2, so adding 2 gives the index 0 to 4.
    ++seen[r + 2];
    float f = Random::Range(10.0f, 20.0f);
    ASSERT_GE(f, 10.0f);
    ASSERT_LT(f, 20.0f);
  }
  for (int n : seen) EXPECT_GT(n, 800);  // each of the five values turns up about 1000 times
  EXPECT_EQ(Random::Range(7, 7), 7);
}
