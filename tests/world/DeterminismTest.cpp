#include <gtest/gtest.h>

#include "SandWorldProbe.h"
#include "WorldFixture.h"

namespace Kestrum2D {
namespace {

using E = Element;
using Determinism = WorldTest;

// Powders, liquids, gases, fire, fuels and plants in one world, some of it falling.
void MixedScene(SandWorld& w) {
  const int W = w.Width();
  w.Rect(0, 0, W, 2, E::Stone);
  w.Rect(10, 2, 1, 40, E::Stone);
  w.Rect(W - 11, 2, 1, 40, E::Stone);
  w.Rect(15, 60, 25, 15, E::Sand);
  w.Rect(45, 50, 30, 20, E::Water);
  w.Rect(80, 70, 12, 6, E::Lava);
  w.Rect(100, 30, 20, 4, E::Wood);
  w.Rect(104, 34, 6, 2, E::Fire);
  w.Rect(20, 90, 20, 6, E::Smoke);
  w.Rect(60, 95, 15, 5, E::Steam);
  w.Rect(125, 10, 10, 10, E::Gas);
  w.Rect(125, 40, 8, 8, E::CarbonDioxide);
  w.Rect(50, 20, 10, 5, E::Honey);
  w.Rect(130, 80, 10, 10, E::Oil);
  w.Rect(30, 2, 1, 1, E::Seed);
  w.Set(30, 3, E::Seed);
  w.Rect(28, 2, 10, 1, E::Soil);
  w.Rect(85, 2, 10, 3, E::Ice);
  w.Rect(140, 100, 6, 6, E::Snow);
  w.Rect(95, 10, 3, 3, E::Plant);
  w.Rect(60, 80, 4, 4, E::Salt);
  w.Rect(150, 50, 4, 10, E::Hydrogen);
}

std::int64_t RunScene(int ticks, std::uint32_t seed) {
  SandWorld w;
  w.seed = seed;
  MixedScene(w);
  for (int k = 0; k < ticks; ++k) w.Step();
  return w.Hash();
}

TEST_F(Determinism, SameSeedAndInputGiveTheSameHash) {
  EXPECT_EQ(RunScene(400, 73283), RunScene(400, 73283));
  EXPECT_NE(RunScene(400, 73283), RunScene(400, 12345));
}

// Pinned fingerprints of the mixed scene. A change here means the simulation's rules, their
// order or their random draws changed.
TEST_F(Determinism, GoldenHashes) {
  EXPECT_EQ(RunScene(0, 73283), -4407756863665475570LL);
  EXPECT_EQ(RunScene(1, 73283), -5658614447558149334LL);
  EXPECT_EQ(RunScene(100, 73283), 2506178799521687242LL);
  EXPECT_EQ(RunScene(1000, 73283), -3814065857992672803LL);
}

TEST_F(Determinism, SleepingChangesNothing) {
  std::int64_t asleep[4], awake[4];
  for (int pass = 0; pass < 2; ++pass) {
    SandWorld::DisableSleep = pass == 1;
    SandWorld w;
    MixedScene(w);
    for (int k = 0; k < 4; ++k) {
      for (int t = 0; t < 250; ++t) w.Step();
      (pass == 0 ? asleep : awake)[k] = w.Hash();
      if (pass == 1) {
        EXPECT_EQ(w.SleepingChunks(), 0);
      }
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(asleep[k], awake[k]) << "after " << (k + 1) * 250 << " ticks";
}

TEST_F(Determinism, VerifySleepFindsNoSleepingCellThatWouldChange) {
  SandWorld::VerifySleep = true;
  SandWorld w;
  MixedScene(w);
  int sleptAtSomePoint = 0;
  for (int t = 0; t < 1200; ++t) {
    w.Step();
    sleptAtSomePoint = std::max(sleptAtSomePoint, w.SleepingChunks());
  }
  EXPECT_GT(sleptAtSomePoint, w.ChunkCount() / 2);
  EXPECT_EQ(SandWorld::SleepViolations, 0) << Violations();
}

// Every material code in a little stone cup of its own, some warm, some cold, with a few
// neighbours to meet.
void Zoo(SandWorld& w) {
  w.Rect(0, 0, w.Width(), 1, E::Stone);
  int code = 1;
  for (int y = 1; y + 6 < w.Height() && code < 269; y += 7) {
    for (int x = 0; x + 5 < w.Width() && code < 269; x += 5, ++code) {
      w.Rect(x, y, 5, 1, E::Stone);
      w.Rect(x, y + 1, 1, 5, E::Stone);
      w.Rect(x + 4, y + 1, 1, 5, E::Stone);
      w.Rect(x + 1, y + 1, 3, 2, code);
      w.Set(x + 2, y + 3, code % 3 == 0 ? E::Water : code % 3 == 1 ? E::Sand : E::Empty);
      w.temperature[w.Id(x + 1, y + 1)] = static_cast<std::int16_t>((code * 37) % 300 - 50);
    }
  }
}

TEST_F(Determinism, EveryMaterialSleepsOnlyWhenItIsReallyAtRest) {
  SandWorld::VerifySleep = true;
  SandWorld w;
  Zoo(w);
  int slept = 0;
  for (int t = 0; t < 600; ++t) {
    w.Step();
    slept = std::max(slept, w.SleepingChunks());
  }
  EXPECT_GT(slept, 0);
  EXPECT_EQ(SandWorld::SleepViolations, 0) << Violations();
}

TEST_F(Determinism, VerifySleepReportsACellThatChangesWhileAsleep) {
  Floor();
  Steps(3);
  ASSERT_EQ(w().SleepingChunks(), w().ChunkCount());
  // A grain hung in the air of a sleeping chunk, written where the shadow check cannot see it:
  // a fault of the sleeping logic, which the diagnostic must catch.
  SandWorld::VerifySleep = true;
  SandWorldProbe::WriteUnseen(w(), 40, 50, Code(E::Sand));
  w().Step();
  EXPECT_EQ(At(40, 49), Code(E::Sand)) << "the diagnostic stepped it anyway";
  EXPECT_EQ(SandWorld::SleepViolations, 1);
  ASSERT_EQ(SandWorld::SleepViolationLog.size(), 1u);
  EXPECT_EQ(SandWorld::SleepViolationLog[0], "sleeping cell changed tick 4 at 40,50 code 1 (Sand)");
  // Its move woke the chunk, so from here on it falls the ordinary way.
  EXPECT_TRUE(w().ChunkAwake(40 >> 4, 49 >> 4));
  for (int k = 0; k < 60; ++k) w().Step();
  EXPECT_EQ(At(40, 1), Code(E::Sand));
  EXPECT_EQ(SandWorld::SleepViolations, 1);
}

}  // namespace
}  // namespace Kestrum2D
