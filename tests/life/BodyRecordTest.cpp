/*
 * Checks the creature record and the functions that work from a record or a species number alone:
 * copying, saving, pose, surface patches, vehicle profiles, validation and breathing classes. No
 * grid is built and no tick runs; each case fills in the fields it needs and compares the result
 * with a worked value. Two things outlive a single test, the static BodyScale and the vehicle
 * tuning, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {
namespace {

// Restores the static BodyScale when the test leaves its scope, even if a failed ASSERT returns
// early; otherwise later tests would measure bodies at the wrong size.
struct ScaleGuard {
  float saved = LifeWorld::BodyScale;
  ~ScaleGuard() { LifeWorld::BodyScale = saved; }
};

TEST(BodyRecord, NewRecordDefaultsAndCopyIsDeepWithFourMaps) {
  CreatureState c;
  EXPECT_EQ(c.direction, 1);
  EXPECT_EQ(c.health, 100);
  EXPECT_EQ(c.air, 12);
  EXPECT_EQ(c.growth, 1);
  EXPECT_TRUE(c.heat.empty());

  // A full map has 480 patches, 24 columns by 20 rows. Only one map is filled here, so the copy
  // has to size the other three itself while the original's stay empty.
  c.wet.assign(480, 0.5f);
  CreatureState copy = c.Copy();
  for (const auto* map : {&copy.heat, &copy.wet, &copy.charMap, &copy.corrosionMap}) EXPECT_EQ(map->size(), 480u);
  EXPECT_EQ(copy.wet[7], 0.5f);
  copy.wet[7] = 0.9f;
  copy.heat[0] = 1;
  EXPECT_EQ(c.wet[7], 0.5f);
  EXPECT_TRUE(c.heat.empty());
}

TEST(BodyRecord, SurfaceKeepsMapsThatHoldData) {
  CreatureState c;
  // A length that no full map has: if Surface resized or refilled a map already in use, the 100
  // entries would not survive. Only empty maps grow to 480.
  c.heat.assign(100, 0.25f);
  LifeWorld::Surface(c);
  EXPECT_EQ(c.heat.size(), 100u);
  EXPECT_EQ(c.charMap.size(), 480u);
}

TEST(BodyRecord, SavedKeysAreTheFieldNamesInOrder) {
  CreatureState c;
  c.species = 12;
  c.id = 4;
  const Engine::JsonValue j = Engine::Json::ToJson(c);
  // The count and the first and last keys pin the saved layout, so adding, removing or moving a
  // field at either end shows up here.
  ASSERT_EQ(j.size(), 59u);
  EXPECT_EQ(j.begin().key(), "species");
  EXPECT_EQ((--j.end()).key(), "corrosionMap");
  CreatureState back;
  Engine::Json::FromJson(j, back);
  EXPECT_EQ(back.species, 12);
  EXPECT_EQ(back.id, 4);
}

TEST(BodyRecord, ActionLabels) {
  EXPECT_EQ(BodyActionLabel(0), "ROAMING");
  EXPECT_EQ(BodyActionLabel(8), "BREAKING OUT");
  // Codes without a label of their own read as roaming, whether they lie between known ones like
  // 11 or outside them like 17 and -3.
  EXPECT_EQ(BodyActionLabel(11), "ROAMING");
  EXPECT_EQ(BodyActionLabel(16), "LAUNCHING");
  EXPECT_EQ(BodyActionLabel(17), "ROAMING");
  EXPECT_EQ(BodyActionLabel(-3), "ROAMING");
}

TEST(BodyPose, CalmBodyIsUprightAndVehicleFollowsTilt) {
  CreatureState deer;
  deer.species = 3;
  deer.roarTime = 1;  // a roar turns the head, not the body
  EXPECT_EQ(LifeWorld::BodyAngle(deer), 0.0f);
  CreatureState car;
  car.species = 22;
  car.bodyTilt = 0.3f;
  car.recoil = 0.4f;
  car.struggle = 0.9f;
  // A vehicle's angle is its tilt alone; the recoil and struggle set above must not add to it.
  EXPECT_EQ(LifeWorld::BodyAngle(car), 0.3f);
  car.reaction = 1;
  car.reactionTime = 2;
  // Being caught overrides the tilt: the car hangs at 0.47 pi, about 85 degrees.
  EXPECT_NEAR(LifeWorld::BodyAngle(car), 0.47f * std::numbers::pi_v<float>, 1e-5);
}

TEST(BodyPose, DyingResearcherRisesAndFallsFlatOthersSquashDrownedFloat) {
  CreatureState r;
  r.species = 7;
  r.reaction = 2;
  r.reactionTime = 2;
  // This is -0.48 pi, almost flat, for a body facing right. The lift below is 0.22 of the height
  // 27, or 5.94 cells.
  EXPECT_NEAR(LifeWorld::BodyAngle(r), -1.5079645f, 1e-5);
  EXPECT_NEAR(LifeWorld::BodyLift(r), 0.22f * 27, 1e-4);
  EXPECT_EQ(LifeWorld::BodySquash(r), 1.0f);

  CreatureState dog;
  dog.species = 2;
  dog.reaction = 2;
  dog.reactionTime = 2;
  dog.direction = -1;
  // Unlike the researcher, a dying dog tips by only 0.18 and is flattened to 0.52 of its height.
  EXPECT_NEAR(LifeWorld::BodyAngle(dog), 0.18f, 1e-6);
  EXPECT_NEAR(LifeWorld::BodySquash(dog), 0.52f, 1e-6);

  // Drowning replaces the whole dying pose, not just a part of it: the angle changes size and
  // sign, the lift becomes 0.3 * 18 = 5.4 cells and the squash goes back to 1.
  dog.drowned = true;
  EXPECT_NEAR(LifeWorld::BodyAngle(dog), -0.48f * std::numbers::pi_v<float>, 1e-5);
  EXPECT_NEAR(LifeWorld::BodyLift(dog), 0.3f * 18, 1e-4);
  EXPECT_EQ(LifeWorld::BodySquash(dog), 1.0f);
}

TEST(BodyPose, SurfaceIndexLandsOnBorderPatches) {
  CreatureState c;
  c.species = 3;
  c.x = 100;
  c.y = 50;
  const LifeWorld::SurfacePose pose(c);
  // An index is column + 24 * row, with columns counted from the back of the body to its front and
  // rows from the feet up. Points outside the body are clamped to the border, so the largest index
  // is 23 + 24 * 19 = 479.
  EXPECT_EQ(pose.Index(100, 50), 12);                  // the foot point: middle column, row 0
  EXPECT_EQ(pose.Index(-1e6f, -1e6f), 0);              // behind and below
  EXPECT_EQ(pose.Index(1e6f, 1e6f), 23 + 24 * 19);     // in front and above
  EXPECT_EQ(pose.Index(INFINITY, 60), 0);              // an infinite point reads patch 0
  c.direction = -1;
  EXPECT_EQ(LifeWorld::SurfaceIndex(c, 1e6f, 50), 0);  // facing left, the right is behind
}

TEST(BodyPose, HeadOfCaughtBodyShowsOnlyRoarStrikeOrMeal) {
  CreatureState c;
  c.species = 2;
  c.struggle = 1;
  c.age = 0.3f;
  EXPECT_NE(LifeWorld::HeadArticulation(&c), 0.0f);
  // The struggle that moved the head just above is ignored once the body is caught, while a strike
  // still shows.
  c.reaction = 1;
  EXPECT_EQ(LifeWorld::HeadArticulation(&c), 0.0f);
  c.strikeTime = 0.7f;  // wind-up
  EXPECT_NEAR(LifeWorld::HeadArticulation(&c), 0.2f, 1e-6);
  EXPECT_EQ(LifeWorld::HeadArticulation(nullptr), 0.0f);
}

TEST(BodyPose, ContactBoundsReachPastTheBox) {
  CreatureState c;
  c.species = 3;  // height 26
  c.x = 100;
  c.y = 20;
  // The box spans x 85.7 to 114.3 and y 20 to 42.1. Low edges round down and lose 2 cells, high
  // edges round up and gain 3, which gives x 83 to 118 and y 18 to 46.
  const LifeWorld::CellRect r = LifeWorld::ContactBounds(c, false);
  // half width 14.3, height 22.1
  EXPECT_EQ(r.x, 85 - 2);
  EXPECT_EQ(r.y, 20 - 2);
  EXPECT_EQ(r.x + r.w, 115 + 3);
  EXPECT_EQ(r.y + r.h, 43 + 3);
}

TEST(BodyScaleAndVehicles, ScaleAppliesAtOnceButProfilesUseAuthoredSizes) {
  ScaleGuard guard;
  LifeWorld::BodyScale = 2;
  EXPECT_EQ(LifeWorld::SpeciesOf(12).Height(), 88);
  EXPECT_EQ(LifeWorld::SpeciesOf(12).Speed(), 14);
  EXPECT_EQ(LifeWorld::SpeciesOf(5).Speed(), 0);
  EXPECT_EQ(LifeWorld::SpeciesOf(5).Frames, 1);
  // First use of the registry under scale 2 still sizes from the authored height 20.
  const VehiclePhysicsProfile* car = DynamicProps::Vehicle(22);
  ASSERT_NE(car, nullptr);
  // The expected top is 16.8; a profile that picked up the scale would give 33.6.
  EXPECT_NEAR(car->Top, 0.84f * 20, 1e-4);
  EXPECT_EQ(car->Cruise, 0);
  EXPECT_EQ(DynamicProps::Vehicle(96)->Cruise, 15);
  LifeWorld::BodyScale = 1;
  EXPECT_EQ(LifeWorld::SpeciesOf(12).Height(), 44);
}

TEST(BodyScaleAndVehicles, RegistryTuningAndMass) {
  for (int s : {117, 118, 129, 99, 149}) EXPECT_FALSE(DynamicProps::IsVehicle(s)) << s;
  int vehicles = 0;
  for (int s = 0; s < SpeciesTable::Count; ++s) vehicles += DynamicProps::IsVehicle(s);
  EXPECT_EQ(vehicles, 14);
  // Numbers outside the species table answer false or null, so callers may ask without checking
  // the range first.
  EXPECT_FALSE(DynamicProps::IsVehicle(-1));
  EXPECT_FALSE(DynamicProps::IsVehicle(172));
  EXPECT_EQ(DynamicProps::Vehicle(500), nullptr);

  const VehiclePhysicsProfile* base = DynamicProps::Vehicle(96);
  // The three levels act separately: cruise rises from 15 to 18.75 and toughness from 360 to 504,
  // while the level 0 in the middle leaves the mass alone.
  DynamicProps::SetTuning(96, 7, 0, 5);
  const VehiclePhysicsProfile* tuned = DynamicProps::Vehicle(96);
  EXPECT_NEAR(tuned->Cruise, 15 * 1.25f, 1e-4);
  EXPECT_EQ(tuned->Mass, base->Mass);
  EXPECT_NEAR(tuned->Toughness, 360 * 1.4f, 1e-3);
  // Tuning does not alter the outline, so the tuned profile shares the hull object with the base
  // one.
  EXPECT_EQ(tuned->Hull.get(), base->Hull.get());
  DynamicProps::SetTuning(96, 0, 0, 0);
  // With all levels at 0 the lookup returns the base profile itself, so comparing pointers is
  // enough. ClearTuning below must have the same effect, and it also leaves no tuning behind for
  // other tests.
  EXPECT_EQ(DynamicProps::Vehicle(96), base);
  DynamicProps::SetTuning(96, 1, 1, 1);
  DynamicProps::ClearTuning();
  EXPECT_EQ(DynamicProps::Vehicle(96), base);

  // Hull points at most 0.7 apart, closing the outline.
  const auto& hull = *base->Hull;
  for (std::size_t i = 0; i < hull.size(); ++i)
    EXPECT_LE(Engine::Vec2::Distance(hull[i], hull[(i + 1) % hull.size()]), 0.7001f);

  CreatureState mouse;
  mouse.species = 10;
  EXPECT_EQ(DynamicProps::Mass(mouse), 0.025f);
  CreatureState elephant;
  elephant.species = 12;
  // Mass grows with the cube of the height: 44 cubed * 8e-6 is about 0.68, and the factor 4 makes
  // it about 2.73.
  EXPECT_NEAR(DynamicProps::Mass(elephant), 4 * 8e-6f * 44 * 44 * 44, 1e-4);
}

TEST(BodyScaleAndVehicles, ValidateVehicleFields) {
  CreatureState wreck;
  wreck.species = 22;
  wreck.action = 9;
  wreck.actionTime = 3;
  DynamicProps::Validate(wreck);
  // Validate also rewrites: the short time left on the wrecked car is raised to 100000 instead of
  // being rejected.
  EXPECT_EQ(wreck.actionTime, 100000);

  struct Case {
    const char* name;
    void (*damage)(CreatureState&);
  };
  // Each case spoils one field of a default deer, so the limits hold for animals as well as
  // vehicles. NaN needs its own case because it compares false with everything and would slip past
  // a plain test against a limit.
  const Case bad[] = {
      {"front", [](CreatureState& c) { c.damageFront = 1.2f; }},
      {"tilt", [](CreatureState& c) { c.bodyTilt = 3.2f; }},
      {"vx nan", [](CreatureState& c) { c.vx = NAN; }},
      {"vy", [](CreatureState& c) { c.vy = -301; }},
      {"spin", [](CreatureState& c) { c.angularVelocity = 21; }},
      {"impact inf", [](CreatureState& c) { c.impactTime = INFINITY; }},
  };
  for (const Case& k : bad) {
    CreatureState c;
    c.species = 3;
    k.damage(c);
    // Caught by hand so that the message can be checked too; a case that throws nothing is
    // reported by name and the loop goes on.
    try {
      DynamicProps::Validate(c);
      ADD_FAILURE() << k.name;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Invalid physical body state") << k.name;
    }
  }
}

TEST(Breathing, ClassesCapacityAndMouth) {
  EXPECT_TRUE(LifeWorld::WaterBreathing(0));
  EXPECT_TRUE(LifeWorld::WaterBreathing(20));
  // Being a fish and breathing water are separate questions: species 68 is a fish and still needs
  // air.
  EXPECT_FALSE(LifeWorld::WaterBreathing(68));
  EXPECT_TRUE(LifeWorld::NeedsAir(68));
  EXPECT_TRUE(LifeWorld::IsFish(68));
  EXPECT_TRUE(LifeWorld::NeedsAir(8));
  EXPECT_FALSE(LifeWorld::NeedsAir(5));
  EXPECT_FALSE(LifeWorld::NeedsAir(22));
  EXPECT_EQ(LifeWorld::AirCapacity(87), 24);
  EXPECT_EQ(LifeWorld::AirCapacity(2), 12);

  CreatureState deer;
  deer.species = 3;
  deer.x = 100;
  deer.y = 10;
  deer.direction = -1;
  const Engine::Vec2 m = LifeWorld::Mouth(deer);
  // Facing left puts the mouth on the low side of x, at 100 - 19.76 = 80.24; the height, 36.52,
  // does not depend on the facing.
  EXPECT_NEAR(m.x, 100 - 0.76f * 26, 1e-4);
  EXPECT_NEAR(m.y, 10 + 1.02f * 26, 1e-4);
  CreatureState cat;  // head level: the turned-head table gives the plain mouth point
  cat.species = 1;
  EXPECT_NEAR(LifeWorld::Mouth(cat).x, 0.63f * 14, 1e-4);
}

}  // namespace
}  // namespace Kestrum2D
