/*
 * Checks that recent and favourite tokens survive being saved and loaded, including old, invalid
 * and damaged files. Each test works on one collections.json in its own temporary folder. A second
 * Collections object stands for the next run of the game: it shares nothing with the first but
 * that file and its backup. Changes save themselves, so the tests seldom call Save.
 */
#include <gtest/gtest.h>

#include "app/session/SavedRecords.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "ui/CollectionPreferences.h"
#include "ui/Collections.h"

namespace Kestrum2D {
namespace {

using Engine::Files;

class CollectionsTest : public ::testing::Test {
 protected:
  // Wired to the temporary folder but not loaded yet; the store functions are plain members, so a
  // test can replace one to make it fail.
  Collections Fresh() {
    Collections c;
    c.path = (dir / "UserData" / "collections.json").string();
    c.store.write = [](const std::string& p, const std::string& t) { SaveStore::Write(p, t, SavedRecords::Collections); };
    c.store.read = [](const std::string& p) {
      return SaveStore::Read<std::string>(p, SavedRecords::Collections, [](const std::string& t) {
        Engine::Json::Parse(t);  // a damaged file is refused here, so the backup is tried
        return t;
      });
    };
    c.store.exists = [](const std::string& p) { return SaveStore::Exists(p); };
    return c;
  }
  Collections Loaded() {
    Collections c = Fresh();
    c.Load();
    return c;
  }
  // Bypasses SaveStore, so no backup is made and the text may be old or broken. The folder is
  // created first because no save may have happened yet.
  void WriteFile(const std::string& text) {
    Files::CreateDirectories(dir / "UserData");
    Files::WriteAllText(dir / "UserData" / "collections.json", text);
  }
  TempDir dir;
};

TEST_F(CollectionsTest, RecentAndFavouritesOutliveTheRun) {
  Collections c = Loaded();
  EXPECT_TRUE(c.recent.empty());
  EXPECT_TRUE(c.favourites.empty());
  EXPECT_FALSE(c.reducedMotion);
  c.reducedMotion = true;
  c.Remember(2);
  c.Remember(1005);
  c.Remember(2);  // moves to the front without growing
  c.ToggleFavourite(35);
  c.ToggleFavourite(1000);
  // The second toggle takes 1000 out again, so only 35 is stored.
  c.ToggleFavourite(1000);
  EXPECT_EQ(c.recent, (std::vector<int>{2, 1005}));

  Collections again = Loaded();
  EXPECT_EQ(again.recent, (std::vector<int>{2, 1005}));
  EXPECT_EQ(again.favourites, (std::set<int>{35}));
  EXPECT_TRUE(again.reducedMotion);
  auto record = Engine::Json::Read<CollectionPreferences>(Files::ReadAllText(c.path));
  EXPECT_EQ(record.version, 2);
}

TEST_F(CollectionsTest, RecentListKeepsSixteenNewestFirst) {
  Collections c = Loaded();
  // Each call puts its token in front, so after 20 calls the list runs from 20 down to 5, and 1 to
  // 4 have dropped off the end.
  for (int t = 1; t <= 20; ++t) c.Remember(t);
  ASSERT_EQ(c.recent.size(), 16u);
  EXPECT_EQ(c.recent.front(), 20);
  EXPECT_EQ(c.recent.back(), 5);
}

TEST_F(CollectionsTest, LoadingMigratesDropsAndDeduplicates) {
  struct Case {
    const char* name;
    const char* json;
    std::set<int> favourites;
    std::vector<int> recent;
  };
  // Version 1 files move 200 to 299 up by 800, so 205 becomes 1005, while 150 stays; version 2
  // files keep 205. The invalid tokens probe the edges of the accepted ranges: 268 and 1171 stay,
  // while -1, 269, 999 and 1172 are dropped. Duplicates keep their first place, and a list that is
  // too long keeps its first sixteen.
  const Case cases[] = {
      {"old species numbers", R"({"version":1,"favourites":[205,299,150],"recent":[200,2]})", {150, 1005, 1099},
       {1000, 2}},
      {"version 2 keeps codes", R"({"version":2,"favourites":[205],"recent":[205]})", {205}, {205}},
      {"invalid tokens", R"({"version":2,"favourites":[-1,269,999,1172,268,1171],"recent":[1172,0]})", {268, 1171},
       {0}},
      {"duplicates at their first place", R"({"version":2,"recent":[3,4,3,5,4]})", {}, {3, 4, 5}},
      {"twenty recent", R"({"version":2,"recent":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]})", {},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const Case& k : cases) {
    WriteFile(k.json);
    Collections c = Loaded();
    EXPECT_EQ(c.favourites, k.favourites) << k.name;
    EXPECT_EQ(c.recent, k.recent) << k.name;
  }
}

TEST_F(CollectionsTest, DamagedFileFallsBackToItsBackup) {
  Collections c = Loaded();
  c.Remember(6);
  c.Remember(7);  // the first save is now the backup
  // Cut off in the middle of the list, so the parse inside the read function throws and the backup
  // is tried.
  WriteFile("{\"version\":2,\"recent\":[1,");
  Collections back = Loaded();
  // The backup is one save behind: it holds 6, and the later 7 is lost.
  EXPECT_EQ(back.recent, (std::vector<int>{6}));
  // The good copy went back over the damaged file.
  EXPECT_NO_THROW(Engine::Json::Parse(Files::ReadAllText(c.path)));

  // Both damaged: a warning, and the game goes on with the defaults.
  Engine::LogCapture log;
  WriteFile("not json");
  // The backup has to be spoiled too, or loading would recover from it as above.
  Files::WriteAllText(c.path + ".bak", "[");
  Collections none = Loaded();
  EXPECT_TRUE(none.recent.empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Collection preferences ignored: No readable saved state"));
}

TEST_F(CollectionsTest, NothingIsWrittenDuringReviewCaptureAndFailuresAreKept) {
  bool capture = true;
  Collections c = Loaded();
  // A pointer to the flag, not a copy, so clearing the flag later lets saving resume on the same
  // object. The flag is declared before the collections and so outlives them.
  c.reviewCapture = &capture;
  c.Remember(4);
  EXPECT_FALSE(Files::Exists(c.path));
  // Only the file is held back; the list in memory still changes.
  EXPECT_EQ(c.recent, (std::vector<int>{4}));
  capture = false;
  Engine::LogCapture log;
  // Save catches the error, logs it and returns false, and the list in memory stays as it was.
  c.store.write = [](const std::string&, const std::string&) { throw std::runtime_error("disk full"); };
  EXPECT_FALSE(c.Save());
  EXPECT_EQ(c.recent, (std::vector<int>{4}));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Collection preferences could not be saved: disk full"));
}

}  // namespace
}  // namespace Kestrum2D
