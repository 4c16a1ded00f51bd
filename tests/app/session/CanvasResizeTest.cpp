/*
 * Checks how a saved world is refitted to another grid size: which size suits a screen, and where
 * cells, creatures, devices and things in flight land. Tests build a small record with Blank, Put
 * or Room, pass it through a Reframe variant and read the result with At. Columns are re-centred,
 * so the expected x values follow from half the width difference, while rows stay anchored at the
 * bottom. Material that no longer fits is moved to free cells, and a record that cannot be carried
 * over raises InvalidDataError.
 */
#include "app/session/CanvasResize.h"

#include <gtest/gtest.h>

#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

using Size = CanvasResize::Size;
using json = nlohmann::ordered_json;

SavedWorld Blank(int w, int h) {
  SavedWorld s;
  s.width = w;
  s.height = h;
  s.cells.assign(static_cast<size_t>(w * h), 0);
  s.life.assign(static_cast<size_t>(w * h), 0);
  // The two optional arrays are filled at full size, because Reframe refuses a record whose
  // temperature array does not match its grid.
  s.temperature = std::vector<std::int16_t>(static_cast<size_t>(w * h), 0);
  s.corrosion = std::vector<std::uint8_t>(static_cast<size_t>(w * h), 0);
  return s;
}

// Needs the temperature array to be present. The default of 20 differs from the 0 that Blank
// writes, so a placed cell can be told from an untouched one.
void Put(SavedWorld& s, int x, int y, int code, int life = 0, int temperature = 20) {
  size_t i = static_cast<size_t>(x + y * s.width);
  s.cells[i] = static_cast<std::uint16_t>(code);
  s.life[i] = static_cast<std::uint16_t>(life);
  (*s.temperature)[i] = static_cast<std::int16_t>(temperature);
}

// Indexes with the record's own width, so coordinates for a reframed record must already include
// the column shift.
int At(const SavedWorld& s, int x, int y) { return s.cells[static_cast<size_t>(x + y * s.width)]; }

TEST(CanvasResize, SizesForScreenShapes) {
  struct Case {
    const char* screen;
    float aspect;
    int occupied, span;
    Size size;
  };
  // The width is about aspect * span * height: 16/9 * 3 * 300 = 1600. At 21:9 the factor is 7, so
  // the width limit of 2048 leaves 2048 / 7, about 293 rows. 200000 occupied cells need 448 * 448
  // = 200704. In the last row the limits win over the material: 2048 * 120 is only 245760 cells.
  const Case cases[] = {
      {"16:9 sandbox", 16.0f / 9, 5000, 3, {1600, 300}},
      {"portrait room", 0.5f, 0, 1, {320, 640}},
      {"4:3 sandbox", 4.0f / 3, 0, 3, {1200, 300}},
      {"21:9 sandbox, capped width", 21.0f / 9, 0, 3, {2048, 293}},
      {"phone portrait sandbox", 1080.0f / 2000, 0, 3, {960, 593}},
      {"too wide an aspect is 6", 40, 0, 1, {1800, 300}},
      {"too narrow an aspect is 0.2", 0.01f, 0, 1, {320, 1600}},
      {"more material than cells makes it taller", 1, 200000, 1, {448, 448}},
      {"square sandbox", 1, 0, 3, {960, 320}},
      {"very wide, every bound at once", 6, 480000, 3, {2048, 120}},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvasResize::Dimensions(c.aspect, c.occupied, c.span), c.size) << c.screen;
  // NaN passes through no ordinary comparison, so this only asks that the result still respects
  // the limits.
  Size nan = CanvasResize::Dimensions(NAN, 0, 3);
  EXPECT_GE(nan.width, CanvasResize::MinWidth);
  EXPECT_LE(nan.height, CanvasResize::MaxHeight);
}

TEST(CanvasResize, DevicesGrowTheSizeWithinTheLimits) {
  SavedWorld s = Blank(1600, 300);
  s.devices = std::vector<CircuitDevice>{{27, 1595, 20, false, false}};
  // e = ceil(|1595 - 800| + 9) = 804: a width of 1608 keeps it, both sides grown by one factor.
  Size grown = CanvasResize::FitDimensions(s, 16.0f / 9, 3);
  // The shift is (1608 - 1600) / 2 = 4, which puts the device at x 1599, still 9 columns from the
  // right side. The height grows by the same factor: 300 * 1608 / 1600 = 301.5, expected as 302.
  EXPECT_EQ(grown.width, 1608);
  EXPECT_EQ(grown.height, 302);

  // A device high up asks for far more than 2048 columns: the size stops at the limit.
  SavedWorld tall = Blank(320, 2048);
  tall.devices = std::vector<CircuitDevice>{{28, 160, 2000, false, false}};
  Size capped = CanvasResize::FitDimensions(tall, 16.0f / 9, 3);
  EXPECT_LE(capped.width, CanvasResize::MaxWidth);
  EXPECT_LE(capped.height, CanvasResize::MaxHeight);
  // Choosing the size does not throw; the refusal comes from Reframe, since a device is not
  // relocated the way loose material is.
  EXPECT_THROW(CanvasResize::Reframe(tall, capped.width, capped.height, false), InvalidDataError);
}

TEST(CanvasResize, SameSizeKeepsTheRecordAndBadRecordsAreRefused) {
  SavedWorld s = Blank(320, 300);
  Put(s, 5, 5, 1);
  // The ground extension is switched on here, yet with no new columns the cells come back
  // unchanged.
  SavedWorld same = CanvasResize::Reframe(s, 320, 300, true);
  EXPECT_EQ(same.cells, s.cells);
  EXPECT_EQ(same.width, 320);

  // One cell short of width * height is enough for a refusal.
  SavedWorld shortCells = s;
  shortCells.cells.pop_back();
  EXPECT_THROW(CanvasResize::Reframe(shortCells, 640, 300, false), InvalidDataError);
  SavedWorld badHeat = s;
  badHeat.temperature->resize(3);
  EXPECT_THROW(CanvasResize::Reframe(badHeat, 640, 300, false), InvalidDataError);
  // The record is valid this time; the requested 4000 columns exceed the width limit.
  EXPECT_THROW(CanvasResize::Reframe(s, 4000, 300, false), InvalidDataError);
}

TEST(CanvasResize, ShrinkingMovesTheCutOffMaterialIntoTheLowestFreeCells) {
  SavedWorld s = Blank(1600, 300);
  Put(s, 10, 0, 1, 7, 55);    // left edge, cut off
  Put(s, 1590, 3, 2, 9, -5);  // right edge, cut off
  Put(s, 800, 0, 3);          // middle, kept at x 480
  s.creatures.resize(1);
  s.creatures[0].species = 1;
  s.creatures[0].x = 10;
  s.creatures[0].homeX = 1500;
  s.creatures[0].y = 500;
  s.creatures[0].homeY = 500;
  PyroParticle spark;
  spark.x = 1599;
  spark.y = 900;
  spark.vx = 1;
  s.fireworks = std::vector<PyroParticle>{spark};
  SavedWorld r = CanvasResize::Reframe(s, 960, 300, false);
  // (960 - 1600) / 2 = -320, so old x 10 becomes -310 and old x 1590 becomes 1270, both outside
  // 0..959, while 800 lands on 480.
  EXPECT_EQ(CanvasResize::Shift(1600, 960), -320);
  EXPECT_EQ(At(r, 480, 0), 3);
  // Displaced cells in scan order: first free cells from the bottom left.
  EXPECT_EQ(At(r, 0, 0), 1);
  // Life and temperature travel with a displaced cell to its new place.
  EXPECT_EQ(r.life[0], 7);
  EXPECT_EQ((*r.temperature)[0], 55);
  EXPECT_EQ(At(r, 1, 0), 2);
  EXPECT_EQ((*r.temperature)[1], -5);
  // Creatures are pulled back inside rather than dropped: x 10 - 320 = -310 becomes 1, and homeX
  // 1500 - 320 = 1180 becomes 959.
  EXPECT_EQ(r.creatures[0].x, 1);
  EXPECT_EQ(r.creatures[0].homeX, 959);
  EXPECT_LT(r.creatures[0].y, 300);
  EXPECT_EQ(r.creatures[0].homeY, 299);
  // A spark is clamped the same way, 1599 - 320 = 1279 to 959, and its velocity is kept.
  EXPECT_EQ((*r.fireworks)[0].x, 959);
  EXPECT_EQ((*r.fireworks)[0].y, 299);
  EXPECT_EQ((*r.fireworks)[0].vx, 1);
  // The source is untouched.
  EXPECT_EQ(At(s, 10, 0), 1);
}

// Debris, charge points and waiting blasts move with the columns; those that would leave the
// grid are dropped, so the refitted record still restores.
TEST(CanvasResize, WhatIsInFlightMovesWithTheColumns) {
  SavedWorld s = Blank(1600, 300);
  BlastDebris piece;
  piece.x = 1599;
  piece.y = 50;
  s.debris = std::vector<BlastDebris>{piece};
  s.charges = std::vector<CircuitWorld::ChargePoint>{{800, 10, 1}, {100, 10, 1}};
  s.pendingBlasts = std::vector<PendingBlast>{{800, 20, 17, true}, {1500, 20, 17, true}};
  SavedWorld r = CanvasResize::Reframe(s, 960, 300, false);
  // Debris is held at the edge, 1279 to 959, unlike charges and blasts: the charge at 100 - 320 =
  // -220 and the blast at 1500 - 320 = 1180 disappear.
  EXPECT_EQ((*r.debris)[0].x, 959);
  ASSERT_EQ(r.charges->size(), 1u);
  EXPECT_EQ((*r.charges)[0].x, 480);
  ASSERT_EQ(r.pendingBlasts->size(), 1u);
  EXPECT_EQ((*r.pendingBlasts)[0].x, 480);
}

TEST(CanvasResize, TallerKeepsRowsLowerMovesTheTopRows) {
  SavedWorld s = Blank(320, 300);
  Put(s, 100, 250, 1);
  Put(s, 0, 0, 3);
  SavedWorld taller = CanvasResize::Reframe(s, 320, 640, false);
  EXPECT_EQ(At(taller, 100, 250), 1);
  // Row 250 lies above the new height of 200, so its cell is displaced, while the one at (0, 0)
  // stays and keeps that place occupied.
  SavedWorld lower = CanvasResize::Reframe(s, 320, 200, false);
  EXPECT_EQ(At(lower, 0, 0), 3);
  EXPECT_EQ(At(lower, 1, 0), 1);  // the cut-off sand takes the first free cell
  // A cell with no temperature array gets 20 degrees.
  SavedWorld cold = s;
  cold.temperature.reset();
  cold.corrosion.reset();
  SavedWorld wide = CanvasResize::Reframe(cold, 640, 300, false);
  // The shift is (640 - 320) / 2 = 160, so index 160 is the old cell (0, 0).
  EXPECT_EQ((*wide.temperature)[static_cast<size_t>(160 + 0 * 640)], 20);
  EXPECT_EQ((*wide.temperature)[0], 0);  // cells that received nothing hold 0
}

TEST(CanvasResize, TooLittleRoomIsRefusedAndNothingChanges) {
  SavedWorld full = Blank(320, 300);
  std::fill(full.cells.begin(), full.cells.end(), 1);
  // 320 * 300 = 96000 filled cells cannot go into 320 * 200 = 64000. The inner catch checks the
  // message and rethrows, so that the outer macro still sees the exception type.
  EXPECT_THROW(
      {
        try {
          CanvasResize::Reframe(full, 320, 200, false);
        } catch (const InvalidDataError& e) {
          EXPECT_STREQ(e.what(), "Canvas is too small for saved particles");
          throw;
        }
      },
      InvalidDataError);
  EXPECT_EQ(full.height, 300);
}

TEST(CanvasResize, PresetGroundReachesTheNewEdges) {
  SavedWorld s = Blank(320, 300);
  for (int x = 0; x < 320; ++x) {
    Put(s, x, 0, 3);
    Put(s, x, 1, 16);
    Put(s, x, 2, x == 5 ? 1 : 16);  // a mixed row stops the extension
    Put(s, x, 3, 16);
  }
  // The old columns now span 320 to 639. Rows 0 and 1 are uniform and spread to both sides; row 3
  // is uniform too but lies above the mixed row, so it does not.
  SavedWorld r = CanvasResize::Reframe(s, 960, 300, true);
  EXPECT_EQ(At(r, 0, 0), 3);
  EXPECT_EQ(At(r, 959, 1), 16);
  EXPECT_EQ(At(r, 0, 2), 0);
  EXPECT_EQ(At(r, 959, 3), 0);
  SavedWorld plain = CanvasResize::Reframe(s, 960, 300, false);
  EXPECT_EQ(At(plain, 0, 0), 0);
}

TEST(CanvasResize, DevicesMoveWithTheShiftOrRefuse) {
  SavedWorld s = Blank(320, 300);
  s.devices = std::vector<CircuitDevice>{{27, 45, 35, false, false}};
  SavedWorld r = CanvasResize::Reframe(s, 960, 300, false);
  // 45 + (960 - 320) / 2 = 365; the row does not change.
  EXPECT_EQ((*r.devices)[0].x, 365);
  EXPECT_EQ((*r.devices)[0].y, 35);
  EXPECT_NO_THROW(CanvasResize::Reframe(s, 320, 140, false));  // y 35 <= 140 - 16
  SavedWorld edge = Blank(320, 300);
  edge.devices = std::vector<CircuitDevice>{{27, 10, 35, false, false}};
  // The shift of -80 would put the device at x -70, and it is refused instead of being clamped.
  EXPECT_THROW(CanvasResize::Reframe(edge, 160, 300, false), InvalidDataError);
}

// A room authored 320 wide: Stone (or Soil) side walls in its bottom rows around the middle.
SavedWorld Room(int w, int h, int wall, int rows) {
  SavedWorld s = Blank(w, h);
  // A width of 960 gives first = 320: walls fill columns 0 to 319 and 640 to 959, row 0 and the
  // outermost columns included. The rebuilt walls leave those out, which lets the tests tell them
  // from copied ones.
  int first = (w - 320) / 2;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < w; ++x)
      if (x < first || x >= first + 320) Put(s, x, y, wall);
  Put(s, first + 10, 0, 1);  // something inside the room
  return s;
}

TEST(CanvasResize, PlaygroundKeepsItsMiddleAndRebuildsItsWalls) {
  SavedWorld s = Room(960, 300, 3, 64);
  SavedWorld r = CanvasResize::ReframePlayground(s, 1600, 300);
  const int first = (1600 - 320) / 2;
  // The marker moves with the middle, from x 330 to 640 + 10 = 650.
  EXPECT_EQ(At(r, first + 10, 0), 1);
  EXPECT_EQ(At(r, 5, 1), 3);
  EXPECT_EQ(At(r, 5, 63), 3);
  EXPECT_EQ(At(r, 5, 64), 0);
  EXPECT_EQ(At(r, 5, 0), 0);     // row 0 outside the middle holds no wall
  EXPECT_EQ(At(r, 0, 10), 0);    // nor the outermost columns
  EXPECT_EQ(At(r, 1599, 10), 0);
  EXPECT_EQ(At(r, first + 100, 10), 0);  // the middle is left as authored

  // A lower wall, with a kind in the playground record: 12 rows end at row 11.
  SavedWorld rescue = Room(960, 300, 3, 12);
  rescue.hasPlayground = true;
  rescue.playground = {{"kind", 1}};
  SavedWorld rr = CanvasResize::ReframePlayground(rescue, 1600, 300);
  EXPECT_EQ(At(rr, 5, 11), 3);
  EXPECT_EQ(At(rr, 5, 12), 0);

  // At an unchanged size the playground walls are not rebuilt, so even the authored row 0
  // survives.
  SavedWorld same = CanvasResize::ReframePlayground(s, 960, 300);
  EXPECT_EQ(same.cells, s.cells);
  // 300 columns cannot hold the 320-wide middle.
  EXPECT_THROW(CanvasResize::ReframePlayground(s, 300, 300), InvalidDataError);
}

TEST(CanvasResize, CampaignRoomWallsAreRebuiltEvenAtTheSameSize) {
  SavedWorld s = Room(960, 300, 16, 10);
  SavedWorld r = CanvasResize::ReframeCampaign(s, 960, 300, 1);
  // Room put wall here, so an empty cell proves the rebuild happened although the size is the
  // same.
  EXPECT_EQ(At(r, 5, 0), 0);
  EXPECT_EQ(At(r, 5, 1), 16);
  EXPECT_EQ(At(r, 5, 9), 16);
  EXPECT_EQ(At(r, 5, 10), 0);
  EXPECT_EQ(At(r, 0, 5), 0);
  SavedWorld stone = CanvasResize::ReframeCampaign(Room(960, 300, 3, 10), 1280, 300, 2);
  EXPECT_EQ(At(stone, 10, 5), 3);
  EXPECT_EQ(At(stone, (1280 - 320) / 2 + 10, 0), 1);
  // Here the source is too narrow: 200 columns contain no 320-wide room.
  EXPECT_THROW(CanvasResize::ReframeCampaign(Blank(200, 300), 960, 300, 0), InvalidDataError);
}

}  // namespace
}  // namespace Kestrum2D
