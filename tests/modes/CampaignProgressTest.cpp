/*
 * Checks the player's campaign record and the file object that loads and saves it. The record is
 * tested directly for unlocking, stars, hard clears and its JSON form. The file object is then run
 * against a map in memory, so a test can plant damaged text, make writes fail and count the
 * writes. Load has to come before Save, because Load decides whether the stored files must be left
 * alone, and Save obeys that for the rest of the run.
 */
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "modes/campaign/CampaignProgress.h"
#include "modes/campaign/CampaignProgressFile.h"

namespace Kestrum2D {
namespace {

// A fresh record opens levels 0 to 4. A win on level 4 opens 5 and leaves 6 closed. Ids outside 0
// to 27 count as locked and raise no error.
TEST(CampaignProgress, UnlockRules) {
  CampaignProgress p;
  EXPECT_TRUE(p.IsUnlocked(0));
  EXPECT_TRUE(p.IsUnlocked(4));
  EXPECT_FALSE(p.IsUnlocked(5));
  EXPECT_FALSE(p.IsUnlocked(28));
  EXPECT_FALSE(p.IsUnlocked(-1));
  EXPECT_TRUE(p.Award(4, 1));
  EXPECT_TRUE(p.IsUnlocked(5));
  EXPECT_FALSE(p.IsUnlocked(6));
}

TEST(CampaignProgress, StarsNeverGoDown) {
  CampaignProgress p;
  EXPECT_TRUE(p.Award(3, 3));
  // Award reports whether the record improved, so a worse result returns false and leaves the 3 in
  // place.
  EXPECT_FALSE(p.Award(3, 2));
  EXPECT_EQ(p.stars[3], 3);
  // Four stars are cut to 3 before they are stored, which is why the same award two lines later
  // brings no gain.
  EXPECT_TRUE(p.Award(2, 4));
  EXPECT_EQ(p.stars[2], 3);
  EXPECT_FALSE(p.Award(2, 4));
  EXPECT_FALSE(p.Award(28, 1));
  EXPECT_FALSE(p.Award(-1, 1));
  // Zero stars is no win and changes nothing. The total is then 3 for level 3 plus 3 for level 2.
  EXPECT_FALSE(p.Award(5, 0));
  EXPECT_EQ(p.TotalStars(), 6);
}

TEST(CampaignProgress, HardMode) {
  CampaignProgress p;
  EXPECT_FALSE(p.HardUnlocked(1));
  // The argument of HardUnlocked is a group of four levels, so group 1 is levels 4 to 7. Three
  // wins are not enough; the fourth, on level 7, opens it.
  for (int id = 4; id < 7; ++id) p.Award(id, 1);
  EXPECT_FALSE(p.HardUnlocked(1));
  p.Award(7, 2);
  EXPECT_TRUE(p.HardUnlocked(1));
  EXPECT_FALSE(p.HardUnlocked(0));
  EXPECT_TRUE(p.HardUnlocked(7));  // no levels there to block it
  EXPECT_FALSE(p.HardUnlocked(-1));
  // AwardHard does not ask whether the group is open: level 9 is in group 2, where nothing has
  // been won. Like Award, it returns true just for a change.
  EXPECT_TRUE(p.AwardHard(9));
  EXPECT_FALSE(p.AwardHard(9));
  EXPECT_TRUE(p.HardCleared(9));
  EXPECT_FALSE(p.HardCleared(8));
  EXPECT_FALSE(p.HardCleared(-1));
  EXPECT_FALSE(p.AwardHard(28));
}

TEST(CampaignProgress, NormalizeFitsOddRecords) {
  struct Case {
    const char* json;
    int stars0, stars19, stars27, hard0, hard27;
  };
  // Short arrays are filled up with zeros and long ones cut to 28. Stars are forced into 0 to 3,
  // so 5 becomes 3 and -1 becomes 0, while hard values keep what they had, such as 7. A version
  // that is 0 or absent becomes 1.
  for (const Case& c : std::vector<Case>{
           {R"({"version":1,"stars":[5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2]})", 3, 2, 0, 0, 0},
           {R"({"version":1,"stars":[-1],"hard":[1]})", 0, 0, 0, 1, 0},
           {R"({"version":0})", 0, 0, 0, 0, 0},
           {R"({"stars":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,3,3,3],"hard":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,7]})",
            1, 1, 3, 0, 7},
       }) {
    CampaignProgress p = CampaignProgress::Parse(c.json);
    p.Normalize();
    SCOPED_TRACE(c.json);
    ASSERT_EQ(p.stars.size(), 28u);
    ASSERT_EQ(p.hard.size(), 28u);
    EXPECT_EQ(p.version, 1);
    EXPECT_EQ(p.stars[0], c.stars0);
    EXPECT_EQ(p.stars[19], c.stars19);
    EXPECT_EQ(p.stars[27], c.stars27);
    EXPECT_EQ(p.hard[0], c.hard0);
    EXPECT_EQ(p.hard[27], c.hard27);
  }
  // Cut-off text, a root that is no object and a field of the wrong type each have to throw, since
  // the exception is what sends a store on to its backup.
  EXPECT_THROW(CampaignProgress::Parse("{\"stars\":"), std::exception);
  EXPECT_THROW(CampaignProgress::Parse("[1,2]"), std::exception);
  EXPECT_THROW(CampaignProgress::Parse(R"({"stars":"many"})"), std::exception);
}

TEST(CampaignProgress, JsonKeysInOrder) {
  CampaignProgress p;
  p.Award(0, 2);
  p.AwardHard(1);
  const std::string json = p.ToJson();
  // Searching backwards from position 0 can match just at the start, so this is a "starts with"
  // test.
  EXPECT_EQ(json.rfind("{\"version\":1,\"stars\":[2,0,", 0), 0u) << json;
  EXPECT_NE(json.find("],\"hard\":[0,1,0,"), std::string::npos) << json;
  const CampaignProgress back = CampaignProgress::Parse(json);
  EXPECT_EQ(back.stars, p.stars);
  EXPECT_EQ(back.hard, p.hard);
}

// An in-memory file store: a file and its backup, with the store's fallback and backup rules.
struct MemoryStore {
  std::map<std::string, std::string> files;
  // Makes the next writes throw, as a full disk would.
  bool failWrites = false;
  int writes = 0;

  // The callbacks hold a pointer to this store, so it must outlive every file object that uses
  // them.
  CampaignProgressFiles Files() {
    CampaignProgressFiles f;
    f.write = [this](const std::string& path, const std::string& text) {
      // Thrown before anything changes, so a failed write leaves the file, its backup and the
      // counter as they were.
      if (failWrites) throw std::runtime_error("disk full");
      ++writes;
      // The old text moves to the backup before it is replaced. In the other order the backup
      // would be a copy of the new text.
      if (files.count(path)) files[path + ".bak"] = files[path];
      files[path] = text;
    };
    f.read = [this](const std::string& path, const std::function<CampaignProgress(const std::string&)>& parse) {
      // The main file is tried first. A parse error is swallowed so that the backup gets its turn.
      for (const std::string& candidate : {path, path + ".bak"}) {
        if (!files.count(candidate)) continue;
        try {
          return parse(files[candidate]);
        } catch (const std::exception&) {
        }
      }
      // Reached both when neither file exists and when neither can be parsed; callers tell the two
      // apart with exists.
      throw std::runtime_error("No readable saved state");
    };
    f.exists = [this](const std::string& path) { return files.count(path) > 0 || files.count(path + ".bak") > 0; };
    // Reads the named file alone, with no fallback, so a caller that wants the backup must ask for
    // it.
    f.readText = [this](const std::string& path) -> std::optional<std::string> {
      if (!files.count(path)) return std::nullopt;
      return files[path];
    };
    return f;
  }
};

constexpr const char* Path = "UserData/room-progress.json";

// The flag is passed by pointer so that a test can flip it after the file object is built; null
// means no capture.
CampaignProgressFile FileOn(MemoryStore& store, const bool* capture = nullptr) {
  CampaignProgressFile file;
  file.path = Path;
  file.files = store.Files();
  file.reviewCapture = capture;
  return file;
}

TEST(CampaignProgressFile, RoundTrip) {
  MemoryStore store;
  CampaignProgressFile file = FileOn(store);
  // An empty store is no error: the record starts fresh and nothing is held back for recovery.
  file.Load();
  EXPECT_EQ(file.record.TotalStars(), 0);
  EXPECT_FALSE(file.keptForRecovery);
  file.record.Award(0, 3);
  file.record.AwardHard(0);
  ASSERT_TRUE(file.Save());
  CampaignProgressFile again = FileOn(store);
  again.Load();
  EXPECT_EQ(again.record.stars[0], 3);
  EXPECT_TRUE(again.record.HardCleared(0));
  EXPECT_TRUE(again.record.IsUnlocked(1));
}

TEST(CampaignProgressFile, DamagedFileFallsBackToTheBackup) {
  MemoryStore store;
  CampaignProgress old;
  old.Award(4, 2);
  store.files[std::string(Path) + ".bak"] = old.ToJson();
  store.files[Path] = "{\"stars\":[1,";
  CampaignProgressFile file = FileOn(store);
  file.Load();
  // One readable copy is enough, so later saves stay allowed.
  EXPECT_FALSE(file.keptForRecovery);
  EXPECT_EQ(file.record.stars[4], 2);
}

TEST(CampaignProgressFile, UnreadableFilesAreNotOverwrittenThatRun) {
  MemoryStore store;
  store.files[Path] = "not json";
  // Valid JSON, but the field has the wrong type, so the backup fails to parse too.
  store.files[std::string(Path) + ".bak"] = "{\"stars\":true}";
  CampaignProgressFile file = FileOn(store);
  file.Load();
  EXPECT_TRUE(file.keptForRecovery);
  EXPECT_EQ(file.record.TotalStars(), 0);
  file.record.Award(0, 3);  // a win of this run stays in memory
  // Save reports success although it skipped the write, so true does not prove that anything
  // reached the store.
  EXPECT_TRUE(file.Save());
  EXPECT_EQ(store.writes, 0);
  EXPECT_EQ(store.files[Path], "not json");
  EXPECT_EQ(file.record.stars[0], 3);
}

TEST(CampaignProgressFile, NewerVersionIsRefusedNotDowngraded) {
  // The newer text is refused in either place. Even when the main file is readable, a save would
  // copy it over the backup and destroy the newer record there.
  for (bool inBackup : {false, true}) {
    MemoryStore store;
    const std::string newer = R"({"version":2,"stars":[3,3,3],"hard":[1]})";
    CampaignProgress current;
    current.Award(0, 1);
    store.files[Path] = inBackup ? current.ToJson() : newer;
    store.files[std::string(Path) + ".bak"] = inBackup ? newer : current.ToJson();
    CampaignProgressFile file = FileOn(store);
    file.Load();
    EXPECT_TRUE(file.keptForRecovery);
    EXPECT_EQ(file.record.TotalStars(), 0);
    file.record.Award(1, 2);
    file.Save();
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.files[inBackup ? std::string(Path) + ".bak" : std::string(Path)], newer);
  }
}

TEST(CampaignProgressFile, NothingIsWrittenDuringReviewCapture) {
  MemoryStore store;
  bool capture = true;
  CampaignProgress saved;
  saved.Award(8, 2);
  // Stored as the backup alone, so the capture path has to do its own fallback.
  store.files[std::string(Path) + ".bak"] = saved.ToJson();
  int reads = 0;
  CampaignProgressFile file = FileOn(store, &capture);
  // Replaces the store's read with one that counts calls and returns an empty record; had Load
  // used it, level 8 would show no stars.
  file.files.read = [&](const std::string&, const std::function<CampaignProgress(const std::string&)>&) {
    ++reads;
    return CampaignProgress{};
  };
  file.Load();
  EXPECT_EQ(reads, 0);  // the store's read could repair files; capture reads the text itself
  EXPECT_EQ(file.record.stars[8], 2);
  file.record.Award(0, 1);
  EXPECT_TRUE(file.Save());
  EXPECT_EQ(store.writes, 0);
  // The flag is read again at each save, so the same object now writes.
  capture = false;
  EXPECT_TRUE(file.Save());
  EXPECT_EQ(store.writes, 1);
}

TEST(CampaignProgressFile, FailedWriteKeepsTheRecord) {
  MemoryStore store;
  store.failWrites = true;
  CampaignProgressFile file = FileOn(store);
  file.Load();
  file.record.Award(0, 2);
  // The write error is turned into a false result and the award stays in memory, so a later Save
  // can still store it.
  EXPECT_FALSE(file.Save());
  EXPECT_EQ(file.record.stars[0], 2);
  store.failWrites = false;
  EXPECT_TRUE(file.Save());
  EXPECT_TRUE(store.files.count(Path));
}

}  // namespace
}  // namespace Kestrum2D
