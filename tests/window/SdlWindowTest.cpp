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
