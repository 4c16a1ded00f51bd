/*
 * Renders small hand-built worlds through NativeBodies and checks what reaches the canvas. Most
 * tests count painted pixels in a box chosen to hold just one effect, and others read the
 * renderer's counters or the texture's upload count. BoxModelScope comes first in each test,
 * because it swaps the static model drawing for plain boxes and fixes the clock.
 */
#include <gtest/gtest.h>

#include "render/BodyFixtures.h"
#include "render/NativeBodies.h"
#include "render/PainterCompare.h"

namespace Kestrum2D {
namespace {

// Serves only as a non-null pointer. No object lives at this address, so a render in these tests
// must never read through it.
const LifeWorld* const kLife = reinterpret_cast<const LifeWorld*>(0x10);

// Counts pixels with any alpha, both corners included. The box isn't clipped, so it has to lie
// within the canvas.
int Painted(const PixelPainter& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += p.Pixels[static_cast<size_t>(y * p.Width + x)].a != 0;
  return n;
}

TEST(BodyFrame, EmptyWorldShowsItsCanvasAndUploadsItOnce) {
  BoxModelScope scope;
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  auto& tex = *r.WorldCanvas().Texture;
  r.Render(world, {kLife, {}}, 0, false);
  // The count is taken after the first render, so later checks measure only the uploads added
  // since then.
  const int first = tex.UpdateCount();
  r.Render(world, {kLife, {}}, 0, false);
  EXPECT_EQ(tex.UpdateCount(), first);  // empty: uploaded once
  EXPECT_EQ(r.DisplayTexture().get(), &tex);
  world.VisualBlasts.push_back({100, 100, 10, world.Tick});
  r.Render(world, {kLife, {}}, 0, false);
  r.Render(world, {kLife, {}}, 0, false);
  EXPECT_EQ(tex.UpdateCount(), first + 2);  // effects on it: every render
  EXPECT_GT(Painted(r.WorldCanvas(), 85, 85, 115, 115), 40);
}

TEST(BodyFrame, LitLampGlowsAndUnlitDoesNot) {
  BoxModelScope scope;
  // The same world is drawn both ways, so the lit flag is the only difference behind the rays and
  // the colour.
  for (bool lit : {false, true}) {
    SandWorld world;
    CircuitDevice lamp;
    lamp.type = 28;
    lamp.x = 60;
    lamp.y = 40;
    lamp.lit = lit;
    world.Circuits.Devices.push_back(lamp);
    NativeBodies r(world.Width(), world.Height());
    r.Render(world, {kLife, {}}, 0, false);
    const PixelPainter& p = r.WorldCanvas();
    // Rays reach radius 7 around (60, 50), outside the 9-cell block.
    EXPECT_EQ(Painted(p, 66, 48, 68, 52) > 0, lit);
    // The middle of the lamp's block: pale yellow gives about 255 red and 234 green, while the
    // grey block stays near 127 and fails both limits.
    const auto centre = p.Pixels[static_cast<size_t>(45 * p.Width + 60)];
    EXPECT_EQ(centre.r > 200 && centre.g > 180, lit);
  }
}

TEST(BodyFrame, FireworkParticlesRocketsAndDebrisAreDrawn) {
  BoxModelScope scope;
  SandWorld world;
  PyroParticle rocket;
  rocket.x = 50, rocket.y = 100, rocket.vy = 60, rocket.rocket = true;
  PyroParticle spark;
  spark.x = 150, spark.y = 150, spark.vx = 40, spark.color = 2;
  world.Fireworks.Particles = {rocket, spark};
  world.cells[static_cast<size_t>(world.Id(250, 20))] = static_cast<uint16_t>(Element::Firework);
  BlastDebris d;
  d.x = 200, d.y = 200, d.vx = 80, d.life = 0.5f, d.maxLife = 1;
  world.Debris.push_back(d);
  NativeBodies r(world.Width(), world.Height());
  r.Render(world, {kLife, {}}, 0, false);
  const PixelPainter& p = r.WorldCanvas();
  EXPECT_GT(Painted(p, 49, 96, 51, 104), 4);
  // The spark flies right from x 150 and the debris from x 200, so both boxes lie behind the
  // mover, where its streak is.
  EXPECT_GT(Painted(p, 147, 149, 150, 151), 0);
  EXPECT_GT(Painted(p, 249, 20, 251, 27), 10);
  EXPECT_GT(Painted(p, 197, 199, 200, 201), 0);
  EXPECT_EQ(p.OwnerIds[0], 0);  // effects are owner 0
}

TEST(BodyFrame, BlastDiscOnlyWhileYoungAndReactionFlashFor15Ticks) {
  BoxModelScope scope;
  // A blast five ticks old still fills its middle and one of six doesn't. Only the central 3 x 3
  // pixels are counted, so paint farther out has no effect on the result.
  for (auto [age, disc] : {std::pair{5, true}, std::pair{6, false}}) {
    SandWorld world;
    world.Tick = 100;
    world.VisualBlasts.push_back({100, 100, 20, 100 - age});
    NativeBodies r(world.Width(), world.Height());
    r.Render(world, {kLife, {}}, 0, false);
    EXPECT_EQ(Painted(r.WorldCanvas(), 99, 99, 101, 101) > 0, disc) << age;
  }
  // A dt of -1 puts the reaction at tick 101, ahead of the world's 100, and that must not flash
  // either.
  for (auto [dt, flash] : {std::pair{14, true}, std::pair{15, false}, std::pair{-1, false}}) {
    SandWorld world;
    world.Tick = 100;
    world.ReactionTick = 100 - dt;
    world.ReactionX = 100;
    world.ReactionY = 100;
    NativeBodies r(world.Width(), world.Height());
    r.Render(world, {kLife, {}}, 0, false);
    EXPECT_EQ(r.WorldCanvas().OwnerCount > 0, flash) << dt;
  }
}

TEST(BodyFrame, FreezeRayStopsAtStoneAndCrossesWater) {
  BoxModelScope scope;
  SandWorld world;
  CreatureState ray = Body(1, 100, 20);
  ray.species = 167;
  const float hgt = SpeciesTable::At(167).Height();
  // The beam runs at 57% of the body's height above its feet and is taken to start 75% of that
  // height ahead of x. Water and stone are laid on this row.
  const int row = static_cast<int>(20 + 0.57f * hgt);
  const int k0 = static_cast<int>(0.75f * hgt);
  for (int x = 100 + k0 + 3; x < 100 + k0 + 10; ++x) world.cells[static_cast<size_t>(world.Id(x, row))] = static_cast<uint16_t>(Element::Water);
  world.cells[static_cast<size_t>(world.Id(100 + k0 + 20, row))] = static_cast<uint16_t>(Element::Stone);
  std::vector<CreatureState> bodies = {ray};
  NativeBodies r(world.Width(), world.Height());
  r.Render(world, {kLife, bodies}, 0, false);
  const PixelPainter& p = r.WorldCanvas();
  // Water fills offsets 3 to 9 past the start and stone sits at 20. Paint at 12 to 18 shows the
  // water was crossed, and none from 22 on shows the stone stopped it.
  EXPECT_GT(Painted(p, 100 + k0 + 12, row, 100 + k0 + 18, row), 5);
  EXPECT_EQ(Painted(p, 100 + k0 + 22, row, 100 + k0 + 40, row + 1), 0);
  // Facing left at the left edge: the beam ends inside the grid.
  ray.direction = -1;
  ray.x = 0;
  bodies = {ray};
  SandWorld edge;
  NativeBodies e(edge.Width(), edge.Height());
  e.Render(edge, {kLife, bodies}, 0, false);
  EXPECT_GT(e.WorldCanvas().OwnerCount, 0);
}

TEST(BodyFrame, FlamesGrowOnlyFromHotDryOutline) {
  BoxModelScope scope;
  auto plumes = [](float heat, float wet) {
    SandWorld world;
    CreatureState c = Body(1, 100, 20);
    // Surface goes before the fills, which write only to the elements that heat and wet already
    // have.
    LifeWorld::Surface(c);
    c.burnTime = 2;
    std::fill(c.heat.begin(), c.heat.end(), heat);
    std::fill(c.wet.begin(), c.wet.end(), wet);
    std::vector<CreatureState> bodies = {c};
    NativeBodies r(world.Width(), world.Height());
    r.Render(world, {kLife, bodies}, 0, false);
    return r.BurningPlumes;
  };
  // Each of the first two calls fails on one condition alone: heat just under 0.4, or full heat
  // with a wetness of 0.25. Hot and dry grows plumes, at most eight.
  EXPECT_EQ(plumes(0.39f, 0), 0);
  EXPECT_EQ(plumes(1, 0.25f), 0);
  const int hot = plumes(1, 0);
  EXPECT_GT(hot, 0);
  EXPECT_LE(hot, 8);
}

TEST(BodyFrame, DrownedBodiesShowTwoBubblesForThreeSeconds) {
  BoxModelScope scope;
  auto bubbles = [](float reactionTime, bool water) {
    SandWorld world;
    // The water is 150 cells deep, well over the head of a body 27 high standing at 20. The flags
    // set below mark the body as drowned even in the dry case.
    if (water) world.Rect(0, 0, world.Width(), 150, Element::Water);
    CreatureState c = Body(1, 100, 20);
    c.headSubmerged = c.drowned = true;
    c.submergedTime = 5;
    c.reaction = 2;
    c.reactionTime = reactionTime;
    std::vector<CreatureState> bodies = {c};
    NativeBodies r(world.Width(), world.Height());
    r.Render(world, {kLife, bodies}, 0, false);
    return r.DrowningBubbles;
  };
  EXPECT_EQ(bubbles(1, true), 2);
  EXPECT_EQ(bubbles(3.5f, true), 0);
  EXPECT_EQ(bubbles(1, false), 0);  // out of water: not drawn, not counted
}

TEST(BodyFrame, DisplayCanvasSeededEqualsReplayed) {
  BoxModelScope scope;
  SandWorld world;
  std::vector<CreatureState> bodies;
  // Feet heights cycle through five steps from 15 to 27, and neighbours stand 14 cells apart.
  for (int i = 0; i < 20; ++i) bodies.push_back(Body(i + 1, 20 + 14.0f * i, 15 + 3.0f * (i % 5)));
  bodies[3].burnTime = 1;
  LifeWorld::Surface(bodies[3]);
  std::fill(bodies[3].heat.begin(), bodies[3].heat.end(), 1.0f);
  world.VisualBlasts.push_back({100, 40, 12, world.Tick});
  NativeBodies seeded(world.Width(), world.Height()), replayed(world.Width(), world.Height());
  seeded.Render(world, {kLife, bodies}, 0.5f, false);
  // SeedDisplay is static, so it is turned off for just one render and restored before the ASSERT
  // below could leave the test early.
  NativeBodies::SeedDisplay = false;
  replayed.Render(world, {kLife, bodies}, 0.5f, false);
  NativeBodies::SeedDisplay = true;
  ASSERT_NE(seeded.DetailCanvas(), nullptr);
  ExpectSamePainting(*seeded.DetailCanvas(), *replayed.DetailCanvas(), false);
  EXPECT_EQ(seeded.DisplayTexture(), seeded.DetailCanvas()->Texture);
}

}  // namespace
}  // namespace Kestrum2D
