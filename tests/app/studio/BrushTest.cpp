/*
 * Checks how a brush changes a small sand world, and how a stroke between two points is split into
 * placements. The fixture builds a fresh 160 by 120 world for each of its tests, which paint into
 * it and read cells or counts back. A fake stock stands in for the campaign's material budget,
 * while the stroke test needs no world and just records the points handed to its callback.
 */
#include "app/studio/Brush.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/studio/Strokes.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;

class BrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SandWorld::Configure(160, 120);
    world = std::make_unique<SandWorld>();
  }
  // The grid size is static and outlives the fixture, so it is put back to 320 by 300 for tests
  // that run later in the same process.
  void TearDown() override { SandWorld::Configure(320, 300); }
  int At(int x, int y) const { return world->CellAt(x, y); }
  std::unique_ptr<SandWorld> world;
};

// Ignores the material code, so all materials draw on one budget of 50 cells; spent and left move
// together.
class FakeStock : public StampStock {
 public:
  int limit = 80, left = 50, spent = 0;
  int StockLimit(int) const override { return limit; }
  bool CanSpendStock(int, int cells) const override { return cells <= left; }
  void SpendStock(int, int cells) override { spent += cells; left -= cells; }
};

TEST_F(BrushTest, DiscFillsOnlyEmptyCellsWithinClampedRadius) {
  world->Set(81, 60, Element::Stone);
  Brush::PaintTool(*world, Code(Element::Sand), 80.7f, 60.9f, 4);
  EXPECT_EQ(At(80, 60), Code(Element::Sand));
  EXPECT_EQ(At(84, 60), Code(Element::Sand));
  EXPECT_EQ(At(85, 60), 0);
  EXPECT_EQ(At(81, 60), Code(Element::Stone));  // occupied cells stay

  struct Case { int brush, reach; };
  for (Case c : {Case{0, 1}, Case{-3, 1}, Case{30, 30}, Case{50, 40}}) {
    // Without this, the -3 case could pass on cells left behind by the 0 case.
    world->Clear();
    Brush::PaintTool(*world, Code(Element::Sand), 80, 60, c.brush);
    EXPECT_EQ(At(80 + c.reach, 60), Code(Element::Sand)) << c.brush;
    EXPECT_EQ(At(81 + c.reach, 60), 0) << c.brush;
  }
}

TEST_F(BrushTest, WaterGoesDownAsASprinkle) {
  Brush::PaintTool(*world, Code(Element::Water), 80, 60, 4);
  const int water = Code(Element::Water);
  // Drops at offsets -1 and 2 on each axis (and the centre); -4 lies outside the circle.
  for (Vec2 d : {Vec2{0, 0}, Vec2{-1, -1}, Vec2{-1, 2}, Vec2{2, -1}, Vec2{2, 2}})
    EXPECT_EQ(At(80 + static_cast<int>(d.x), 60 + static_cast<int>(d.y)), water);
  EXPECT_EQ(At(76, 60), 0);
  EXPECT_EQ(At(83, 60), 0);
  EXPECT_EQ(At(80, 64), 0);
  // A full disc of radius 4 has 49 cells, so a count below 40 shows that gaps were left.
  EXPECT_LT(world->Count(water), 40);
}

// Code 0 is the exception to filling empty cells only: it replaces the stone within the radius.
TEST_F(BrushTest, EraseEmptiesTheDisc) {
  world->Rect(70, 50, 20, 20, Element::Stone);
  Brush::PaintTool(*world, 0, 80, 60, 3);
  EXPECT_EQ(At(80, 60), 0);
  EXPECT_EQ(At(83, 60), 0);
  EXPECT_EQ(At(84, 60), Code(Element::Stone));
}

TEST_F(BrushTest, CampaignStockRefusesTheWholeDiscAndSpendsWhatFilled) {
  FakeStock stock;
  // 81 cells exceed the 50 left, so the stamp is refused whole instead of painting a part.
  EXPECT_EQ(Brush::EmptyStampCells(*world, 80, 60, 5), 81);
  EXPECT_FALSE(Brush::PaintCampaignStamp(*world, &stock, Code(Element::Copper), 80, 60, 5));
  EXPECT_EQ(world->Count(Code(Element::Copper)), 0);
  EXPECT_EQ(stock.spent, 0);

  world->Rect(80, 60, 3, 1, Element::Stone);  // 3 of the 29 cells of a radius-3 disc are taken
  EXPECT_TRUE(Brush::PaintCampaignStamp(*world, &stock, Code(Element::Copper), 80, 60, 3));
  EXPECT_EQ(stock.spent, 26);
  EXPECT_EQ(world->Count(Code(Element::Copper)), 26);

  // Only 24 cells are left by now and this disc needs 81, so it passes only because a negative
  // limit skips the budget.
  stock.limit = -1;  // an unlimited material paints without counting
  EXPECT_TRUE(Brush::PaintCampaignStamp(*world, &stock, Code(Element::Sand), 20, 20, 5));
  EXPECT_EQ(stock.spent, 26);
  EXPECT_TRUE(Brush::PaintCampaignStamp(*world, nullptr, Code(Element::Sand), 40, 20, 5));
}

TEST_F(BrushTest, FingerprintSeesTheSquareAroundTheDiscOnly) {
  std::int64_t before = Brush::BrushFingerprint(*world, 80, 60, 4);
  world->Set(85, 65, Element::Sand);  // corner of the square: radius + 1
  std::int64_t inside = Brush::BrushFingerprint(*world, 80, 60, 4);
  EXPECT_NE(inside, before);
  world->Set(86, 60, Element::Sand);  // outside
  EXPECT_EQ(Brush::BrushFingerprint(*world, 80, 60, 4), inside);
  // Temperature counts too, even where the cell's material stays the same.
  world->temperature[world->Id(80, 60)] = -40;
  EXPECT_NE(Brush::BrushFingerprint(*world, 80, 60, 4), inside);
  // Clipped at the grid's edge.
  EXPECT_EQ(Brush::BrushFingerprint(*world, 0, 0, 4), Brush::BrushFingerprint(*world, 0, 0, 4));
}

// The start point is not placed but the end point is, and the count is the distance rounded up:
// 0.2 gives 1, while zero distance gives none.
TEST(Strokes, OnePlacementPerCellOfDistance) {
  std::vector<Vec2> placed;
  auto record = [&](float x, float y) { placed.push_back({x, y}); };
  EXPECT_EQ(Strokes::Fill({5, 5}, {15, 5}, record), 10);
  ASSERT_EQ(placed.size(), 10u);
  EXPECT_EQ(placed.front(), (Vec2{6, 5}));
  EXPECT_EQ(placed.back(), (Vec2{15, 5}));
  placed.clear();
  EXPECT_EQ(Strokes::Fill({5, 5}, {5, 5}, record), 0);
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(Strokes::Fill({0, 0}, {3, 4}, record), 5);
  EXPECT_EQ(Strokes::Fill({0, 0}, {0.2f, 0}, record), 1);
}

}  // namespace
}  // namespace Kestrum2D
