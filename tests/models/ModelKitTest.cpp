#include <gtest/gtest.h>

#include <cmath>

#include "life/LifeWorld.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;
constexpr float Pi = 3.1415927f;

// A model library bound to a fresh renderer, drawing into a recording painter.
struct KitFixture : ::testing::Test {
  NativeBodies renderer{8, 8};
  BodyModels m{renderer};
  PixelPainter rec{256, 256, PixelPainter::RecordOnlyTag{}};

  void SetUp() override {
    rec.BeginContours(true);
    m.target = &rec;
    m.origin = {100, 50};
    m.size = 1;
    m.dir = 1;
  }
  std::span<const Vec2> Last() const { return rec.ContourPoints(rec.ContourCount() - 1); }
};

void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

TEST_F(KitFixture, OilDarkensTowardTheOilColourUpToSixtyFivePercent) {
  struct Case {
    float oil;
    RgbaF want;
  } cases[] = {
      {0, {0.77f, 0.58f, 0.25f, 1}},
      {1.5f, {0.77f + (0.13f - 0.77f) * 0.325f, 0.58f + (0.12f - 0.58f) * 0.325f, 0.25f + (0.08f - 0.25f) * 0.325f, 1}},
      {3, {0.354f, 0.281f, 0.1395f, 1}},
      {9, {0.354f, 0.281f, 0.1395f, 1}},
      {-2, {0.77f, 0.58f, 0.25f, 1}},
  };
  for (const auto& c : cases) {
    m.oilcoat = c.oil;
    RgbaF got = m.C(0.77f, 0.58f, 0.25f);
    EXPECT_NEAR(got.r, c.want.r, 1e-4f) << c.oil;
    EXPECT_NEAR(got.g, c.want.g, 1e-4f) << c.oil;
    EXPECT_NEAR(got.b, c.want.b, 1e-4f) << c.oil;
    EXPECT_EQ(got.a, 1.0f);
  }
}

TEST_F(KitFixture, TransformMirrorsBeforeRotatingAndShiftsAfter) {
  m.dir = -1;
  ExpectNear(m.V(10, 0), {90, 50});
  m.dir = 1;
  m.bodyAngle = Pi / 2;
  ExpectNear(m.V(10, 0), {100, 60});
  // A left-facing body tilts the same screen way: its raised head point turns the same sense.
  m.bodyAngle = 0.3f;
  Vec2 right = m.V(0, 50);
  m.dir = -1;
  Vec2 left = m.V(0, 50);
  ExpectNear(right, left);
  m.bodyAngle = 0;
  m.dir = 1;
  m.bodyShift = {3, -2};
  m.size = 2;
  ExpectNear(m.V(10, 5), {123, 58});
}

TEST_F(KitFixture, HeadTurnsAboutItsPivotOnlyWhileTheAngleIsSet) {
  m.headPivot = {10, 10};
  m.headAngle = Pi / 2;
  ExpectNear(m.V(20, 10), {110, 70});
  m.headAngle = 0;
  ExpectNear(m.V(20, 10), {120, 60});
  m.headAngle = -Pi / 2;
  ExpectNear(m.V(20, 10), {110, 50});
}

TEST_F(KitFixture, DyingBodiesAreSquashedWithoutTheirWidth) {
  CreatureState body;
  body.species = 3;
  body.reaction = static_cast<int>(BodyReaction::Dying);
  body.reactionTime = 2;
  renderer.activeCreature = &body;
  m.PrepareTransform();
  ExpectNear(m.V(10, 100), {110, 50 + 52});
  renderer.activeCreature = nullptr;
  m.PrepareTransform();
  ExpectNear(m.V(10, 100), {110, 150});
}

TEST_F(KitFixture, VehicleDamageCrumplesOnlyTheEndsOfAVehicle) {
  CreatureState car;
  car.species = 22;
  car.damageFront = 1;
  renderer.activeCreature = &car;
  m.origin = {0, 0};
  m.PrepareTransform();
  ExpectNear(m.V(51, 17), {44.436f, 17});
  ExpectNear(m.V(60, 40), {50.327f, 36.151f});
  ExpectNear(m.V(30, 50), {30, 50});
  ExpectNear(m.V(-60, 40), {-60, 40});  // the rear is undamaged
  // The chassis ripple starts above 0.25.
  car.damageFront = 0;
  car.chassisDamage = 0.25f;
  ExpectNear(m.V(20, 30), {20, 30});
  car.chassisDamage = 0.5f;
  ExpectNear(m.V(20, 30), {20, 30 + 1.7f * 0.5f * std::sin(-0.13f * 20)});
  // The same damage on an animal changes nothing.
  CreatureState deer = car;
  deer.species = 3;
  deer.damageFront = 1;
  renderer.activeCreature = &deer;
  m.PrepareTransform();
  ExpectNear(m.V(60, 40), {60, 40});
}

TEST_F(KitFixture, PrimitivesHandThePainterTheirOutlines) {
  m.origin = {0, 0};
  m.P(RgbaF{1, 0, 0, 1}, 0, 0, 10, 0, 12, 5, 10, 10, 5, 12, 0, 10, -2, 5);  // 7 points: as given
  ASSERT_EQ(Last().size(), 7u);
  ExpectNear(Last()[2], {12, 5});
  m.P(RgbaF{1, 0, 0, 1}, 0, 0, 10, 0, 12, 5, 10, 10, 5, 12, 0, 10, -2, 5, -1, 1);  // 8 points: smoothed
  ASSERT_EQ(Last().size(), 32u);
  // First corner cut: 0.18 then 0.18 again along the first edge of the first pass.
  ExpectNear(Last()[0], {1.8f + (8.2f - 1.8f) * 0.18f, 0});
  m.Joint(RgbaF{0, 1, 0, 1}, {5, 5}, Pi / 2, 0, 0, 0, -10, 2, -10);  // limbs are always smoothed
  EXPECT_EQ(Last().size(), 12u);
  m.Oval(RgbaF{0, 0, 1, 1}, 20, 30, 4, 2);
  ASSERT_EQ(Last().size(), 18u);
  ExpectNear(Last()[0], {24, 30});
  ExpectNear(Last()[9], {16, 30});
  EXPECT_EQ(rec.ContourAt(rec.ContourCount() - 1).edge, true);
  // A polyline is one separate unshaded quad per segment, width in model units.
  int before = rec.ContourCount();
  m.size = 2;
  m.L(RgbaF{1, 1, 1, 1}, 1.5f, 0, 0, 10, 0, 10, 10);
  ASSERT_EQ(rec.ContourCount(), before + 2);
  EXPECT_FALSE(rec.ContourAt(before).edge);
  auto quad = rec.ContourPoints(before);
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_NEAR(std::fabs(quad[0].y - quad[3].y), 3.0f, 1e-4f);
}

// Every spoked wheel rolls the way its body goes on screen: going forward turns the spokes
// clockwise when the body faces right and counter-clockwise when it faces left.
TEST_F(KitFixture, SpokedWheelRollsTheWayTheBodyFaces) {
  const RgbaF tyre{0.1f, 0.1f, 0.1f, 1}, hub{0.9f, 0.2f, 0.2f, 1};
  // Screen angles of the spokes, about the wheel centre at the origin.
  auto spokes = [&](float rolled) {
    rec.BeginContours(true);
    m.VehicleWheel(0, 0, 20, tyre, hub, rolled);
    std::vector<float> angles;
    for (int i = 0; i < rec.ContourCount(); ++i) {
      auto pts = rec.ContourPoints(i);
      if (rec.ContourAt(i).color.r != hub.r || pts.size() != 4) continue;
      Vec2 c{};
      for (Vec2 p : pts) c = {c.x + p.x / 4, c.y + p.y / 4};
      angles.push_back(std::atan2(c.y - m.origin.y, c.x - m.origin.x));
    }
    return angles;
  };
  for (float facing : {1.0f, -1.0f}) {
    m.dir = facing;
    std::vector<float> still = spokes(0), rolled = spokes(0.2f);
    ASSERT_EQ(still.size(), 7u);
    ASSERT_EQ(rolled.size(), 7u);
    for (size_t i = 0; i < still.size(); ++i) {
      float turn = std::remainder(rolled[i] - still[i], 2 * Pi);
      EXPECT_NEAR(turn, -0.2f * facing, 1e-3f) << "facing " << facing << ", spoke " << i;
    }
  }
}

TEST_F(KitFixture, ShortListsDrawNothingAndLongListsGrowTheScratch) {
  const float two[] = {0, 0, 5, 5};
  const float odd[] = {0, 0, 5, 0, 5, 5, 9};
  m.P(RgbaF{1, 0, 0, 1}, std::span<const float>(two, 1));
  m.P(RgbaF{1, 0, 0, 1}, two);
  m.L(RgbaF{1, 0, 0, 1}, 1, std::span<const float>(two, 2));
  EXPECT_EQ(rec.ContourCount(), 0);
  m.P(RgbaF{1, 0, 0, 1}, odd);  // the trailing value is ignored
  ASSERT_EQ(rec.ContourCount(), 1);
  EXPECT_EQ(Last().size(), 3u);

  std::vector<float> ring;
  for (int i = 0; i < 40; ++i) {
    ring.push_back(30 * std::cos(2 * Pi * i / 40));
    ring.push_back(30 * std::sin(2 * Pi * i / 40));
  }
  m.P(RgbaF{1, 0, 0, 1}, ring);
  EXPECT_EQ(Last().size(), 160u);
  EXPECT_GE(m.polyScratch.size(), 40u);
  auto scaled = m.S(1, 2, 2, 3, odd);
  ASSERT_EQ(scaled.size(), 7u);
  EXPECT_EQ(scaled[2], 11.0f);
  EXPECT_EQ(scaled[5], 17.0f);
}

TEST(ModelPoses, AnatomicalKneeBendsToTheChosenSide) {
  struct Case {
    Vec2 distal;
    float bend;
    Vec2 knee;
    float tol;
  } cases[] = {
      {{0, -30}, 1, {20, -15}, 1e-3f},
      {{0, -30}, -1, {-20, -15}, 1e-3f},
      {{0, -80}, 1, {0, -25}, 0.6f},  // out of reach: almost straight toward the target
  };
  for (const auto& c : cases) {
    Vec2 k = BodyModels::AnatomicalKnee({0, 0}, c.distal, 25, 25, c.bend);
    EXPECT_NEAR(k.x, c.knee.x, c.tol);
    EXPECT_NEAR(k.y, c.knee.y, c.tol);
  }
  // Root and target on one point leaves a finite knee.
  Vec2 k = BodyModels::AnatomicalKnee({3, 3}, {3, 3}, 10, 12, 1);
  EXPECT_TRUE(std::isfinite(k.x) && std::isfinite(k.y));
}

TEST(ModelPoses, JawFollowsRoarThenStrikeThenChewing) {
  NativeBodies renderer{8, 8};
  BodyModels m{renderer};
  EXPECT_EQ(m.JawPose(), 0.0f);
  CreatureState b;
  b.species = 11;
  b.id = 1;
  renderer.activeCreature = &b;
  EXPECT_EQ(m.JawPose(), 0.0f);
  struct Case {
    float roar, strike;
    int meal;
    float feed, age, want;
  } cases[] = {
      {0.75f, 0, 0, 0, 0, 0.85f},
      {0.75f, 0.4f, 5, 1, 0, 0.85f},  // the roar wins over strike and meal
      {0, 0.4f, 0, 0, 0, 1.0f},
      {0, 0.4f, 5, 0, 0, 1.0f},
      {0, 0, 5, 0, 0, 0.4f},
      {0, 0, 0, 0.5f, Pi / 14, 0.8f},
  };
  for (const auto& c : cases) {
    b.roarTime = c.roar;
    b.strikeTime = c.strike;
    b.mealId = c.meal;
    b.feedTime = c.feed;
    b.age = c.age;
    EXPECT_NEAR(m.JawPose(), c.want, 1e-4f) << c.roar << " " << c.strike << " " << c.meal;
  }
  b = CreatureState{};
  b.roarTime = 0.75f;
  EXPECT_NEAR(m.HeadPose(), 0.34f, 1e-4f);
  EXPECT_EQ(m.HeadPose(), LifeWorld::HeadArticulation(&b));
}

TEST(ModelPoses, LegIsASmoothedThighAndShinHangingFromTheHip) {
  NativeBodies renderer{8, 8};
  BodyModels m{renderer};
  PixelPainter rec{256, 256, PixelPainter::RecordOnlyTag{}};
  rec.BeginContours(true);
  m.target = &rec;
  m.origin = {100, 100};
  m.Leg(0, 0, 30, 20, 0, RgbaF{1, 1, 1, 1}, true);
  ASSERT_EQ(rec.ContourCount(), 2);
  EXPECT_EQ(rec.ContourPoints(0).size(), 32u);
  EXPECT_EQ(rec.ContourPoints(1).size(), 40u);
  auto lowest = [&](int i) {
    float y = 1e9f;
    for (Vec2 p : rec.ContourPoints(i)) y = std::min(y, p.y);
    return y;
  };
  // The thigh reaches about its length down, the foot about both lengths.
  EXPECT_NEAR(lowest(0), 100 - 30, 2.0f);
  EXPECT_NEAR(lowest(1), 100 - 30 - 20 - 2, 3.0f);
}

}  // namespace
}  // namespace Kestrum2D
