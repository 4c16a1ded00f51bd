#include "app/AppFixture.h"

namespace Kestrum2D {
namespace {

// The frame clear leaves out what the world view writes whole; the frames shown must equal frames
// cleared whole, whatever the view does from frame to frame.
class FrameClearTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    options.width = 960;
    options.height = 600;
    withGui = true;
  }

  // One run of the script below, every shown frame copied.
  std::vector<Engine::Image> Play(bool fullClear) {
    Start();
    app->ForceFullClear(fullClear);
    std::vector<Engine::Image> shown;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        app->RunFrame();
        shown.push_back(backend->LastFrame());
      }
    };
    lumbra->StartBlankSandbox();
    PaintSomething();
    lumbra->Home().menu = false;
    lumbra->Session().paused = true;
    frames(2);
    lumbra->ZoomView(3);  // the view covers the whole field
    frames(2);
    lumbra->PanView({37, -11});
    frames(1);
    lumbra->PanView({5000, 3000});  // to the edge of the world
    frames(2);
    lumbra->FitView();
    lumbra->ZoomView(0.4f);  // zoomed out: bands around the world
    frames(2);
    lumbra->Feel().juice.shakeUntil = 1e9f;  // shaken, moving every frame
    lumbra->Feel().juice.shakeStrength = 1;
    frames(4);
    lumbra->Feel().juice.shakeUntil = 0;
    frames(1);
    lumbra->Home().menu = true;  // no world view
    frames(2);
    lumbra->Home().menu = false;
    frames(1);
    lumbra->StartScene(0);  // the world replaced
    lumbra->Home().menu = false;
    lumbra->Session().paused = true;
    frames(2);
    lumbra->ZoomView(2.5f);
    frames(1);
    lumbra->Home().menu = true;
    frames(1);
    Stop();
    return shown;
  }
};

TEST_F(FrameClearTest, FramesEqualFramesClearedWhole) {
  const std::vector<Engine::Image> whole = Play(true);
  const std::vector<Engine::Image> kept = Play(false);
  ASSERT_EQ(kept.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    ASSERT_EQ(kept[i].width, whole[i].width);
    size_t differ = 0;
    for (size_t p = 0; p < whole[i].pixels.size(); ++p) differ += kept[i].pixels[p] != whole[i].pixels[p];
    EXPECT_EQ(differ, 0u) << "frame " << i;
  }
}

}  // namespace
}  // namespace Kestrum2D
