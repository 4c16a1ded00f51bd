/*
 * These tests follow a material reaction through the running game. Water is laid on lava, frames
 * run until the pair turns up in the discovery book, and the result is then looked for in the JSON
 * files, after a restart and in the toast on screen. Other tests start from a damaged book file
 * and build the discovery catalogue over many frames. The world only reacts while frames run, so
 * each wait has a frame limit.
 */
#include <nlohmann/json.hpp>

#include "app/AppFixture.h"
#include "engine/core/DateTime.h"
#include "progress/keys/DiscoveryRules.h"
#include "render/WorldScene.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

const std::int32_t WaterLava = static_cast<std::int32_t>(DiscoveryRules::Key(2, 6));

// Water poured over lava in the running sandbox.
void WaterOnLava(Lumbra& lumbra) {
  // The layers rest on each other from the bottom up: stone in rows 0 and 1, lava in rows 2 to 5,
  // water in rows 6 to 8. Lava and water touch along 40 columns, so the pair meets at once.
  SandWorld& w = *lumbra.Session().world;
  w.Rect(0, 0, w.Width(), 2, Element::Stone);
  w.Rect(120, 2, 40, 4, Element::Lava);
  w.Rect(120, 6, 40, 3, Element::Water);
}

TEST_F(AppTest, ReactionsInThePlayedWorldReachTheBookAndTheProfile) {
  Start();
  const std::string today = Engine::DateTime::Now().Format("yyyy-MM-dd");
  EXPECT_EQ(lumbra->Profile().daily.day, today);
  lumbra->Home().menu = false;
  WaterOnLava(*lumbra);
  // Stops at the first frame that has the pair, or after 120 frames, so a missing reaction fails
  // the assertion below instead of hanging.
  for (int i = 0; i < 120 && !lumbra->Progress().Book().discoveries.count(WaterLava); ++i) Frames(1);
  ASSERT_TRUE(lumbra->Progress().Book().discoveries.count(WaterLava));
  // Pairs leave the world's own list once the book has taken them.
  EXPECT_TRUE(lumbra->Session().world->Discovered.empty());
  EXPECT_EQ(lumbra->DiscoveryTitle(WaterLava), "Water + Lava");

  // Read before the restart, so the book must have been written during play and not on shutdown.
  const nlohmann::json book = nlohmann::json::parse(Text(UserData() / "discoveries.json"));
  EXPECT_EQ(book["version"], 2);
  EXPECT_NE(std::find(book["found"].begin(), book["found"].end(), WaterLava), book["found"].end());
  const nlohmann::json daily = nlohmann::json::parse(Text(UserData() / "daily-lab.json"));
  EXPECT_EQ(daily["day"], today);
  EXPECT_GE(daily["passXp"].get<int>(), 4);
  EXPECT_EQ(daily["progress"].size(), 3u);

  Restart();
  EXPECT_TRUE(lumbra->Progress().Book().discoveries.count(WaterLava));
}

TEST_F(AppTest, ADamagedBookIsLeftOnDiskForRecovery) {
  Put(UserData() / "discoveries.json", "{\"version\":2,\"found\":[");
  Start();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Discovery book kept for recovery: No readable saved state"));
  lumbra->Home().menu = false;
  WaterOnLava(*lumbra);
  Frames(60);
  // Discoveries still count in memory, while the damaged file keeps its exact bytes and no backup
  // is made from it.
  EXPECT_FALSE(lumbra->Progress().Book().discoveries.empty());
  EXPECT_EQ(Text(UserData() / "discoveries.json"), "{\"version\":2,\"found\":[");
  EXPECT_FALSE(fs::exists(UserData() / "discoveries.json.bak"));
}

TEST_F(AppTest, TheCatalogueIsBuiltAcrossFramesOnce) {
  Start();
  lumbra->EnsureDiscoveryCatalog();
  // A second request during the build must do no harm.
  lumbra->EnsureDiscoveryCatalog();
  const DiscoveryBook& book = lumbra->Progress().Book();
  EXPECT_TRUE(book.discoveryCatalogBuilding);
  int frames = 0;
  while (!book.discoveryCatalogReady && frames < 20000) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(book.discoveryCatalogReady);
  // More than one frame shows that the work is spread out and not done in a single call.
  EXPECT_GT(frames, 1);
  EXPECT_FALSE(book.discoveryCatalogBuilding);
  EXPECT_TRUE(book.discoveryCatalog.count(WaterLava));
  EXPECT_EQ(book.Result(WaterLava), book.discoveryCatalog.at(WaterLava));
}

// The discovery's toast as the player sees it, saved as "discovery-toast.png" beside the test.
TEST_F(AppTest, ANewPairShowsItsToastInTheSandbox) {
  withGui = true;
  options.width = 1280;
  options.height = 720;
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().paused = false;
  lumbra->FitView();
  WaterOnLava(*lumbra);
  int frames = 0;
  while (lumbra->Overlay().discoveryToasts.key != WaterLava && frames++ < 120) Frames(1);
  ASSERT_EQ(lumbra->Overlay().discoveryToasts.key, WaterLava);
  Frames(20);
  app->CaptureScreenshot(Testing::ShotDir() / "discovery-toast.png");
  Frames(1);
}

}  // namespace
}  // namespace Kestrum2D
