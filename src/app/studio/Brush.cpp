/*
 * Stamps discs of material into a grid and measures the cells around them. The methods truncate x
 * and y to the same centre cell; the painting ones clamp the radius to the brush limits, while the
 * measuring ones take it as given. PaintCampaignStamp counts the empty cells before and after
 * PaintTool and charges the difference to the stock.
 */
#include "app/studio/Brush.h"

#include <algorithm>

#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {
int Radius(int r) { return std::clamp(r, Brush::MinRadius, Brush::MaxRadius); }
}  // namespace

void Brush::PaintTool(SandWorld& world, int material, float x, float y, int radius) {
  radius = Radius(radius);
  int cx = static_cast<int>(x), cy = static_cast<int>(y);
  if (material != Code(Element::Water)) {
    world.Paint(cx, cy, radius, material);
    return;
  }
  // The sprinkle starts at -radius and can step over the centre (radius 4 visits -4, -1 and 2), so
  // the centre gets its own drop.
  world.Paint(cx, cy, 1, material);
  for (int dy = -radius; dy <= radius; dy += SprinkleStep)
    for (int dx = -radius; dx <= radius; dx += SprinkleStep)
      if (dx * dx + dy * dy <= radius * radius) world.Paint(cx + dx, cy + dy, 1, material);
}

bool Brush::PaintCampaignStamp(SandWorld& world, StampStock* stock, int material, float x, float y, int radius) {
  radius = Radius(radius);
  bool limited = stock != nullptr && stock->StockLimit(material) >= 0;
  int before = 0;
  if (limited) {
    before = EmptyStampCells(world, x, y, radius);
    if (!stock->CanSpendStock(material, before)) return false;
  }
  PaintTool(world, material, x, y, radius);
  // Counting again charges for what was really filled: 50 empty cells before and 12 after spend
  // 38, which matters for water, whose sprinkle can leave gaps.
  if (limited) stock->SpendStock(material, before - EmptyStampCells(world, x, y, radius));
  return true;
}

int Brush::EmptyStampCells(const SandWorld& world, float x, float y, int radius) {
  int cx = static_cast<int>(x), cy = static_cast<int>(y);
  int n = 0;
  for (int py = cy - radius; py <= cy + radius; ++py)
    for (int px = cx - radius; px <= cx + radius; ++px) {
      if (!world.Inside(px, py)) continue;
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius) continue;
      if (world.cells[world.Id(px, py)] == 0) ++n;
    }
  return n;
}

std::int64_t Brush::BrushFingerprint(const SandWorld& world, float x, float y, int radius) {
  int cx = static_cast<int>(x), cy = static_cast<int>(y);
  std::uint64_t h = 0x14650FB0739D0383ull;
  int x0 = std::max(0, cx - radius - 1), x1 = std::min(world.Width() - 1, cx + radius + 1);
  int y0 = std::max(0, cy - radius - 1), y1 = std::min(world.Height() - 1, cy + radius + 1);
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      int i = world.Id(px, py);
      std::uint64_t code = world.cells[i];
      std::uint64_t life = world.life[i];
      auto t = static_cast<std::uint64_t>(static_cast<std::int64_t>(world.temperature[i]));
      // The shifts keep a change in one of the three values from simply cancelling a change in
      // another.
      std::uint64_t v = (code ^ (life << 8)) | (t << 24);
      h = (h ^ v) * 0x100000001B3ull;
    }
  return static_cast<std::int64_t>(h);
}

}  // namespace Kestrum2D
