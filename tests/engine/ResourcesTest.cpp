/*
 * Checks how the resource folder is found from a program's folder, in a build tree and in an
 * installed layout, and then how texts are loaded from it by name. Names that would lead out of
 * the root give nothing.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/storage/Files.h"

using namespace Engine;

TEST(Resources, TextByNameWithOrWithoutItsExtension) {
  TempDir dir;
  auto root = dir / "resources";
  Files::CreateDirectories(root / "Text");
  Files::WriteAllText(root / "game_services.json", "{\"mode\":\"test\"}");
  Files::WriteAllText(root / "Text" / "notes.txt", "hello");
  Files::WriteAllText(dir / "outside.json", "secret");
  Files::CreateDirectories(dir / "build");
  EXPECT_EQ(Resources::FindRootNear(dir / "build"), root);  // one level up, as from a build tree
  EXPECT_EQ(Resources::FindRootNear(dir.Path()), root);
  // The folder is two levels up from here, beyond the reach of the search.
  EXPECT_TRUE(Resources::FindRootNear(dir / "build" / "deeper").empty());

  // An installed game: <prefix>/games/quillory (or bin/) with <prefix>/share/games/quillory/resources.
  TempDir prefix;
  EXPECT_TRUE(Resources::FindRootNear(prefix / "games").empty());
  Files::CreateDirectories(prefix / "share" / "games" / "quillory" / "resources");
  for (const char* bin : {"games", "bin"})
    EXPECT_EQ(Resources::FindRootNear(prefix / bin), prefix / "share" / "games" / "quillory" / "resources") << bin;

  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadText("game_services"), "{\"mode\":\"test\"}");
  EXPECT_EQ(Resources::LoadText("game_services.json"), "{\"mode\":\"test\"}");
  EXPECT_EQ(Resources::LoadText("Text/notes"), "hello");
  EXPECT_FALSE(Resources::LoadText("missing"));
  // outside.json does exist, so an empty result means the path was refused, not that the file was
  // missing.
  EXPECT_FALSE(Resources::LoadText("../outside"));
  EXPECT_FALSE(Resources::LoadText((dir / "outside").string()));
  EXPECT_FALSE(Resources::LoadText(""));
  // The root is static state, so it is cleared again for the tests that follow.
  Resources::SetRoot({});
  EXPECT_FALSE(Resources::LoadText("game_services"));
}
