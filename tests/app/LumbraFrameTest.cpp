#include "AppFixture.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

TEST_F(AppTest, WorldRunsFortyStepsASecondAtSixtyFrames) {
  Start();
  lumbra->StartBlankSandbox();
  Frames(60);
  EXPECT_EQ(lumbra->world->Tick, 40);
  EXPECT_NEAR(lumbra->clock, 1.0f, 1e-4f);
  lumbra->playback = 2;
  Frames(60);
  EXPECT_EQ(lumbra->world->Tick, 120);
}

TEST_F(AppTest, NoStepsWhileHeldAndNoCatchUpAfterwards) {
  struct Case {
    const char* name;
    void (*hold)(Lumbra&);
  };
  const Case cases[] = {
      {"menu", [](Lumbra& l) { l.menu = true; }},
      {"paused", [](Lumbra& l) { l.paused = true; }},
      {"modal", [](Lumbra& l) { l.modal = "A message"; }},
      {"hit stop", [](Lumbra& l) { l.juice.hitStopUntil = 1e9f; }},
  };
  Start();
  for (const auto& c : cases) {
    lumbra->StartBlankSandbox();
    Frames(1);
    lumbra->accum = 0.02f;
    c.hold(*lumbra);
    int tick = lumbra->world->Tick;
    Frames(30);
    EXPECT_EQ(lumbra->world->Tick, tick) << c.name;
    EXPECT_EQ(lumbra->accum, 0) << c.name;
    lumbra->menu = false;
    lumbra->paused = false;
    lumbra->modal.clear();
    lumbra->juice.hitStopUntil = 0;
    Frames(1);  // one frame's time, not the held half second
    EXPECT_LE(lumbra->world->Tick - tick, 1) << c.name;
  }
}

TEST_F(AppTest, HitStopIsIgnoredUnderReducedMotionAndReviewCapture) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->juice.hitStopUntil = 1e9f;
  lumbra->reducedMotion = true;
  Frames(30);
  EXPECT_EQ(lumbra->world->Tick, 20);
  lumbra->reducedMotion = false;
  lumbra->captureReview = true;
  Frames(30);
  EXPECT_EQ(lumbra->world->Tick, 40);
}

TEST_F(AppTest, SlowFramesOnAPhoneRunTwoStepsAFrame) {
  options.platform = Engine::Platform::Phone;
  options.frameTime = 0.1;
  Start();
  lumbra->StartBlankSandbox();
  lumbra->playback = 4;
  Frames(10);
  EXPECT_EQ(lumbra->world->Tick, 20);
  EXPECT_LT(lumbra->accum, 0.025f);
}

TEST_F(AppTest, StepsOfOneFrameRebuildGeometryOnTheLastOnly) {
  options.frameTime = 0.1;
  Start();
  lumbra->StartBlankSandbox();
  Frames(1);
  EXPECT_EQ(Lumbra::plannedSteps, 4);
  EXPECT_EQ(Lumbra::plannedDone, 4);
  EXPECT_NEAR(lumbra->geometryClock, lumbra->clock, 1e-6f);
  // A step outside the frame's plan (the single-step key) always rebuilds.
  lumbra->geometryClock = -1;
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
  ASSERT_TRUE(fs::exists(ResumeFile()));
  EXPECT_NEAR(lumbra->nextAutosave, 70.5f, 1e-3f);
  EXPECT_FALSE(fs::exists(ResumeFile() + ".bak"));
  Frames(58);  // 69.5 s
  EXPECT_FALSE(fs::exists(ResumeFile() + ".bak"));
  Frames(2);  // 70.5 s
  ASSERT_TRUE(fs::exists(ResumeFile() + ".bak"));
  SavedWorld saved = SavedWorld::FromJson(Text(ResumeFile()));
  EXPECT_EQ(saved.tick, lumbra->world->Tick - 4);  // saved before that frame's four steps
  EXPECT_EQ(saved.scene, 4);
  // The menu holds the timed autosave.
  lumbra->menu = true;
  fs::remove(ResumeFile());
  Frames(70);
  EXPECT_FALSE(fs::exists(ResumeFile()));
}

TEST_F(AppTest, HeadlessRunAutosavesOnSchedule) {
  Start();
  lumbra->ResumeWorld();  // nothing saved yet: a blank sandbox
  EXPECT_EQ(lumbra->scene, 4);
  EXPECT_FALSE(lumbra->menu);
  PaintSomething();
  Frames(1790);  // 29.83 s
  EXPECT_FALSE(fs::exists(ResumeFile()));
  Frames(15);
  ASSERT_TRUE(fs::exists(ResumeFile()));
  EXPECT_NEAR(SavedWorld::FromJson(Text(ResumeFile())).tick, 1200, 2);  // 30 s at 40 steps a second
}

TEST_F(AppTest, SceneGoalIsRecordedOnce) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->scene = 0;
  Frames(60);
  EXPECT_EQ(lumbra->progress, 0);  // no paint yet
  lumbra->paintActions = 1;
  Frames(65);  // tick passes 80
  EXPECT_EQ(lumbra->progress, 1);
  EXPECT_EQ(Text(UserData() / "mobile-progress.txt"), "1");
  EXPECT_EQ(lumbra->notice, "Discovery recorded");
  fs::remove(UserData() / "mobile-progress.txt");
  Frames(10);
  EXPECT_FALSE(fs::exists(UserData() / "mobile-progress.txt"));

  lumbra->scene = 3;  // no goal
  lumbra->world->Cooled = 1000;
  Frames(5);
  EXPECT_EQ(lumbra->progress, 1);
  lumbra->scene = 1;
  Frames(1);
  EXPECT_EQ(lumbra->progress, 3);
}

TEST_F(AppTest, LitLampIsTheCircuitSceneGoal) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->scene = 2;
  SandWorld& w = *lumbra->world;
  auto wire = [&](int x0, int y0, int x1, int y1) { w.Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Element::Copper); };
  ASSERT_TRUE(w.Circuits.Place(w, 27, 20, 10));  // battery
  ASSERT_TRUE(w.Circuits.Place(w, 28, 50, 10));  // lamp
  wire(27, 14, 43, 14);
  wire(57, 14, 87, 14);
  wire(87, 14, 87, 40);
  wire(13, 40, 87, 40);
  wire(13, 14, 13, 40);
  Frames(10);
  EXPECT_TRUE(lumbra->power);
  EXPECT_TRUE(lumbra->connected);
  EXPECT_EQ(lumbra->progress, 4);
  EXPECT_EQ(lumbra->notice, "Discovery recorded");
  // A saved lit circuit comes back with its devices and its power.
  SavedWorld saved = SavedWorld::FromJson(lumbra->Snapshot().ToJson());
  ASSERT_TRUE(saved.devices.has_value());
  EXPECT_EQ(saved.devices->size(), 2u);
  EXPECT_TRUE(saved.power);
  lumbra->Preset(4);
  Frames(1);
  EXPECT_FALSE(lumbra->power);
  lumbra->Restore(saved);
  EXPECT_TRUE(lumbra->power);
  EXPECT_EQ(lumbra->world->Circuits.Devices.size(), 2u);
}

TEST_F(AppTest, FailedProgressWriteKeepsTheBit) {
  Start();
  lumbra->StartBlankSandbox();
  fs::create_directories(UserData() / "mobile-progress.txt.tmp");  // the write cannot happen
  lumbra->scene = 0;
  lumbra->paintActions = 1;
  Frames(150);
  EXPECT_EQ(lumbra->progress, 1);
  EXPECT_TRUE(lumbra->storageUnavailable);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Local save failed: "));
  EXPECT_EQ(lumbra->notice, "Discovery recorded");  // still shown after the failed write
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

TEST_F(AppTest, MaterialCanvasDrawsTheWorldOnlyOutsideTheMenu) {
  Start();
  ASSERT_NE(lumbra->view, nullptr);
  EXPECT_EQ(lumbra->view->Width(), 320);
  Frames(1);  // the first frame fits the grid to the screen and draws it once
  const int fitted = lumbra->view->Stats().redraws;
  Frames(10);  // home menu: the world is not drawn
  EXPECT_EQ(lumbra->view->Stats().redraws, fitted);
  lumbra->StartBlankSandbox();
  PaintSomething();
  Frames(10);
  EXPECT_GT(lumbra->view->Stats().redraws, 0);
  EXPECT_GT(lumbra->view->Clock(), 0);
  float clock = lumbra->view->Clock();
  lumbra->paused = true;  // a paused world draws in its paused form: the shader clock stands
  Frames(5);
  EXPECT_EQ(lumbra->view->Clock(), clock);
  EXPECT_FALSE(lumbra->view->Garden);  // the blank sandbox is no garden
  EXPECT_GT(lumbra->worldShownAt, 0);   // the GUI saw the world appear
  lumbra->GoHome();
  Frames(1);
  EXPECT_NEAR(lumbra->pageChangedAt, app->UnscaledTime(), 1e-4);
}

TEST_F(AppTest, RestoreGivesTheNewWorldANewCanvasWithTheHeatView) {
  Start();
  lumbra->StartBlankSandbox();
  lumbra->view->Heat = true;
  SandWorld::Configure(960, 300);
  SandWorld wide;
  SavedWorld s(wide.Save(0, false, 0));
  SandWorld::Configure(320, 300);
  MaterialCanvas* before = lumbra->view.get();
  lumbra->Restore(s);
  EXPECT_NE(lumbra->view.get(), before);
  EXPECT_EQ(lumbra->view->Width(), 960);
  EXPECT_TRUE(lumbra->view->Heat);
  EXPECT_TRUE(lumbra->view->PackedValid());  // drawn in full at once
  lumbra->Preset(0);  // a preset's 320 x 300 grid gets a canvas of its size
  EXPECT_EQ(lumbra->view->Width(), 320);
  EXPECT_TRUE(lumbra->view->Heat);
}

}  // namespace
}  // namespace Kestrum2D
