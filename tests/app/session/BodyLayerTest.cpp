// The body layer in the running app: circuit devices and fireworks drawn over the world.
#include <filesystem>

#include "app/AppFixture.h"
#include "render/WorldScene.h"

namespace Kestrum2D {
namespace {

// What the world view shows of the body layer (the canvas itself is back to its checkpoint
// between renders).
Engine::Rgba8 Pixel(const Lumbra& l, int x, int y) { return l.Session().bodies->DisplayTexture()->GetPixel(x, y); }

TEST_F(AppTest, ClosedLoopLightsItsLampOnScreen) {
  options.width = 1280;
  options.height = 720;
  Start();
  lumbra->StartScene(2);
  lumbra->Session().paused = false;
  Frames(20);
  const CircuitDevice* lamp = nullptr;
  for (CircuitDevice& d : lumbra->Session().world->Circuits.Devices) {
    if (d.type == Code(Element::Switch)) d.closed = false;
    if (d.type == Code(Element::Lamp)) lamp = &d;
  }
  ASSERT_NE(lamp, nullptr);
  Frames(10);
  ASSERT_FALSE(lamp->lit);
  // The filament row of the lamp model, 76 units up at 0.13 cells a unit.
  const Engine::Rgba8 off = Pixel(*lumbra, lamp->x, lamp->y + 10);
  EXPECT_GT(off.a, 0);  // the lamp is drawn, unlit
  for (CircuitDevice& d : lumbra->Session().world->Circuits.Devices)
    if (d.type == Code(Element::Switch)) d.closed = true;
  Frames(20);
  ASSERT_TRUE(lamp->lit);
  const Engine::Rgba8 on = Pixel(*lumbra, lamp->x, lamp->y + 10);
  EXPECT_GT(on.r + on.g, off.r + off.g + 60);
  EXPECT_GT(Pixel(*lumbra, lamp->x + 6, lamp->y + 9).a, 0);  // a ray of the glow
  // The outline pass ran and the world view shows the body layer.
  EXPECT_TRUE(lumbra->Session().outline.bodyOutlineReady);
  EXPECT_EQ(lumbra->OutlinedBodies(), lumbra->Session().outline.bodyOutlineTexture);
  app->CaptureScreenshot(Testing::ShotDir() / "circuit-lamp.png");
  Frames(1);
}

TEST_F(AppTest, LaunchedFireworksAreDrawn) {
  Start();
  lumbra->StartBlankSandbox();
  SandWorld& w = *lumbra->Session().world;
  w.Fireworks.Launch(w, 160, 40);
  Frames(6);
  ASSERT_FALSE(w.Fireworks.Particles.empty());
  const PyroParticle& p = w.Fireworks.Particles.front();
  int painted = 0;
  for (int y = static_cast<int>(p.y) - 6; y <= static_cast<int>(p.y) + 6; ++y)
    for (int x = static_cast<int>(p.x) - 3; x <= static_cast<int>(p.x) + 3; ++x)
      if (w.Inside(x, y)) painted += Pixel(*lumbra, x, y).a != 0;
  EXPECT_GT(painted, 2);
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

TEST_F(AppTest, StarterGardenBodiesShowAndFillTheMask) {
  options.width = 1280;
  options.height = 720;
  Start();
  lumbra->StartScene(0);
  lumbra->Session().paused = false;
  Frames(40);
  ASSERT_GT(lumbra->Session().life->Count(), 0);
  // Every body standing in the world owns cells of the mask.
  const SandWorld& w = *lumbra->Session().world;
  for (const CreatureState& c : lumbra->Session().life->Creatures()) {
    if (c.reaction != 0) continue;
    int cells = 0;
    for (int32_t o : w.bodyOwners) cells += o == c.id;
    EXPECT_GT(cells, 0) << "body " << c.id << " species " << c.species;
  }
  app->CaptureScreenshot(Testing::ShotDir() / "starter-garden-bodies.png");
  Frames(1);
}

}  // namespace
}  // namespace Kestrum2D
