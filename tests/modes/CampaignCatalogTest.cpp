/*
 * Checks the campaign level catalogue against a second copy of its data held here, so an edit on
 * one side alone makes a test fail. Level ids from 0 to 27 tie everything together: the same id
 * looks up the level, its hint spot and its camera rectangles, and the hint's token must be among
 * that level's tools. Ids just outside that range are tried too, because the lookups answer them
 * in different ways: a null level, a false return with a cleared spot, or a default rectangle. The
 * tests change no shared state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "modes/campaign/CampaignCatalog.h"

namespace Kestrum2D {
namespace {

using G = CampaignGoal;

// The level table as the rooms were authored: goal, target, species, tools, budget, gold moves,
// time limit, hold, silver and gold seconds, region.
struct Row {
  // The rows below are filled by position, so the field order here is part of the data. Swapping
  // two neighbours of the same type, such as target and species, would still compile and only show
  // up as failed comparisons.
  int id;
  const char* title;
  G goal;
  // A species of -1 means the goal names none. Zero cannot serve for that, because level 7 uses
  // species 0.
  int target, species;
  std::vector<int> tools;
  // In each row gold equals half the budget rounded up: 8 gives 4, and 3 gives 2. A new row that
  // breaks this pattern needs a look at how GoldActions gets its value.
  int budget, gold;
  // Each row keeps goldSeconds below silver and silver below limit, as in level 0 with 15, 24 and
  // 45.
  float limit, hold, silver, goldSeconds;
  CellBox region;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for callers.
const std::vector<Row>& Authored() {
  static const std::vector<Row> rows = {
      {0, "Catch the cascade", G::FillBasin, 100, -1, {0, 2, 4}, 8, 4, 45, 2, 24, 15, {118, 12, 86, 38}},
      {1, "Stone from lava", G::Quench, 70, -1, {2, 15}, 12, 6, 45, 1, 24, 14, {115, 12, 90, 32}},
      {2, "A careful solvent", G::DissolveGate, 70, -1, {19, 2}, 12, 6, 50, 1, 28, 16, {150, 12, 8, 28}},
      {3, "Deep freeze", G::Freeze, 90, -1, {15}, 14, 7, 60, 2, 36, 22, {113, 12, 94, 30}},
      {4, "Save the sunflower", G::RescueBody, 1, 17, {2, 15}, 10, 5, 35, 3, 20, 10, {138, 10, 44, 58}},
      {5, "First pollination", G::Pollinate, 1, 16, {2, 1019, 1016}, 10, 5, 60, 2, 36, 22, {126, 10, 68, 58}},
      {6, "A garden takes root", G::Grow, 2, -1, {2, 170, 189}, 14, 7, 70, 2, 42, 28, {84, 10, 152, 45}},
      {7, "A living pond", G::FishHabitat, 1, 0, {0, 2, 1000, 1029}, 12, 6, 60, 6, 36, 24, {90, 12, 140, 38}},
      {8, "Close the loop", G::Power, 1, -1, {8, 29}, 6, 3, 35, 2, 18, 8, {0, 0, 320, 240}},
      {9, "Bridge the break", G::Power, 1, -1, {8, 29}, 10, 5, 50, 3, 28, 16, {0, 0, 320, 240}},
      {10, "Power through the spill", G::Power, 2, -1, {8, 24, 29, 0}, 14, 7, 65, 6, 40, 24, {0, 0, 320, 240}},
      {11, "Three-stage sky show", G::Fireworks, 3, -1, {5, 22, 25}, 6, 3, 55, 2, 35, 22, {0, 14, 320, 150}},
      {12, "Delivery route", G::Delivery, 248, 61, {4, 3, 0}, 12, 6, 55, 0, 38, 24, {242, 12, 50, 38}},
      {13, "Clear the patrol route", G::Delivery, 248, 96, {0, 4}, 8, 4, 45, 0, 30, 20, {242, 12, 50, 38}},
      {14, "Garage rescue", G::RescueBody, 1, 22, {2, 163, 231}, 10, 5, 35, 3, 20, 10, {125, 10, 72, 45}},
      {15, "Precision demolition", G::Demolish, 2, 148, {3, 208, 5}, 10, 5, 55, 4, 34, 20, {136, 12, 6, 56}},
      {16, "Lava lake", G::Quench, 900, -1, {2, 15}, 12, 6, 60, 1, 36, 22, {58, 12, 204, 32}},
      {17, "Alkali splash", G::Demolish, 1, -1, {241, 242}, 6, 3, 40, 1, 24, 12, {150, 37, 6, 8}},
      {18, "Acid vault", G::DissolveGate, 200, -1, {19}, 10, 5, 70, 1, 45, 28, {150, 12, 14, 40}},
      {19, "Grand finale", G::Fireworks, 5, -1, {5, 22, 25}, 6, 3, 70, 2, 45, 30, {0, 14, 320, 150}},
      {20, "Cold snap", G::Freeze, 100, -1, {1167}, 4, 2, 45, 1, 25, 12, {196, 40, 28, 50}},
      {21, "Fire break", G::Burn, 190, -1, {1168}, 4, 2, 45, 0.5f, 20, 8, {150, 10, 8, 30}},
      {22, "Iron sweep", G::Collect, 35, -1, {1169}, 4, 2, 60, 1, 30, 15, {145, 10, 30, 40}},
      {23, "Locked crate", G::Collect, 60, -1, {1168, 1169}, 6, 3, 70, 1, 40, 25, {150, 10, 32, 40}},
      {24, "Hot spring", G::FillBasin, 50, -1, {1162}, 3, 2, 45, 1, 30, 22, {137, 72, 34, 20}},
      {25, "Spark gap", G::Power, 1, -1, {1159}, 3, 2, 30, 2, 20, 10, {200, 108, 60, 20}},
      {26, "Meteor strike", G::Burn, 190, -1, {1160}, 3, 2, 30, 0.5f, 20, 12, {150, 10, 8, 30}},
      {27, "Twin beacons", G::Power, 2, -1, {1159}, 4, 2, 40, 2, 25, 12, {40, 108, 240, 20}},
  };
  return rows;
}

TEST(CampaignCatalog, LevelsMatchTheAuthoredTable) {
  // The loop visits only the rows of the local table, so a level added to the catalogue alone
  // would go unnoticed without this count.
  ASSERT_EQ(CampaignCatalog::Levels().size(), 28u);
  for (const Row& row : Authored()) {
    // Adds the level id to each failure message in this pass, which is why the expectations below
    // do not print it themselves.
    SCOPED_TRACE(row.id);
    const CampaignLevel* l = CampaignCatalog::Get(row.id);
    // Must be an ASSERT: the lines after it dereference the pointer, and an EXPECT would carry on
    // into a null access.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Id, row.id);
    // Rooms hold four levels each and Number counts from 1 within the room. Level 17 gives room 17
    // / 4 = 4 and number 17 % 4 + 1 = 2.
    EXPECT_EQ(l->Room, row.id / 4);
    EXPECT_EQ(l->Number, row.id % 4 + 1);
    EXPECT_EQ(l->Title, row.title);
    EXPECT_EQ(l->Goal, row.goal);
    EXPECT_EQ(l->Target, row.target);
    EXPECT_EQ(l->TargetSpecies, row.species);
    // Compares the whole list, so the order of the tools matters as well as their presence.
    EXPECT_EQ(l->Tools, row.tools);
    EXPECT_EQ(l->ActionBudget, row.budget);
    EXPECT_EQ(l->GoldActions(), row.gold);
    EXPECT_FLOAT_EQ(l->TimeLimit, row.limit);
    EXPECT_FLOAT_EQ(l->HoldSeconds, row.hold);
    EXPECT_FLOAT_EQ(l->SilverSeconds, row.silver);
    EXPECT_FLOAT_EQ(l->GoldSeconds, row.goldSeconds);
    EXPECT_EQ(l->Region, row.region);
    EXPECT_FALSE(l->Objective.empty());
    EXPECT_FALSE(l->Hint.empty());
    for (int token : row.tools) EXPECT_TRUE(l->Allows(token));
    // No row lists 999, so this catches an Allows that accepts everything, which the loop above
    // would let pass.
    EXPECT_FALSE(l->Allows(999));
  }
  // The first id past the end and the first below zero must both give null instead of reading
  // outside the table.
  EXPECT_EQ(CampaignCatalog::Get(28), nullptr);
  EXPECT_EQ(CampaignCatalog::Get(-1), nullptr);
}

TEST(CampaignCatalog, RoomsTextsAndFailures) {
  const auto& rooms = CampaignCatalog::Rooms();
  // Stops the test before the fixed indexes below could read past the end of a shorter list.
  ASSERT_EQ(rooms.size(), 7u);
  EXPECT_EQ(rooms[0].Name, "Matter studio");
  EXPECT_EQ(rooms[3].Subtitle, "Routes, rescue and controlled demolition");
  EXPECT_EQ(rooms[5].Glyph, "Tools");
  EXPECT_FLOAT_EQ(rooms[4].Accent[2], 1.0f);
  EXPECT_EQ(CampaignCatalog::Get(7)->Objective, "Place a goldfish in the full pond and keep it healthy.");
  EXPECT_EQ(CampaignCatalog::Get(27)->Hint, "Each coil zaps only the closest metal. One coil per lamp, well away from the rod.");
  // Levels 4, 12 and 17 have a failure text that fits their goal, while level 0 shows the general
  // sentence.
  EXPECT_EQ(CampaignCatalog::Get(4)->Failure, "The rescue target was lost. Retry and cool the fire sooner.");
  EXPECT_EQ(CampaignCatalog::Get(12)->Failure, "The vehicle was damaged. Retry and rebuild the route.");
  EXPECT_EQ(CampaignCatalog::Get(17)->Failure,
            "The truck took too much blast damage. Repair the shield or place smaller charges farther away.");
  EXPECT_EQ(CampaignCatalog::Get(0)->Failure, "A protected object was damaged. Retry with a safer solution.");
}

TEST(CampaignCatalog, StockLimits) {
  struct Case {
    int level, token, limit;
  };
  // Limits belong to a pair of level and tool: token 8 has 80 in level 8, -1 in level 9 and 900 in
  // level 10. Every token here is among its level's tools, so -1 does not mean that the tool is
  // forbidden.
  for (const Case& c : std::vector<Case>{{8, 8, 80}, {9, 8, -1}, {10, 8, 900}, {10, 24, 360}, {15, 3, 160},
                                         {15, 208, 80}, {15, 5, -1}, {16, 2, 350}, {16, 15, 350}, {17, 241, 40},
                                         {17, 242, 40}, {0, 2, -1}, {0, 0, -1}, {20, 1167, -1}})
    EXPECT_EQ(CampaignCatalog::Get(c.level)->StockLimit(c.token), c.limit) << c.level << " " << c.token;
}

TEST(CampaignCatalog, StatusTexts) {
  struct Case {
    int level;
    const char* qualifying;
    const char* stability;
  };
  // Levels with the same goal are listed together because the goal alone does not settle the text.
  // Among the Power levels, 8 and 25 ask for different first actions, while the lamp wording
  // follows the target: one lamp for 8 and 25, both for 10 and 27.
  for (const Case& c : std::vector<Case>{
           {0, "Release water into the lower basin", "Catch more water in the lower basin"},
           {24, "Put the geyser where its water lands in the cup", "Let the geyser fill the cup"},
           {3, "Bring snow into the pool", "Let the pool turn to ice"},
           {20, "Aim the freeze beam across the falling water", "Let the waterfall freeze solid"},
           {8, "Repair the circuit and close its switch", "Keep the lamp powered"},
           {10, "Repair the circuit and close its switch", "Keep both lamps powered"},
           {25, "Place a Tesla coil within reach of a lamp's wire", "Keep the lamp powered"},
           {27, "Place a Tesla coil within reach of a lamp's wire", "Keep both lamps powered"},
           {19, "Ignite the launch rail", "Wait for all three fireworks to burst"},
           {12, "Repair the road gap", "Keep the vehicle safe until it reaches the bay"},
           {13, "Clear the barricade", "Keep the vehicle safe until it reaches the bay"},
           {17, "Drop an alkali metal into open water", "Break both glass panels and keep the truck safe"},
           {15, "Place and ignite a small charge", "Break both glass panels and keep the truck safe"},
           {26, "Drop a meteor onto the wooden tower", "Let the tower burn down"},
           {21, "Bring flame to the wooden barricade", "Let the barricade burn down"},
           {23, "Burn the crate open, then use the magnet", "Keep the iron filings on the pad"},
           {22, "Place the magnet near the iron", "Keep the iron filings on the pad"},
           {5, "Water the roots or bring a bee to the flower", "Let a bee reach the flower"},
       }) {
    EXPECT_EQ(CampaignCatalog::Get(c.level)->QualifyingAction(), c.qualifying) << c.level;
    EXPECT_EQ(CampaignCatalog::Get(c.level)->StabilityAction(), c.stability) << c.level;
  }
}

TEST(CampaignCatalog, HintSpots) {
  // One variable is reused for all the calls on purpose, so that values left over from an earlier
  // success can be detected.
  LevelHints::Spot spot;
  ASSERT_TRUE(LevelHints::TryGet(0, spot));
  EXPECT_EQ(spot, (LevelHints::Spot{0, 162, 91}));
  ASSERT_TRUE(LevelHints::TryGet(17, spot));
  EXPECT_EQ(spot, (LevelHints::Spot{242, 160, 44}));
  ASSERT_TRUE(LevelHints::TryGet(27, spot));
  EXPECT_EQ(spot, (LevelHints::Spot{1159, 100, 10}));
  EXPECT_FALSE(LevelHints::TryGet(28, spot));
  // The spot still held level 27's values before the failed call. It equals a default Spot only if
  // TryGet clears its output on failure too.
  EXPECT_EQ(spot, LevelHints::Spot{});
  EXPECT_FALSE(LevelHints::TryGet(-1, spot));
  // Every hint points at a tool of its level.
  for (int id = 0; id < 28; ++id) {
    ASSERT_TRUE(LevelHints::TryGet(id, spot));
    EXPECT_TRUE(CampaignCatalog::Get(id)->Allows(spot.Token)) << id;
  }
}

TEST(CampaignCatalog, ViewRectangles) {
  EXPECT_EQ(CampaignCatalog::ViewBounds(0), Engine::Rect(98, 0, 124, 146));
  EXPECT_EQ(CampaignCatalog::ViewBounds(19), Engine::Rect(0, 0, 320, 190));
  // Ids on either side of the range share one default view instead of failing.
  EXPECT_EQ(CampaignCatalog::ViewBounds(-1), Engine::Rect(112, 0, 108, 108));
  EXPECT_EQ(CampaignCatalog::ViewBounds(28), Engine::Rect(112, 0, 108, 108));
  EXPECT_EQ(CampaignCatalog::CloseBounds(8), Engine::Rect(90, 50, 115, 55));
  EXPECT_EQ(CampaignCatalog::CloseBounds(11), Engine::Rect(0, 0, 320, 100));
  // An unknown id gets the default view shrunk to 70 percent about its centre: 108 * 0.7 = 75.6
  // wide, moved in by 108 * 0.15 = 16.2, so x is 112 + 16.2 = 128.2. These products are not exact
  // in float, hence the tolerances.
  const Engine::Rect close = CampaignCatalog::CloseBounds(-5);
  EXPECT_NEAR(close.x, 128.2f, 1e-4f);
  EXPECT_NEAR(close.y, 16.2f, 1e-4f);
  EXPECT_NEAR(close.width, 75.6f, 1e-4f);
  EXPECT_NEAR(close.height, 75.6f, 1e-4f);
  // Level 11 has a cursor of its own: the centre of its region would be (160, 89).
  EXPECT_EQ(CampaignCatalog::InitialCursor(*CampaignCatalog::Get(11)), Engine::Vec2(57, 27));
  // Here the cursor is the region's centre: 118 + 86 / 2 = 161 and 12 + 38 / 2 = 31.
  EXPECT_EQ(CampaignCatalog::InitialCursor(*CampaignCatalog::Get(0)), Engine::Vec2(161, 31));
}

// The framing of every level holds its goal region's centre and its hint spot, so the player
// sees where to act (levels 20-27 included).
TEST(CampaignCatalog, EveryViewShowsItsGoalAndHint) {
  for (int id = 0; id < 28; ++id) {
    const Engine::Rect view = CampaignCatalog::ViewBounds(id);
    LevelHints::Spot spot;
    ASSERT_TRUE(LevelHints::TryGet(id, spot));
    const CampaignLevel& l = *CampaignCatalog::Get(id);
    // Regions as wide as the room, those of levels 8 to 11 and 19, are left out of the cursor
    // check. Their hint spots are still checked below.
    if (l.Region.w < 320) {
      EXPECT_TRUE(view.Contains(CampaignCatalog::InitialCursor(l))) << id;
    }
    // Half a unit is added to Y, so level 17's spot (160, 44) is tested at (160, 44.5), inside its
    // row and not on the row's edge.
    EXPECT_TRUE(view.Contains({static_cast<float>(spot.X), static_cast<float>(spot.Y) + 0.5f})) << id;
  }
}

// No tool list in the table contains 226, so the level comparison would not notice a change of
// this number.
TEST(CampaignCatalog, IronFilingsIsAnAddedMaterial) { EXPECT_EQ(CampaignCatalog::IronFilings(), 226); }

}  // namespace
}  // namespace Kestrum2D
