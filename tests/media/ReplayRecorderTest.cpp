/*
 * Exercises a replay clip from kept frames to encoded bytes, and the files it may be written to.
 * Frames are painted through Target, committed by Keep into a clip of bounded length, and handed
 * out either as a copy or on loan. The file tests use real files in a temporary folder to check
 * which slot is chosen and what a failed write leaves behind. The last test encodes on another
 * thread, so it waits for Done before reading the result.
 */
#include "media/ReplayRecorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/storage/Files.h"
#include "media/GifDecode.h"
#include "media/PictureFile.h"
#include "media/ReplaySave.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

// The height belongs to a picture 200 wide showing the fraction u by v of a W by H screen, 200 * v
// * H / (u * W), then rounded, made even and held to 60..260. The flat case gives 7.5 and is
// raised to 60; the tall one gives 1875 and is cut to 260.
TEST(ReplayRecorder, FrameHeightIsEvenFrom60To260) {
  struct Case {
    float u, v;
    int W, H, height;
  };
  for (const Case c : {
           Case{1, 1, 320, 300, 188},        // 200 * 300 / 320 = 187.5, halves to even
           Case{0.5f, 0.3f, 320, 300, 112},  // 112.5 rounds to 112
           Case{1, 0.2f, 1600, 300, 60},   // wide and flat
           Case{0.1f, 1, 320, 300, 260},   // tall and narrow
           Case{1, 0.61f, 320, 300, 114},  // 114.375 -> 114
           Case{1, 0.62f, 320, 300, 116},  // 116.25 -> 116
           Case{1, 0.625f, 320, 300, 116}, // 117.19 -> 117, made even downwards
       })
    EXPECT_EQ(ReplayRecorder::FrameHeight(c.u, c.v, c.W, c.H), c.height) << c.u << " " << c.v;
}

TEST(ReplayRecorder, KeepsTheLast48FramesOfOneHeight) {
  ReplayRecorder r;
  EXPECT_TRUE(r.Due(0));
  EXPECT_FALSE(r.Due(0.1f));
  EXPECT_TRUE(r.Due(0.125f));
  // Two frames more than the clip holds: 0 and 1 drop out, so copy[0] carries 2 and copy[47]
  // carries 49. The red of the first pixel serves as the frame's number.
  for (int n = 0; n < 50; ++n) {
    Engine::Image& target = r.Target(80);
    ASSERT_EQ(target.width, 200);
    ASSERT_EQ(target.height, 80);
    target.pixels[0] = {static_cast<std::uint8_t>(n), 0, 0, 255};
    r.Keep();
  }
  EXPECT_EQ(r.Count(), 48);
  std::vector<GifEncoder::Frame> copy = r.Copy();
  ASSERT_EQ(copy.size(), 48u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(copy[static_cast<std::size_t>(i)][0].r, i + 2) << i;  // oldest first
  // A save borrows the frames and gives them back, unless the clip was dropped meanwhile.
  std::vector<GifEncoder::Frame> lent = r.Lend();
  EXPECT_EQ(lent, copy);
  // Lending empties the clip but keeps its height, so the frames still fit when they come back.
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.Height(), 80);
  r.Return(std::move(lent));
  EXPECT_EQ(r.Copy(), copy);
  lent = r.Lend();
  r.Clear();
  r.Return(std::move(lent));
  EXPECT_EQ(r.Count(), 0);
  // Another height: every frame of a clip has one size.
  r.Target(120);
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.Height(), 120);
  r.Keep();
  EXPECT_EQ(r.Copy()[0].size(), 200u * 120u);
}

class ReplayFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("quillory-replays-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, closed at the end of its statement; the time is set after that,
  // since a later flush would overwrite it.
  void Put(int slot, int minutesAgo) {
    const std::string path = ReplaySave::SlotPath(dir.string(), slot);
    std::ofstream(path) << "gif";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  }
  fs::path dir;
};

TEST_F(ReplayFilesTest, TheOldestOfSixFilesIsWrittenNext) {
  EXPECT_EQ(ReplaySave::OldestSlot(dir.string()), 0);  // none yet
  // Slot 4 is 90 minutes old and the others 10 to 15, so neither the first nor the last slot can
  // win by its position.
  for (int slot = 0; slot < 6; ++slot) Put(slot, slot == 4 ? 90 : 10 + slot);
  EXPECT_EQ(ReplaySave::OldestSlot(dir.string()), 4);
  fs::remove(ReplaySave::SlotPath(dir.string(), 3));
  EXPECT_EQ(ReplaySave::OldestSlot(dir.string()), 3);  // a missing file comes first
  EXPECT_EQ(fs::path(ReplaySave::SlotPath(dir.string(), 5)).filename(), "replay-5.gif");
}

TEST_F(ReplayFilesTest, AFailedPictureWriteLeavesTheFileAsItWas) {
  const std::string path = (dir / "replay-0.gif").string();
  WritePictureFile(path, {1, 2, 3});
  EXPECT_EQ(Engine::Files::ReadAllBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  // The temporary cannot be written: the kept picture stays whole.
  fs::create_directories(path + ".tmp/in-the-way");
  // The directory in the temporary's place is not empty, so it can be neither opened as a file nor
  // removed by a plain delete.
  EXPECT_THROW(WritePictureFile(path, {9, 9}), std::exception);
  EXPECT_EQ(Engine::Files::ReadAllBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
  // No folder: nothing at all is left behind.
  const std::string lost = (dir / "gone" / "replay-1.gif").string();
  EXPECT_THROW(WritePictureFile(lost, {9}), std::exception);
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(ReplaySave, EncodesOnItsOwnThread) {
  // Polls for about ten seconds at most, so an encode that never ends fails the test instead of
  // hanging it.
  const auto wait = [](const ReplaySave& s) {
    for (int i = 0; i < 2000 && !s.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return s.Done();
  };
  std::vector<GifEncoder::Frame> frames(3, GifEncoder::Frame(200 * 60, Engine::Rgba8{10, 19, 40, 255}));
  ReplaySave good(frames, 200, 60);
  ASSERT_TRUE(wait(good));
  EXPECT_EQ(good.Failure(), "");
  const DecodedGif gif = DecodedGif::Of(good.Bytes());
  EXPECT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.delays[0], ReplaySave::DelayCentiseconds);

  // One pixel short of 200 * 60. The encoder's exception has to arrive as text in Failure, as it
  // cannot cross from the thread to this one.
  frames[1].pop_back();
  ReplaySave bad(frames, 200, 60);
  ASSERT_TRUE(wait(bad));
  EXPECT_TRUE(bad.Bytes().empty());
  EXPECT_EQ(bad.Failure(), "GIF frame of the wrong size");
}

}  // namespace
}  // namespace Kestrum2D
