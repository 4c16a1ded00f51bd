#pragma once
#include <gtest/gtest.h>

#include <string>

#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

// A small world of the smallest allowed size, with the process-wide switches back at their
// defaults before and after each test.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    SandWorld::Configure(160, 120);
    world = std::make_unique<SandWorld>();
  }
  void TearDown() override {
    Reset();
    SandWorld::Configure(320, 300);
  }
  static void Reset() {
    SandWorld::VerifySleep = false;
    SandWorld::DisableSleep = false;
    SandWorld::ShortSteps = true;
    SandWorld::SleepViolations = 0;
    SandWorld::SleepViolationLog.clear();
  }

  SandWorld& w() { return *world; }
  int At(int x, int y) { return world->CellAt(x, y); }
  int T(int x, int y) { return world->temperature[world->Id(x, y)]; }
  int L(int x, int y) { return world->life[world->Id(x, y)]; }
  void Steps(int n) {
    for (int k = 0; k < n; ++k) world->Step();
  }
  // Steps until the next tick is a multiple of `period` (the following Step lands on it).
  void StepsUntilBefore(int period) {
    while ((world->Tick + 1) % period != 0) world->Step();
  }
  // A stone floor along the bottom row.
  void Floor() { world->Rect(0, 0, world->Width(), 1, Element::Stone); }

  std::unique_ptr<SandWorld> world;
};

// Restoring `record` must fail with `message` and leave the running world as it was.
template <class Record>
void ExpectRestoreRefused(SandWorld& w, const Record& record, const char* message) {
  const std::int64_t hash = w.Hash();
  const int tick = w.Tick;
  const std::uint32_t seed = w.seed;
  const int sleeping = w.SleepingChunks();
  try {
    w.Restore(record);
    ADD_FAILURE() << "accepted, expected " << message;
  } catch (const InvalidDataError& e) {
    EXPECT_STREQ(e.what(), message);
  }
  EXPECT_EQ(w.Hash(), hash) << message;
  EXPECT_EQ(w.Tick, tick) << message;
  EXPECT_EQ(w.seed, seed) << message;
  EXPECT_EQ(w.SleepingChunks(), sleeping) << message;
}

inline std::string Violations() {
  std::string all;
  for (const std::string& line : SandWorld::SleepViolationLog) all += line + "\n";
  return all;
}

}  // namespace Kestrum2D
