/*
 * Checks what the app does between launch and play: choosing its storage folder, reading saved
 * progress, showing the title splash, and answering the host's messages and focus changes. Start
 * launches the app with optional arguments, so files and folders a launch should find are put in
 * place before it. Backend events carry the number of the frame that delivers them and take effect
 * when Frames runs that frame. Adding or removing a Frames call therefore means renumbering the
 * events after it.
 */
#include "app/AppFixture.h"
#include "engine/text/Font.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

TEST_F(AppTest, StartsOnTheHomeMenuWithStorageUnderThePersistentFolder) {
  Start();
  EXPECT_EQ(fs::path(lumbra->Session().root), dir / "data");
  EXPECT_TRUE(fs::is_directory(UserData()));
  // The folder is made for diagnostics runs, so an ordinary start must not leave one behind.
  EXPECT_FALSE(fs::exists(dir / "data" / "Evidence"));
  EXPECT_EQ(fs::path(lumbra->Session().savePath), UserData() / "mobile-experiment.json");
  EXPECT_TRUE(lumbra->Home().menu);
  EXPECT_FALSE(lumbra->Session().sessionStarted);
  EXPECT_EQ(lumbra->Session().scene, 0);
  EXPECT_EQ(lumbra->Session().world->Width(), 320);
  EXPECT_EQ(lumbra->Session().world->Height(), 300);
  EXPECT_EQ(lumbra->Home().brandStart, -100);  // no splash with -vq-no-splash
  EXPECT_EQ(app->TargetFrameRate(), 60);
  EXPECT_NE(lumbra->Studio().font, nullptr);  // the system's fonts-inter
  EXPECT_NE(lumbra->Studio().bold, nullptr);
  ASSERT_NE(lumbra->Feel().sound, nullptr);
  EXPECT_FLOAT_EQ(lumbra->Feel().sound->Volume(), 0.22f);
  // The same line is looked for again below, after a start with the second argument true, where it
  // must appear.
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Info, "MOBILE_ROOT")) << "no debug line for players";
  Restart();
  Stop();
  Start({"-vq-no-splash"}, true);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "MOBILE_ROOT " + (dir / "data").string())) << "a development build says where";
}

TEST_F(AppTest, DesktopRootIsTheNearestFolderHoldingTheMarker) {
  fs::path data = dir / "install" / "app";
  // The search begins at the app's folder and climbs. With no marker on the way, the third
  // argument is the answer.
  EXPECT_EQ(Lumbra::ChooseRoot(true, data, dir / "data"), dir / "data");
  Put(dir / "install" / "AGENTS.md", "marker");
  // The marker lies one level above the app's folder, and its own folder becomes the root.
  EXPECT_EQ(Lumbra::ChooseRoot(true, data, dir / "data"), dir / "install");
  Put(data / "AGENTS.md", "marker");
  // Both folders now hold a marker and the inner one wins, being met first on the way up.
  EXPECT_EQ(Lumbra::ChooseRoot(true, data, dir / "data"), data);
  // Phones and the browser always use the persistent folder.
  EXPECT_EQ(Lumbra::ChooseRoot(false, data, dir / "data"), dir / "data");
  // A folder named like the marker is not the marker.
  fs::remove(data / "AGENTS.md");
  fs::create_directories(data / "AGENTS.md");
  // The search passes the folder of that name and goes on to the real marker one level up.
  EXPECT_EQ(Lumbra::ChooseRoot(true, data, dir / "data"), dir / "install");
}

TEST_F(AppTest, ADataFolderNamedOnTheCommandLineWinsOverTheMarker) {
  Put(dir / "install" / "AGENTS.md", "marker");
  Start();
  // The fixture's data folder lies below the install folder, so without a choice on the command
  // line the marker decides.
  EXPECT_EQ(fs::path(lumbra->Session().root), dir / "install");
  // Set before Restart, since the root is chosen while the app starts.
  dataDirChosen = true;
  Restart();
  EXPECT_EQ(fs::path(lumbra->Session().root), dir / "data");
  EXPECT_EQ(app->StorageRootPath(), dir / "data");
  EXPECT_EQ(fs::path(lumbra->Session().savePath), UserData() / "mobile-experiment.json");
}

TEST_F(AppTest, DiagnosticsCreateTheEvidenceFolder) {
  Start({"-vq-no-splash", "-labDiagnostics"});
  EXPECT_TRUE(fs::is_directory(dir / "data" / "Evidence"));
}

TEST_F(AppTest, StorageThatCannotBeCreatedIsReportedAndStartUpGoesOn) {
  // A plain file at that path makes creating the storage folders fail, and the app has to reach
  // the menu all the same.
  Put(dir / "data", "a file where the folder should be");
  Start();
  EXPECT_TRUE(lumbra->Session().storageUnavailable);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Local storage unavailable: "));
  EXPECT_TRUE(lumbra->Home().menu);
}

TEST_F(AppTest, ProgressFileRestoresTheGoalBits) {
  struct Case {
    const char* text;
    int progress;
  };
  // The whole text must be one number, with at most one sign and with white space allowed around
  // it. Trailing letters, a second sign, a space after the sign or a value too large for an int
  // give 0, not the part that could be read.
  const Case cases[] = {{"5", 5}, {"abc", 0}, {" 7\n", 7}, {"", 0}, {"3x", 0}, {"99999999999", 0}, {"-2", -2}, {"+4", 4}, {"+-233", 0}, {"++4", 0}, {"+ 4", 0}, {"+", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Lumbra::ParseProgress(c.text), c.progress) << c.text;
  }
  Put(UserData() / "mobile-progress.txt", "5");
  Start();
  // Scene n has the bit 1 << n, so 5 stands for the goals of scenes 0 and 2.
  EXPECT_EQ(lumbra->Session().progress, 5);
  // A write cut short between removing the file and moving the new one in keeps the bits.
  Stop();
  fs::rename(UserData() / "mobile-progress.txt", UserData() / "mobile-progress.txt.bak");
  Start();
  EXPECT_EQ(lumbra->Session().progress, 5);
  Stop();
  Put(UserData() / "mobile-progress.txt", "abc");
  // The backup goes too, so the unreadable text is all that is left and progress starts from 0.
  fs::remove(UserData() / "mobile-progress.txt.bak");
  Start();
  EXPECT_EQ(lumbra->Session().progress, 0);
}

TEST_F(AppTest, TitleSplashHoldsTheFrameAndATapCutsItShort) {
  Start({});
  EXPECT_GE(lumbra->Home().brandStart, 0);
  lumbra->StartBlankSandbox();
  Frames(30);  // 0.5 s: too early to skip
  // Frame 31 is the first of the next two, about 0.52 s in, and a tap before 0.65 s is ignored.
  backend->Click(31, {100, 100});
  Frames(2);
  EXPECT_TRUE(lumbra->SplashRunning());
  EXPECT_EQ(lumbra->Session().world->Tick, 0);  // the world waits behind the splash
  Frames(10);  // past 0.65 s
  // 42 frames have run, which is 0.7 s, so this tap counts.
  backend->Click(app->FrameCount() + 1, {100, 100});
  Frames(1);
  EXPECT_TRUE(lumbra->SplashRunning());  // the last 0.12 s still play
  // Eight frames are 0.13 s, just longer than the closing 0.12 s.
  Frames(8);
  EXPECT_FALSE(lumbra->SplashRunning());
  Frames(10);
  EXPECT_GT(lumbra->Session().world->Tick, 0);
}

TEST_F(AppTest, ReducedMotionSplashIsShorter) {
  Start({});
  lumbra->SetReducedMotion("1");
  // The shorter splash is pinned between two frame counts: still there after 66 frames, gone after
  // 70, or about 1.17 s.
  Frames(66);  // 1.1 s
  EXPECT_TRUE(lumbra->SplashRunning());
  Frames(4);
  EXPECT_FALSE(lumbra->SplashRunning());
}

TEST_F(AppTest, HostMessagesReachTheMainComponent) {
  Start();
  lumbra->StartBlankSandbox();
  backend->SendHostMessage(1, "Lumbra", "SetReducedMotion", "true");
  Frames(1);
  // The text must be "1"; the word "true" does not switch it on.
  EXPECT_FALSE(lumbra->Feel().reducedMotion);
  backend->SendHostMessage(2, "Lumbra", "SetReducedMotion", "1");
  Frames(1);
  EXPECT_TRUE(lumbra->Feel().reducedMotion);

  // A stroke in progress when the host pauses must end, or painting would carry on after the
  // return.
  lumbra->Studio().stroke = true;
  backend->SendHostMessage(3, "Lumbra", "PauseFromHost");
  Frames(1);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_FALSE(lumbra->Studio().stroke);
  EXPECT_TRUE(fs::exists(ResumeFile()));
  backend->SendHostMessage(4, "Lumbra", "ResumeFromHost");
  Frames(1);
  EXPECT_TRUE(lumbra->Session().paused);  // the player resumes the world, not the host

  // The browser reports a failed write later by message, and it ends in the same flag and notice
  // as a local failure.
  backend->SendHostMessage(5, "Lumbra", "SaveFailedFromBrowser", "quota");
  Frames(1);
  EXPECT_TRUE(lumbra->Session().storageUnavailable);
  EXPECT_EQ(lumbra->Overlay().notice, "Could not save on this device");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Browser could not persist the world: quota"));

  // The pause above left a file, which would hide a SaveFromHost that wrote nothing.
  fs::remove(ResumeFile());
  backend->SendHostMessage(6, "Lumbra", "SaveFromHost");
  Frames(1);
  EXPECT_TRUE(fs::exists(ResumeFile()));
  EXPECT_FALSE(lumbra->Session().storageUnavailable);
}

TEST_F(AppTest, LosingFocusOrPausingSavesAndPausesTheWorld) {
  Start();
  lumbra->StartBlankSandbox();
  // Losing focus and being paused by the system are separate events, and each must pause the world
  // and save it.
  backend->SetFocus(1, false);
  Frames(1);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_TRUE(fs::exists(ResumeFile()));

  // The effects of the focus loss are undone, so the next checks see what the later events do by
  // themselves.
  lumbra->Session().paused = false;
  fs::remove(ResumeFile());
  backend->SetPaused(2, false);  // a resume does nothing more
  Frames(1);
  EXPECT_FALSE(lumbra->Session().paused);
  EXPECT_FALSE(fs::exists(ResumeFile()));
  backend->SetPaused(3, true);
  Frames(1);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_TRUE(fs::exists(ResumeFile()));

  // Leaving play for the home menu saves too.
  fs::remove(ResumeFile());
  // Called directly with no frame after it, so the save must be on disk when GoHome returns.
  lumbra->GoHome();
  EXPECT_TRUE(lumbra->Home().menu);
  EXPECT_TRUE(fs::exists(ResumeFile()));
}

}  // namespace
}  // namespace Kestrum2D
