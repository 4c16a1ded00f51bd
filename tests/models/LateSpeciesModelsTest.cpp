// Species 100..171: the poses the models show from the body's action, the shifts they set,
// the colours that oil leaves alone, the earthworm's segment chain and golden pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "life/vehicles/DynamicProps.h"
#include "models/ModelSheet.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Engine::Vec2;
using Testing::PaintedBox;
using Testing::PixelHash;

struct Pose {
  float time = 0.3f;
  float oil = 0;
  float eating = 0;
  int action = 0;
  const CreatureState* body = nullptr;
  Vec2 shift{0, 0};
};

struct Shot {
  PixelPainter p{240, 260};
  Vec2 shift{0, 0};
  int Count(auto pred) const {
    int n = 0;
    for (auto px : p.Pixels) n += pred(px) ? 1 : 0;
    return n;
  }
};

Shot Draw(int id, Pose pose = {}, float size = 0.9f) {
  Shot shot;
  NativeBodies r{8, 8};
  BodyModels m{r};
  r.action = pose.action;
  r.activeCreature = pose.body;
  r.bodyShift = pose.shift;
  m.Draw(shot.p, id, {120, 40}, size, 1, pose.time, 0, pose.eating, 1, 0, pose.oil);
  shot.shift = r.bodyShift;
  return shot;
}

TEST(LateSpeciesModels, EveryLateSpeciesHasAModelAndTheFirstIdPastThemNone) {
  for (int id = 100; id <= 171; ++id) EXPECT_TRUE(BodyModels::HasModel(id)) << id;
  EXPECT_FALSE(BodyModels::HasModel(172));
  EXPECT_GT(Draw(148).Count([](Rgba8 px) { return px.a != 0; }), 500);
}

TEST(LateSpeciesModels, ActionPosesShowOnlyWhileTheirCodeHolds) {
  // Time 0.3 s gives phase 1.5 at pace 1; the eel, tender and the like are drawn at action 0
  // and at the code their behaviour sets; actions a model does not show change nothing.
  struct Case {
    int id, action;
    bool shows;
  } cases[] = {
      {117, 13, true},  {119, 16, true},  {126, 6, true},   {128, 13, true},  {129, 5, true},  {132, 2, true},
      {134, 15, true},  {135, 5, true},   {136, 15, true},  {137, 1, true},   {138, 2, true},  {139, 13, true},
      {149, 13, true},  {151, 5, true},   {154, 16, true},  {159, 5, true},   {160, 16, true}, {162, 13, true},
      {150, 16, false}, {152, 16, false}, {153, 16, false}, {165, 13, false}, {161, 5, false}, {100, 13, false},
      {139, 15, false}, {134, 13, false}, {129, 13, false}, {162, 5, false},
  };
  for (const auto& c : cases) {
    bool differs = PixelHash(Draw(c.id).p) != PixelHash(Draw(c.id, {.action = c.action}).p);
    EXPECT_EQ(differs, c.shows) << c.id << " at action " << c.action;
  }
}

TEST(LateSpeciesModels, EruptionsAndPuffingChangeTheOutline) {
  // The geyser's column rises to about 1.43 heights; quiet, it is a low mound.
  auto quiet = PaintedBox(Draw(162, {}, 1).p), erupting = PaintedBox(Draw(162, {.action = 13}, 1).p);
  EXPECT_LT(quiet.y1 - 40, 40);
  EXPECT_GT(erupting.y1 - 40, 140);
  // A fleeing pufferfish's spine ring reaches 1.25 times as far forward; its tail stays put.
  auto calm = PaintedBox(Draw(138).p), puffed = PaintedBox(Draw(138, {.action = 2}).p);
  EXPECT_NEAR((puffed.x1 - 120) / float(calm.x1 - 120), 1.25f, 0.05f);
  EXPECT_EQ(puffed.x0, calm.x0);
  // The Komodo dragon's tongue, reaching beyond the snout, shows while chasing or eating.
  for (Pose pose : {Pose{}, Pose{.action = 1}, Pose{.eating = 1}, Pose{.action = 2}}) {
    bool tongue = PaintedBox(Draw(137, pose).p).x1 > 120 + 0.9f * 100;
    EXPECT_EQ(tongue, pose.action == 1 || pose.eating > 0) << pose.action;
  }
}

TEST(LateSpeciesModels, HoveringModelsReplaceTheRenderersShift) {
  // time 0.3 s: phase 1.5.
  const float s = std::sin(1.5f);
  struct Case {
    int id;
    float dy;
  } cases[] = {{130, 3 * std::sin(1.3f * 1.5f)}, {149, 3 * s}, {117, 8 * s}, {129, 3 * s}, {151, 4 * s}};
  for (const auto& c : cases) {
    Shot shot = Draw(c.id, {.shift = {5, -7}});
    EXPECT_FLOAT_EQ(shot.shift.x, 0) << c.id;
    EXPECT_NEAR(shot.shift.y, c.dy, 1e-5f) << c.id;
  }
  // Any other model keeps the renderer's lift.
  EXPECT_EQ(Draw(100, {.shift = {5, -7}}).shift, (Vec2{5, -7}));
}

TEST(LateSpeciesModels, OilLeavesFixedColoursAlone) {
  // The tornado is all fixed colours: not a byte changes.
  EXPECT_EQ(PixelHash(Draw(161).p), PixelHash(Draw(161, {.oil = 3}).p));
  // Everything else darkens somewhere.
  for (int id = 100; id <= 171; ++id) {
    if (id == 148 || id == 161) continue;
    EXPECT_NE(PixelHash(Draw(id).p), PixelHash(Draw(id, {.oil = 3}).p)) << id;
  }
  // The jellyfish bell keeps its colour and alpha (0.82 -> 209) under oil.
  auto bell = [](Rgba8 px) { return px.a == 209; };
  Shot clean = Draw(113), oiled = Draw(113, {.oil = 3});
  int n = 0;
  for (size_t i = 0; i < clean.p.Pixels.size(); ++i)
    if (bell(clean.p.Pixels[i])) {
      ++n;
      EXPECT_EQ(clean.p.Pixels[i], oiled.p.Pixels[i]);
    }
  EXPECT_GT(n, 300);
}

TEST(LateSpeciesModels, FarLegsAndGlowsKeepTheirAlphas) {
  auto alpha = [](int a) { return [a](Rgba8 px) { return px.a == a; }; };
  // Far legs at 0.7 (178) for the leopard, 0.72 (184) for the diplodocus, opaque for the badger.
  EXPECT_GT(Draw(100).Count(alpha(178)), 100);
  EXPECT_GT(Draw(158).Count(alpha(184)), 100);
  EXPECT_EQ(Draw(109).Count([](Rgba8 px) { return px.a != 0 && px.a != 255; }), 0);
  // The tesla coil's halo breathes between alpha 0.35 and 0.9, oiled or not: at phase 0 g = 0.5.
  int halo = static_cast<int>((0.35f + 0.55f * 0.5f) * 255 + 0.5f);
  EXPECT_GT(Draw(159, {.time = 0}).Count(alpha(halo)), 300);
  EXPECT_GT(Draw(159, {.time = 0, .oil = 3}).Count(alpha(halo)), 300);
}

TEST(LateSpeciesModels, EarthwormStretchesFromAFixedFront) {
  NativeBodies r{8, 8};
  BodyModels m{r};
  PixelPainter p(200, 100);
  struct Case {
    float time, tail;
  } cases[] = {{0, -38}, {0.67f, -64}};  // stretch (1 - cos(4.8 t)) / 2, t = 0 and 8/12 s: 0 and ~1
  for (const auto& c : cases) {
    m.Draw(p, 125, {100, 10}, 0.5f, 1, c.time, 0, 0, 1, 0, 0);
    EXPECT_NEAR(m.wormX[0], c.tail, 0.1f) << c.time;
    EXPECT_FLOAT_EQ(m.wormX[13], 50) << c.time;
    // The tail tapers and every segment sits on or above the ground line.
    EXPECT_LT(m.wormR[0], m.wormR[2] * 0.75f);
    for (int i = 0; i < 14; ++i) EXPECT_GE(m.wormY[i] - m.wormR[i], -1e-4f) << i;
  }
}

TEST(LateSpeciesModels, TankerAndMachinesFollowTheVehicleDamage) {
  for (int id : {119, 134, 139}) {
    ASSERT_TRUE(DynamicProps::IsVehicle(id)) << id;
    CreatureState intact, dented;
    intact.species = dented.species = id;
    dented.damageFront = dented.damageRear = 1;
    auto a = PaintedBox(Draw(id, {.body = &intact}).p), b = PaintedBox(Draw(id, {.body = &dented}).p);
    EXPECT_LT(b.x1 - b.x0, a.x1 - a.x0 - 12) << id;
  }
  // The helicopter is no vehicle: a damaged record leaves it whole.
  CreatureState heli;
  heli.species = 117;
  heli.damageFront = 1;
  EXPECT_EQ(PixelHash(Draw(117).p), PixelHash(Draw(117, {.body = &heli}).p));
}

TEST(LateSpeciesModels, GoldenPicturesOfFixedPoses) {
  struct Case {
    int id;
    Pose pose;
    uint64_t hash;
  } cases[] = {
      {100, {.time = 0.25f}, 0x9a9f526fd061ce21ull}, {110, {.time = 0.5f}, 0x2f1be727424f785cull},
      {119, {.action = 16}, 0x95389f95633db094ull},  {120, {.time = 0.4f}, 0x6b8b7cd10362a850ull},
      {125, {.time = 0.7f}, 0xcb650854bec09454ull},  {128, {.action = 13}, 0x17944af006291738ull},
      {131, {.time = 0.2f}, 0x415a205d2afa9f91ull},  {136, {.action = 15}, 0xc0596193bea46180ull},
      {144, {.oil = 1.5f}, 0xde402f7c5863bb0dull},   {154, {.action = 16}, 0xb385ee646f6e9fb2ull},
      {156, {.time = 0.6f}, 0x2687d08f8f7fae91ull},  {161, {.time = 0.9f}, 0xf49e7a2170fdad5ull},
      {164, {.time = 0.4f}, 0x5f32aa4b2cfe493cull},  {170, {.oil = 3}, 0x94698b5f66955647ull},
  };
  for (const auto& c : cases) {
    uint64_t got = PixelHash(Draw(c.id, c.pose).p);
    EXPECT_EQ(got, c.hash) << "model " << c.id << " hash 0x" << std::hex << got;
  }
}

}  // namespace
}  // namespace Kestrum2D
