/*
 * Runs the profile's load and save against an in-memory disk that keeps a backup of each file.
 * Load takes a readable record, from the backup if need be; a damaged or newer one leaves the
 * defaults in place and sets keptForRecovery. MarkDirty notes a change, and Save clears the flag
 * only when its write succeeds. Recovery and review capture both block writing, so the tests
 * compare file contents and the write count.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "progress/DailyRules.h"
#include "progress/MemoryFiles.h"
#include "progress/PlayerProfile.h"

namespace Kestrum2D {
namespace {

const std::string Path = "root/UserData/daily-lab.json";

struct ProfileCase : ::testing::Test {
  MemoryFiles disk;
  PlayerProfile profile;
  Engine::LogCapture log;
  // Path and hooks must be set before Load. The hooks hold a pointer to disk, which is declared
  // before profile and so is destroyed after it.
  ProfileCase() {
    profile.path = Path;
    profile.files = disk.Hooks<DailySave>();
  }
  bool Warned(const std::string& text) const {
    for (const auto& line : log.Lines())
      if (line.level == Engine::LogLevel::Warning && line.text == text) return true;
    return false;
  }
};

TEST(DailyRules, RefusesBrokenRecordsAndMigratesHints) {
  // A record needs a progress list, a version of at least 1 and no negative streak or stars.
  for (const char* text : {"null", R"({"version":0,"progress":[]})", R"({"version":1})",
                           R"({"progress":[],"streak":-1})", R"({"progress":[],"stars":-5})"}) {
    try {
      DailyRules::Parse(text);
      ADD_FAILURE() << text;
    } catch (const InvalidDailyLabError& e) {
      EXPECT_STREQ(e.what(), "Invalid daily lab") << text;
    }
  }
  // A missing version reads as 1 and an unknown field is ignored. Hint 258 holds the byte codes 1
  // and 2 and is migrated, while 131078 is already (2 << 16) | 6.
  DailySave s = DailyRules::Parse(R"({"progress":[1,0,2],"hints":[258,131078],"unknown":5,"stars":3})");
  EXPECT_EQ(s.hints, (std::vector<std::int32_t>{(1 << 16) | 2, (2 << 16) | 6}));
  EXPECT_EQ(s.stars, 3);
  EXPECT_TRUE(s.vehUp.empty());
  EXPECT_EQ(s.version, 1);

  EXPECT_TRUE(DailyRules::HasFutureVersion(R"({"version":2})"));
  EXPECT_FALSE(DailyRules::HasFutureVersion(R"({"version":1})"));
  EXPECT_FALSE(DailyRules::HasFutureVersion("{broken"));
  EXPECT_FALSE(DailyRules::HasFutureVersion("null"));
}

TEST_F(ProfileCase, FreshProfileIsWrittenOnFirstSaveAndReadsBack) {
  profile.Load();
  EXPECT_FALSE(profile.keptForRecovery);
  profile.daily.stars = 7;
  profile.daily.progress = {1, 2, 3};
  profile.MarkDirty();
  EXPECT_TRUE(profile.Save());
  EXPECT_FALSE(profile.dirty);
  // rfind from position 0 can match only at the start, so this pins the order of the first fields.
  EXPECT_EQ(disk.files[Path].rfind(R"({"version":1,"day":"","progress":[1,2,3])", 0), 0u);

  PlayerProfile again;
  again.path = Path;
  again.files = disk.Hooks<DailySave>();
  again.Load();
  EXPECT_EQ(again.daily.stars, 7);
  EXPECT_EQ(again.daily.progress.size(), 3u);
}

TEST_F(ProfileCase, GoodBackupBesideCorruptFileIsLoadedAndCopiedBack) {
  disk.files[Path] = "{not json";
  // This copy parses, so the read falls back to it and then puts it in place of the corrupt file.
  disk.files[Path + ".bak"] = R"({"progress":[0,0,0],"streak":4})";
  profile.Load();
  EXPECT_EQ(profile.daily.streak, 4);
  EXPECT_FALSE(profile.keptForRecovery);
  EXPECT_EQ(disk.files[Path], disk.files[Path + ".bak"]);
}

TEST_F(ProfileCase, DamagedProfileIsKeptAndNeverOverwritten) {
  disk.files[Path] = R"({"progress":[],"stars":-5})";
  disk.files[Path + ".bak"] = "{broken";
  profile.Load();
  EXPECT_TRUE(profile.keptForRecovery);
  EXPECT_EQ(profile.daily.stars, 0);
  EXPECT_TRUE(Warned("Daily lab kept for recovery: No readable saved state"));
  profile.daily.stars = 1;
  profile.MarkDirty();
  // The profile is dirty, yet the save must write nothing: a write would move the damaged file
  // over the backup.
  profile.Save();
  EXPECT_EQ(disk.files[Path], R"({"progress":[],"stars":-5})");
  EXPECT_EQ(disk.files[Path + ".bak"], "{broken");
  EXPECT_EQ(disk.writes, 0);
}

TEST_F(ProfileCase, NewerProfileIsRefusedEvenFromTheBackup) {
  disk.files[Path] = R"({"progress":[0,0,0],"stars":9})";
  disk.files[Path + ".bak"] = R"({"version":2,"progress":[0,0,0]})";
  // The main file alone would load with 9 stars. It is refused because a later save would move it
  // over the version 2 backup.
  profile.Load();
  EXPECT_TRUE(profile.keptForRecovery);
  EXPECT_EQ(profile.daily.stars, 0);
  EXPECT_TRUE(Warned("Daily lab kept for recovery: Daily lab belongs to a newer game version"));
}

TEST_F(ProfileCase, FailedWriteStaysDirtyAndRetries) {
  profile.Load();
  profile.MarkDirty();
  disk.failWrites = true;
  EXPECT_FALSE(profile.Save());
  EXPECT_TRUE(profile.dirty);
  EXPECT_TRUE(Warned("Daily lab will retry saving: disk full"));
  disk.failWrites = false;
  EXPECT_TRUE(profile.Save());
  EXPECT_FALSE(profile.dirty);
  // The failed attempt throws before it is counted, so only the retry shows.
  EXPECT_EQ(disk.writes, 1);
}

TEST_F(ProfileCase, ReviewCaptureReadsDirectlyAndWritesNothing) {
  bool capture = true;
  profile.reviewCapture = &capture;
  disk.files[Path] = "{broken";
  disk.files[Path + ".bak"] = R"({"progress":[0,0,0],"stars":2})";
  profile.Load();
  // The corrupt file is read as it is: nothing falls back or is copied.
  EXPECT_TRUE(profile.keptForRecovery);
  EXPECT_EQ(disk.files[Path], "{broken");
  // Lifts the recovery block, so that capture alone has to stop the save below.
  profile.keptForRecovery = false;
  profile.MarkDirty();
  profile.Save();
  EXPECT_EQ(disk.writes, 0);
  EXPECT_TRUE(profile.dirty);
}

}  // namespace
}  // namespace Kestrum2D
