/*
 * Tests that a world can be saved to a snapshot and restored without changing how it goes on.
 * Damaged snapshots must be refused with a fixed message and leave the world alone; older or
 * partial ones are accepted under stated limits and get default values. Equality of worlds is
 * judged by a hash over the cell arrays, so counters, which the hash leaves out, are compared
 * separately. The last test pins the hash of an empty world to a fixed number.
 */
#include <gtest/gtest.h>

#include <functional>

#include "WorldFixture.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

using E = Element;
using GridSave = WorldTest;

// A small busy scene: sand, water, lava, fire and a wooden frame.
void Scene(SandWorld& w) {
  w.Rect(0, 0, w.Width(), 2, E::Stone);
  w.Rect(20, 2, 1, 30, E::Stone);
  w.Rect(120, 2, 1, 30, E::Stone);
  w.Rect(25, 40, 30, 10, E::Sand);
  w.Rect(60, 40, 30, 10, E::Water);
  w.Rect(95, 40, 10, 5, E::Lava);
  w.Rect(40, 20, 20, 2, E::Wood);
  w.Rect(42, 22, 4, 2, E::Fire);
  w.Rect(70, 70, 10, 5, E::Steam);
  w.Rect(130, 5, 10, 10, E::Gas);
  // Gives the scene a nonzero corrosion value, so that this array too carries something through
  // save and restore.
  w.corrosion[w.Id(30, 1)] = 5;
}

void ExpectError(SandWorld& w, const Snapshot* s, const char* message) { ExpectRestoreRefused(w, s, message); }

TEST_F(GridSave, MalformedRecordsAreRefusedAndTheWorldIsUntouched) {
  Scene(w());
  Steps(40);
  const Snapshot good = w().Save(4, false, 0);
  struct Case {
    const char* what;
    std::function<void(Snapshot&)> damage;
    const char* message;
  };
  const std::size_t n = static_cast<std::size_t>(w().CellCount());
  // Each entry damages one aspect of a valid record. Array lengths must match the cell count
  // exactly, so both one too few and one too many are tried, and the highest material code depends
  // on the version: 255 in version 2 and 268 in version 3.
  const Case cases[] = {
      {"version 1", [](Snapshot& s) { s.version = 1; }, "Invalid save"},
      {"version 4", [](Snapshot& s) { s.version = 4; }, "Invalid save"},
      {"scene 13", [](Snapshot& s) { s.scene = 13; }, "Invalid save"},
      {"scene -1", [](Snapshot& s) { s.scene = -1; }, "Invalid save"},
      {"width", [](Snapshot& s) { s.width = 161; }, "Invalid save"},
      {"height", [](Snapshot& s) { s.height = 300; }, "Invalid save"},
      {"no cells", [](Snapshot& s) { s.cells.clear(); }, "Invalid save"},
      {"short cells", [](Snapshot& s) { s.cells.pop_back(); }, "Invalid save"},
      {"long life", [](Snapshot& s) { s.life.push_back(0); }, "Invalid save"},
      {"seed 0", [](Snapshot& s) { s.seed = 0; }, "Invalid save"},
      {"negative tick", [](Snapshot& s) { s.tick = -1; }, "Invalid save"},
      {"negative counter", [](Snapshot& s) { s.burned = -5; }, "Invalid save"},
      {"negative launches", [](Snapshot& s) { s.launched = -1; }, "Invalid save"},
      {"negative bursts", [](Snapshot& s) { s.bursts = -3; }, "Invalid save"},
      {"short heat", [n](Snapshot& s) { s.temperature = std::vector<std::int16_t>(n - 1, 20); },
       "Invalid heat or corrosion field"},
      {"long corrosion", [n](Snapshot& s) { s.corrosion = std::vector<std::uint8_t>(n + 1, 0); },
       "Invalid heat or corrosion field"},
      {"v2 code 256", [](Snapshot& s) { s.version = 2; s.cells[77] = 256; }, "Invalid material"},
      {"v3 code 269", [](Snapshot& s) { s.cells[77] = 269; }, "Invalid material"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so damage does not pile up and the message belongs to
    // this case alone.
    Snapshot bad = good;
    c.damage(bad);
    SCOPED_TRACE(c.what);
    ExpectError(w(), &bad, c.message);
  }
  ExpectError(w(), nullptr, "Invalid save");
}

TEST_F(GridSave, VersionLimitsOfTheCodeSpace) {
  Snapshot s = w().Save(0, false, 0);
  s.cells[5] = 256;
  s.cells[6] = 268;
  EXPECT_NO_THROW(w().Restore(s));
  // 256 does not fit in one byte, so reading it back shows that the whole code survived the
  // restore.
  EXPECT_EQ(At(5, 0), 256);
  s.version = 2;
  // Both cells are lowered before restoring as version 2, since 256 and 268 would now be refused.
  s.cells[5] = 255;
  s.cells[6] = 0;
  EXPECT_NO_THROW(w().Restore(s));
}

TEST_F(GridSave, MissingFieldsGetDefaults) {
  Scene(w());
  Snapshot s = w().Save(4, true, 3);
  // These two arrays are optional in the record. Leaving them out is allowed, unlike giving them a
  // wrong length.
  s.temperature.reset();
  s.corrosion.reset();
  SandWorld other;
  other.Restore(s);
  for (int i = 0; i < other.CellCount(); ++i) {
    const E k = SandWorld::Kind(other.cells[i]);
    // Missing heat is filled in by material: lava 1200, fire 650 and the rest 20. Heat the world
    // had gathered before the save is lost in this case.
    const int expected = k == E::Lava ? 1200 : k == E::Fire ? 650 : 20;
    ASSERT_EQ(other.temperature[i], expected) << "cell " << i;
    ASSERT_EQ(other.corrosion[i], 0);
  }
}

TEST_F(GridSave, SaveRestoreAndStepEqualsStep) {
  Scene(w());
  Steps(37);
  // Set by hand because the hash ignores counters; it is followed through the snapshot and into
  // the copy below.
  w().Cooled = 4;
  const Snapshot s = w().Save(7, true, 5);
  EXPECT_EQ(s.version, 3);
  EXPECT_EQ(s.width, 160);
  EXPECT_EQ(s.scene, 7);
  EXPECT_TRUE(s.power);
  EXPECT_EQ(s.progress, 5);
  EXPECT_EQ(s.cooled, 4);
  EXPECT_EQ(s.tick, 37);

  SandWorld copy;
  copy.Restore(s);
  EXPECT_EQ(copy.Hash(), w().Hash());
  EXPECT_EQ(copy.Tick, w().Tick);
  EXPECT_EQ(copy.seed, w().seed);
  EXPECT_EQ(copy.Cooled, 4);
  EXPECT_EQ(copy.SleepingChunks(), 0) << "a restored world is fully awake";
  // Equal hashes right after the restore would not reveal a lost seed or tick. Stepping both
  // worlds side by side does, since any difference in random choices or timing soon changes cells.
  for (int k = 0; k < 300; ++k) {
    w().Step();
    copy.Step();
    ASSERT_EQ(copy.Hash(), w().Hash()) << "tick " << w().Tick;
  }
  // The record shares nothing with the world: restoring it again rewinds.
  copy.Restore(s);
  // Both worlds had reached tick 337, and the snapshot still leads back to 37.
  EXPECT_EQ(copy.Tick, 37);
}

TEST_F(GridSave, HashSeesEveryCellArrayButNoCounter) {
  const std::int64_t empty = w().Hash();
  w().corrosion[w().Id(3, 4)] = 1;
  const std::int64_t corroded = w().Hash();
  EXPECT_NE(corroded, empty);
  w().Burned = 9;
  w().Tick = 100;
  EXPECT_EQ(w().Hash(), corroded);
  // Life alone changes the hash. It is put back to zero so that the next difference does not come
  // from life.
  w().life[5] = 1;
  EXPECT_NE(w().Hash(), corroded);
  w().life[5] = 0;
  w().temperature[5] = -1;
  EXPECT_NE(w().Hash(), corroded);
  w().temperature[5] = 0;
  w().cells[5] = 256;  // the high byte of a code counts too
  const std::int64_t high = w().Hash();
  w().cells[5] = 0;
  EXPECT_NE(high, corroded);
  EXPECT_EQ(w().Hash(), corroded);
}

TEST(GridHash, EmptyDefaultWorldHasItsKnownValue) {
  // The grid size is set for the class, so this call has to come before the world is constructed.
  SandWorld::Configure(320, 300);
  SandWorld world;
  // Any change to the hash arithmetic, the arrays it covers or the starting contents of a new
  // world will break this number.
  EXPECT_EQ(world.Hash(), 2768362551759443843LL);
}

}  // namespace
}  // namespace Kestrum2D
