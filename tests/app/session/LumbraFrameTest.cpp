#include "app/AppFixture.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

TEST_F(AppTest, WorldRunsFortyStepsASecondAtSixtyFrames) {
  Start();
  lumbra->StartBlankSandbox();
  Frames(60);
  EXPECT_EQ(lumbra->Session().world->Tick, 40);
  EXPECT_NEAR(lumbra->Session().clock, 1.0f, 1e-4f);
  lumbra->Session().playback = 2;
  Frames(60);
  EXPECT_EQ(lumbra->Session().world->Tick, 120);
}

TEST_F(AppTest, NoStepsWhileHeldAndNoCatchUpAfterwards) {
  struct Case {
    const char* name;
    void (*hold)(Lumbra&);
  };
  const Case cases[] = {
      {"menu", [](Lumbra& l) { l.Home().menu = true; }},
      {"paused", [](Lumbra& l) { l.Session().paused = true; }},
      {"modal", [](Lumbra& l) { l.Overlay().modal = "A message"; }},
      {"hit stop", [](Lumbra& l) { l.Feel().juice.hitStopUntil = 1e9f; }},
  };
  Start();
  for (const auto& c : cases) {
    lumbra->StartBlankSandbox();
    Frames(1);
    lumbra->Session().accum = 0.02f;
    c.hold(*lumbra);
    int tick = lumbra->Session().world->Tick;
    Frames(30);
    EXPECT_EQ(lumbra->Session().world->Tick, tick) << c.name;
    EXPECT_EQ(lumbra->Session().accum, 0) << c.name;
    lumbra->Home().menu = false;
    lumbra->Session().paused = false;
    lumbra->Overlay().modal.clear();
    lumbra->Feel().juice.hitStopUntil = 0;
    Frames(1);  // one frame's time, not the held half second
    EXPECT_LE(lumbra->Session().world->Tick - tick, 1) << c.name;
  }
}

TEST_F(AppTest, HitStopIsIgnoredUnderReducedMotionAndReviewCapture) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Feel().juice.hitStopUntil = 1e9f;
  lumbra->Feel().reducedMotion = true;
  Frames(30);
  EXPECT_EQ(lumbra->Session().world->Tick, 20);
  lumbra->Feel().reducedMotion = false;
  lumbra->Session().captureReview = true;
  Frames(30);
  EXPECT_EQ(lumbra->Session().world->Tick, 40);
}

TEST_F(AppTest, SlowFramesOnAPhoneRunTwoStepsAFrame) {
  options.platform = Engine::Platform::Phone;
  options.frameTime = 0.1;
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().playback = 4;
  Frames(10);
  EXPECT_EQ(lumbra->Session().world->Tick, 20);
  EXPECT_LT(lumbra->Session().accum, 0.025f);
}

TEST_F(AppTest, StepsOfOneFrameRebuildGeometryOnTheLastOnly) {
  options.frameTime = 0.1;
  Start();
  lumbra->StartBlankSandbox();
  Frames(1);
  EXPECT_EQ(WorldSession::plannedSteps, 4);
  EXPECT_EQ(WorldSession::plannedDone, 4);
  EXPECT_NEAR(lumbra->Session().geometryClock, lumbra->Session().clock, 1e-6f);
  // A step outside the frame's plan (the single-step key) always rebuilds.
  lumbra->Session().geometryClock = -1;
  EXPECT_TRUE(lumbra->StepSimulation());
}

TEST_F(AppTest, AutosavesEveryThirtySecondsWhileAWorldIsInPlay) {
  options.frameTime = 0.5;
  Start();
  Frames(80);  // 40 s on the home menu: no world in play, nothing saved
  EXPECT_FALSE(fs::exists(ResumeFile()));
  lumbra->StartBlankSandbox();
  PaintSomething();
  Frames(1);  // 40.5 s is past the first due time (30 s)
  lumbra->SettleSaves(true);  // the timed autosave writes in the background
  ASSERT_TRUE(fs::exists(ResumeFile()));
  EXPECT_NEAR(lumbra->Session().nextAutosave, 70.5f, 1e-3f);
  EXPECT_FALSE(fs::exists(ResumeFile() + ".bak"));
  Frames(58);  // 69.5 s
  lumbra->SettleSaves(true);
  EXPECT_FALSE(fs::exists(ResumeFile() + ".bak"));
  Frames(2);  // 70.5 s
  lumbra->SettleSaves(true);
  ASSERT_TRUE(fs::exists(ResumeFile() + ".bak"));
  SavedWorld saved = SavedWorld::FromJson(Text(ResumeFile()));
  EXPECT_EQ(saved.tick, lumbra->Session().world->Tick - 4);  // saved before that frame's four steps
  EXPECT_EQ(saved.scene, 4);
  // The menu holds the timed autosave.
  lumbra->Home().menu = true;
  fs::remove(ResumeFile());
  Frames(70);
  lumbra->SettleSaves(true);
  EXPECT_FALSE(fs::exists(ResumeFile()));
}

TEST_F(AppTest, HeadlessRunAutosavesOnSchedule) {
  Start();
  lumbra->ResumeWorld();  // nothing saved yet: a blank sandbox
  EXPECT_EQ(lumbra->Session().scene, 4);
  EXPECT_FALSE(lumbra->Home().menu);
  PaintSomething();
  Frames(1790);  // 29.83 s
  lumbra->SettleSaves(true);
  EXPECT_FALSE(fs::exists(ResumeFile()));
  Frames(15);
  lumbra->SettleSaves(true);
  ASSERT_TRUE(fs::exists(ResumeFile()));
  EXPECT_NEAR(SavedWorld::FromJson(Text(ResumeFile())).tick, 1200, 2);  // 30 s at 40 steps a second
}

TEST_F(AppTest, SceneGoalIsRecordedOnce) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().scene = 0;
  Frames(60);
  EXPECT_EQ(lumbra->Session().progress, 0);  // no paint yet
  lumbra->Session().paintActions = 1;
  Frames(65);  // tick passes 80
  EXPECT_EQ(lumbra->Session().progress, 1);
  EXPECT_EQ(Text(UserData() / "mobile-progress.txt"), "1");
  EXPECT_EQ(lumbra->Overlay().notice, "Discovery recorded");
  fs::remove(UserData() / "mobile-progress.txt");
  Frames(10);
  EXPECT_FALSE(fs::exists(UserData() / "mobile-progress.txt"));

  lumbra->Session().scene = 3;  // no goal
  lumbra->Session().world->Cooled = 1000;
  Frames(5);
  EXPECT_EQ(lumbra->Session().progress, 1);
  lumbra->Session().scene = 1;
  Frames(1);
  EXPECT_EQ(lumbra->Session().progress, 3);
}

TEST_F(AppTest, LitLampIsTheCircuitSceneGoal) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().scene = 2;
  SandWorld& w = *lumbra->Session().world;
  auto wire = [&](int x0, int y0, int x1, int y1) { w.Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Element::Copper); };
  ASSERT_TRUE(w.Circuits.Place(w, 27, 20, 10));  // battery
  ASSERT_TRUE(w.Circuits.Place(w, 28, 50, 10));  // lamp
  wire(27, 14, 43, 14);
  wire(57, 14, 87, 14);
  wire(87, 14, 87, 40);
  wire(13, 40, 87, 40);
  wire(13, 14, 13, 40);
  Frames(10);
  EXPECT_TRUE(lumbra->Session().power);
  EXPECT_TRUE(lumbra->Session().connected);
  EXPECT_EQ(lumbra->Session().progress, 4);
  EXPECT_EQ(lumbra->Overlay().notice, "Discovery recorded");
  // A saved lit circuit comes back with its devices and its power.
  SavedWorld saved = SavedWorld::FromJson(lumbra->Snapshot().ToJson());
  ASSERT_TRUE(saved.devices.has_value());
  EXPECT_EQ(saved.devices->size(), 2u);
  EXPECT_TRUE(saved.power);
  lumbra->Preset(4);
  Frames(1);
  EXPECT_FALSE(lumbra->Session().power);
  lumbra->Restore(saved);
  EXPECT_TRUE(lumbra->Session().power);
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices.size(), 2u);
}

TEST_F(AppTest, FailedProgressWriteKeepsTheBit) {
  Start();
  lumbra->StartBlankSandbox();
  fs::create_directories(UserData() / "mobile-progress.txt.tmp");  // the write cannot happen
  lumbra->Session().scene = 0;
  lumbra->Session().paintActions = 1;
  Frames(150);
  EXPECT_EQ(lumbra->Session().progress, 1);
  EXPECT_TRUE(lumbra->Session().storageUnavailable);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Local save failed: "));
  EXPECT_EQ(lumbra->Overlay().notice, "Discovery recorded");  // still shown after the failed write
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

TEST_F(AppTest, MaterialCanvasDrawsTheWorldOnlyOutsideTheMenu) {
  Start();
  ASSERT_NE(lumbra->Session().view, nullptr);
  EXPECT_EQ(lumbra->Session().view->Width(), 320);
  Frames(1);  // the first frame fits the grid to the screen and draws it once
  const int fitted = lumbra->Session().view->Stats().redraws;
  Frames(10);  // home menu: the world is not drawn
  EXPECT_EQ(lumbra->Session().view->Stats().redraws, fitted);
  lumbra->StartBlankSandbox();
  PaintSomething();
  Frames(10);
  EXPECT_GT(lumbra->Session().view->Stats().redraws, 0);
  EXPECT_GT(lumbra->Session().view->Clock(), 0);
  float clock = lumbra->Session().view->Clock();
  lumbra->Session().paused = true;  // a paused world draws in its paused form: the shader clock stands
  Frames(5);
  EXPECT_EQ(lumbra->Session().view->Clock(), clock);
  EXPECT_FALSE(lumbra->Session().view->Garden);  // the blank sandbox is no garden
  EXPECT_GT(lumbra->Home().worldShownAt, 0);   // the GUI saw the world appear
  lumbra->GoHome();
  Frames(1);
  EXPECT_NEAR(lumbra->Home().pageChangedAt, app->UnscaledTime(), 1e-4);
}

TEST_F(AppTest, RestoreGivesTheNewWorldANewCanvasWithTheHeatView) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().view->Heat = true;
  SandWorld::Configure(960, 300);
  SandWorld wide;
  SavedWorld s(wide.Save(0, false, 0));
  SandWorld::Configure(320, 300);
  MaterialCanvas* before = lumbra->Session().view.get();
  lumbra->Restore(s);
  EXPECT_NE(lumbra->Session().view.get(), before);
  EXPECT_EQ(lumbra->Session().view->Width(), 960);
  EXPECT_TRUE(lumbra->Session().view->Heat);
  EXPECT_TRUE(lumbra->Session().view->PackedValid());  // drawn in full at once
  lumbra->Preset(0);  // a preset's 320 x 300 grid gets a canvas of its size
  EXPECT_EQ(lumbra->Session().view->Width(), 320);
  EXPECT_TRUE(lumbra->Session().view->Heat);
}

}  // namespace
}  // namespace Kestrum2D
