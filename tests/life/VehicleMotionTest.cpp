/*
 * Tests the driving and falling of vehicles: how wheels find the ground, how the outline meets
 * walls, and how impacts turn into dents, events and broken material. Some tests call
 * AdvanceDynamicVehicle directly, which moves one vehicle while the grid stands still; others let
 * the fixture run whole ticks. The static helpers for surface, dents and deformation are also
 * checked on their own with exact numbers. Sizes, mass and cruising speed come from the
 * DynamicProps profile, so most limits follow the profile instead of being fixed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "life/LifeFixture.h"
#include "life/vehicles/DynamicProps.h"
#include "life/vehicles/VehicleDeformation.h"

namespace Kestrum2D {
namespace {

constexpr int Car = 22;
constexpr int Truck = 61;
constexpr float Dt = 0.025f;

TEST(VehicleMotion, ParkedCarStaysAndADroppedCarLandsWithAFallAndARearDent) {
  LifeFixture f;
  const int parked = f.Put(Car, 100, 10);
  const int dropped = f.Put(Car, 220, 10);
  f.At(dropped).y = 60;
  f.At(dropped).direction = 1;
  f.life.AdvanceDynamicVehicle(f.At(dropped), *f.world, Dt, false);
  EXPECT_FALSE(f.At(dropped).wheelsSupported);
  // One tick under a gravity of 48 gives a speed of -1.2.
  EXPECT_FLOAT_EQ(f.At(dropped).vy, -48 * Dt) << "free fall";

  float landing = 0;
  for (int i = 0; i < 200; ++i) {
    // Read before the step, because the landing itself changes vy. As landing stays 0 until the
    // wheels first touch, later bounces do not overwrite it.
    const float v = f.At(dropped).vy;
    f.life.AdvanceDynamicVehicle(f.At(dropped), *f.world, Dt, false);
    // The parked car goes through the same 200 ticks as a control: standing on its wheels must
    // neither move nor damage it.
    f.life.AdvanceDynamicVehicle(f.At(parked), *f.world, Dt, false);
    if (landing == 0 && f.At(dropped).wheelsSupported) landing = v;
  }
  // A free fall of about 50 rows ends near the square root of 2 x 48 x 50, or 69, so the limit of
  // 8 is wide and only rules out a soft touch.
  EXPECT_LT(landing, -8);
  EXPECT_GT(f.At(dropped).damageRear, 0);
  EXPECT_EQ(f.At(dropped).damageFront, 0);
  bool fall = false;
  for (const PhysicalImpact& e : f.life.ImpactEvents()) fall = fall || e.kind == "fall";
  EXPECT_TRUE(fall);

  const CreatureState& p = f.At(parked);
  EXPECT_EQ(p.x, 100);
  EXPECT_NEAR(p.y, 10, 1);
  EXPECT_NEAR(p.bodyTilt, 0, 1e-4f);
  EXPECT_TRUE(p.wheelsSupported);
  EXPECT_EQ(p.chassisDamage, 0);
}

TEST(VehicleMotion, TruckRollsDownASlopeTiltedAndStopsAtTheWall) {
  LifeFixture f;
  // A ramp falling one row per two columns from x = 60 to 160, then flat ground to a wall.
  for (int x = 0; x < 160; ++x) f.world->Rect(x, 10, 1, std::max(0, (160 - x) / 2), Element::Stone);
  f.world->Rect(200, 10, 10, 80, Element::Stone);
  // At column 80 the ramp is (160 - 80) / 2 = 40 rows high on a floor of 10, so the ground is at
  // 50.
  const int id = f.Put(Truck, 80, 50);
  f.At(id).y = LifeWorld::Ground(*f.world, 80, 80) + 1;
  // Starts with the tilt of the ramp, one row down per two columns, so that the truck does not
  // first have to drop onto its wheels.
  f.At(id).bodyTilt = std::atan(-0.5f);
  f.At(id).direction = 1;
  bool tilted = false;
  int turned = -1;
  for (int i = 0; i < 600 && turned < 0; ++i) {
    f.Run(1);
    const CreatureState& t = f.At(id);
    // Looks only at the middle of the ramp, away from its foot at column 160, where the front
    // wheels already meet flat ground.
    if (t.x > 100 && t.x < 140) tilted = tilted || std::abs(t.bodyTilt - std::atan(-0.5f)) < 0.08f;
    // The wall begins at column 200, so the nose may overlap it by less than one cell.
    ASSERT_LT(t.x + DynamicProps::Vehicle(Truck)->HalfWidth, 201) << "never into the wall";
    if (t.direction < 0) turned = i;
  }
  EXPECT_TRUE(tilted) << "follows the slope";
  // turned stays -1 if the truck never reverses. The checks below describe the very tick of the
  // turn, because the loop stops there.
  ASSERT_GE(turned, 0);
  const CreatureState& t = f.At(id);
  EXPECT_EQ(t.action, static_cast<int>(BodyAction::Braking));
  EXPECT_GT(t.damageFront, 0) << "dented at the end that hit";
  EXPECT_EQ(t.damageRear, 0);
  EXPECT_LE(t.vx, 0) << "bounced back";
  EXPECT_EQ(f.life.PhysicalCollisions, 1);
}

// The outline is as long as the drawn vehicle at every body scale: a truck stops with its nose at
// the wall, and its contact outline spans the drawn length.
TEST(VehicleMotion, OutlineFollowsTheBodyScale) {
  for (float scale : {1.0f, 2.0f}) {
    LifeFixture f;
    // Set before the truck is placed and measured; Height() below includes the scale, so the
    // expected length doubles with it.
    LifeWorld::BodyScale = scale;
    f.world->Rect(200, 10, 10, 120, Element::Stone);
    const int id = f.Put(Truck, 120, 10);
    f.At(id).direction = 1;
    const float half = 0.75f * LifeWorld::SpeciesOf(f.At(id)).Height();  // drawn half length
    EXPECT_NEAR(LifeWorld::PhysicalBounds(f.At(id)).w, 2 * half, 0.5f) << scale;
    float nearest = 1e9f;
    for (int i = 0; i < 400 && f.At(id).direction > 0; ++i) {
      f.Run(1);
      // Smallest distance from the truck's centre to the wall. Less than the half length would
      // mean a nose inside the stone; 1.5 is the slack for cells and steps.
      nearest = std::min(nearest, 200 - f.At(id).x);
    }
    EXPECT_LT(f.At(id).direction, 0) << scale << ": turned at the wall";
    EXPECT_GE(nearest, half - 1.5f) << scale << ": the nose never goes into the wall";
  }
}

TEST(VehicleMotion, WeakMaterialBreaksAndStoneBounces) {
  struct Case {
    Element wall;
    bool breaks;
    Element debris;
    const char* sound;
  };
  // The truck at full speed carries 0.5 x 2.8 x 11^2 = 169 energy units: enough for glass and
  // wood, not for brick (340) or stone.
  const Case cases[] = {{Element::Glass, true, Element::GlassShards, "glass"},
                        {Element::Wood, true, Element::WoodChips, "wood"},
                        {Element::Brick, false, Element::Empty, "crash"},
                        {Element::Stone, false, Element::Empty, "crash"}};
  for (const Case& c : cases) {
    LifeFixture f;
    // One column thick and 40 rows high, so an unbroken wall still counts exactly 40 cells
    // afterwards.
    f.world->Rect(160, 10, 1, 40, c.wall);
    const int id = f.Put(Truck, 100, 10);
    f.At(id).direction = 1;
    // Starts at cruising speed, as the energies above assume, without needing a run-up.
    f.At(id).vx = DynamicProps::Vehicle(Truck)->Cruise;
    float before = 0, after = 0;
    for (int i = 0; i < 200 && f.life.ImpactEvents().empty(); ++i) {
      // before and after enclose a single tick. As the loop ends at the first impact event, they
      // are the speeds just ahead of the hit and just past it.
      before = f.At(id).vx;
      f.life.AdvanceDynamicVehicle(f.At(id), *f.world, Dt, false);
      after = f.At(id).vx;
    }
    const std::string name = c.sound + std::string(" ") + std::to_string(Code(c.wall));
    ASSERT_FALSE(f.life.ImpactEvents().empty()) << name;
    EXPECT_EQ(f.life.ImpactEvents().front().kind, c.sound) << name;
    const CreatureState& t = f.At(id);
    if (c.breaks) {
      EXPECT_GT(f.CountCells(150, 10, 170, 60, c.debris), 0) << name;
      // Each broken cell leaves one cell of debris, so the counter and the grid must agree.
      EXPECT_EQ(f.life.MaterialBreaks, f.CountCells(150, 10, 170, 60, c.debris)) << name;
      EXPECT_FALSE(f.life.MaterialBreakEvents().empty());
      // From 11 this leaves about 9.
      EXPECT_NEAR(after / before, 0.82f, 0.02f) << name << ": drives on at 82 %";
      EXPECT_EQ(t.direction, 1) << name;
      ASSERT_FALSE(f.world->Debris.empty());
      EXPECT_EQ(f.world->Debris.front().kind, c.wall == Element::Glass ? BlastDebris::GlassBreak : BlastDebris::BodyBreak);
      EXPECT_LE(t.chassisDamage, 0.09f + 1e-6f);
    } else {
      EXPECT_EQ(f.CountCells(160, 10, 161, 50, c.wall), 40) << name;
      EXPECT_LT(after, 0) << name << ": bounced";
      // The rebound is the old speed reversed and multiplied by the profile's Restitution.
      EXPECT_NEAR(after, -before * DynamicProps::Vehicle(Truck)->Restitution, 0.5f) << name;
      EXPECT_EQ(t.direction, -1) << name;
      EXPECT_EQ(t.action, static_cast<int>(BodyAction::Braking)) << name;
      EXPECT_GT(t.damageFront, 0) << name;
      EXPECT_EQ(f.life.PhysicalCollisions, 1) << name;
    }
  }
}

TEST(VehicleMotion, DentsAccumulateIntoAWreck) {
  LifeFixture f;
  const int c = f.Put(Truck, 100, 10);
  // Asks for 0.5 but only 0.35 is taken. The end that was hit gets 1.4 times that: 0.35 x 1.4 =
  // 0.49.
  LifeWorld::Dent(f.At(c), 0.5f, true);
  EXPECT_FLOAT_EQ(f.At(c).chassisDamage, 0.35f) << "a dent counts at most 0.35";
  EXPECT_FLOAT_EQ(f.At(c).damageFront, 0.49f);
  EXPECT_FLOAT_EQ(f.At(c).impactTime, 0.18f);
  EXPECT_EQ(f.At(c).action, 0);
  LifeWorld::Dent(f.At(c), 0.3f, false);
  LifeWorld::Dent(f.At(c), 0.3f, false);
  // 0.35 + 0.3 + 0.3 = 0.95, which is enough for a wreck. The two rear dents give 0.6 x 1.4 =
  // 0.84, and the front keeps its own value.
  EXPECT_FLOAT_EQ(f.At(c).chassisDamage, 0.95f);
  EXPECT_FLOAT_EQ(f.At(c).damageRear, 0.84f);
  EXPECT_LE(f.At(c).health, 18);
  EXPECT_EQ(f.At(c).action, static_cast<int>(BodyAction::Crushed));
  // Act must leave a crushed vehicle alone; otherwise this 0.8 s flight would replace the long
  // crushed time.
  LifeWorld::Act(f.At(c), static_cast<int>(BodyAction::Fleeing), 0.8f);
  EXPECT_EQ(f.At(c).action, static_cast<int>(BodyAction::Crushed)) << "a wreck stays a wreck";
  EXPECT_FLOAT_EQ(f.At(c).actionTime, 100000);
}

TEST(VehicleMotion, DentsPullTheEndsInAndWreckedCarsFlatten) {
  CreatureState c;
  c.species = Car;
  // Model units: the outer 55 units of an end move in by up to 19 and lose height above 19.
  const Engine::Vec2 clean = DeformVehiclePoint(c, 87, 50);
  EXPECT_EQ(clean, Engine::Vec2(87, 50));
  c.damageFront = 1;
  const Engine::Vec2 front = DeformVehiclePoint(c, 87, 50);
  // 87 - 19 = 68, the full pull at damage 1.
  EXPECT_FLOAT_EQ(front.x, 68);
  // Only the part above 19 is lowered: 50 - 19 = 31 units, of which 36 % are lost.
  EXPECT_FLOAT_EQ(front.y, 50 - 31 * 0.36f);
  EXPECT_EQ(DeformVehiclePoint(c, -87, 50), Engine::Vec2(-87, 50)) << "the rear is untouched";
  // The car ends at 87, so the outer 55 units begin at 32 and a point at 30 lies just inside the
  // rigid middle.
  EXPECT_EQ(DeformVehiclePoint(c, 30, 50), Engine::Vec2(30, 50)) << "the middle is untouched";
  c.chassisDamage = 0.5f;
  EXPECT_NE(DeformVehiclePoint(c, -40, 10).y, 10) << "a bent chassis waves";

  // The physics outline reads the same fields, mirrored by the facing.
  c.direction = -1;
  // Converts model units into world units: 100 model units are one body height.
  const float u = LifeWorld::SpeciesOf(c).Height() / 100;
  const Engine::Vec2 p = LifeWorld::DeformPhysical(c, {87 * u, 50 * u});
  // The same 68 as above, on the other side because the car now faces left. Only x is compared,
  // since the bent chassis also shifts y.
  EXPECT_FLOAT_EQ(p.x, -68 * u);
  c.action = static_cast<int>(BodyAction::Crushed);
  EXPECT_FLOAT_EQ(LifeWorld::PhysicalHeightScale(c), 0.34f);
  c.species = 63;
  EXPECT_FLOAT_EQ(LifeWorld::PhysicalHeightScale(c), 0.29f);
  c.species = 78;
  // Being crushed does not flatten every species: this one keeps its full height.
  EXPECT_FLOAT_EQ(LifeWorld::PhysicalHeightScale(c), 1);
}

TEST(VehicleMotion, SurfaceProbesAndTheGridEdge) {
  LifeFixture f;
  // The floor fills rows 0 to 9, and the result is the first free row above it. The probe starts
  // at row 13 and looks down at most 8 rows.
  EXPECT_EQ(LifeWorld::SurfaceAt(*f.world, 50, 13, 8), 10);
  EXPECT_TRUE(std::isnan(LifeWorld::SurfaceAt(*f.world, 50, 40, 8))) << "nothing within reach";
  // Rounds to column -1, and 319.6 below rounds to 320; both lie outside the 320 columns, and the
  // answer is NaN instead of a row.
  EXPECT_TRUE(std::isnan(LifeWorld::SurfaceAt(*f.world, -0.6f, 13, 8)));
  EXPECT_TRUE(std::isnan(LifeWorld::SurfaceAt(*f.world, 319.6f, 13, 8)));
  f.world->Rect(60, 10, 1, 5, Element::Stone);
  EXPECT_EQ(LifeWorld::SurfaceAt(*f.world, 60.5f, 17, 8), 15) << "half goes to the even column";
  // 61.5 goes to column 62, past the stone in column 60, so only the floor is found.
  EXPECT_EQ(LifeWorld::SurfaceAt(*f.world, 61.5f, 17, 8), 10);
  f.world->Rect(70, 0, 1, 10, Element::Empty);
  EXPECT_EQ(LifeWorld::SurfaceAt(*f.world, 70, 5, 8), 0) << "the bottom of the world";

  // An outline crossing column 0 is blocked as by a wall.
  const int car = f.Put(Car, 100, 10);
  const VehiclePhysicsProfile& p = *DynamicProps::Vehicle(Car);
  Engine::Vec2 at;
  EXPECT_FALSE(f.life.HullHit(*f.world, f.At(car), p, 100, 11, 0, &at));
  // The centre is half a unit closer to the edge than the half width, so the left end reaches
  // -0.5.
  EXPECT_TRUE(f.life.HullHit(*f.world, f.At(car), p, p.HalfWidth - 0.5f, 11, 0, &at));
  EXPECT_LT(at.x, 0);
  EXPECT_TRUE(f.life.HullHit(*f.world, f.At(car), p, 100, 5, 0)) << "into the floor";
}

TEST(VehicleMotion, LooseGrainsCarryWheelsOnlyWhereTheyRest) {
  LifeFixture f;
  SandWorld& w = *f.world;
  // One entry per cell, all clear at first. A set entry marks a cell that a body occupies, and
  // grains resting on it count as supported.
  w.bodyMask.assign(static_cast<std::size_t>(w.CellCount()), 0);
  struct Case {
    const char* what;
    int x;
    std::vector<int> shardRows;
    int fixedRow, maskRow;
    float surface;
  };
  // A row of -1 means there is none. Grains count only if the column below them is filled down to
  // something firm: rows 14 and 15 over empty cells give the floor at 10, while the same rows
  // above a marked cell at 13 give 16.
  const std::vector<Case> cases = {
      {"a falling stream", 50, {14, 16}, -1, -1, 10},
      {"a falling lump", 52, {14, 15}, -1, -1, 10},
      {"a pile on the floor", 54, {10, 11, 12}, -1, -1, 13},
      {"a pile on a ledge", 56, {15}, 14, -1, 16},
      {"grains held by a body", 58, {14, 15}, -1, 13, 16},
  };
  for (const Case& c : cases) {
    // The columns lie two apart, so one case does not touch the next.
    for (const int r : c.shardRows) w.Set(c.x, r, Element::GlassShards, 0);
    if (c.fixedRow >= 0) w.Set(c.x, c.fixedRow, Element::Stone, 0);
    if (c.maskRow >= 0) w.bodyMask[static_cast<std::size_t>(w.Id(c.x, c.maskRow))] = 1;
    EXPECT_EQ(LifeWorld::SurfaceAt(w, static_cast<float>(c.x), 17, 8), c.surface) << c.what;
  }

  // Shards still falling from a broken pane ahead of a truck: it drives on instead of climbing them.
  const int id = f.Put(Truck, 100, 10);
  f.At(id).direction = 1;
  const float y0 = f.At(id).y;
  // A chequered cloud: even columns start at row 11 and odd ones at 12, with a gap below each
  // shard. Row 10 stays empty, so no shard rests on the floor.
  for (int x = 104; x < 150; ++x)
    for (int y = 11 + x % 2; y < 40; y += 2) w.Set(x, y, Element::GlassShards, 0);
  float high = y0, tilt = 0;
  // The grid is not stepped, so the shards hang in the air for the full 2 s and the truck has to
  // pass through them.
  for (int i = 0; i < 80; ++i) {
    f.life.AdvanceDynamicVehicle(f.At(id), w, Dt, false);
    high = std::max(high, f.At(id).y);
    tilt = std::max(tilt, std::abs(f.At(id).bodyTilt));
  }
  EXPECT_GT(f.At(id).x, 110);
  EXPECT_LT(high, y0 + 1);
  EXPECT_LT(tilt, 0.05f);
}

TEST(VehicleMotion, TiltFollowsASteepSlopeAndStaysBounded) {
  LifeFixture f;
  // A slope of 45 degrees, one row per column from x = 60 up to a height of 200 rows.
  for (int x = 0; x < 320; ++x) f.world->Rect(x, 10, 1, std::clamp(x - 60, 0, 200), Element::Stone);
  const int id = f.Put(Car, 160, 10);
  f.At(id).y = LifeWorld::Ground(*f.world, 160, 200) + 6;
  // Well short of the slope's 0.785, so the car has to turn the rest of the way itself.
  f.At(id).bodyTilt = 0.3f;
  float most = 0;
  for (int i = 0; i < 200; ++i) {
    f.life.AdvanceDynamicVehicle(f.At(id), *f.world, Dt, false);
    most = std::max(most, std::abs(f.At(id).bodyTilt));
  }
  // 1.35 radians are about 77 degrees; the car must not tip beyond that at any tick, not just at
  // the end.
  EXPECT_LE(most, 1.35f);
  // Turned towards the slope; the body's overhang rests on the ramp a little short of 45 degrees.
  EXPECT_GT(f.At(id).bodyTilt, 0.55f);
  EXPECT_LT(f.At(id).bodyTilt, std::numbers::pi_v<float> / 4 + 0.05f);
}

TEST(VehicleMotion, OutlineCachesOfGoneVehiclesArePruned) {
  LifeFixture f;
  const int kept = f.Put(Truck, 60, 10);
  for (int round = 0; round < 100; ++round) {
    f.Put(Car, 200, 10);
    f.Run(1);
    f.life.Erase(200, 10, 30);
    f.Run(1);
    // Entries may outlive their vehicles for a while, hence the allowance of 33. Without any
    // pruning, the 100 cars of this loop would pass that limit.
    ASSERT_LE(f.life.HullCacheCount(), static_cast<std::size_t>(f.life.Count()) + 33) << round;
  }
  EXPECT_EQ(f.life.Count(), 1);
  EXPECT_EQ(f.life.Find(kept)->chassisDamage, 0);
}

// Total mechanical energy of a vehicle: motion, spin and height.
float Energy(const CreatureState& c) {
  // Needs a species with a vehicle profile, because the pointer is used unchecked.
  const VehiclePhysicsProfile& p = *DynamicProps::Vehicle(c.species);
  // The inertia of a solid box with half sides HalfWidth and Top. The 48 below is the same gravity
  // as in the free fall test.
  const float inertia = p.Mass * (p.HalfWidth * p.HalfWidth + p.Top * p.Top) / 3;
  return 0.5f * p.Mass * (c.vx * c.vx + c.vy * c.vy) + 0.5f * inertia * c.angularVelocity * c.angularVelocity +
         p.Mass * 48 * c.y;
}

TEST(VehicleMotion, StaysInTheGridWithoutGainingEnergyOnUnevenGround) {
  LifeFixture f;
  // The fixed seed gives the same bumps on each run with a given standard library, so a failure
  // can be repeated.
  std::mt19937 rng(20261226);
  std::uniform_int_distribution<int> step(-2, 2);
  int h = 20;
  for (int x = 0; x < 320; ++x) {
    // h is the surface row, kept between 12 and 60. The floor already reaches row 10, so only h -
    // 10 rows of stone are added.
    h = std::clamp(h + step(rng), 12, 60);
    f.world->Rect(x, 10, 1, h - 10, Element::Stone);
  }
  // A parked car dropped onto the bumps, and a truck driving to and fro over them.
  const int car = f.Put(Car, 160, 10);
  // At least 60 rows above the highest possible bump, so the car starts in free fall and all its
  // energy is height.
  f.At(car).y = 120;
  const int truck = f.Put(Truck, 60, 10);
  f.At(truck).y = LifeWorld::Ground(*f.world, 60, 100);
  const float start = Energy(f.At(car));
  float carMost = start;
  float truckFastest = 0;
  // 10000 ticks are 250 s, long enough for a small gain per bounce to add up and show.
  for (int i = 0; i < 10000; ++i) {
    f.Run(1);
    for (const int id : {car, truck}) {
      const CreatureState& c = f.At(id);
      ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.vx) && std::isfinite(c.vy)) << i;
      ASSERT_GE(c.x, 0) << i;
      ASSERT_LE(c.x, 320) << i;
      ASSERT_GE(c.y, 0) << i;
      ASSERT_LT(c.y, 300) << i;
    }
    carMost = std::max(carMost, Energy(f.At(car)));
    truckFastest = std::max(truckFastest, std::hypot(f.At(truck).vx, f.At(truck).vy));
  }
  // The 0.1 % allows for rounding in the float sums.
  EXPECT_LE(carMost, start * 1.001f) << "the parked car never gains energy";
  EXPECT_LT(Energy(f.At(car)), 0.9f * start) << "and loses what the fall gave it";
  EXPECT_LT(truckFastest, 2 * DynamicProps::Vehicle(Truck)->Cruise) << "the drive never runs away";
  // Rules out a truck that passes the limits above simply by standing still.
  EXPECT_GT(std::abs(f.At(truck).x - 60), 1) << "the truck drove";
}

}  // namespace
}  // namespace Kestrum2D
