// Vehicles in the running sandbox: they drive, smash a glass pane, crash head-on and wreck, and
// a fire engine puts out a fire.
#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "render/WorldScene.h"

namespace Kestrum2D {
namespace {

class VehicleSceneTest : public SandboxInputTest {
 protected:
  // Two simulation steps a frame keep the scene short.
  void SetUp() override {
    options.frameTime = 0.05;
    SandboxInputTest::SetUp();
  }
  LifeWorld& Life() { return *lumbra->Session().life; }
  int Put(int species, float x) {
    const float y = LifeWorld::Ground(*lumbra->Session().world, x, static_cast<float>(lumbra->Session().world->Height() - 2));
    EXPECT_TRUE(Life().Spawn(species, x, y, *lumbra->Session().world).ends_with(" placed"));
    return Life().Creatures().back().id;
  }
  int Count(int x0, int x1, Element e) const {
    const SandWorld& w = *lumbra->Session().world;
    int n = 0;
    for (int y = 0; y < w.Height(); ++y)
      for (int x = x0; x < x1; ++x) n += w.Get(x, y) == Code(e);
    return n;
  }
};

TEST_F(VehicleSceneTest, TrucksSmashGlassCrashHeadOnAndTheFireEngineWorks) {
  SandWorld& w = *lumbra->Session().world;
  // The part of the world on screen.
  const float x0 = CellAt({0, 360}).x, x1 = CellAt({1280, 360}).x;
  const float span = x1 - x0;
  w.Rect(0, 0, w.Width(), 20, Element::Stone);
  // Left: a truck driving at a glass pane. Middle: two trucks nose to nose. Right: a fire.
  const int paneX = static_cast<int>(x0 + 0.3f * span);
  w.Rect(paneX, 20, 2, 30, Element::Glass);
  // A truck is 1.5 heights long: the first starts with its nose 18 cells from the pane, the pair
  // 10 cells apart.
  const float half = 0.75f * SpeciesTable::At(61).Height();
  const int glassTruck = Put(61, static_cast<float>(paneX) - half - 18);
  const int left = Put(61, x0 + 0.5f * span - half - 5);
  const int right = Put(61, x0 + 0.5f * span + half + 5);
  Life().Find(glassTruck)->direction = 1;
  Life().Find(left)->direction = 1;
  Life().Find(right)->direction = -1;
  const int fireX = static_cast<int>(x0 + 0.85f * span);
  w.Rect(fireX, 20, 14, 6, Element::Wood);
  w.Rect(fireX, 26, 14, 2, Element::Fire);
  const int engine = Put(64, static_cast<float>(fireX) - 0.87f * SpeciesTable::At(64).Height() - 8);  // nose clear of the pile
  Life().Find(engine)->direction = 1;
  lumbra->Session().paused = false;
  Frames(8);
  app->CaptureScreenshot(Testing::ShotDir() / "vehicles-driving.png");
  Frames(1);
  Frames(110);
  app->CaptureScreenshot(Testing::ShotDir() / "vehicles-after.png");
  Frames(1);

  EXPECT_LT(Count(paneX - 10, paneX + 12, Element::Glass), 60) << "the pane is broken";
  EXPECT_GT(Life().MaterialBreaks, 0);
  EXPECT_GT(Life().Find(glassTruck)->x + half, static_cast<float>(paneX + 2)) << "and the truck drove through";
  for (const int id : {left, right}) EXPECT_EQ(Life().Find(id)->action, static_cast<int>(BodyAction::Crushed));
  EXPECT_GT(w.Explosions, 0);
  EXPECT_LT(Count(fireX - 20, fireX + 40, Element::Fire), 4);
}

}  // namespace
}  // namespace Kestrum2D
