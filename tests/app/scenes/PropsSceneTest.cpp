// Props and toys in the running sandbox, with a picture of each scene beside the test program.
#include "app/AppFixture.h"
#include "render/WorldScene.h"

namespace Kestrum2D {
namespace {

// Places props by fractions of the screen width, so each scene fits in the picture whatever part
// of the world is in view. SetUp fills w, x0 and span, which Col and Place depend on.
class PropsSceneTest : public SandboxInputTest {
 protected:
  void SetUp() override {
    SandboxInputTest::SetUp();
    lumbra->Session().paused = false;
    lumbra->FitView();
    w = lumbra->Session().world.get();
    // A stone floor in rows 0 to 7, so whatever is placed at y = 8 stands right on it.
    w->Rect(0, 0, w->Width(), 8, Element::Stone);
    // The columns on screen: the sandbox shows a window of a wider world.
    const float left = lumbra->Stage().worldView.CellToGui({0, 0}).x;
    const float right = lumbra->Stage().worldView.CellToGui({static_cast<float>(w->Width()), 0}).x;
    // With a screen 1000 wide, a world of 960 columns and edges at -500 and 1500, x0 is 500 / 2000
    // * 960 = 240 and span is 480, so Col(0.5) is 480.
    x0 = -left / (right - left) * static_cast<float>(w->Width());
    span = static_cast<float>(options.width) / (right - left) * static_cast<float>(w->Width());
  }
  // Column at a fraction of the screen's width.
  int Col(float f) const { return static_cast<int>(x0 + f * span); }
  int Place(int species, float fx, float y) {
    const std::string text = lumbra->Session().life->Spawn(species, static_cast<float>(Col(fx)), y, *w);
    EXPECT_NE(text.find(" placed"), std::string::npos) << text;
    // The newcomer is taken to be the last in the list, so read its id before anything else
    // spawns.
    return lumbra->Session().life->Creatures().back().id;
  }
  // Borrowed from the session, which owns the world.
  SandWorld* w = nullptr;
  float x0 = 0, span = 0;
};

TEST_F(PropsSceneTest, ToysPourBlowPullAndBlast) {
  const int H = w->Height();
  Place(163, 0.16f, 8);
  Place(166, 0.4f, 8);
  const int hole = Place(164, 0.66f, 8);
  lumbra->Session().life->Find(hole)->y = 0.35f * static_cast<float>(H);
  const int bomb = Place(165, 0.88f, 8);
  const int a = Col(0.4f);
  w->Rect(a + 7, 8, 12, 15, Element::Sand);
  const int b = Col(0.66f);
  // Sand in every second column and row leaves gaps between the grains. The patch surrounds the
  // hole, which was lifted to 0.35 of the height.
  for (int y = static_cast<int>(0.3f * H); y < static_cast<int>(0.5f * H); y += 2)
    for (int x = b - 16; x < b + 16; x += 2) w->Set(x, y, Element::Sand);
  w->Paint(Col(0.88f) + 6, 11, 3, Element::Fire);
  Frames(40);
  EXPECT_GT(w->Count(Element::Water), 20);
  EXPECT_EQ(lumbra->Session().life->Find(bomb)->waterHeld, 1);  // fuse lit by the fire beside it
  app->CaptureScreenshot(Testing::ShotDir() / "toys-at-work.png");
  // The fuse is checked in two stages: lit after 40 frames, gone off by frame 100.
  Frames(60);
  EXPECT_EQ(lumbra->Session().life->Find(bomb)->waterHeld, 2);
  EXPECT_GE(w->Explosions, 1);
  app->CaptureScreenshot(Testing::ShotDir() / "toys-after-the-blast.png");
  Frames(1);
}

TEST_F(PropsSceneTest, PropsErruptArcAndFreeze) {
  Place(150, 0.1f, 8);
  const int cloud = Place(151, 0.3f, 60);
  // Copper 20 columns wide on the floor, centred under the cloud, gives it something to strike.
  w->Rect(Col(0.3f) - 10, 8, 20, 4, Element::Copper);
  Place(159, 0.5f, 8);
  w->Rect(Col(0.5f) + 40, 8, 6, 12, Element::Copper);
  Place(162, 0.7f, 8);
  Place(167, 0.82f, 8);
  w->Rect(Col(0.82f) - 60, 8, 30, 30, Element::Water);
  Place(171, 0.9f, 60);
  Frames(120);
  EXPECT_GT(w->Count(Element::Lava), 0);
  EXPECT_GT(w->Count(Element::Ice), 20);
  EXPECT_GT(lumbra->Session().life->Find(cloud)->cooldown, 0);  // it has struck
  app->CaptureScreenshot(Testing::ShotDir() / "props-at-work.png");
  Frames(1);
}

}  // namespace
}  // namespace Kestrum2D
