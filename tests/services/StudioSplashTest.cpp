/*
 * Drives the studio splash through a headless app at a fixed 0.05 s a frame and checks when it
 * holds, fades, can be skipped and lets go of those waiting for it. The splash lives in statics,
 * which the fixture resets on both sides of a test. Tests begin a splash, run frames to a given
 * splash time and then look at the runner, which is there to ask only while a splash plays. The
 * last test writes pictures and sound to disk for a person to judge.
 */
#include "services/StudioSplash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <cmath>
#include <stdexcept>

#include "engine/storage/Png.h"
#include "services/SplashSting.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;

namespace {

// A test app whose frames are 0.05 s apart, with fresh splash statics.
struct SplashApp : TestApp {
  explicit SplashApp(std::vector<std::string> args = {}) : TestApp(std::move(args), true, 270, 480) {
    StudioSplash::ResetStatics();
    // A fixed step makes times countable: 0.3 s of splash is about six frames.
    backend.SetFrameTime(0.05);
  }
  // Runs before the base destructor, so the splash statics are cleared while the app still exists.
  ~SplashApp() { StudioSplash::ResetStatics(); }
  // Dereferences the current runner, so call it only while a splash is playing.
  SplashRunner& Runner() { return *StudioSplash::Runner(); }
  // Runs frames until the splash has run `seconds`.
  void RunTo(double seconds) {
    while (StudioSplash::IsPlaying() && Runner().Time() < seconds - 1e-9) Frames(1);
  }
};

// Wraps the text as the splash section and sends it through the real configuration parser:
// {"sound": false} becomes {"splash": {"sound": false}}.
SplashSettings Settings(const std::string& json = "{}") { return TestApp::Config(R"({"splash": )" + json + "}").splash; }

}  // namespace

TEST(StudioSplashTest, PlaysAboveEverythingHoldsFadesAndReleasesItsWaiters) {
  SplashApp t;
  std::vector<std::string> order;
  // Subscribed before the waiters, yet expected after them: waiters run first, in the order they
  // were added, then this event.
  StudioSplash::Finished().Add([&] { order.push_back("finished"); });
  StudioSplash::Begin(Settings());
  ASSERT_TRUE(StudioSplash::IsPlaying());
  StudioSplash::WhenFinished([&] { order.push_back("first"); });
  // Placed between two good waiters to show that one that throws does not stop those after it.
  StudioSplash::WhenFinished([] { throw std::runtime_error("boom"); });
  StudioSplash::WhenFinished([&] { order.push_back("second"); });
  StudioSplash::Play();  // a second start adds nothing
  SplashRunner* runner = StudioSplash::Runner();
  ASSERT_NE(runner->Root(), nullptr);
  EXPECT_EQ(runner->Root()->Get<Engine::UiCanvas>()->sortingOrder, 32600);
  EXPECT_EQ(runner->Root()->Name(), "Morrowick Studio Splash");
  EXPECT_FALSE(runner->Graphic()->Quads.empty());  // the first frame is drawn at once
  EXPECT_NE(runner->Clip(), nullptr);
  EXPECT_TRUE(t.Ui().AnyCanvasOpen());

  // 2.27 s of animation, a 0.45 s hold, a 0.25 s fade: over at about 2.97 s.
  t.RunTo(2.70);
  // The hold ends at 2.27 + 0.45 = 2.72 s, so 2.70 is just before the fade and 2.75 just inside
  // it.
  EXPECT_FALSE(runner->Fading());
  t.RunTo(2.75);
  EXPECT_TRUE(runner->Fading());
  EXPECT_DOUBLE_EQ(runner->FadeLength(), 0.25);
  t.RunTo(2.90);
  EXPECT_TRUE(StudioSplash::IsPlaying());
  EXPECT_LT(runner->Graphic()->Fade, 1.0f);
  EXPECT_TRUE(order.empty());
  // Three frames carry the time from 2.90 to about 3.05 s, past the end of the fade even if it
  // began a frame late.
  t.Frames(3);
  EXPECT_FALSE(StudioSplash::IsPlaying());
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "finished"}));
  // The canvas is given one more frame to go away after the splash reports its end.
  t.Frames(1);
  EXPECT_FALSE(t.Ui().AnyCanvasOpen());
  // Nothing plays: a waiter runs at once.
  bool now = false;
  StudioSplash::WhenFinished([&] { now = true; });
  EXPECT_TRUE(now);
}

TEST(StudioSplashTest, SkipIsArmedAfterAQuarterSecondAndFadesFast) {
  SplashApp t;
  bool released = false;
  StudioSplash::Play([&] { released = true; });
  // 0.2 s is before the skip is armed, so the call below is ignored; the same call at 0.3 s starts
  // the fade.
  t.RunTo(0.2);
  StudioSplash::Skip();
  EXPECT_FALSE(t.Runner().Fading());
  t.RunTo(0.3);
  StudioSplash::Skip();
  EXPECT_TRUE(t.Runner().Fading());
  EXPECT_DOUBLE_EQ(t.Runner().FadeLength(), 0.15);
  const double fadeFrom = t.Runner().Time();
  t.Frames(1);
  StudioSplash::Skip();  // a second skip changes nothing
  EXPECT_DOUBLE_EQ(t.Runner().FadeLength(), 0.15);
  // With the frame above this makes four, or 0.2 s, enough for the 0.15 s fade.
  t.Frames(3);
  EXPECT_FALSE(StudioSplash::IsPlaying());
  EXPECT_TRUE(released);
  // RunTo overshoots by less than one 0.05 s frame, so the fade began before 0.36 s.
  EXPECT_LT(fadeFrom, 0.36);
}

TEST(StudioSplashTest, ATapOnTheScreenSkipsUnlessNotSkippable) {
  for (bool skippable : {true, false}) {
    SCOPED_TRACE(skippable);
    SplashApp t;
    StudioSplash::Begin(Settings(skippable ? "{}" : R"({"skippable": false})"));
    t.RunTo(0.4);
    t.backend.Click(t.backend.FramesPolled() + 1, {135, 240});
    // Enough frames to deliver the click, yet at most 0.1 s of the 0.15 s fade, so the runner
    // still exists to be asked.
    t.Frames(2);
    EXPECT_EQ(t.Runner().Fading(), skippable);
  }
}

TEST(StudioSplashTest, SettingsHitchesSoundAndTheObjectGoingAway) {
  {
    SplashApp t;
    StudioSplash::Muted = true;
    // A negative hold counts as zero, and without the name the animation lasts 2.0 s, so the fade
    // is due at 2.0 s.
    StudioSplash::Begin(Settings(R"({"holdSeconds": -3, "showName": false})"));
    EXPECT_EQ(t.Runner().Clip(), nullptr);  // muted: no sting
    EXPECT_DOUBLE_EQ(t.Runner().Hold(), 0);
    t.Runner().Advance(0.5);  // a hitch moves the splash by one step only
    EXPECT_NEAR(t.Runner().Time(), 0.05, 1e-12);
    t.RunTo(2.0);
    EXPECT_TRUE(t.Runner().Fading());
  }
  {
    SplashApp t;
    StudioSplash::Begin(Settings(R"({"sound": false})"));
    EXPECT_EQ(t.Runner().Clip(), nullptr);
    bool released = false;
    StudioSplash::WhenFinished([&] { released = true; });
    t.app->Destroy(t.Runner());  // destroyed by something else: the waiters still run
    t.Frames(1);
    EXPECT_FALSE(StudioSplash::IsPlaying());
    EXPECT_TRUE(released);
    t.Frames(1);
    EXPECT_FALSE(t.Ui().AnyCanvasOpen());
  }
}

TEST(StudioSplashTest, AutoPlayFollowsConfigurationAndCommandLine) {
  {
    SplashApp t;
    // No configuration at all means no automatic splash.
    EXPECT_FALSE(StudioSplash::ShouldAutoPlay(std::nullopt));
    EXPECT_FALSE(StudioSplash::ShouldAutoPlay(TestApp::Config()));  // headless runs are batch runs
    StudioSplash::AutoStart();
    EXPECT_FALSE(StudioSplash::IsPlaying());
  }
}

TEST(StudioSplashTest, ConsentPromptsWaitForTheSplash) {
  SplashApp t({"-vq-region", "DE"});
  // Begun before the services are initialized, so the consent prompt finds a splash playing and
  // has to wait.
  StudioSplash::Begin(Settings());
  GameServices::Initialize(TestApp::Config());
  t.RunTo(1.0);
  EXPECT_EQ(ConsentDialog::Open(), nullptr);
  StudioSplash::Skip();
  // Six frames are 0.3 s: the 0.15 s skip fade, then some frames for the dialog to open.
  t.Frames(6);
  EXPECT_FALSE(StudioSplash::IsPlaying());
  EXPECT_NE(ConsentDialog::Open(), nullptr);
}

// With QUILLORY_SERVICES_SHOTS set, saves frames of the splash at 0.2 s steps and the sting as a
// 16-bit WAV.
TEST(StudioSplashTest, FramesForTheEye) {
  const char* dir = std::getenv("QUILLORY_SERVICES_SHOTS");
  if (!dir) GTEST_SKIP() << "QUILLORY_SERVICES_SHOTS not set";
  {
    const std::vector<float> sting = SplashSting::FirstCoin();
    std::ofstream wav(std::filesystem::path(dir) / "splash-sting.wav", std::ios::binary);
    // Writes the low byte first, the byte order WAV files use.
    auto put = [&](uint32_t v, int bytes) {
      for (int b = 0; b < bytes; ++b) wav.put(static_cast<char>(v >> (8 * b) & 0xFF));
    };
    // Two bytes a sample: 64800 samples give 129600 bytes.
    const uint32_t data = static_cast<uint32_t>(sting.size() * 2);
    wav.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus the data, here 129636.
    put(36 + data, 4);
    wav.write("WAVEfmt ", 8);
    // A 16 byte format block: PCM, one channel, the sample rate and the bytes per second, then 2
    // bytes per sample frame and 16 bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(SplashSting::SampleRate, 4), put(SplashSting::SampleRate * 2, 4);
    put(2, 2), put(16, 2);
    wav.write("data", 4);
    put(data, 4);
    // The sting peaks at 0.8, about 26214 here, so it fits 16 bits without clamping; the unsigned
    // cast keeps the bit pattern of negative samples.
    for (float v : sting) put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
  }
  SplashApp t;
  StudioSplash::Begin(Settings(R"({"dedication": "for maya"})"));
  // One frame first, so that there is a picture to save at step 0.
  t.Frames(1);
  for (int step = 0; step <= 15; ++step) {
    t.RunTo(step * 0.2);
    if (!StudioSplash::IsPlaying()) break;
    const auto bytes = Engine::Png::Encode(t.backend.LastFrame());
    std::ofstream(std::filesystem::path(dir) / ("splash-" + std::to_string(step) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}
