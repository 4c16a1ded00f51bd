// The world scene in a real window (under Xvfb on CI): the window shows the frame the canvas drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/storage/Png.h"
#include "render/WorldScene.h"


namespace Kestrum2D {
namespace {

// The last of forty frames is taken twice, from the app's framebuffer and from the window, and the
// two copies are compared pixel by pixel.
TEST(WorldWindow, WindowShowsTheDrawnWorld) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: window test skipped (run under Xvfb)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
  Engine::SdlBackend::Options options;
  options.width = Testing::SceneW * 3;
  options.height = Testing::SceneH * 3;
  options.vsync = false;
  options.audio = false;
  std::string error;
  auto backend = Engine::SdlBackend::Create(options, &error);
  if (!backend) GTEST_SKIP() << "no window: " << error;
  SandWorld::Configure(Testing::SceneW, Testing::SceneH);
  Engine::Image drawn, shown;
  {
    Engine::App app(*backend);
    app.SetFirstScene([](Engine::App& a) { a.Create<Testing::WorldView>("World"); });
    app.Startup();
    for (int f = 0; f < 40; ++f) app.RunFrame();
    // Both copies are taken after the last RunFrame and before Shutdown, so they hold the same
    // frame.
    drawn = app.Framebuffer();
    ASSERT_TRUE(backend->Window().ReadBack(shown));
    app.Shutdown();
  }
  // Configure is a static call, so the scene's size would otherwise stay set for tests that run
  // later in this process.
  SandWorld::Configure(320, 300);
  // The picture is written before the comparisons, so there is one to look at when they fail.
  auto bytes = Engine::Png::Encode(shown);
  std::ofstream(Testing::ShotDir() / "world-window.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(shown.width, drawn.width);
  ASSERT_EQ(shown.height, drawn.height);
  // The window shows the frame: allow for nothing but the renderer's rounding.
  int off = 0;
  for (size_t i = 0; i < shown.pixels.size(); ++i) {
    const auto a = shown.pixels[i], b = drawn.pixels[i];
    off += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
  }
  // A pixel counts once if red, green or blue differs by more than 2. With 10,000 pixels the limit
  // is 100, so 99 may be off.
  EXPECT_LT(off, static_cast<int>(shown.pixels.size() / 100));
}

}  // namespace
}  // namespace Kestrum2D
