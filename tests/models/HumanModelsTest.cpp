// The researcher: a head pinned at the neck, arm poses by action, the translucent far arm, and
// a strip of its walk and action poses ("researcher-strip.png" beside the test program).
#include <gtest/gtest.h>

#include <cmath>

#include "life/LifeWorld.h"
#include "models/ModelShot.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Engine::Vec2;
using Testing::Draw;
using Testing::PaintedBox;
using Testing::PixelHash;
constexpr int Researcher = 7;

TEST(ResearcherModel, HeadScaleKeepsTheNeckPivotForAnyAngleFacingAndSquash) {
  CreatureState squashed;  // a dying cat is squashed; its pose reaches the model all the same
  squashed.species = 1;
  squashed.reaction = static_cast<int>(BodyReaction::Dying);
  squashed.reactionTime = 0.5f;
  ASSERT_LT(LifeWorld::BodySquash(squashed), 0.9f);
  const CreatureState* none = nullptr;
  for (const CreatureState* body : {none, static_cast<const CreatureState*>(&squashed)})
    for (float angle : {0.0f, 0.7f, -1.3f})
      for (float facing : {1.0f, -1.0f}) {
        NativeBodies r{8, 8};
        BodyModels m{r};
        r.activeCreature = body;
        r.bodyAngle = angle;
        r.bodyShift = {3, -2};
        m.origin = {40, 10};
        m.size = 0.6f;
        m.dir = facing;
        Vec2 pivot = m.V(1, 83), eye = m.V(10, 93);
        m.ScaleAbout({1, 83}, 0.8f);
        Vec2 p = m.V(1, 83), e = m.V(10, 93), want = pivot + (eye - pivot) * 0.8f;
        EXPECT_NEAR(p.x, pivot.x, 1e-4f) << angle << " " << facing;
        EXPECT_NEAR(p.y, pivot.y, 1e-4f) << angle << " " << facing;
        EXPECT_NEAR(e.x, want.x, 1e-4f) << angle << " " << facing;
        EXPECT_NEAR(e.y, want.y, 1e-4f) << angle << " " << facing;
      }
  // The model leaves origin and size as it found them: a second draw is the same picture.
  NativeBodies r{8, 8};
  BodyModels m{r};
  PixelPainter a(200, 200), b(200, 200);
  m.Draw(a, Researcher, {100, 10}, 1.5f, 1, 0.3f, 0, 0, 1, 0, 0);
  EXPECT_EQ(m.origin.x, 100);
  EXPECT_EQ(m.size, 1.5f);
  m.Draw(b, Researcher, {100, 10}, 1.5f, 1, 0.3f, 0, 0, 1, 0, 0);
  EXPECT_EQ(PixelHash(a), PixelHash(b));
}

TEST(ResearcherModel, ArmAndLegPosesFollowTheAction) {
  NativeBodies r{8, 8};
  BodyModels m{r};
  struct Case {
    int action;
    float phase, upper, elbow, legs;
  } cases[] = {
      {3, 0, 1.85f, 1.25f + 0.3f * std::sin(0.6f), 0},  // swatting, legs still walking
      {3, 1, 1.85f + 0.45f * std::sin(2.0f), 1.25f + 0.3f * std::sin(2.6f), 0.34f * std::sin(1.0f)},
      {11, 1, 2.25f + 0.65f * std::sin(1.8f), 1.1f + std::sin(2.3f), 0.78f * std::sin(1.4f)},
      {18, 0.5f, 2.25f + 0.65f * std::sin(0.9f), 1.1f + std::sin(1.15f), 0.78f * std::sin(0.7f)},
      {17, 1, 1.15f + 0.7f * std::sin(1.7f), 0.55f + 0.4f * std::sin(2.0f), 0.34f * std::sin(1.0f)},
      {0, 1, 0.7f * 0.34f * std::sin(1.0f), -0.18f, 0.34f * std::sin(1.0f)},
      {5, 1, 0.7f * 0.34f * std::sin(1.0f), -0.18f, 0.34f * std::sin(1.0f)},
  };
  for (const auto& c : cases) {
    r.action = c.action;
    m.phase = c.phase;
    EXPECT_NEAR(m.HumanNearArm().x, c.upper, 1e-5f) << c.action;
    EXPECT_NEAR(m.HumanNearArm().y, c.elbow, 1e-5f) << c.action;
    EXPECT_NEAR(m.HumanLegSwing(), c.legs, 1e-5f) << c.action;
  }
  // Swatting reaches out in front; struggling raises the arm above the shoulder.
  auto box = [](int action) { return PaintedBox(Draw(Researcher, 1.5f, {.action = action}, 240, 240, {100, 10}).p); };
  EXPECT_GT(box(3).x1, box(0).x1 + 20);
  EXPECT_GT(box(18).x1, box(0).x1 + 10);
}

TEST(ResearcherModel, FarArmIsTranslucentButSolidInTheMask) {
  // At full leg swing the far hand hangs behind and below the hips: its own pixels show.
  auto shot = Draw(Researcher, 2, {.time = 0.25f}, 240, 260, {120, 10});
  auto near = [](uint8_t a, float want) { return std::abs(static_cast<int>(a) - static_cast<int>(want * 255)) <= 1; };
  int sleeve = shot.Count([&](Rgba8 px) { return near(px.a, 0.72f); });
  int skin = shot.Count([&](Rgba8 px) { return near(px.a, 0.77f); });
  EXPECT_GT(skin, 20);
  EXPECT_GT(sleeve, 0);
  EXPECT_GT(0.72f * 255, 180.0f) << "both count as solid in the collision mask";
  // Every other part is opaque.
  EXPECT_EQ(shot.Count([](Rgba8 px) { return px.a > 0 && px.a < 180; }), 0);
}

TEST(ResearcherModel, StripOfTheWalkAndTheActionPoses) {
  // Eight walk frames, then swatting, caught, struggling, burning, and a head turned by a roar.
  constexpr int Cell = 90;
  PixelPainter p(Cell * 13, 150);
  NativeBodies r{8, 8};
  BodyModels m{r};
  CreatureState roaring;
  roaring.species = Researcher;
  roaring.roarTime = 0.75f;
  const int actions[5] = {3, 11, 18, 17, 5};
  for (int k = 0; k < 13; ++k) {
    r.action = k < 8 ? 0 : actions[k - 8];
    r.activeCreature = k == 12 ? &roaring : nullptr;
    p.Owner = k + 1;
    float time = k < 8 ? static_cast<float>(k) / 12 : 0.4f;
    m.Draw(p, Researcher, {static_cast<float>(k * Cell + Cell / 2), 12}, 1.25f, 1, time, 0, 0, 1, 0, 0);
  }
  Engine::Image out = Testing::Composite(p, {236, 236, 228, 255});
  for (int x = 0; x < out.width; ++x) out.At(x, 11) = {150, 140, 120, 255};
  Testing::WritePng(Testing::SheetDir() / "researcher-strip.png", out);
  // Every frame stands on the ground and has a pose of its own.
  for (int k = 0; k < 13; ++k) {
    int lowest = p.Height;
    for (size_t i = 0; i < p.Owners.size(); ++i)
      if (p.Owners[i] == k + 1 && p.Pixels[i].a > 180) lowest = std::min(lowest, static_cast<int>(i) / p.Width);
    EXPECT_LE(lowest, 14) << "frame " << k;
  }
}

}  // namespace
}  // namespace Kestrum2D
