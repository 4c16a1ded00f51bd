/*
 * Checks the preference store by itself, by opening a second Preferences on the same file, and
 * through App, which must keep the file under its storage root and save it on shutdown. Each test
 * works in a TempDir of its own. The later tests spoil the file, make it too large or put a link
 * in its place before the store is opened, and expect an empty store that can still be saved.
 */
#include "engine/storage/Preferences.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

using namespace Engine;

TEST(Preferences, ValuesSurviveARestartOnlyAfterSave) {
  TempDir dir;
  auto file = dir / "prefs.json";
  {
    Preferences p(file);
    p.SetString("vq.gs.consent", "{\"a\":1}");
    p.SetInt("perf_hud", 1);
    p.SetInt("negative", -7);
    p.Save();
    p.SetInt("unsaved", 5);  // lost: never saved
  }
  Preferences again(file);
  EXPECT_EQ(again.GetString("vq.gs.consent"), "{\"a\":1}");
  EXPECT_EQ(again.GetInt("perf_hud"), 1);
  EXPECT_EQ(again.GetInt("negative"), -7);
  EXPECT_FALSE(again.HasKey("unsaved"));
  EXPECT_EQ(again.GetInt("vq.gs.consent", 9), 9);  // the other type reads as the fallback
  EXPECT_EQ(again.GetString("perf_hud", "none"), "none");
  again.DeleteKey("perf_hud");
  again.Save();
  // A new store on the same path shows what reached the disk, not what again holds in memory.
  EXPECT_FALSE(Preferences(file).HasKey("perf_hud"));
}

TEST(Preferences, AppKeepsThemUnderItsStorageRootAndSavesOnQuit) {
  TempDir dir;
  AppOptions options;
  options.dataPath = dir.Path() / "install";
  options.persistentDataPath = dir.Path() / "data";
  {
    HeadlessBackend backend;
    App app(backend, options);
    app.Startup();
    app.Prefs().SetInt("perf_hud", 1);
    app.RunFrame();
    app.Shutdown();
  }
  EXPECT_TRUE(Files::Exists(dir.Path() / "data" / "preferences.json"));
  // This second App is never started, so the saved values must be readable straight after
  // construction.
  HeadlessBackend backend;
  App app(backend, options);
  EXPECT_EQ(app.Prefs().GetInt("perf_hud"), 1);
}

TEST(Preferences, UnreadableFileIsSetAsideNotLost) {
  TempDir dir;
  auto file = dir / "prefs.json";
  Files::WriteAllText(file, "{not json");
  // Set up before the store is opened, because the constructor reads the file and logs the
  // warning.
  LogCapture log;
  Preferences p(file);
  EXPECT_FALSE(p.HasKey("x"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preferences unreadable"));
  EXPECT_EQ(Files::ReadAllText(file.string() + ".corrupt"), "{not json");
  p.SetString("x", "y");
  p.Save();
  EXPECT_EQ(Preferences(file).GetString("x"), "y");
}

TEST(Preferences, OversizedFilesAndLinksAreSetAsideUnread) {
  TempDir dir;
  auto file = dir / "prefs.json";
  auto outside = dir / "outside.json";
  Files::WriteAllText(outside, R"({"x":"outside"})");
  LogCapture log;
  Files::WriteAllText(file, R"({"x":")" + std::string(2 << 20, 'a') + "\"}");
  EXPECT_FALSE(Preferences(file).HasKey("x"));
  // create_symlink throws if file still exists, so this also relies on the open above having moved
  // it away.
  std::filesystem::remove(file.string() + ".corrupt");
  std::filesystem::create_symlink(outside, file);
  Preferences p(file);
  EXPECT_FALSE(p.HasKey("x"));
  p.SetString("x", "mine");
  p.Save();
  // Save must replace the link itself; writing through it would change the outside file.
  EXPECT_EQ(Files::ReadAllText(outside), R"({"x":"outside"})");
  EXPECT_FALSE(Files::IsLink(file));
  EXPECT_EQ(Preferences(file).GetString("x"), "mine");
}

TEST(Preferences, DesktopCheckoutWithTheMarkerKeepsThemThere) {
  TempDir dir;
  Files::CreateDirectories(dir / "checkout" / "build");
  Files::WriteAllText(dir / "checkout" / "AGENTS.md", "");
  AppOptions options;
  options.dataPath = dir / "checkout" / "build";
  options.persistentDataPath = dir / "data";
  HeadlessBackend backend;
  App app(backend, options);
  EXPECT_EQ(app.StorageRootPath(), dir / "checkout");
  app.Prefs().SetString("k", "v");
  app.Prefs().Save();
  EXPECT_TRUE(Files::Exists(dir / "checkout" / "preferences.json"));
  // The root follows the current platform: the marker counts on the desktop only.
  backend.SetPlatform(Platform::Phone);
  EXPECT_EQ(app.StorageRootPath(), dir / "data");
}
