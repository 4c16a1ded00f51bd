#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using Engine::Image;
using Engine::Rgba8;
using Engine::SdlWindow;


namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "No X display (DISPLAY unset; run under Xvfb): window test skipped";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
  }
};

}  // namespace

TEST_F(SdlWindowTest, PresentsAFrameThatReadsBackTheSame) {
  SdlWindow window;
  ASSERT_TRUE(window.Open("test", 64, 48, false)) << window.Error();
  ASSERT_EQ(window.PixelWidth(), 64);
  ASSERT_EQ(window.PixelHeight(), 48);
  // Bottom half red, top half blue, one green pixel at the bottom left, a gradient in x.
  Image frame(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      frame.At(x, y) = y < 24 ? Rgba8{255, static_cast<uint8_t>(x * 4), 0, 255} : Rgba8{0, static_cast<uint8_t>(x * 4), 255, 255};
  frame.At(0, 0) = {0, 255, 0, 255};
  ASSERT_TRUE(window.Present(frame)) << window.Error();
  Image shown;
  ASSERT_TRUE(window.ReadBack(shown));
  ASSERT_EQ(shown.width, 64);
  ASSERT_EQ(shown.height, 48);
  int differing = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    Rgba8 a = frame.pixels[i], b = shown.pixels[i];
    if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(shown.At(0, 0).g, 255);  // row 0 stays the bottom
  EXPECT_EQ(shown.At(10, 40).b, 255);

  // The display reports modes; DPI may be unknown (0) but is never negative.
  EXPECT_GE(window.Dpi(), 0.0f);
  EXPECT_FALSE(window.Modes().empty());
}

// Later frames upload only the rows that changed; what shows is always the whole new frame.
TEST_F(SdlWindowTest, ChangedRowsReachTheScreen) {
  SdlWindow window;
  ASSERT_TRUE(window.Open("test", 64, 48, false)) << window.Error();
  auto showsExactly = [&](const Image& frame) {
    Image shown;
    if (!window.ReadBack(shown) || shown.width != frame.width || shown.height != frame.height) return false;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
      const Rgba8 a = frame.pixels[i], b = shown.pixels[i];
      if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
    }
    return true;
  };
  Image frame(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) frame.At(x, y) = {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5), 90, 255};
  ASSERT_TRUE(window.Present(frame)) << window.Error();
  ASSERT_TRUE(showsExactly(frame));
  // A band in the middle, then the bottom and top rows alone, then nothing.
  for (int y = 20; y < 26; ++y)
    for (int x = 10; x < 30; ++x) frame.At(x, y) = {255, 0, 0, 255};
  ASSERT_TRUE(window.Present(frame)) << window.Error();
  EXPECT_TRUE(showsExactly(frame));
  frame.At(63, 0) = {0, 255, 0, 255};
  frame.At(0, 47) = {0, 0, 255, 255};
  ASSERT_TRUE(window.Present(frame)) << window.Error();
  EXPECT_TRUE(showsExactly(frame));
  ASSERT_TRUE(window.Present(frame)) << window.Error();
  EXPECT_TRUE(showsExactly(frame));
  // Another size starts over with a whole upload.
  Image small(32, 24, Rgba8{40, 200, 120, 255});
  ASSERT_TRUE(window.Present(small)) << window.Error();
  Image shown;
  ASSERT_TRUE(window.ReadBack(shown));
  EXPECT_EQ(shown.At(5, 5).g, 200);
}
