#include "app/session/SaveStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quillory-store-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    path = (dir / "UserData" / "record.json").string();
  }
  void TearDown() override { fs::remove_all(dir); }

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
    if (text.rfind("ok:", 0) != 0) throw std::runtime_error("refused " + text);
    return text.substr(3);
  }
  std::string ReadValue() { return SaveStore::Read<std::string>(path, Parse); }

  fs::path dir;
  std::string path;
};

TEST_F(SaveStoreTest, WritesKeepThePreviousContentsAsBackup) {
  SaveStore::Write(path, "ok:first");
  EXPECT_EQ(Text(path), "ok:first");
  EXPECT_FALSE(fs::exists(path + ".bak"));
  SaveStore::Write(path, "ok:second");
  EXPECT_EQ(Text(path), "ok:second");
  EXPECT_EQ(Text(path + ".bak"), "ok:first");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveStoreTest, StaleTempFileIsReplaced) {
  Put(path + ".tmp", "half written");
  SaveStore::Write(path, "ok:new");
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
    EXPECT_FALSE(e.Inner());
  }
}

TEST_F(SaveStoreTest, WriteCutShortAfterTheTempFileReadsThePreviousContents) {
  SaveStore::Write(path, "ok:old");
  Put(path + ".tmp", "ok:new but never moved");
  EXPECT_EQ(ReadValue(), "old");
  // Stopped between deleting the file and moving the temp file into place.
  SaveStore::Write(path, "ok:newer");
  fs::remove(path);
  Put(path + ".tmp", "ok:unfinished");
  EXPECT_TRUE(SaveStore::Exists(path));
  EXPECT_EQ(ReadValue(), "old");
  EXPECT_EQ(Text(path), "ok:old");
}

TEST_F(SaveStoreTest, DamagedFileFallsBackToBackupAndRestoresIt) {
  SaveStore::Write(path, "ok:good");
  SaveStore::Write(path, "ok:later");
  Put(path, "garbage");
  int calls = 0;
  std::string value = SaveStore::Read<std::string>(path, [&](const std::string& text) {
    ++calls;
    return Parse(text);
  });
  EXPECT_EQ(value, "good");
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
      std::rethrow_exception(e.Inner());
    } catch (const std::runtime_error& inner) {
      EXPECT_STREQ(inner.what(), "refused bad main");
    }
  }
}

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
