#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppFixture.h"
#include "engine/storage/Files.h"
#include "media/GifDecode.h"
#include "media/ReplaySave.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

// The replay recorder in the running game, its chip and the save.
class ReplayClipsTest : public DesktopGuiTest {
 protected:
  void SetUp() override {
    DesktopGuiTest::SetUp();
    lumbra->StartScene(0);
    lumbra->Home().menu = false;
    lumbra->Session().paused = false;
  }
  ReplayClips& Clips() { return lumbra->Replays(); }
  fs::path ClipsDir() const { return UserData() / "clips"; }
  // Runs frames until the save in flight has ended.
  void Settle() {
    for (int i = 0; i < 600 && Clips().clipBusy; ++i) Frames(1);
    ASSERT_FALSE(Clips().clipBusy);
  }
};

TEST_F(ReplayClipsTest, RecordsWhatTheViewShowsEightTimesASecond) {
  const int before = Clips().clipFrames.Count();
  Frames(60);  // one second
  const int recorded = Clips().clipFrames.Count() - before;
  EXPECT_GE(recorded, 7);
  EXPECT_LE(recorded, 9);
  const int h = Clips().clipFrames.Height();
  EXPECT_EQ(h % 2, 0);
  EXPECT_GE(h, 60);
  EXPECT_LE(h, 260);
  // The frame shows the garden, not only the empty field.
  const GifEncoder::Frame last = Clips().clipFrames.Copy().back();
  const Engine::Rgba8 field = UiPalette::toyWorldField.ToRgba8();
  long drawn = 0;
  for (const Engine::Rgba8& p : last) drawn += !(p.r == field.r && p.g == field.g && p.b == field.b);
  EXPECT_GT(drawn, static_cast<long>(last.size() / 4));
  EXPECT_TRUE(Clips().ReplayOfferVisible());

  // Pausing keeps the clip and records nothing; the home menu drops it and hides the chip.
  lumbra->Session().paused = true;
  const int held = Clips().clipFrames.Count();
  Frames(30);
  EXPECT_EQ(Clips().clipFrames.Count(), held);
  lumbra->Home().menu = true;
  Frames(2);
  EXPECT_EQ(Clips().clipFrames.Count(), 0);
  EXPECT_FALSE(Clips().ReplayOfferVisible());
}

TEST_F(ReplayClipsTest, NothingIsRecordedUnderReducedMotionOrReviewCapture) {
  for (int which = 0; which < 2; ++which) {
    lumbra->Home().menu = true;
    Frames(2);
    lumbra->Home().menu = false;
    lumbra->Feel().reducedMotion = which == 0;
    lumbra->Session().captureReview = which == 1;
    Frames(30);
    EXPECT_EQ(Clips().clipFrames.Count(), 0) << which;
    EXPECT_FALSE(Clips().ReplayOfferVisible()) << which;
  }
  lumbra->Session().captureReview = false;
}

TEST_F(ReplayClipsTest, SaveWritesALoopingGifIntoTheOldestFileAndSharesIt) {
  EXPECT_FALSE(Clips().SaveReplay());  // fewer than 2 frames
  Frames(40);
  const int frames = Clips().clipFrames.Count();
  ASSERT_GE(frames, 2);
  ASSERT_TRUE(Clips().SaveReplay());
  EXPECT_TRUE(Clips().clipBusy);
  EXPECT_FALSE(Clips().SaveReplay());  // one save at a time
  Settle();

  const fs::path first = ClipsDir() / "replay-0.gif";
  ASSERT_TRUE(fs::exists(first));
  const DecodedGif gif = DecodedGif::Of(Engine::Files::ReadAllBytes(first));
  EXPECT_EQ(gif.version, "GIF89a");
  EXPECT_EQ(gif.width, 200);
  EXPECT_EQ(gif.height, Clips().clipFrames.Height());
  EXPECT_EQ(static_cast<int>(gif.frames.size()), frames);
  EXPECT_EQ(gif.delays.front(), 12);
  EXPECT_EQ(gif.loops, 0);
  EXPECT_EQ(Clips().clipNote, "Replay saved");
  EXPECT_EQ(backend->GetClipboard(), "Made in Quillory #Quillory\n" + fs::absolute(first).string());
  EXPECT_EQ(lumbra->Overlay().notice, "Copied to the clipboard");

  // The next save takes the next file; the result line shows on the chip for 4 s.
  fs::last_write_time(first, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  ASSERT_TRUE(Clips().SaveReplay());
  Settle();
  EXPECT_TRUE(fs::exists(ClipsDir() / "replay-1.gif"));
  EXPECT_TRUE(Clips().ReplayOfferVisible());
  EXPECT_FALSE(fs::exists(ClipsDir() / "replay-1.gif.tmp"));
}

TEST_F(ReplayClipsTest, AFailedWriteSaysSoAndKeepsTheFrames) {
  Frames(40);
  fs::create_directories(UserData());
  Put(ClipsDir(), "in the way");  // a file where the folder should be
  ASSERT_TRUE(Clips().SaveReplay());
  Settle();
  EXPECT_EQ(Clips().clipNote, "Replay not saved");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Replay could not be saved: ")) << Lines();
  EXPECT_GE(Clips().clipFrames.Count(), 2);
  EXPECT_TRUE(fs::is_regular_file(ClipsDir()));
}

TEST_F(ReplayClipsTest, TheChipTakesItsTapAndKeepsPaintOff) {
  Frames(40);
  ASSERT_TRUE(Clips().ReplayOfferVisible());
  lumbra->Session().paused = true;  // the sand stays as it is
  const Engine::Rect r = Clips().ReplayChipRect();
  EXPECT_FALSE(lumbra->CanvasPointerAllowed(r.Center()));
  const long sand = lumbra->Session().world->Count(Element::Sand);
  lumbra->SelectMaterial(static_cast<int>(Element::Sand));
  Click(r.Center());
  EXPECT_TRUE(Clips().clipBusy || Clips().clipNote == "Replay saved");
  Settle();
  EXPECT_EQ(Clips().clipNote, "Replay saved");
  EXPECT_EQ(lumbra->Session().world->Count(Element::Sand), sand);
  // During the result line a tap does nothing.
  const auto written = fs::last_write_time(ClipsDir() / "replay-0.gif");
  Click(r.Center());
  Frames(10);
  EXPECT_FALSE(fs::exists(ClipsDir() / "replay-1.gif"));
  EXPECT_EQ(fs::last_write_time(ClipsDir() / "replay-0.gif"), written);
}

}  // namespace
}  // namespace Kestrum2D
