/*
 * Checks how a level's room is built in the grid and how its state is turned into the observation
 * that a run judges. CampaignPlayer sets up a started room with its grid and creatures; the tests
 * then change cells, counters or creatures by hand and ask the room what it sees. Witness judges
 * whether an action at a place is relevant, and CaptureQualification and Observe look for its
 * effect in the world. Positions are grid positions, so on wide grids the room's offset has to be
 * added.
 */
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"

namespace Kestrum2D {
namespace {

constexpr int WoodCode = 4, GlassCode = 24, WaterCode = 2, IceCode = 14;

// A grid of another size for one test; the process-wide size is put back afterwards.
struct GridSize {
  // Member initialisers run before the constructor body, so these hold the old size by the time
  // Configure changes it.
  int w = SandWorld::W, h = SandWorld::H;
  // Make this the first object in a test: worlds built after it get the new size, and they are
  // destroyed before the old size returns.
  GridSize(int width, int height) { SandWorld::Configure(width, height); }
  ~GridSize() { SandWorld::Configure(w, h); }
};

TEST(CampaignWorld, OffsetCentresTheRoom) {
  // Half of the width beyond 320, rounded down: 401 leaves 81 and gives 40. A grid narrower than
  // the room gives 0, not a negative offset.
  EXPECT_EQ(CampaignWorld::OffsetFor(320), 0);
  EXPECT_EQ(CampaignWorld::OffsetFor(401), 40);
  EXPECT_EQ(CampaignWorld::OffsetFor(640), 160);
  EXPECT_EQ(CampaignWorld::OffsetFor(200), 0);
  EXPECT_THROW(CampaignWorld(nullptr), std::invalid_argument);
}

TEST(CampaignWorld, TooSmallAGridIsRefusedUntouched) {
  // One row short of the 240 needed.
  GridSize size(320, 239);
  SandWorld world;
  LifeWorld life;
  // A marker cell. It must survive, which shows that the size is checked before the grid is
  // cleared.
  world.Set(5, 5, WoodCode);
  CampaignWorld room(CampaignCatalog::Get(0));
  try {
    room.Start(world, life, false);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Campaign rooms require at least 320 \u00d7 240 world units.");
  }
  EXPECT_EQ(world.CellAt(5, 5), WoodCode);
  EXPECT_EQ(world.Count(WoodCode), 1);
}

TEST(CampaignWorld, BuildsRoomsAtTheirOffset) {
  GridSize size(640, 300);
  CampaignPlayer p(0);
  ASSERT_EQ(p.room.OffsetX(), 160);
  // The box is x, y, width, height. Its left edge is room x 118 moved by 160.
  EXPECT_EQ(p.room.GoalRegion(), (CellBox{278, 12, 86, 38}));
  // The stopper fills the 14-cell drain gap, x 155..168, exactly.
  for (int x = 150; x < 175; ++x) {
    // 155 to 168 inclusive is 14 cells; the cells beside them must be glass, so that the stopper
    // neither leaks nor overwrites the basin.
    const bool stopper = x >= 155 && x <= 168;
    EXPECT_EQ(p.world.CellAt(x + 160, 90), stopper ? WoodCode : GlassCode) << x;
  }
  EXPECT_EQ(p.world.CellAt(116 + 160, 10), GlassCode);
  EXPECT_EQ(p.world.CellAt(100 + 160, 20), 0);
  // The floor spans the whole grid, not only the room.
  EXPECT_EQ(p.world.CellAt(0, 0), 3);
  // The floor is ten rows deep, 0 to 9, so row 10 is empty out here beyond the room.
  EXPECT_EQ(p.world.CellAt(639, 9), 3);
  EXPECT_EQ(p.world.CellAt(639, 10), 0);
  // Witness positions are grid positions: the stopper at room x 162 is grid x 322.
  EXPECT_TRUE(p.room.Witness(0, 322, 91, nullptr, nullptr));
  // Read as a grid position, x 162 is room x 2, nowhere near the stopper.
  EXPECT_FALSE(p.room.Witness(0, 162, 91, nullptr, nullptr));
}

TEST(CampaignWorld, AuthoredDetails) {
  {
    CampaignPlayer p(7);
    // The stopper covers its gap (x 153..166) and two floor cells either side.
    for (int x = 151; x <= 168; ++x) EXPECT_EQ(p.world.CellAt(x, 98), WoodCode) << x;
    // The first cell past each end of the wood, which pins its exact width.
    EXPECT_EQ(p.world.CellAt(150, 98), GlassCode);
    EXPECT_EQ(p.world.CellAt(169, 98), GlassCode);
  }
  {
    CampaignPlayer p(20);  // the drain stays open: water falls from the start
    for (int x = 203; x <= 216; ++x) EXPECT_EQ(p.world.CellAt(x, 90), 0) << x;
  }
  {
    CampaignPlayer p(22);
    // The bed mixes filings with code 1 in a fixed pattern, so single cells can be checked near
    // both ends.
    EXPECT_EQ(p.world.CellAt(112, 10), CampaignCatalog::IronFilings());
    EXPECT_EQ(p.world.CellAt(113, 10), 1);
    EXPECT_EQ(p.world.CellAt(207, 15), CampaignCatalog::IronFilings());
    EXPECT_EQ(p.world.CellAt(206, 15), 1);
  }
  {
    CampaignPlayer p(8);
    EXPECT_EQ(p.world.Circuits.Devices.size(), 3u);
    // The wire is broken by ten empty cells, with copper on both sides at 136 and 147. A copper
    // line between those two ends closes it.
    for (int x = 137; x <= 146; ++x) EXPECT_EQ(p.world.CellAt(x, 79), 0) << x;
    EXPECT_EQ(p.world.CellAt(136, 79), 8);
    EXPECT_EQ(p.world.CellAt(147, 79), 8);
  }
  {
    CampaignPlayer p(11);
    EXPECT_EQ(p.world.Count(31), 3);
    EXPECT_EQ(p.world.CellAt(160, 26), 31);
  }
}

TEST(CampaignWorld, GateAndBodiesAfterStart) {
  struct Case {
    int level, gate;
    size_t targets, protectedBodies;
  };
  // The gate is the number of cells that a level wants removed, counted at the start, and it is 0
  // for goals that do not work that way. Targets are the creatures the goal measures; protected
  // ones must merely survive.
  for (const Case& c : std::vector<Case>{{2, 224, 0, 0},
                                         {18, 560, 0, 0},
                                         {21, 240, 0, 1},
                                         {26, 240, 0, 1},
                                         {4, 0, 1, 0},
                                         {5, 0, 1, 1},
                                         {6, 0, 2, 0},
                                         {11, 0, 0, 2},
                                         {12, 0, 1, 0},
                                         {15, 0, 0, 1},
                                         {0, 0, 0, 0}}) {
    CampaignPlayer p(c.level);
    EXPECT_EQ(p.room.InitialGate(), c.gate) << c.level;
    EXPECT_EQ(p.room.Targets().size(), c.targets) << c.level;
    EXPECT_EQ(p.room.ProtectedBodies().size(), c.protectedBodies) << c.level;
    for (int id : p.room.Targets()) EXPECT_EQ(p.life.Find(id)->direction, 1.0f);
  }
  CampaignPlayer burning(4);
  // This target is already burning when the level starts, with fire placed near it.
  EXPECT_FLOAT_EQ(burning.life.Find(burning.room.Targets()[0])->burnTime, 4);
  EXPECT_EQ(burning.world.CellAt(160, 41), 5);
}

TEST(CampaignWorld, StartClearsThePreviousWorld) {
  CampaignPlayer p(5);
  // Leaves water, two counters and the creatures of level 5 behind, so the next start has
  // something to clear.
  p.world.Rect(0, 200, 50, 5, WaterCode);
  p.world.Cooled = 9;
  p.life.Pollinated = 4;
  CampaignWorld next(CampaignCatalog::Get(0));
  // The same grid and creature world are reused, but the new room must not inherit anything from
  // them.
  const CampaignRun run = next.Start(p.world, p.life, true);
  EXPECT_TRUE(run.Hard());
  EXPECT_EQ(run.Budget(), 4);
  // Compares addresses: the run refers to the catalogue's own level, not to a copy.
  EXPECT_EQ(&run.Level(), CampaignCatalog::Get(0));
  EXPECT_EQ(p.world.CellAt(10, 202), 0);
  EXPECT_EQ(p.world.Cooled, 0);
  // Level 0 has no creatures, so any left here would be from the previous level.
  EXPECT_EQ(p.life.Count(), 0);
  EXPECT_EQ(p.life.Pollinated, 0);
}

TEST(CampaignWorld, CountsClipAndNormalise) {
  CampaignPlayer p(3);
  const int water = CampaignWorld::Count(p.world, {113, 12, 94, 18}, WaterCode);
  EXPECT_EQ(water, 94 * 18);
  // Negative sizes run back from the corner: 207 - 94 = 113 and 30 - 18 = 12, the same box as
  // above.
  EXPECT_EQ(CampaignWorld::Count(p.world, {207, 30, -94, -18}, WaterCode), water);
  // The parts outside the grid are cut off and do not add to the count.
  EXPECT_EQ(CampaignWorld::Count(p.world, {-50, -50, 1000, 1000}, WaterCode), water);
  // The floor is made of code 3, but this box lies wholly beyond the right edge, so it counts
  // none.
  EXPECT_EQ(CampaignWorld::Count(p.world, {400, 0, 10, 10}, 3), 0);
  p.world.Rect(0, 100, 4, 1, WoodCode);
  // A wood cell with life above 0 no longer counts as unburnt, so three of the four remain.
  p.world.life[static_cast<size_t>(p.world.Id(0, 100))] = 7;
  EXPECT_EQ(CampaignWorld::CountUnburntWood(p.world, {0, 100, 10, 1}), 3);
}

TEST(CampaignWorld, WitnessRules) {
  struct Case {
    int level, token, x, y;
    bool relevant;
  };
  // The same token can pass or fail by place: on level 4, x 123 is inside the zone and 122 is
  // outside. On other levels, such as 1 and 24, the right token counts anywhere.
  for (const Case& c : std::vector<Case>{
           {0, 0, 162, 91, true},    {0, 0, 162, 110, false}, {0, 2, 150, 30, true},  {0, 2, 150, 80, false},
           {0, 4, 150, 30, false},   {1, 2, 5, 200, true},    {16, 15, 300, 200, true}, {1, 5, 160, 20, false},
           {2, 19, 154, 45, true},   {2, 19, 190, 45, false}, {4, 15, 123, 75, true},  {4, 15, 122, 75, false},
           {5, 1016, 160, 20, false}, {7, 1000, 5, 5, true},  {8, 29, 5, 230, true},   {9, 8, 285, 175, true},
           {10, 8, 286, 100, false}, {11, 25, 28, 9, true},   {12, 3, 150, 5, true},   {13, 0, 170, 62, true},
           {14, 163, 150, 30, true}, {15, 1, 120, 30, true},  {15, 3, 171, 30, false}, {17, 241, 160, 41, false},
           {18, 19, 157, 60, true},  {19, 22, 300, 49, true}, {20, 1167, 150, 50, true}, {21, 1168, 176, 10, false},
           {22, 1169, 160, 10, true}, {23, 1168, 113, 10, false}, {23, 1169, 150, 10, true}, {24, 1162, 0, 0, true},
           {25, 1159, 5, 5, true},   {26, 1160, 154, 150, true}, {27, 1167, 100, 10, false}, {3, 2, 150, 30, false},
       }) {
    CampaignWorld room(CampaignCatalog::Get(c.level));
    // The room has not been started and gets no grid or creatures, so the verdict here comes from
    // level, token and position alone.
    EXPECT_EQ(room.Witness(c.token, c.x, c.y, nullptr, nullptr), c.relevant)
        << "level " << c.level << " token " << c.token << " at " << c.x << ", " << c.y;
  }
}

TEST(CampaignWorld, QuenchQualifiesOnlyOnContact) {
  CampaignPlayer p(1);
  // The action is relevant and the coolant is noted, but the input does not qualify until some
  // coolant touches the lava.
  EXPECT_TRUE(p.room.Witness(2, 5, 200, &p.world, &p.life));  // far from the lava
  EXPECT_TRUE(p.room.CoolantAdded());
  EXPECT_FALSE(p.room.CoolantContact());
  EXPECT_FALSE(p.room.Observe(p.world, p.life).QualifiedInput);
  p.world.Set(130, 20, WaterCode);  // on the lava's top row
  EXPECT_TRUE(p.room.Observe(p.world, p.life).QualifiedInput);
  // The contact is remembered, so the input stays qualified when the water is gone.
  p.world.Set(130, 20, 0);
  EXPECT_TRUE(p.room.Observe(p.world, p.life).QualifiedInput);  // latched
}

TEST(CampaignWorld, PollinationHelpNeedsWetRootsOrAPlacedBee) {
  CampaignPlayer p(5);
  EXPECT_TRUE(p.room.Witness(2, 300, 200, &p.world, &p.life));
  EXPECT_TRUE(p.room.RootsRequested());
  // Watering is recorded as a request; it turns into help when the roots are really wet.
  EXPECT_FALSE(p.room.PollinationHelped());  // the roots are still dry
  // The room's own bee pollinating at the flower does not count.
  CreatureState& flower = *p.life.Find(p.room.Targets()[0]);
  // With pollen on the flower and a bee in action beside it, the one thing missing is that the
  // player placed the bee.
  flower.pollen = 1;
  CreatureState& roomBee = *p.life.Find(p.room.ProtectedBodies()[0]);
  roomBee.x = flower.x;
  roomBee.y = flower.y + 10;
  roomBee.action = 7;
  // From here on a placed bee is expected, yet the room's own bee still must not pass for it.
  EXPECT_TRUE(p.room.Witness(1019, 300, 200, &p.world, &p.life));
  EXPECT_FALSE(p.room.PollinationHelped());
  // Copied before the spawn adds to the creature list, so the checks below do not depend on the
  // older reference.
  const float fx = flower.x, fy = flower.y;
  // Kind 19 is the creature behind token 1019. With the flower and the room's bee it makes three.
  p.life.Spawn(19, fx + 30, fy + 10, p.world);
  ASSERT_EQ(p.life.Count(), 3);
  CreatureState& bee = p.life.Creatures().back();
  bee.action = 7;
  p.room.CaptureQualification(p.world, &p.life);
  EXPECT_FALSE(p.room.PollinationHelped());  // 30 cells away
  // Five cells to the side is near enough, and the next capture accepts the bee.
  bee.x = fx + 5;
  p.room.CaptureQualification(p.world, &p.life);
  EXPECT_TRUE(p.room.PollinationHelped());
}

// The observation of each goal kind, read from the grid counters, region counts and bodies.
TEST(CampaignWorld, ObservationPerGoal) {
  struct Case {
    int level;
    // Run on a started room, in place of simulated play, so each case sets exactly the state it
    // needs.
    std::function<void(CampaignPlayer&)> change;
    // Counts follow from the box sizes: 10 x 10 water is 100 on level 0, and 8 x 24 cleared cells
    // are 192 on level 26. Cells that are alight count too, 8 x 20 = 160 on level 21. Level 12
    // cuts x 250.7 down to 250. On level 6 a growth of 0.94 counts as grown and 0.93 does not.
    int value;
    // Stable often needs proof of the right cause: on level 2 the 80 missing cells count, but the
    // goal is stable once something has corroded. Level 15 likewise wants an explosion, and level
    // 11 wants every launched rocket to have burst. The loss flags are independent of the value:
    // on level 4 a reaction of 2 loses the target although the value is 1. A protected creature is
    // lost at health 39 on level 5, but already at 84 on level 15.
    bool stable, targetLost, protectedLost, qualified;
  };
  // The return type has to be spelled out; without it the lambda would return a copy and the
  // changes would never reach the creature.
  auto target = [](CampaignPlayer& p, int i = 0) -> CreatureState& { return *p.life.Find(p.room.Targets()[i]); };
  auto guarded = [](CampaignPlayer& p) -> CreatureState& { return *p.life.Find(p.room.ProtectedBodies()[0]); };
  const std::vector<Case> cases = {
      {0, [](CampaignPlayer& p) { p.world.Rect(130, 12, 10, 10, WaterCode); }, 100, true, false, false, true},
      {1, [](CampaignPlayer& p) { p.world.Cooled = 70; }, 70, false, false, false, false},
      {1, [](CampaignPlayer& p) { p.world.Cooled = 70; p.world.Set(120, 25, 168); p.room.Witness(15, 0, 0, &p.world, &p.life); },
       70, true, false, false, true},
      {2, [](CampaignPlayer& p) { p.world.Rect(150, 12, 8, 10, 0); }, 80, false, false, false, true},
      {2, [](CampaignPlayer& p) { p.world.Rect(150, 12, 8, 10, 0); p.world.Corroded = 1; }, 80, true, false, false, true},
      {3, [](CampaignPlayer& p) { p.world.Rect(113, 12, 10, 9, IceCode); }, 90, true, false, false, true},
      {4, [](CampaignPlayer&) {}, 0, true, false, false, true},
      {4, [&](CampaignPlayer& p) { target(p).burnTime = 0; }, 1, true, false, false, true},
      {4, [&](CampaignPlayer& p) { target(p).burnTime = 0; target(p).health = 40; }, 0, true, false, false, true},
      {4, [&](CampaignPlayer& p) { target(p).health = 0; }, 0, true, true, false, true},
      {4, [&](CampaignPlayer& p) { target(p).burnTime = 0; target(p).reaction = 2; }, 1, true, true, false, true},
      {5, [&](CampaignPlayer& p) { target(p).pollen = 1; }, 1, false, false, false, false},
      {5, [&](CampaignPlayer& p) { target(p).pollen = 1; p.life.Pollinated = 1; }, 1, true, false, false, false},
      {5, [&](CampaignPlayer& p) { guarded(p).health = 39; }, 0, false, false, true, false},
      {6, [&](CampaignPlayer& p) { target(p, 0).growth = 1; target(p, 1).growth = 0.94f; }, 2, true, false, false, true},
      {6, [&](CampaignPlayer& p) { target(p, 0).growth = 1; target(p, 1).growth = 0.93f; }, 1, true, false, false, true},
      {7, [](CampaignPlayer& p) { p.world.Rect(93, 12, 134, 10, WaterCode); p.life.Spawn(0, 150.5f, 15.5f, p.world); },
       1, true, false, false, true},
      {7, [](CampaignPlayer& p) { p.world.Rect(93, 12, 10, 10, WaterCode); p.life.Spawn(0, 95.5f, 15.5f, p.world); },
       1, false, false, false, true},
      {7, [](CampaignPlayer& p) { p.world.Rect(20, 100, 10, 10, WaterCode); p.life.Spawn(0, 25, 105, p.world); p.life.Creatures()[0].health = 0; },
       0, false, true, false, true},
      {8, [](CampaignPlayer& p) { p.world.Circuits.PoweredLamps = 1; }, 1, true, false, false, true},
      {11, [](CampaignPlayer& p) { p.world.Fireworks.Launched = 3; p.world.Fireworks.Burst = 2; }, 3, false, false, false, true},
      {11, [](CampaignPlayer& p) { p.world.Fireworks.Launched = 3; p.world.Fireworks.Burst = 3; }, 3, true, false, false, true},
      {12, [&](CampaignPlayer& p) { target(p).x = 250.7f; }, 250, true, false, false, true},
      {12, [&](CampaignPlayer& p) { target(p).x = 250.7f; target(p).health = 39; }, 0, true, false, false, true},
      {15, [](CampaignPlayer& p) { p.world.Rect(136, 12, 6, 18, 0); }, 1, false, false, false, true},
      {15, [&](CampaignPlayer& p) { p.world.Rect(136, 12, 6, 18, 0); p.world.Rect(136, 50, 6, 17, 0); p.world.Explosions = 1; },
       2, true, false, false, true},
      {15, [&](CampaignPlayer& p) { guarded(p).health = 84; }, 0, false, false, true, true},
      {17, [](CampaignPlayer& p) { p.world.Rect(150, 37, 6, 7, 0); }, 1, false, false, false, true},
      {21, [](CampaignPlayer& p) { for (int y = 10; y < 30; ++y) for (int x = 150; x < 158; ++x) p.world.life[static_cast<size_t>(p.world.Id(x, y))] = 3; },
       160, false, false, false, true},
      {26, [](CampaignPlayer& p) { p.world.Rect(150, 10, 8, 24, 0); p.world.Burned = 2; }, 192, true, false, false, true},
      {22, [](CampaignPlayer& p) { p.world.Rect(145, 20, 5, 7, CampaignCatalog::IronFilings()); }, 35, true, false, false, true},
      {25, [](CampaignPlayer& p) { p.world.Circuits.PoweredLamps = 1; }, 1, true, false, false, true},
  };
  for (const Case& c : cases) {
    // A new player for each case, so counters and latched input cannot leak into the next one.
    CampaignPlayer p(c.level);
    c.change(p);
    // Observed straight after the change with no step in between, so the simulation cannot alter
    // what was set.
    const CampaignObservation o = p.room.Observe(p.world, p.life);
    SCOPED_TRACE(testing::Message() << "level " << c.level << " value " << o.Value);
    EXPECT_EQ(o.Value, c.value);
    EXPECT_EQ(o.Stable, c.stable);
    EXPECT_EQ(o.TargetLost, c.targetLost);
    EXPECT_EQ(o.ProtectedLost, c.protectedLost);
    EXPECT_EQ(o.QualifiedInput, c.qualified);
  }
}

}  // namespace
}  // namespace Kestrum2D
