/*
 * Checks the JSON text of a saved world: its key order, that a world restored from it steps on
 * identically, and which texts are refused. The round-trip tests send state from SandWorld::Save
 * through ToJson, FromJson and Restore, then compare the two worlds. Refusals arrive as
 * InvalidDataError, some while the text is read and some only when Restore looks at the values.
 * The grid size is static state of SandWorld, so the fixture sets it before a test builds its
 * worlds.
 */
#include "app/session/SavedWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

class SavedWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { SandWorld::Configure(160, 120); }
  // The size outlives the test, so 320 by 300 is set for whatever runs next in the same process.
  void TearDown() override { SandWorld::Configure(320, 300); }

  static std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the text. Plain json would sort them and hide a
    // wrong order.
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(text);
    for (auto it = record.begin(); it != record.end(); ++it) keys.push_back(it.key());
    return keys;
  }
  // Only InvalidDataError is caught, so an error of the JSON library that escapes FromJson
  // unconverted fails the test as well.
  static void ExpectInvalid(const std::string& text, const char* why) {
    try {
      SavedWorld::FromJson(text);
      ADD_FAILURE() << why << " was read";
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), "Invalid save") << why;
    }
  }
};

TEST_F(SavedWorldTest, WritesCompactJsonInFieldOrder) {
  SandWorld world;
  world.Paint(80, 60, 4, Element::Lava);
  SavedWorld s(world.Save(2, true, 5));
  s.lifeStats.assign(SavedWorld::LifeStatCount, 0);
  std::string text = s.ToJson();
  // Line breaks and a space after the colon are what indented output would add.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find(": "), std::string::npos);
  const std::vector<std::string> order = {
      "version", "width",     "height",    "tick",     "scene",   "galleryPage", "cooled",
      "burned",  "progress",  "explosions", "grown",   "corroded", "seed",       "power",
      "cells",   "corrosion", "life",      "temperature", "creatures", "lifeStats", "devices",
      "fireworks", "launched", "bursts",   "playback", "brushRadius", "hasPlayground", "playground",
      "debris", "charges", "pendingBlasts"};
  EXPECT_EQ(Keys(text), order);
  EXPECT_EQ(text.rfind("{\"version\":3,\"width\":160,\"height\":120,", 0), 0u);
  // No playground run was set, yet the key is still written, with an empty record as its value.
  EXPECT_NE(text.find("\"playground\":{}"), std::string::npos);
}

TEST_F(SavedWorldTest, RoundTripsIntoTheSameWorld) {
  SandWorld world;
  world.Rect(0, 0, 160, 2, Element::Stone);
  world.Paint(40, 50, 8, Element::Sand);
  world.Paint(100, 30, 6, Element::Water);
  for (int i = 0; i < 30; ++i) world.Step();
  SavedWorld s(world.Save(4, false, 3));
  s.galleryPage = 2;
  s.playback = 0.25f;
  s.brushRadius = 9;
  s.creatures.resize(2);
  s.creatures[0].species = 3;
  // Neither 10.1 nor the 0.3 below has an exact binary form, so comparing the bodies with == holds
  // only if the text carries enough digits to give back the same float.
  s.creatures[0].x = 10.1f;
  s.creatures[0].trapped = true;
  s.creatures[0].heat.assign(480, 0.3f);
  s.creatures[1].id = 7;
  s.playground = nlohmann::ordered_json::parse(R"({"version":1,"kind":2,"elapsed":0.5})");
  SavedWorld back = SavedWorld::FromJson(s.ToJson());
  EXPECT_EQ(back.cells, s.cells);
  EXPECT_EQ(back.life, s.life);
  EXPECT_EQ(back.temperature, s.temperature);
  EXPECT_EQ(back.corrosion, s.corrosion);
  EXPECT_EQ(back.seed, s.seed);
  EXPECT_EQ(back.tick, 30);
  EXPECT_EQ(back.progress, 3);
  EXPECT_EQ(back.galleryPage, 2);
  EXPECT_EQ(back.playback, 0.25f);
  EXPECT_EQ(back.brushRadius, 9);
  EXPECT_EQ(back.creatures, s.creatures);
  EXPECT_EQ(back.playground, s.playground);
  // Writing the record a second time also covers written fields that the comparisons above don't
  // name.
  EXPECT_EQ(back.ToJson(), s.ToJson());

  SandWorld restored;
  restored.Restore(back);
  EXPECT_EQ(restored.Hash(), world.Hash());
  // A difference the hash doesn't show right after loading can still surface once both worlds move
  // on, for example through the seed.
  world.Step();
  restored.Step();
  EXPECT_EQ(restored.Hash(), world.Hash());
}

// Saved in the middle of a chain reaction, with debris flying and a wire charging: the world
// read back from the text plays on exactly as the one that was saved.
TEST_F(SavedWorldTest, WhatIsInFlightIsSavedAndPlaysOnTheSame) {
  SandWorld world;
  world.Rect(0, 0, 160, 2, Element::Stone);
  world.Rect(20, 2, 60, 60, Element::TNT);
  world.Rect(100, 10, 40, 1, Element::Copper);
  world.temperature[static_cast<std::size_t>(world.Id(20, 2))] = 400;
  for (int i = 0; i < 8; ++i) world.Step();
  // Added after the steps, so the charge can't run out before the save.
  world.Circuits.Charge(110, 10, 1.5f);
  // With either list empty, the size comparisons below would pass without testing anything in
  // flight.
  ASSERT_FALSE(world.Debris.empty());
  ASSERT_FALSE(world.PendingBlasts.empty());
  SandWorld restored;
  restored.Restore(SavedWorld::FromJson(SavedWorld(world.Save(0, false, 0)).ToJson()));
  EXPECT_EQ(restored.Debris.size(), world.Debris.size());
  EXPECT_EQ(restored.PendingBlasts.size(), world.PendingBlasts.size());
  ASSERT_EQ(restored.Circuits.Charges.size(), 1u);
  for (int i = 0; i < 40; ++i) {
    world.Step();
    restored.Step();
  }
  EXPECT_EQ(restored.Hash(), world.Hash());
  EXPECT_EQ(restored.Explosions, world.Explosions);
  EXPECT_EQ(restored.Debris.size(), world.Debris.size());

  // Entries no world could hold are refused before the world changes.
  const char* refused[] = {
      R"("debris":[{"x":null}])", R"("debris":[{"kind":9}])", R"("debris":[5])",
      R"("charges":[{"x":1e9,"y":3}])", R"("charges":[{"x":4,"y":4,"seconds":null}])",
      R"("pendingBlasts":[{"x":-1,"y":4}])", R"("pendingBlasts":[{"x":5,"y":5,"radius":5000}])",
      R"("pendingBlasts":[{"x":5,"y":5},{"x":5,"y":5}])",
  };
  std::string good = SavedWorld(SandWorld().Save(0, false, 0)).ToJson();
  // Dropping the closing brace lets each bad entry be appended as one more key, followed by a new
  // brace.
  good.pop_back();
  for (const char* extra : refused) {
    SandWorld target;
    try {
      // Reading and restoring share one try, because either of them may be the one to refuse an
      // entry.
      target.Restore(SavedWorld::FromJson(good + "," + extra + "}"));
      ADD_FAILURE() << extra;
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), "Invalid save") << extra;
    }
  }
}

TEST_F(SavedWorldTest, DevicesAndFireworksRoundTripThroughTheText) {
  SandWorld world;
  world.Rect(0, 0, 160, 2, Element::Stone);
  // Placing can fail, and Devices[1] below exists only if both devices were accepted.
  ASSERT_TRUE(world.Circuits.Place(world, 27, 20, 10));
  ASSERT_TRUE(world.Circuits.Place(world, 29, 50, 10));
  world.Circuits.Devices[1].closed = true;
  world.Fireworks.Launch(world, 70, 2);
  for (int i = 0; i < 9; ++i) world.Step();
  SavedWorld s(world.Save(4, false, 0));
  const nlohmann::json text = nlohmann::json::parse(s.ToJson());
  // Both sides are parsed values, so key order plays no part in this comparison.
  EXPECT_EQ(text["devices"][1], nlohmann::json::parse(R"({"type":29,"x":50,"y":10,"closed":true,"lit":false})"));
  // This needs the rocket still in flight after the nine steps above, so their number matters.
  EXPECT_EQ(text["fireworks"][0]["rocket"], true);
  EXPECT_EQ(text["launched"], 1);
  SavedWorld back = SavedWorld::FromJson(s.ToJson());
  // Both lists are optional, and dereferencing one without a value is undefined, so the test stops
  // here if either is absent.
  ASSERT_TRUE(back.devices && back.fireworks);
  EXPECT_EQ(*back.devices, world.Circuits.Devices);
  EXPECT_EQ(*back.fireworks, world.Fireworks.Particles);
  SandWorld restored;
  restored.Restore(back);
  EXPECT_EQ(restored.Circuits.Devices, world.Circuits.Devices);
  EXPECT_EQ(restored.Fireworks.Particles, world.Fireworks.Particles);
  EXPECT_EQ(restored.Fireworks.Launched, 1);
  for (int i = 0; i < 40; ++i) {
    world.Step();
    restored.Step();
  }
  EXPECT_EQ(restored.Hash(), world.Hash());
  EXPECT_EQ(restored.Fireworks.Particles, world.Fireworks.Particles);
}

TEST_F(SavedWorldTest, BadDeviceAndParticleEntries) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An entry that isn't a record gets the message of its own list, while a list or a field of the
  // wrong type gets the general one. So null among the devices gives "Invalid circuit component",
  // but {"type":"lamp"} gives "Invalid save".
  const Case cases[] = {
      {R"({"devices":[null]})", "Invalid circuit component"},
      {R"({"devices":[3]})", "Invalid circuit component"},
      {R"({"fireworks":[null]})", "Invalid firework particle"},
      {R"({"devices":{}})", "Invalid save"},
      {R"({"devices":[{"type":"lamp"}]})", "Invalid save"},
      {R"({"fireworks":[{"x":"left"}]})", "Invalid save"},
      {R"({"fireworks":[{"color":1.5}]})", "Invalid save"},
  };
  for (const Case& c : cases) {
    try {
      SavedWorld::FromJson(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
  // A null time or a speed beyond the float range reads, and the firework layer refuses it.
  SavedWorld s = SavedWorld::FromJson(R"({"fireworks":[{"x":3,"time":null},{"vx":1e300}]})");
  ASSERT_TRUE(s.fireworks);
  // NaN is unequal even to itself, so it needs isnan. The speed 1e300 lies far above the largest
  // float, about 3.4e38, and becomes infinity.
  EXPECT_TRUE(std::isnan((*s.fireworks)[0].time));
  EXPECT_TRUE(std::isinf((*s.fireworks)[1].vx));
  // A missing key leaves the optional without a value, which is not the same as an empty list.
  EXPECT_FALSE(SavedWorld::FromJson("{}").devices.has_value());
}

// Reading tolerates missing keys, so a record can come out of FromJson without being a usable
// world. Restore is the step that refuses it.
TEST_F(SavedWorldTest, MissingKeysKeepDefaults) {
  SavedWorld s = SavedWorld::FromJson(R"({"width":160,"height":120,"scene":6})");
  EXPECT_EQ(s.version, 3);
  EXPECT_EQ(s.scene, 6);
  EXPECT_TRUE(s.cells.empty());
  EXPECT_FALSE(s.temperature.has_value());
  EXPECT_FALSE(s.corrosion.has_value());
  EXPECT_EQ(s.playback, 0);
  EXPECT_FALSE(s.hasPlayground);
  SandWorld world;
  EXPECT_THROW(world.Restore(s), InvalidDataError);  // no cells: not a world
  // Without a size the record has the size of the grid in use.
  SavedWorld sized = SavedWorld::FromJson(R"({"scene":6})");
  EXPECT_EQ(sized.width, 160);
  EXPECT_EQ(sized.height, 120);
}

TEST_F(SavedWorldTest, OlderRecordsWithoutHeatOrCorrosionLoad) {
  SandWorld world;
  world.Set(10, 10, Element::Lava);
  world.Set(11, 10, Element::Fire);
  world.Set(12, 10, Element::Sand);
  SavedWorld s(world.Save(0, false, 0));
  s.version = 2;
  // An optional without a value is left out of the text, which gives this record the shape of an
  // older one.
  s.temperature.reset();
  s.corrosion.reset();
  SavedWorld back = SavedWorld::FromJson(s.ToJson());
  EXPECT_EQ(nlohmann::json::parse(s.ToJson()).count("temperature"), 0u);
  SandWorld restored;
  restored.Restore(back);
  // With no stored heat, Restore sets it from each cell's element: 1200 for lava, 650 for fire,
  // and 20 for sand and for the untouched cell at 50,50. Missing corrosion becomes 0.
  EXPECT_EQ(restored.temperature[restored.Id(10, 10)], 1200);
  EXPECT_EQ(restored.temperature[restored.Id(11, 10)], 650);
  EXPECT_EQ(restored.temperature[restored.Id(12, 10)], 20);
  EXPECT_EQ(restored.temperature[restored.Id(50, 50)], 20);
  EXPECT_EQ(restored.corrosion[restored.Id(10, 10)], 0);
}

TEST_F(SavedWorldTest, MalformedOrOutOfRangeTextIsInvalid) {
  ExpectInvalid("", "empty text");
  ExpectInvalid("[1,2]", "an array");
  ExpectInvalid("5", "a number");
  ExpectInvalid("{} {}", "two records");
  ExpectInvalid(R"({"cells":[[1]]})", "nested cells");
  ExpectInvalid(R"({"cells":[1.5]})", "a fractional code");
  // What null means depends on the field: it is refused for cells, but further down it reads as no
  // value for corrosion and as NaN for playback.
  ExpectInvalid(R"({"cells":null})", "no cells list");
  ExpectInvalid(R"({"life":["1"]})", "a text life");
  ExpectInvalid(R"({"playground":[]})", "a playground that is not a record");
  ExpectInvalid("{\"width\":160,", "truncated");
  // The numbers here lie past the field's range: 70000 over 65535, 40000 over 32767, 256 over 255.
  // Converted without a check, 70000 would turn into the code 4464 and 256 into 0.
  ExpectInvalid(R"({"cells":[1,70000]})", "a code beyond 16 bits");
  ExpectInvalid(R"({"cells":[1,-1]})", "a negative code");
  ExpectInvalid(R"({"temperature":[40000]})", "a temperature beyond 16 bits");
  ExpectInvalid(R"({"corrosion":[256]})", "corrosion beyond 8 bits");
  ExpectInvalid(R"({"seed":-5})", "a negative seed");
  ExpectInvalid(R"({"tick":1.5})", "a fractional tick");
  ExpectInvalid(R"({"width":"160"})", "a text width");
  ExpectInvalid(R"({"power":1})", "a number for a flag");
  ExpectInvalid(R"({"creatures":{}})", "bodies that are not a list");
  ExpectInvalid(R"({"playback":"fast"})", "a text speed");
  SavedWorld s = SavedWorld::FromJson(R"({"playback":null,"corrosion":null})");
  EXPECT_TRUE(std::isnan(s.playback));
  EXPECT_FALSE(s.corrosion.has_value());
  // Keys of later versions are passed over, whatever they hold.
  s = SavedWorld::FromJson(R"({"extra":{"a":[1,{"b":[2]}],"c":"d"},"scene":5,"note":"x","more":[[]]})");
  EXPECT_EQ(s.scene, 5);
}

// A file of 100,000 nested lists inside the bodies or the playground run is refused as it is
// read, before anything copies or prints it; the deepest value the game writes still reads.
TEST_F(SavedWorldTest, NestingDeeperThanTheGameWritesIsInvalid) {
  // The brackets balance, so the text is well-formed JSON and can't be refused as truncated.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  ExpectInvalid(R"({"creatures":[)" + deep + "]}", "deeply nested bodies");
  ExpectInvalid(R"({"playground":{"kind":)" + deep + "}}", "a deeply nested playground run");
  // Unknown keys are otherwise passed over whatever they hold, so here the depth alone causes the
  // refusal.
  ExpectInvalid(R"({"future":)" + deep + "}", "a deeply nested unknown key");
  // The heat list is the fourth level: record, list of bodies, body, heat. A depth limit has to
  // leave room for that.
  SavedWorld s = SavedWorld::FromJson(R"({"creatures":[{"species":1,"heat":[0.5,1]}],"playground":{"kind":2}})");
  ASSERT_EQ(s.creatures.size(), 1u);
  EXPECT_EQ(s.creatures[0].heat.size(), 2u);
  EXPECT_EQ(SavedWorld::FromJson(s.ToJson()).creatures[0].heat, s.creatures[0].heat);
  // Numbers past their field's range in a body are refused by the record too.
  ExpectInvalid(R"({"creatures":[{"species":1e10}]})", "a species beyond int32");
  // This is one more than a signed 64-bit integer can hold, and its low 32 bits are all zero.
  // Narrowed without a range check it would pass as species 0.
  ExpectInvalid(R"({"creatures":[{"species":9223372036854775808}]})", "a species of 2^63");
}

}  // namespace
}  // namespace Kestrum2D
