#pragma once
#include <cstdint>

namespace Kestrum2D {

class SandWorld;

// The stock a campaign level allows for its materials; the campaign run answers for it.
class StampStock {
 public:
  virtual ~StampStock() = default;
  // Cells of the material the level limits, or a negative number when it does not limit it.
  virtual int StockLimit(int material) const = 0;
  virtual bool CanSpendStock(int material, int cells) const = 0;
  virtual void SpendStock(int material, int cells) = 0;
};

// The brush stamp and what is measured around it. Works on any grid.
class Brush {
 public:
  static constexpr int MinRadius = 1;
  static constexpr int MaxRadius = 40;  // the settings' largest brush
  static constexpr int SprinkleStep = 3;

  // One stamp at (x, y): a disc of the material into empty cells (Empty erases the disc);
  // Water goes down as a sprinkle of radius-1 drops every third cell inside the radius.
  static void PaintTool(SandWorld& world, int material, float x, float y, int radius);
  // The stamp with campaign stock: refused (false, nothing painted or spent) when the run cannot
  // spend the empty cells of the whole disc; otherwise exactly the filled cells are spent.
  static bool PaintCampaignStamp(SandWorld& world, StampStock* stock, int material, float x, float y, int radius);
  // Empty cells inside the disc of the radius (inside the grid).
  static int EmptyStampCells(const SandWorld& world, float x, float y, int radius);
  // A hash of the square one cell wider than the disc, clipped to the grid.
  static std::int64_t BrushFingerprint(const SandWorld& world, float x, float y, int radius);
};

}  // namespace Kestrum2D
