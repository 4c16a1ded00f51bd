/*
 * Follows a discovery from a reaction in a grid to the saved book. The grid queues packed pairs in
 * Discovered; Poll drains that queue, adds the pairs the book lacks, pays pass XP, may queue
 * toasts and saves the batch. Load goes the other way, upgrading old keys and refusing bad ones,
 * and a refused book stays untouched on disk while play continues in memory. The catalogue is
 * built apart from this in slices, and its results count once CatalogDone has been called.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "progress/DiscoveryCatalog.h"
#include "world/WorldErrors.h"
#include "progress/ProgressFixture.h"
#include "progress/keys/DiscoveryRules.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

const std::string Book = "root/UserData/discoveries.json";
const std::int32_t WaterLava = static_cast<std::int32_t>(DiscoveryRules::Key(2, 6));

TEST(DiscoveryRules, KeysFamiliesAndVerbs) {
  EXPECT_EQ(DiscoveryRules::Key(5, 3), DiscoveryRules::Key(3, 5));
  const auto key = static_cast<std::int32_t>(DiscoveryRules::Key(5, 3));
  EXPECT_EQ(DiscoveryRules::Low(key), 3);
  EXPECT_EQ(DiscoveryRules::High(key), 5);
  // A valid key has the smaller code in its high half and the larger in its low half, equal codes
  // included. The cases sit on the limits: 5 leaves the high half at 0, 999 is the last code
  // accepted, and 6 above 5 is in the wrong order.
  const struct {
    std::int32_t key;
    bool valid;
  } keys[] = {{(5 << 16) | 5, true}, {5, false}, {(5 << 16) | 1000, false}, {(5 << 16) | 999, true},
              {(6 << 16) | 5, false}, {-1, false}};
  for (const auto& k : keys) EXPECT_EQ(DiscoveryRules::ValidKey(k.key), k.valid) << k.key;
  // A byte key such as (5 << 8) | 3 = 1283 is split into 5 and 3 and then ordered, so both old
  // spellings end in one key. The third key is above 0xFFFF and passes unchanged.
  EXPECT_EQ(DiscoveryRules::MigrateKey((3 << 8) | 5), (3u << 16) | 5u);
  EXPECT_EQ(DiscoveryRules::MigrateKey((5 << 8) | 3), (3u << 16) | 5u);
  EXPECT_EQ(DiscoveryRules::MigrateKey((3u << 16) | 5u), (3u << 16) | 5u);
  // As an int32 this key is negative. Sign extension while packing would fill the upper half with
  // ones and lose the 18.
  const std::int64_t packed = DiscoveryRules::Pack(0xFFFF0001u, 18);
  EXPECT_EQ(DiscoveryRules::PackedKey(packed), static_cast<std::int32_t>(0xFFFF0001u));
  EXPECT_EQ(DiscoveryRules::PackedResult(packed), 18);

  // Results with no entry of their own, here 0, -3 and 99, fall back to family 5 and "Reacts".
  const struct {
    int result, family;
    const char* verb;
  } cards[] = {{1, 5, "Mixes"}, {2, 2, "Douses"}, {8, 0, "Boom!"}, {9, 1, "Ignites"}, {11, 5, "Reacts"},
               {14, 5, "Soaks up"}, {16, 4, "Fizzes"}, {18, 4, "Rusts"}, {0, 5, "Reacts"}, {-3, 5, "Reacts"},
               {99, 5, "Reacts"}};
  for (const auto& c : cards) {
    EXPECT_EQ(DiscoveryRules::Family(c.result), c.family) << c.result;
    EXPECT_EQ(DiscoveryRules::Verb(c.result), c.verb) << c.result;
  }
  EXPECT_EQ(DiscoveryRules::FamilyNames[3], "Freeze");
  EXPECT_EQ(DiscoveryRules::FamilyIcons[5], "Matter");
}

TEST(DiscoveryBookFile, ParseMigratesDropsRepeatsAndRefusesBadKeys) {
  // 258 is 0x0102 and 513 is 0x0201, the codes 1 and 2 in both orders, so three entries become the
  // single key 65538.
  DiscoverySave old = DiscoveryBook::Parse(R"({"version":1,"found":[258,513,258]})");
  EXPECT_EQ(old.found, (std::vector<std::int32_t>{(1 << 16) | 2}));
  EXPECT_EQ(old.version, 2);
  // Current keys are not migrated: a version-2 byte key is simply invalid.
  const struct {
    const char* text;
    const char* error;
  } refused[] = {{"null", "Invalid discovery book"},
                 {R"({"version":2})", "Invalid discovery book"},
                 {R"({"version":0,"found":[]})", "Invalid discovery book"},
                 {R"({"version":2,"found":[65536001]})", "Invalid discovery key"},  // (1000 << 16) | 1
                 {R"({"version":2,"found":[258]})", "Invalid discovery key"}};
  for (const auto& r : refused) {
    try {
      DiscoveryBook::Parse(r.text);
      // Reached only when Parse accepts the text. An exception of another type is not caught here
      // and fails the test too.
      ADD_FAILURE() << r.text;
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), r.error) << r.text;
    }
  }
  EXPECT_TRUE(DiscoveryBook::HasFutureVersion(R"({"version":3,"found":[]})"));
  EXPECT_FALSE(DiscoveryBook::HasFutureVersion(R"({"version":2,"found":[]})"));
  // Unreadable text answers false instead of throwing, which keeps a damaged book apart from a
  // newer one.
  EXPECT_FALSE(DiscoveryBook::HasFutureVersion("nope"));
}

struct BookCase : ::testing::Test, ProgressFixture {
  Engine::LogCapture log;
  bool Warned(const std::string& text) const {
    for (const auto& line : log.Lines())
      if (line.level == Engine::LogLevel::Warning && line.text == text) return true;
    return false;
  }
};

TEST_F(BookCase, OldBookLoadsAndIsWrittenAscendingAsVersionTwo) {
  // 1538 is 0x0602 and becomes 131078, while 258 and 513 both become 65538, hence a count of 2.
  disk.files[Book] = R"({"version":1,"found":[1538,258,513]})";
  book.Load();
  EXPECT_EQ(book.Count(), 2);
  book.discoveries.insert(WaterLava);  // already there as 0x0602
  // The insert goes straight into the set and not through Poll, so the flag is set by hand.
  book.dirty = true;
  EXPECT_TRUE(book.Save());
  EXPECT_EQ(disk.files[Book], R"({"version":2,"found":[65538,131078]})");
}

// A book is refused when neither copy parses, or when one belongs to a newer version. In the
// second case the main file is valid and still not loaded, because a later save would move it over
// the version 3 backup and destroy that.
TEST_F(BookCase, DamagedOrNewerBookIsKeptAndNeverOverwritten) {
  const struct {
    const char* file;
    const char* backup;
    const char* warning;
  } cases[] = {
      {R"({"version":2,"found":[65536001]})", "{broken", "Discovery book kept for recovery: No readable saved state"},
      {R"({"version":2,"found":[65538]})", R"({"version":3,"found":[]})",
       "Discovery book kept for recovery: Discovery book belongs to a newer game version"},
  };
  for (const auto& c : cases) {
    ProgressFixture f;
    Engine::LogCapture captured;
    f.disk.files[Book] = c.file;
    f.disk.files[Book + ".bak"] = c.backup;
    f.book.Load();
    EXPECT_TRUE(f.book.keptForRecovery) << c.file;
    EXPECT_EQ(f.book.Count(), 0);
    bool warned = false;
    for (const auto& line : captured.Lines()) warned |= line.text == c.warning;
    EXPECT_TRUE(warned) << c.warning;
    SandWorld grid;
    grid.Discovered.push_back(DiscoveryRules::Pack(static_cast<std::uint32_t>(WaterLava), 5));
    // Poll would normally save this new pair at once. Here it may reach memory only, so both files
    // and the write count have to stay as they were.
    f.book.Poll(grid);
    EXPECT_EQ(f.book.Count(), 1);  // the run still plays with a book in memory
    EXPECT_EQ(f.disk.files[Book], c.file);
    EXPECT_EQ(f.disk.files[Book + ".bak"], c.backup);
    EXPECT_EQ(f.disk.writes, 0);
  }
}

TEST_F(BookCase, FailedSaveStaysDirtyAndRetriesWithTheNextBatch) {
  book.Load();
  disk.failWrites = true;
  SandWorld grid;
  grid.Discovered.push_back(DiscoveryRules::Pack(static_cast<std::uint32_t>(WaterLava), 5));
  // The pair stays in the book although the write throws, and the dirty flag records that the disk
  // is behind. Poll turns the exception into a warning.
  book.Poll(grid);
  EXPECT_TRUE(book.dirty);
  EXPECT_TRUE(Warned("Discovery book will retry saving: disk full"));
  disk.failWrites = false;
  // The new pair triggers another save, which writes the whole set: 131078 from the failed batch
  // and (2 << 16) | 19 = 131091.
  grid.Discovered.push_back(DiscoveryRules::Pack(DiscoveryRules::Key(2, 19), 7));
  book.Poll(grid);
  EXPECT_FALSE(book.dirty);
  EXPECT_EQ(disk.files[Book], R"({"version":2,"found":[131078,131091]})");
}

TEST_F(BookCase, RealReactionsInAGridEnterTheBook) {
  book.Load();
  SandWorld grid;
  const int y = 20;
  for (int x = 100; x < 110; ++x) {
    grid.Set(x, y, Element::Lava);
    grid.Set(x, y + 1, Element::Water);
  }
  // Stops at the first tick that queues a discovery. The limit of 40 ends the loop for a grid that
  // does not react, and the assertion below then fails.
  for (int tick = 0; tick < 40 && grid.Discovered.empty(); ++tick) grid.Step();
  ASSERT_FALSE(grid.Discovered.empty());
  const int added = book.Poll(grid);
  EXPECT_GE(added, 1);
  EXPECT_TRUE(book.discoveries.count(WaterLava));
  EXPECT_TRUE(grid.Discovered.empty());
  // Poll returns how many pairs were new, each worth 4 pass XP. Other reactions may share the
  // batch, so the total is tied to that count.
  EXPECT_EQ(profile.daily.passXp, 4 * added);
  EXPECT_TRUE(Toasted(WaterLava));
  // 1 is also the answer for a pair without a record, so another value shows that the reaction's
  // own result was stored.
  EXPECT_NE(book.Result(WaterLava), 1);
  EXPECT_NE(disk.files[Book].find("131078"), std::string::npos);

  // The same pair meeting again in a new world adds nothing.
  SandWorld again;
  again.Discovered.push_back(DiscoveryRules::Pack(static_cast<std::uint32_t>(WaterLava), 5));
  EXPECT_EQ(book.Poll(again), 0);
  EXPECT_EQ(book.Result((9 << 16) | 10), 1);  // never seen: Mixes
}

TEST_F(BookCase, ToastsWaitBehindAFullQueueAndNeverInReview) {
  book.Load();
  // With five toasts already waiting, the two discoveries still count and pay 2 * 4 = 8 XP, but
  // add no toast.
  toasts = {-1, -2, -3, -500, -300};
  SandWorld grid;
  grid.Discovered.push_back(DiscoveryRules::Pack(DiscoveryRules::Key(1, 2), 1));
  grid.Discovered.push_back(DiscoveryRules::Pack(DiscoveryRules::Key(1, 3), 1));
  EXPECT_EQ(book.Poll(grid), 2);
  EXPECT_EQ(toasts.size(), 5u);
  EXPECT_EQ(profile.daily.passXp, 8);

  toasts.clear();
  capture = toastCapture = true;  // discoveries show no toast in review at all, and write nothing
  const int writes = disk.writes;
  grid.Discovered.push_back(DiscoveryRules::Pack(DiscoveryRules::Key(1, 4), 1));
  book.Poll(grid);
  EXPECT_TRUE(toasts.empty());
  EXPECT_EQ(disk.writes, writes);
}

TEST(DiscoveryCatalog, BuildsInSlicesOnceAndFeedsTheResults) {
  ProgressFixture f;
  EXPECT_TRUE(f.book.BeginCatalog());
  EXPECT_FALSE(f.book.BeginCatalog());  // a second page open starts nothing
  // A false result is planted for the pair; once the catalogue is done, its entry must win.
  f.book.discoveryResults[WaterLava] = 99;
  // The builder fills the given map in place, so the map has to outlive it.
  DiscoveryCatalog catalog(f.book.discoveryCatalog);
  // Starts at 1 because the last call returns true and does not reach the increment.
  int slices = 1;
  while (!catalog.Slice(0.004)) ++slices;
  EXPECT_GT(slices, 1);
  EXPECT_EQ(catalog.PairsVisited(), DiscoveryCatalog::PairCount());
  // 35778 is 267 * 268 / 2, the unordered pairs of 267 codes when a code may also meet itself.
  EXPECT_EQ(DiscoveryCatalog::PairCount(), 35778);
  f.book.CatalogDone();
  EXPECT_TRUE(f.book.discoveryCatalogReady);
  EXPECT_FALSE(f.book.BeginCatalog());
  ASSERT_TRUE(f.book.discoveryCatalog.count(WaterLava));
  EXPECT_EQ(f.book.Result(WaterLava), f.book.discoveryCatalog[WaterLava]);
  EXPECT_GT(f.book.Total(), 50);
  for (const auto& [key, result] : f.book.discoveryCatalog) {
    EXPECT_TRUE(DiscoveryRules::ValidKey(key)) << key;
    EXPECT_TRUE(DiscoveryRules::Collectable(result)) << key;
  }

  // The same build again gives the same catalogue: the scratch grid starts from a fixed seed.
  std::map<std::int32_t, std::int32_t> second;
  // Uses a different slice budget, so how the work is cut up must not change the result either.
  DiscoveryCatalog repeat(second);
  while (!repeat.Slice(1.0)) {
  }
  EXPECT_EQ(second, f.book.discoveryCatalog);
}

}  // namespace
}  // namespace Kestrum2D
