/*
 * Checks the choice of storage root: on the desktop the search climbs from the data folder to the
 * nearest one holding the marker file, and otherwise the persistent folder is used.
 */
#include "engine/storage/StorageRoot.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/storage/Files.h"

using namespace Engine;

TEST(StorageRoot, NearestFolderWithTheMarkerOnDesktopOnly) {
  TempDir dir;
  auto top = dir / "repo";
  auto data = top / "build" / "bin";
  auto persistent = dir / "persistent";
  Files::CreateDirectories(data);
  EXPECT_EQ(StorageRoot::Choose(Platform::Desktop, data, persistent), persistent);  // no marker anywhere

  Files::WriteAllText(top / "AGENTS.md", "");
  EXPECT_EQ(StorageRoot::Choose(Platform::Desktop, data, persistent), top);
  // A trailing slash makes the path's last component empty, which must not upset the climb.
  EXPECT_EQ(StorageRoot::Choose(Platform::Desktop, data.string() + "/", persistent), top);

  Files::WriteAllText(data / "AGENTS.md", "");  // in the data folder itself
  EXPECT_EQ(StorageRoot::Choose(Platform::Desktop, data, persistent), data);

  // It lies nearer than the file in top, so a check for mere existence would stop here.
  Files::CreateDirectories(top / "build" / "AGENTS.md");  // a folder of that name does not count
  Files::Delete(data / "AGENTS.md");
  EXPECT_EQ(StorageRoot::Choose(Platform::Desktop, data, persistent), top);

  EXPECT_EQ(StorageRoot::Choose(Platform::Phone, data, persistent), persistent);
  EXPECT_EQ(StorageRoot::Choose(Platform::Browser, data, persistent), persistent);
}
