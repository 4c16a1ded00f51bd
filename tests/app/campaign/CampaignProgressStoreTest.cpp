// The room progress file on disk, through the app's file store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/campaign/CampaignProgressStore.h"
#include "engine/storage/Files.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

struct TempRoot {
  // The process id keeps parallel test programs apart. Tests within one process share the path,
  // which is why the constructor clears it first.
  fs::path dir = fs::temp_directory_path() / ("quillory-rooms-" + std::to_string(::getpid()));
  TempRoot() {
    fs::remove_all(dir);
    fs::create_directories(dir / "UserData");
  }
  ~TempRoot() { fs::remove_all(dir); }
};

std::string Read(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk, so whole files can be compared.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CampaignProgressStore, WinsSurviveARestartAndDamage) {
  TempRoot root;
  const std::string path = CampaignProgressStore::Path(root.dir.string());
  EXPECT_EQ(fs::path(path), root.dir / "UserData" / "room-progress.json");
  CampaignProgressFile first = CampaignProgressStore::For(root.dir.string(), nullptr);
  first.Load();
  first.record.Award(0, 2);
  ASSERT_TRUE(first.Save());
  first.record.Award(1, 3);
  ASSERT_TRUE(first.Save());  // the first save is now the backup
  EXPECT_EQ(Read(path).rfind("{\"version\":1,\"stars\":[2,3,", 0), 0u);

  // Cuts the main file off in mid-array. The temporary stream closes at the end of the statement,
  // so the damage is on disk before the next Load.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "{\"stars\":[";
  CampaignProgressFile second = CampaignProgressStore::For(root.dir.string(), nullptr);
  second.Load();
  EXPECT_FALSE(second.keptForRecovery);
  // These are the stars of the first save, read from the backup: room 0 has its 2, while the 3 for
  // room 1 was only in the damaged file.
  EXPECT_EQ(second.record.stars[0], 2);
  EXPECT_EQ(second.record.stars[1], 0);
}

TEST(CampaignProgressStore, NewerFileIsLeftAlone) {
  TempRoot root;
  const std::string path = CampaignProgressStore::Path(root.dir.string());
  const std::string newer = "{\"version\":3,\"stars\":[3],\"hard\":[1]}";
  std::ofstream(path, std::ios::binary) << newer;
  CampaignProgressFile file = CampaignProgressStore::For(root.dir.string(), nullptr);
  file.Load();
  EXPECT_TRUE(file.keptForRecovery);
  file.record.Award(0, 1);
  file.Save();
  // The award changed the record in memory, yet Save must not replace a file of version 3.
  EXPECT_EQ(Read(path), newer);
}

}  // namespace
}  // namespace Kestrum2D
