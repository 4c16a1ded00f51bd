/*
 * Runs SaveStore against real files in a temporary folder and checks the places a record can lie:
 * the record itself, its .bak copy and the .tmp file of a write. The tests put these files into
 * the states that finished, interrupted, damaged or link-replaced writes leave, then check which
 * text a read returns and what the disk holds afterwards. A read can change the disk too, since it
 * puts a good backup in the main file's place, so the order of reads and writes within a test
 * matters.
 */
#include "app/session/SaveStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/SavedRecords.h"
#include "app/session/SavedWorld.h"
#include "app/sound/GameAudio.h"
#include "app/worlds/CreationIndex.h"
#include "engine/storage/Json.h"
#include "progress/DailySave.h"
#include "ui/CollectionPreferences.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
 protected:
  // The process id and the test's name go into the folder name, so tests running at the same time
  // in separate processes don't share files. The UserData folder isn't created here: a test that
  // begins with Write relies on the store to make it.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quillory-store-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    path = (dir / "UserData" / "record.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that can't be opened gives an empty string, just like an empty file, so tests that care
  // about absence ask fs::exists instead.
  static std::string Text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Accepts only texts that start with "ok:".
  static std::string Parse(const std::string& text) {
    // The refused text goes into the message so a test can tell which file the error came from:
    // "bad main" gives "refused bad main".
    if (text.rfind("ok:", 0) != 0) throw std::runtime_error("refused " + text);
    return text.substr(3);
  }
  static bool Accepted(const std::string& text) { return text.rfind("ok:", 0) == 0; }
  static constexpr RecordKind Kind{64, &Accepted};
  // Not a pure read: when the backup is used, the main file is replaced with it.
  std::string ReadValue() { return SaveStore::Read<std::string>(path, Kind, Parse); }

  fs::path dir;
  std::string path;
};

TEST_F(SaveStoreTest, WritesKeepThePreviousContentsAsBackup) {
  SaveStore::Write(path, "ok:first", Kind);
  EXPECT_EQ(Text(path), "ok:first");
  EXPECT_FALSE(fs::exists(path + ".bak"));
  SaveStore::Write(path, "ok:second", Kind);
  EXPECT_EQ(Text(path), "ok:second");
  EXPECT_EQ(Text(path + ".bak"), "ok:first");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveStoreTest, StaleTempFileIsReplaced) {
  Put(path + ".tmp", "half written");
  SaveStore::Write(path, "ok:new", Kind);
  EXPECT_EQ(ReadValue(), "new");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveStoreTest, NothingStoredIsNoReadableState) {
  EXPECT_FALSE(SaveStore::Exists(path));
  try {
    ReadValue();
    FAIL() << "read succeeded";
  } catch (const NoReadableStateError& e) {
    EXPECT_STREQ(e.what(), "No readable saved state");
    // No file was there to be refused, so there is no inner error to carry.
    EXPECT_FALSE(e.Inner());
  }
}

TEST_F(SaveStoreTest, WriteCutShortAfterTheTempFileReadsThePreviousContents) {
  SaveStore::Write(path, "ok:old", Kind);
  // This text would pass Accepted, so only its place at .tmp keeps it from being read.
  Put(path + ".tmp", "ok:new but never moved");
  EXPECT_EQ(ReadValue(), "old");
  // Stopped between deleting the file and moving the temp file into place.
  SaveStore::Write(path, "ok:newer", Kind);
  // The write above moved "ok:old" to the backup, which is the one finished text left once the
  // main file is gone.
  fs::remove(path);
  Put(path + ".tmp", "ok:unfinished");
  EXPECT_TRUE(SaveStore::Exists(path));
  EXPECT_EQ(ReadValue(), "old");
  EXPECT_EQ(Text(path), "ok:old");
}

TEST_F(SaveStoreTest, DamagedFileFallsBackToBackupAndRestoresIt) {
  SaveStore::Write(path, "ok:good", Kind);
  SaveStore::Write(path, "ok:later", Kind);
  Put(path, "garbage");
  int calls = 0;
  std::string value = SaveStore::Read<std::string>(path, Kind, [&](const std::string& text) {
    ++calls;
    return Parse(text);
  });
  EXPECT_EQ(value, "good");
  // One parse for "garbage", which throws, and one for the backup. Putting the backup in place
  // must not add a third.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Text(path), "ok:good");
}

TEST_F(SaveStoreTest, OnlyBackupLeftIsReadAndPutBack) {
  Put(path + ".bak", "ok:saved");
  EXPECT_TRUE(SaveStore::Exists(path));
  EXPECT_EQ(ReadValue(), "saved");
  EXPECT_EQ(Text(path), "ok:saved");
}

TEST_F(SaveStoreTest, BothRefusedCarriesTheFirstError) {
  Put(path, "bad main");
  Put(path + ".bak", "bad backup");
  try {
    ReadValue();
    FAIL() << "read succeeded";
  } catch (const NoReadableStateError& e) {
    ASSERT_TRUE(e.Inner());
    try {
      // An exception_ptr can't be looked into directly, so it is thrown again to get at the
      // message, which must name the main file and not the backup.
      std::rethrow_exception(e.Inner());
    } catch (const std::runtime_error& inner) {
      EXPECT_STREQ(inner.what(), "refused bad main");
    }
  }
}

TEST_F(SaveStoreTest, ReportTellsWhenTheBackupWasOpenedAndWhy) {
  SaveStore::Write(path, "ok:good", Kind);
  SaveStore::Write(path, "ok:later", Kind);
  SaveStore::ReadReport report;
  EXPECT_EQ(SaveStore::Read<std::string>(path, Kind, Parse, &report), "later");
  EXPECT_FALSE(report.fromBackup);
  Put(path, "garbage");
  EXPECT_EQ(SaveStore::Read<std::string>(path, Kind, Parse, &report), "good");
  EXPECT_TRUE(report.fromBackup);
  EXPECT_EQ(report.currentError, "refused garbage");
  // The read above put "ok:good" back as the main file, so it has to be removed to reach the
  // missing case. The same report is used again, so a read must clear currentError or "refused
  // garbage" would still stand there.
  fs::remove(path);
  EXPECT_EQ(SaveStore::Read<std::string>(path, Kind, Parse, &report), "good");
  EXPECT_TRUE(report.fromBackup);
  EXPECT_EQ(report.currentError, "");  // missing, not damaged
}

TEST_F(SaveStoreTest, PlantedLinksAreNeverWrittenThroughNorRead) {
  const fs::path outside = dir / "outside.txt";
  // The text starts with "ok:", so its contents alone would be accepted. Where it is refused
  // below, the link is the reason.
  Put(outside.string(), "ok:precious");
  SaveStore::Write(path, "ok:first", Kind);
  // A link where the temporary file goes, and one in place of the backup.
  fs::create_symlink(outside, path + ".tmp");
  SaveStore::Write(path, "ok:second", Kind);
  EXPECT_EQ(Text(outside.string()), "ok:precious");
  EXPECT_FALSE(fs::is_symlink(path + ".tmp") || fs::exists(path + ".tmp"));
  fs::remove(path + ".bak");
  fs::create_symlink(outside, path + ".bak");
  // The main file holds "ok:second" at this point, so the write must replace the planted link with
  // a plain backup of that text.
  SaveStore::Write(path, "ok:third", Kind);
  EXPECT_EQ(Text(outside.string()), "ok:precious");
  EXPECT_FALSE(fs::is_symlink(path + ".bak"));
  EXPECT_EQ(Text(path + ".bak"), "ok:second");

  // A link in place of the record reads as damaged: the backup is opened and put in its place,
  // and it never becomes the backup itself.
  fs::remove(path);
  fs::create_symlink(outside, path);
  EXPECT_EQ(ReadValue(), "second");
  EXPECT_FALSE(fs::is_symlink(path));
  // The read turned the link into a plain file, so a new link is planted to meet a write without a
  // read before it.
  fs::remove(path);
  fs::create_symlink(outside, path);
  SaveStore::Write(path, "ok:fourth", Kind);
  EXPECT_EQ(Text(path + ".bak"), "ok:second");
  EXPECT_EQ(Text(outside.string()), "ok:precious");
  EXPECT_EQ(ReadValue(), "fourth");
}

TEST_F(SaveStoreTest, FilesAboveTheKindsSizeAreRefusedUnread) {
  SaveStore::Write(path, "ok:small", Kind);
  SaveStore::Write(path, "ok:" + std::string(40, 'x'), Kind);
  // This makes 3 + 64 = 67 bytes against a limit of 64, while the 43-byte text before it fits. It
  // starts with "ok:" as well, so size is the only ground for refusing it.
  Put(path, "ok:" + std::string(Kind.maxBytes, 'y'));
  int calls = 0;
  EXPECT_EQ(SaveStore::Read<std::string>(path, Kind,
                                         [&](const std::string& text) {
                                           ++calls;
                                           return Parse(text);
                                         }),
            "small");
  EXPECT_EQ(calls, 1);  // the oversized file never reached the parse
  // Nor does it become the backup.
  Put(path, "ok:" + std::string(Kind.maxBytes, 'y'));
  SaveStore::Write(path, "ok:next", Kind);
  EXPECT_EQ(Text(path + ".bak"), "ok:small");
}

// Every kind of record: with the main file damaged and the backup good, a save keeps the good
// backup; with the main file good, the save moves it to the backup.
TEST_F(SaveStoreTest, EveryRecordKindKeepsAGoodBackupOverADamagedFile) {
  SandWorld world;
  CreationIndex index;
  index.days.resize(CreationIndex::Slots);
  index.order = {0};
  DailySave daily;
  struct Case {
    const char* name;
    const RecordKind& kind;
    std::string good;
  };
  const Case cases[] = {
      {"world", SavedRecords::World, SavedWorld(world.Save(0, false, 0)).ToJson()},
      {"creations index", SavedRecords::Creations, index.ToJson()},
      {"progress", SavedRecords::Progress, "5"},
      {"collections", SavedRecords::Collections, Engine::Json::Write(CollectionPreferences{})},
      {"daily lab", SavedRecords::DailyLab, Engine::Json::Write(daily)},
      {"audio settings", SavedRecords::AudioSettings, Engine::Json::Write(ImpactAudioSettings{})},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    ASSERT_TRUE(c.kind.readable(c.good)) << c.name;
    // The first write creates the main file and the second moves it to the backup, so both hold
    // the good text before any damage is done.
    SaveStore::Write(path, c.good, c.kind);
    SaveStore::Write(path, c.good, c.kind);
    // A record cut off midway, a control byte before text, and an empty file. Each round ends with
    // a good main file again, so the damage is put in anew every time.
    for (const char* damaged : {"{\"version\":1,\"ena", "\x01garbage", ""}) {
      Put(path, damaged);
      SaveStore::Write(path, c.good, c.kind);
      EXPECT_EQ(Text(path + ".bak"), c.good) << c.name << " over " << damaged;
    }
    // Each sample must fit four times into its kind's limit, which leaves room for records larger
    // than these.
    EXPECT_LE(c.good.size() * 4, c.kind.maxBytes) << c.name;
  }
}

// A file is copied only if it lies directly in UserData and the new place has none of that name:
// a.json arrives, b.json stays "mine", and creations/index.json is left behind.
TEST_F(SaveStoreTest, MigrateCopiesTopLevelFilesOnly) {
  fs::path old = dir / "old";
  fs::path fresh = dir / "new";
  Put((old / "UserData" / "a.json").string(), "A");
  Put((old / "UserData" / "b.json").string(), "B");
  Put((old / "UserData" / "creations" / "index.json").string(), "C");
  Put((fresh / "UserData" / "b.json").string(), "mine");
  SaveStore::Migrate(old.string(), fresh.string());
  EXPECT_EQ(Text((fresh / "UserData" / "a.json").string()), "A");
  EXPECT_EQ(Text((fresh / "UserData" / "b.json").string()), "mine");
  EXPECT_FALSE(fs::exists(fresh / "UserData" / "creations"));
  SaveStore::Migrate((dir / "missing").string(), fresh.string());  // nothing to do
}

}  // namespace
}  // namespace Kestrum2D
