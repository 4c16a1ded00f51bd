// The authored campaign: rooms, levels, their texts, allowances, hint spots and view boxes.
#include "modes/campaign/CampaignTables.h"

namespace Kestrum2D::CampaignTables {

using G = CampaignGoal;

// Room ids 0 to 6 equal their row positions. LevelRow has no room field; the 28 levels run in
// groups of four whose themes follow this room order, so ids 8 to 11, for example, are the three
// circuits and the first fireworks show.
const std::vector<CampaignRoom>& RoomRows() {
  // Built on the first call, which C++ guards against concurrent first use, and kept until the
  // program ends. Being local to the function, it is ready even when another file's static
  // initialiser asks for it. The other row functions here follow the same pattern and hand out
  // const references, not copies.
  static const std::vector<CampaignRoom> rows = {
      {0, "Matter studio", "Flow, heat and change", "Water", {0.36f, 0.73f, 0.86f, 1}},
      {1, "Living garden", "Rescue, grow and restore", "Leaf", {0.63f, 0.78f, 0.36f, 1}},
      {2, "Power workshop", "Build working chains", "Spark", {0.95f, 0.7f, 0.3f, 1}},
      {3, "Test garage", "Routes, rescue and controlled demolition", "Car", {0.94f, 0.45f, 0.34f, 1}},
      {4, "Chaos lab", "Bursts, acids and grand finales", "Spark", {0.49f, 0.3f, 1, 1}},
      {5, "Toy workshop", "Freeze, burn and pull", "Tools", {0.98f, 0.55f, 0.18f, 1}},
      {6, "Wild forces", "Geysers, sparks and meteors", "Spark", {0.27f, 0.47f, 0.96f, 1}},
  };
  return rows;
}

// Ids equal row positions, 0 to 27. LevelTexts, HintRows and ViewRows pair with them by position
// alone, so a level inserted in the middle needs a row at the same place in those three, and
// StockRows needs its level numbers moved. A target species of -1 names no species. In each row
// gold is below silver and silver below the time limit; keep that order when retuning. The two
// delivery levels, 12 and 13, have a hold of 0.
const std::vector<LevelRow>& LevelRows() {
  // id, title, goal, target, target species, tools, budget, time limit, hold, silver, gold, region
  static const std::vector<LevelRow> rows = {
      {0, "Catch the cascade", G::FillBasin, 100, -1, {0, 2, 4}, 8, 45, 2, 24, 15, {118, 12, 86, 38}},
      {1, "Stone from lava", G::Quench, 70, -1, {2, 15}, 12, 45, 1, 24, 14, {115, 12, 90, 32}},
      {2, "A careful solvent", G::DissolveGate, 70, -1, {19, 2}, 12, 50, 1, 28, 16, {150, 12, 8, 28}},
      {3, "Deep freeze", G::Freeze, 90, -1, {15}, 14, 60, 2, 36, 22, {113, 12, 94, 30}},
      {4, "Save the sunflower", G::RescueBody, 1, 17, {2, 15}, 10, 35, 3, 20, 10, {138, 10, 44, 58}},
      {5, "First pollination", G::Pollinate, 1, 16, {2, 1019, 1016}, 10, 60, 2, 36, 22, {126, 10, 68, 58}},
      {6, "A garden takes root", G::Grow, 2, -1, {2, 170, 189}, 14, 70, 2, 42, 28, {84, 10, 152, 45}},
      {7, "A living pond", G::FishHabitat, 1, 0, {0, 2, 1000, 1029}, 12, 60, 6, 36, 24, {90, 12, 140, 38}},
      {8, "Close the loop", G::Power, 1, -1, {8, 29}, 6, 35, 2, 18, 8, {0, 0, 320, 240}},
      {9, "Bridge the break", G::Power, 1, -1, {8, 29}, 10, 50, 3, 28, 16, {0, 0, 320, 240}},
      {10, "Power through the spill", G::Power, 2, -1, {8, 24, 29, 0}, 14, 65, 6, 40, 24, {0, 0, 320, 240}},
      {11, "Three-stage sky show", G::Fireworks, 3, -1, {5, 22, 25}, 6, 55, 2, 35, 22, {0, 14, 320, 150}},
      {12, "Delivery route", G::Delivery, 248, 61, {4, 3, 0}, 12, 55, 0, 38, 24, {242, 12, 50, 38}},
      {13, "Clear the patrol route", G::Delivery, 248, 96, {0, 4}, 8, 45, 0, 30, 20, {242, 12, 50, 38}},
      {14, "Garage rescue", G::RescueBody, 1, 22, {2, 163, 231}, 10, 35, 3, 20, 10, {125, 10, 72, 45}},
      {15, "Precision demolition", G::Demolish, 2, 148, {3, 208, 5}, 10, 55, 4, 34, 20, {136, 12, 6, 56}},
      {16, "Lava lake", G::Quench, 900, -1, {2, 15}, 12, 60, 1, 36, 22, {58, 12, 204, 32}},
      {17, "Alkali splash", G::Demolish, 1, -1, {241, 242}, 6, 40, 1, 24, 12, {150, 37, 6, 8}},
      {18, "Acid vault", G::DissolveGate, 200, -1, {19}, 10, 70, 1, 45, 28, {150, 12, 14, 40}},
      {19, "Grand finale", G::Fireworks, 5, -1, {5, 22, 25}, 6, 70, 2, 45, 30, {0, 14, 320, 150}},
      {20, "Cold snap", G::Freeze, 100, -1, {1167}, 4, 45, 1, 25, 12, {196, 40, 28, 50}},
      {21, "Fire break", G::Burn, 190, -1, {1168}, 4, 45, 0.5f, 20, 8, {150, 10, 8, 30}},
      {22, "Iron sweep", G::Collect, 35, -1, {1169}, 4, 60, 1, 30, 15, {145, 10, 30, 40}},
      {23, "Locked crate", G::Collect, 60, -1, {1168, 1169}, 6, 70, 1, 40, 25, {150, 10, 32, 40}},
      {24, "Hot spring", G::FillBasin, 50, -1, {1162}, 3, 45, 1, 30, 22, {137, 72, 34, 20}},
      {25, "Spark gap", G::Power, 1, -1, {1159}, 3, 30, 2, 20, 10, {200, 108, 60, 20}},
      {26, "Meteor strike", G::Burn, 190, -1, {1160}, 3, 30, 0.5f, 20, 12, {150, 10, 8, 30}},
      {27, "Twin beacons", G::Power, 2, -1, {1159}, 4, 40, 2, 25, 12, {40, 108, 240, 20}},
  };
  // The regions above are in room coordinates and follow shapes drawn by CampaignWorld::BuildRoom,
  // so moving one means moving the other. In level 2 the region is exactly the wood gate, 8 x 28 =
  // 224 cells. In level 1 it is the inside of the basin: x 112 plus a 3-cell wall is 115, width 96
  // less two walls is 90, and y 10 plus the 2-cell floor is 12.
  return rows;
}

// The rows carry no id, so the position is the level id and a swapped pair would show the wrong
// text without any error. Some texts repeat numbers from LevelRows: level 8 speaks of two seconds,
// level 10 of six and level 15 of four, each equal to that row's hold, and the fireworks levels
// name their targets of three and five.
const std::vector<LevelText>& LevelTexts() {
  static const std::vector<LevelText> rows = {
      {"Catch the falling water in the lower basin.", "Open the wood stopper above the basin. Keep the glass walls intact."},
      {"Cool the lava until it turns into stone.", "Pour water into the lava cup. Steam needs room to escape."},
      {"Use acid to break down the wood gate.", "Drip acid onto the marked wood. Glass contains the acid."},
      {"Make ice in the pool.", "Add snow to the pool and let the cold spread."},
      {"Extinguish the sunflower and keep it alive.", "Pour water onto its burning petals. A gentle shower beats a deep flood."},
      {"Help the bee pollinate the wildflowers.", "Water the flower roots, then let the bee find the bloom."},
      {"Grow both flower beds to full size.", "Water the root channels on either side. Avoid flooding the stems."},
      {"Place a goldfish in the full pond and keep it healthy.", "Open the reservoir, wait for the pond to fill, then place the fish under water."},
      {"Repair the small gap, then power the lamp.", "Use the copper to join the small wire gap. Choose Switch and tap it, then keep the lamp lit for two seconds."},
      {"Route copper around the glass block.", "Glass blocks the direct path. Route your wire above or below it, then choose Switch and tap it to light the lamp."},
      {"Keep both lamps lit through the acid spill.", "Acid will fall across the missing wire. Route copper above the vial, or catch the acid in glass. Choose Switch and tap it; hold both lights for six seconds."},
      {"Launch three fireworks without harming the garden.", "Ignite the fuse on the raised launch rail. Keep the flame away from the flowers."},
      {"Guide the truck to the right-hand loading bay.", "Repair the road gap with a flat wood bridge before pressing Play."},
      {"Let the police car reach the right-hand exit.", "Erase the wood barricade, leaving the road intact."},
      {"Extinguish the parked car and keep it intact.", "Shower its roof with water. Burning fuel spreads if you leave it alone."},
      {"Break both panels. Keep the truck safe.", "Repair the shield opening or place charges on the far side of the glass. Use small TNT charges, then ignite them. Keep the truck safe for four seconds after both panels break."},
      {"Cool the whole lava lake into stone.", "Water and snow are limited. Thin lines from the edges inward cool the most, and steam needs room to escape."},
      {"Break the glass panel standing in the pool.", "Oil keeps alkali metals calm. Find the open water beside the panel, and choose the metal that bursts hardest."},
      {"Eat through the wooden vault door.", "Pour acid down the glass channel onto the top of the door. Keep pouring as it sinks."},
      {"Launch five fireworks in one show.", "Light the start of the long fuse and watch the chain run along the rail."},
      {"Freeze the waterfall before the tank fills.", "Glass blocks the freeze beam. Find a spot where the beam crosses the falling water."},
      {"Burn down the wooden barricade. Keep the flower safe.", "The flamethrower only reaches a short way. Get close to the wood."},
      {"Gather iron filings onto the pad.", "The magnet pulls only iron, and only nearby. Find the spot that reaches both piles."},
      {"Free the iron filings and gather them on the pad.", "Wood holds the filings in. Burn the crate open, then pull them out."},
      {"Fill the cup on the pillar with spring water.", "A geyser only sprays straight up. Put it where its water will stay."},
      {"Light the lamp on the shelf. There is no battery.", "The coil zaps the nearest metal. Keep it away from the lightning rod."},
      {"Burn down the wooden tower. Keep the flower safe.", "Meteors fall straight down. Drop one from the sky right above the tower."},
      {"Light both lamps at once.", "Each coil zaps only the closest metal. One coil per lamp, well away from the rod."},
  };
  return rows;
}

// Sparse, unlike the other level tables: only levels 8, 10, 15, 16 and 17 have rows, one for each
// limited material. Each token here is also among the tools of its level, and each is below
// CampaignRun::StockTokens, the size of the array that counts spending. A tool may go without a
// row, as tool 5 of level 15 does. Level 8 allows 80 cells of token 8 for a gap of 10 cells.
const std::vector<StockRow>& StockRows() {
  // level, token, cells
  static const std::vector<StockRow> rows = {
      {8, 8, 80},
      {10, 8, 900},
      {10, 24, 360},
      {15, 3, 160},
      {15, 208, 80},
      {16, 2, 350},
      {16, 15, 350},
      {17, 241, 40},
      {17, 242, 40},
  };
  return rows;
}

// Four spots a line, so the third line starts at level 8. Each token is one of its level's tools,
// and x and y are room coordinates tied to BuildRoom: level 8 points at (137, 79), the first cell
// of the wire gap, and level 0 at (162, 91), inside the wood stopper that covers x 155 to 168 and
// y 90 to 92.
const std::vector<LevelHints::Spot>& HintRows() {
  // token, x, y; one row per level id
  static const std::vector<LevelHints::Spot> rows = {
      {0, 162, 91},     {2, 128, 33},     {19, 147, 42},    {15, 124, 39},
      {2, 137, 43},     {2, 151, 10},     {2, 93, 9},       {0, 160, 99},
      {8, 137, 79},     {8, 129, 79},     {8, 110, 79},     {5, 57, 27},
      {4, 132, 8},      {0, 148, 14},     {2, 137, 33},     {3, 159, 18},
      {2, 64, 24},      {242, 160, 44},   {19, 148, 70},    {5, 28, 27},
      {1167, 150, 50},  {1168, 125, 10},  {1169, 160, 10},  {1168, 96, 10},
      {1162, 154, 74},  {1159, 200, 10},  {1160, 154, 150}, {1159, 100, 10},
  };
  return rows;
}

// Each box stays inside the 320 x 240 room and contains its level's hint spot; check both after
// moving a room's parts. Level 26 needs a height of 170 because its hint lies at y 150, and level
// 18 can be as narrow as 62 because its channel spans only x 140 to 173.
const std::vector<ViewRow>& ViewRows() {
  // x, width, height of the view box (y is 0); one row per level id. Levels 20-27 frame their
  // key objects: the tanks, shelves, lamps and sky drops those rooms are built around.
  static const std::vector<ViewRow> rows = {
      {98, 124, 146}, {94, 132, 90},  {94, 132, 90},  {94, 132, 90},
      {104, 112, 85}, {100, 128, 90}, {68, 184, 95},  {62, 196, 152},
      {25, 272, 104}, {25, 272, 104}, {25, 272, 160}, {0, 320, 190},
      {24, 278, 105}, {24, 278, 105}, {108, 104, 90}, {112, 108, 108},
      {50, 220, 100}, {100, 120, 100}, {126, 62, 105}, {0, 320, 190},
      {130, 120, 130}, {104, 120, 90}, {100, 120, 90}, {84, 112, 90},
      {104, 100, 120}, {100, 180, 140}, {100, 140, 170}, {24, 272, 140},
  };
  return rows;
}

}  // namespace Kestrum2D::CampaignTables
