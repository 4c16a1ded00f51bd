/*
 * Checks that a life layer survives a save: bodies go through Snapshot, ToJson, text, FromJson and
 * Restore, and the counters through SaveStats and RestoreStats. Damaged input has to be refused
 * with a fixed message, and a refused Restore must leave the running bodies alone. The strongest
 * checks step an original and its reloaded copy side by side on separate grids and compare bodies,
 * counters and grid hashes, so state left out of the records shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "life/BodyRecords.h"
#include "life/LifeFixture.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

// Builds a record by hand, without a world. An id of 0 marks a body that has no identity yet and
// gets one in Restore.
CreatureState Body(int species, int id, float x = 100, float y = 20) {
  CreatureState c;
  c.species = species;
  c.id = id;
  c.x = x;
  c.y = y;
  return c;
}

// Returns the refusal text, or an empty string when f runs through. Other exception types are not
// caught here, so they fail the test instead of passing for a refusal.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const InvalidDataError& e) {
    return e.what();
  }
  return "";
}

// The records as text, so that two body lists can be compared in every saved field at once.
std::string Dump(const LifeWorld& life) { return BodyRecords::ToJson(life.Snapshot()).dump(); }

TEST(LifeSave, RestoreRenumbersNewBodiesAndStatsRaiseTheCounter) {
  LifeFixture f;
  const std::vector<CreatureState> saved = {Body(3, 5), Body(3, 0), Body(3, 0)};
  f.life.Restore(&saved, *f.world);
  ASSERT_EQ(f.life.Count(), 3);
  // New ids continue from the highest saved one: 5 is taken, so the two zeros become 6 and 7 and
  // the next identity is 8.
  EXPECT_EQ(f.life.Creatures()[1].id, 6);
  EXPECT_EQ(f.life.Creatures()[2].id, 7);
  EXPECT_EQ(f.life.NextIdentity(), 8);
  for (const CreatureState& c : f.life.Creatures()) EXPECT_EQ(c.heat.size(), 480u);

  // Twelve counters followed by the identity counter. Its 20 is above the 8 left by Restore, so
  // the counter moves up to 20.
  std::vector<std::int32_t> stats = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20};
  f.life.RestoreStats(&stats);
  EXPECT_EQ(f.life.NextIdentity(), 20);
  EXPECT_EQ(f.life.Pollinated, 10);
  EXPECT_EQ(f.life.MaterialBreaks, 12);
  EXPECT_EQ(f.life.SaveStats(), stats);

  // A list of ten is accepted and the counters it lacks read 0. Eleven is no accepted length: the
  // first entry is still 1, yet Eaten falls to 0 because the whole list is dropped.
  stats.resize(10);
  f.life.RestoreStats(&stats);
  EXPECT_EQ(f.life.Eaten, 1);
  EXPECT_EQ(f.life.PhysicalCollisions, 0);
  stats.resize(11);
  f.life.RestoreStats(&stats);
  EXPECT_EQ(f.life.Eaten, 0);
  f.life.RestoreStats(nullptr);
  EXPECT_EQ(f.life.Fights, 0);
  EXPECT_EQ(f.life.NextIdentity(), 20);  // kept
  std::vector<std::int32_t> bad(13, 1);
  bad[12] = 0;
  EXPECT_EQ(Message([&] { f.life.RestoreStats(&bad); }), "Invalid saved creature identity counter");
}

// Restore has to check the whole list before it replaces anything. The cases with an empty message
// mark what is still accepted, such as a direction a hair past -1, negative health or several ids
// of 0.
TEST(LifeSave, RefusedRecordsKeepTheRunningBodies) {
  struct Case {
    const char* message;
    std::function<void(std::vector<CreatureState>&)> damage;
  };
  // The 151 copies share one id as well, so that case also pins the order of checks: the count is
  // tested before duplicates.
  const Case cases[] = {
      {"", [](auto&) {}},
      {"", [](auto& v) { v[0].direction = -1.00005f; }},
      {"", [](auto& v) { v[0].health = -40; }},
      {"", [](auto& v) { v[0].heat.clear(); }},
      {"", [](auto& v) { v[0].id = 0; v[1].id = 0; }},
      {"Duplicate creature identity", [](auto& v) { v[1].id = v[0].id; }},
      {"Invalid creature", [](auto& v) { v[0].species = 172; }},
      {"Invalid creature", [](auto& v) { v[0].species = -1; }},
      {"Too many creatures", [](auto& v) { v.resize(151, v[0]); }},
      {"Invalid body reaction state", [](auto& v) { v[0].age = NAN; }},
      {"Invalid body reaction state", [](auto& v) { v[0].x = INFINITY; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].direction = 0.5f; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].x = 321; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].growth = 0; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].air = 13; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].reaction = 4; }},
      {"Body reaction state is outside supported bounds", [](auto& v) { v[0].mealId = -2; }},
      {"Invalid body reaction timer", [](auto& v) { v[0].cooldown = -0.1f; }},
      {"Invalid body surface", [](auto& v) { v[0].heat.assign(479, 0); }},
      {"Invalid body surface value", [](auto& v) { v[0].wet.assign(480, 1.01f); }},
      {"Invalid body surface value", [](auto& v) { v[0].charMap.assign(480, NAN); }},
      {"Invalid physical body state", [](auto& v) { v[0].damageFront = 1.2f; }},
      {"Invalid physical body state", [](auto& v) { v[0].vy = NAN; }},
  };
  for (const Case& c : cases) {
    LifeFixture f;
    f.Put(3, 100, 10);
    f.Put(7, 150, 10);
    f.Run(3);
    // Taken after three ticks, so a refused Restore is compared with bodies that have already been
    // stepped and not with freshly placed ones.
    const std::string before = Dump(f.life);
    const std::int32_t next = f.life.NextIdentity();
    std::vector<CreatureState> saved = {Body(2, 40), Body(1, 41)};
    c.damage(saved);
    EXPECT_EQ(Message([&] { f.life.Restore(&saved, *f.world); }), c.message) << c.message;
    if (*c.message) {
      EXPECT_EQ(Dump(f.life), before) << c.message;
      EXPECT_EQ(f.life.NextIdentity(), next) << c.message;
    } else {
      EXPECT_EQ(f.life.Count(), 2);
    }
  }
}

TEST(LifeSave, CrushedVehicleComesBackAWreck) {
  LifeFixture f;
  std::vector<CreatureState> saved = {Body(22, 1)};
  saved[0].action = 9;
  saved[0].actionTime = 3;
  f.life.Restore(&saved, *f.world);
  // The saved 3 is not taken over as it stands: Restore raises the time, so the wreck does not
  // recover shortly after loading.
  EXPECT_EQ(f.life.Creatures()[0].actionTime, 100000);
}

TEST(LifeSave, RecordsRefuseNonFiniteNumbersAndDamagedEntries) {
  CreatureState c = Body(3, 1);
  c.recoil = NAN;
  EXPECT_EQ(Message([&] { BodyRecords::ToJson(std::vector<CreatureState>{c}); }), "Invalid body reaction state");
  // Recoil is made finite again so that the next refusal can come only from the single infinite
  // entry in the heat map.
  c.recoil = 0;
  c.heat.assign(480, 0);
  c.heat[3] = INFINITY;
  EXPECT_EQ(Message([&] { BodyRecords::ToJson(std::vector<CreatureState>{c}); }), "Invalid body reaction state");

  using J = Engine::JsonValue;
  // null and numbers past the float range read as NaN and infinity, refused on restore.
  const auto read = BodyRecords::FromJson(J::parse(R"([{"species":3,"x":1e60,"age":null,"heat":null}])"));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(std::isinf(read[0].x));
  EXPECT_TRUE(std::isnan(read[0].age));
  EXPECT_TRUE(read[0].heat.empty());
  EXPECT_EQ(read[0].health, 100);  // missing keys keep their defaults

  // An entry that is not an object gives one message; a field of the wrong type, or a top level
  // that is not an array, gives the other.
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse("[3]")); }), "Invalid creature");
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse("[null]")); }), "Invalid creature");
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse(R"([{"species":"cat"}])")); }), "Invalid save");
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse(R"([{"species":3000000000}])")); }), "Invalid save");
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse(R"([{"heat":{}}])")); }), "Invalid save");
  EXPECT_EQ(Message([] { BodyRecords::FromJson(J::parse(R"({"a":1})")); }), "Invalid save");
}

TEST(LifeSave, SaveRestoreAndStepEqualsStep) {
  LifeFixture f;
  f.world->Rect(100, 10, 60, 40, Element::Water);
  f.Put(8, 60, 80);
  f.Put(9, 70, 80);
  f.Put(0, 120, 20);
  f.Put(2, 130, 12);
  f.Put(16, 250, 40);
  f.Put(126, 200, 10);
  f.Put(9, 205, 14);
  f.Put(22, 280, 10);
  f.Run(30);
  // A value other than zero shows that the counter is really carried over, and the last check
  // needs the run to raise it further.
  f.life.Eaten = 3;

  const std::string text = BodyRecords::ToJson(f.life.Snapshot()).dump();
  const std::vector<std::int32_t> stats = f.life.SaveStats();
  // The grid is copied before either side steps, since stepping changes the grid as well as the
  // bodies.
  SandWorld gridCopy = *f.world;

  LifeWorld loaded;
  const std::vector<CreatureState> bodies = BodyRecords::FromJson(Engine::JsonValue::parse(text));
  loaded.Restore(&bodies, gridCopy);
  loaded.RestoreStats(&stats);
  // Compared once before stepping, so a fault in loading can be told from one that appears during
  // the 300 ticks.
  EXPECT_EQ(Dump(loaded), Dump(f.life));
  for (int i = 0; i < 300; ++i) {
    f.life.Step(*f.world, 0.025f);
    loaded.Step(gridCopy, 0.025f);
  }
  EXPECT_EQ(Dump(loaded), Dump(f.life));
  EXPECT_EQ(loaded.SaveStats(), f.life.SaveStats());
  EXPECT_EQ(gridCopy.Hash(), f.world->Hash());
  EXPECT_GT(f.life.Eaten, 3);  // something happened on the way
}

// A copy of the bodies through their saved text, on a copy of the grid.
struct Reloaded {
  // An own copy, so that stepping the original leaves this grid untouched. The life layer is
  // handed it on each call.
  SandWorld grid;
  LifeWorld life;
  Reloaded(const LifeFixture& f) : grid(*f.world) {
    const std::string text = BodyRecords::ToJson(f.life.Snapshot()).dump();
    const std::vector<CreatureState> bodies = BodyRecords::FromJson(Engine::JsonValue::parse(text));
    const std::vector<std::int32_t> stats = f.life.SaveStats();
    life.Restore(&bodies, grid);
    life.RestoreStats(&stats);
  }
};

// A lion, a deer and an elephant bump into each other on a floor: a world saved at any tick,
// during a bump cool-down or not, steps on as the original.
TEST(LifeSave, SavedDuringABumpCoolDownStepsOnAsTheOriginal) {
  int differing = 0;
  // Each save tick gets a fresh fixture, because the original is stepped on for 60 ticks after the
  // save and cannot serve the next round.
  for (int saveAt = 5; saveAt <= 45; ++saveAt) {
    LifeFixture f;
    f.Put(11, 100, 10);
    f.Put(3, 130, 10);
    f.Put(12, 160, 10);
    f.Run(saveAt);
    Reloaded copy(f);
    for (int i = 0; i < 60; ++i) {
      f.life.Step(*f.world, 0.025f);
      copy.life.Step(copy.grid, 0.025f);
    }
    if (Dump(copy.life) != Dump(f.life) || copy.grid.Hash() != f.world->Hash()) {
      ++differing;
      ADD_FAILURE() << "saved at tick " << saveAt;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(LifeSave, OlderRecordsWithoutTheBumpKeysLoad) {
  LifeFixture f;
  f.Put(11, 100, 10);
  Engine::JsonValue records = BodyRecords::ToJson(f.life.Snapshot());
  for (Engine::JsonValue& r : records) {
    // A freshly placed lion has not bumped into anything, so the defaults used for the absent keys
    // must give the same text as the original records.
    r.erase("bumpUntil");
    r.erase("bumpClock");
  }
  LifeWorld loaded;
  const std::vector<CreatureState> bodies = BodyRecords::FromJson(records);
  loaded.Restore(&bodies, *f.world);
  EXPECT_EQ(Dump(loaded), Dump(f.life));
}

// Every float of a body at the edge of the float range, and every counter at its top: the body
// loads held to what play can reach, steps on with finite numbers, and counters stop at the top.
TEST(LifeSave, ExtremeFieldsLoadBoundedAndCountersSaturate) {
  LifeFixture f;
  for (int species : {11, 12, 3, 6}) f.Put(species, 60.0f + 40.0f * static_cast<float>(f.life.Creatures().size()), 10);
  Engine::JsonValue records = BodyRecords::ToJson(f.life.Snapshot());
  // 3.4e38 lies just below the largest float, so the values pass as finite and have to be bounded
  // rather than refused.
  for (Engine::JsonValue& r : records)
    for (const char* key : {"age", "burnTime", "feedTime", "trappedTime", "wetTime", "oilTime", "cooldown",
                            "actionTime", "stress", "pollen", "reactionTime", "strikeTime", "recoil", "roarTime",
                            "surfaceClock", "dripClock", "submergedTime", "gaspTime", "gaitDistance", "bumpUntil",
                            "bumpClock", "homeX", "homeY", "waterDepth"})
      r[key] = 3.4e38;
  LifeWorld loaded;
  const std::vector<CreatureState> bodies = BodyRecords::FromJson(records);
  loaded.Restore(&bodies, *f.world);
  const std::int32_t top = std::numeric_limits<std::int32_t>::max();
  // Twelve entries carry no identity counter, so only the counters start at the top. One plain
  // increment more would overflow the 32-bit integer.
  const std::vector<std::int32_t> stats(12, top);
  loaded.RestoreStats(&stats);
  for (const CreatureState& c : loaded.Creatures()) EXPECT_LE(c.recoil, 1048576.0f);
  for (int i = 0; i < 120; ++i) loaded.Step(*f.world, 0.025f);
  for (const CreatureState& c : loaded.Creatures()) EXPECT_TRUE(BodyRecords::AllFinite(c)) << c.species;
  // A counter that wrapped round would show up here as negative.
  for (std::int32_t n : loaded.SaveStats()) EXPECT_GE(n, 0);
  EXPECT_EQ(loaded.Chases, top);
  EXPECT_EQ(loaded.Roars, top);
  BodyRecords::ToJson(loaded.Snapshot());  // still saves

  // Negative counters are raised to 0 and not refused, unlike an identity counter of 0, which
  // throws.
  const std::vector<std::int32_t> negative(12, -5);
  loaded.RestoreStats(&negative);
  EXPECT_EQ(loaded.Fights, 0);
}

}  // namespace
}  // namespace Kestrum2D
