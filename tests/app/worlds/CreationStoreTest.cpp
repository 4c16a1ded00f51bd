/*
 * Checks a store that keeps up to twelve worlds, each with a picture and a day, in numbered files
 * beside one JSON index. Tests write files by hand or through Keep, then call Load and compare the
 * order, the next slot and the reported problem. Store() builds a new object each time, so what
 * one call leaves for the next passes through the folder or through the CreationIndex the test
 * holds. Slots are used as a ring, and order lists them newest first.
 */
#include "app/worlds/CreationStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

class CreationStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side out of each other's folders.
    // The folder is emptied first in case an earlier run with the same id left files behind.
    dir = fs::temp_directory_path() / ("quillory-creations-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  CreationStore Store() const { return CreationStore(dir.string()); }
  // The temporary stream is closed at the end of the statement, so the text is on file before the
  // next line reads it. Binary mode keeps the byte count exact, which the file size check on the
  // damaged index needs.
  void Put(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  void World(int slot) const { Put(Store().WorldPath(slot), "{\"version\":3}"); }
  // Sets a file's modification time to `seconds` after a fixed moment.
  void Age(const std::string& path, int seconds) const {
    // The file clock's epoch differs between standard libraries, so tests may rely on the order of
    // these times but not on the calendar day they give.
    fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(1'800'000'000 + seconds)));
  }
  fs::path dir;
};

TEST_F(CreationStoreTest, PathsNameEachSlotWithTwoDigits) {
  const CreationStore s = Store();
  EXPECT_EQ(s.IndexPath(), (dir / "index.json").string());
  EXPECT_EQ(s.WorldPath(3), (dir / "world-03.json").string());
  EXPECT_EQ(s.ThumbPath(11), (dir / "world-11.png").string());
}

TEST_F(CreationStoreTest, IndexIsReadAndTidied) {
  // Only slots 3 and 5 have a world file, so an index entry for another slot must be dropped on
  // loading.
  World(3);
  World(5);
  struct Case {
    const char* json;
    std::vector<std::int32_t> order;
    int next;
  };
  // In the first case the second 3 is a duplicate, 15 and -1 lie outside 0 to 11, and 7 has no
  // world, which leaves {3}. The others show next held to 0 to 11 (14 gives 11, -2 gives 0) and
  // null days accepted. A short days list is filled up to twelve.
  const Case cases[] = {
      {R"({"version":1,"next":4,"days":["","","","2026-01-02"],"order":[3,3,15,7,-1]})", {3}, 4},
      {R"({"version":1,"next":14,"days":[],"order":[5,3]})", {5, 3}, 11},
      {R"({"version":2,"next":-2,"days":[null,null],"order":[3]})", {3}, 0},
  };
  for (const Case& c : cases) {
    Put(Store().IndexPath(), c.json);
    std::string problem;
    const CreationIndex index = Store().Load(&problem);
    EXPECT_EQ(problem, "") << c.json;
    EXPECT_EQ(index.order, c.order) << c.json;
    EXPECT_EQ(index.next, c.next) << c.json;
    EXPECT_EQ(index.days.size(), 12u) << c.json;
  }
  // The loop ended with the last case on file, so the first is written again to check that the day
  // kept its slot.
  Put(Store().IndexPath(), cases[0].json);
  EXPECT_EQ(Store().Load().days[3], "2026-01-02");
}

TEST_F(CreationStoreTest, ParseRefusesWhatIsNoIndex) {
  for (const char* bad : {"", "[]", "null", "{\"version\":0,\"days\":[],\"order\":[]}", "{\"version\":1,\"days\":[]}",
                          "{\"version\":1,\"order\":[]}", "{\"version\":1,\"days\":[1],\"order\":[]}",
                          "{\"version\":1,\"days\":[],\"order\":[\"3\"]}", "{\"days\":[],\"order\":[]}", "{\"vers"}) {
    try {
      CreationIndex::Parse(bad);
      // This failure does not stop the loop, so the remaining texts are still tried. An exception
      // of another type would escape the catch and fail the test.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), "Invalid creations index") << bad;
    }
  }
}

TEST_F(CreationStoreTest, KeepFillsTheRingNewestFirst) {
  CreationIndex index = Store().Load();
  // Snap i goes to slot i % 12, so the last one, i = 12, lands in slot 0 with day 12 % 9 + 1 = 4.
  for (int i = 0; i < 13; ++i)
    EXPECT_EQ(Store().Keep(index, "{\"version\":3,\"tick\":" + std::to_string(i) + "}", {1, 2, 3}, "2026-03-0" + std::to_string(i % 9 + 1)),
              i % 12);
  // The 13th snap wrote slot 0 again and moved it to the front; every slot is kept once.
  EXPECT_EQ(index.order.size(), 12u);
  EXPECT_EQ(index.order.front(), 0);
  EXPECT_EQ(index.order[1], 11);
  EXPECT_EQ(index.order.back(), 1);
  EXPECT_EQ(index.next, 1);
  EXPECT_EQ(index.days[0], "2026-03-04");
  // Keep changes the caller's index and the file together, so a fresh load must agree with the
  // copy in memory.
  const CreationIndex reread = Store().Load();
  EXPECT_EQ(reread.order, index.order);
  EXPECT_EQ(reread.days, index.days);
  EXPECT_EQ(reread.next, 1);
  std::ifstream world(Store().WorldPath(0));
  std::string text((std::istreambuf_iterator<char>(world)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "{\"version\":3,\"tick\":12}");
  EXPECT_EQ(fs::file_size(Store().ThumbPath(0)), 3u);
  // A leftover temporary file would mean that the picture's write was not finished by a rename or
  // a clean-up.
  EXPECT_FALSE(fs::exists(Store().ThumbPath(0) + ".tmp"));
}

TEST_F(CreationStoreTest, DamagedIndexIsRebuiltFromTheWorldsKept) {
  // Slot 3 is left free on purpose. By file time the order is 4 (40), 1 (30), 2 (20), 0 (10).
  for (int slot : {0, 1, 2, 4}) World(slot);
  Age(Store().WorldPath(0), 10);
  Age(Store().WorldPath(1), 30);
  Age(Store().WorldPath(2), 20);
  Age(Store().WorldPath(4), 40);
  const std::string damaged = "{\"version\":1,\"next\":3,\"da";
  Put(Store().IndexPath(), damaged);
  std::string problem;
  CreationIndex index = Store().Load(&problem);
  EXPECT_EQ(problem, "Invalid creations index");
  EXPECT_EQ(index.order, (std::vector<std::int32_t>{4, 1, 2, 0}));
  EXPECT_EQ(index.next, 3);  // a free slot, not slot 0
  EXPECT_EQ(index.days[4].size(), 10u);
  EXPECT_EQ(index.days[3], "");
  // The damaged file is left for recovery until the next snap writes a sound index.
  EXPECT_EQ(fs::file_size(Store().IndexPath()), damaged.size());
  EXPECT_EQ(Store().Keep(index, "{}", {}, "2026-04-01"), 3);
  CreationIndex full = Store().Load();
  EXPECT_EQ(full.order, (std::vector<std::int32_t>{3, 4, 1, 2, 0}));

  // A missing index with worlds kept is rebuilt too; with every slot kept the oldest goes next.
  fs::remove(Store().IndexPath());
  // The backup goes too, so that no trace of the earlier index is left to load.
  fs::remove(Store().IndexPath() + ".bak");
  for (int slot = 0; slot < 12; ++slot) {
    World(slot);
    // 5 and 12 share no factor, so the twelve times are all different, 100 to 111, and do not
    // follow the slot numbers: slot 0 gets 100, slot 5 gets 101 and slot 7 gets 111.
    Age(Store().WorldPath(slot), 100 + (slot * 5) % 12);
  }
  index = Store().Load(&problem);
  EXPECT_EQ(index.order.size(), 12u);
  EXPECT_EQ(index.next, 0);  // written first
  EXPECT_EQ(problem, "Missing creations index");
}

TEST_F(CreationStoreTest, NoIndexAndNoWorldsIsAnEmptyGallery) {
  std::string problem;
  const CreationIndex index = Store().Load(&problem);
  EXPECT_TRUE(index.order.empty());
  EXPECT_EQ(index.next, 0);
  EXPECT_EQ(index.days.size(), 12u);
  // A missing index is a problem only when there are worlds it should have listed; a new folder
  // reports nothing.
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace Kestrum2D
