/*
 * Computes where each species of a page stands, draws the shelves and tanks beneath them, and
 * trims bodies that are too tall. Position, Ceiling and Populate share the same height * i / 4
 * shelf rows, so a change to one must be made in all three. FitUnderShelves works from the
 * collision owner grid, which the caller has to rebuild after Populate and again after each call
 * that returns true.
 */
#include "app/scenes/SpeciesGallery.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

int SpeciesGallery::PageCount() { return std::max(1, (SpeciesTable::Count + PerPage - 1) / PerPage); }

int SpeciesGallery::ClampPage(int page) { return std::clamp(page, 0, PageCount() - 1); }

Engine::Vec2 SpeciesGallery::Position(int slot, int width, int height) {
  // Centres the three columns at 1/6, 3/6 and 5/6 of the width. On 320 x 300, slot 4 stands at x =
  // 160 and y = 75 + 3 = 78.
  int x = width * (2 * (slot % 3) + 1) / 6;
  if (slot == 11) x -= width / 9;
  const int y = slot < 3 ? SoilRows : height * (slot / 3) / 4 + ShelfRows;
  return {static_cast<float>(x), static_cast<float>(y)};
}

float SpeciesGallery::Growth(int species) {
  // A height of 15 gives 1.2; a height of 12 would give 1.5 and is held at 1.35; 18 or more stays
  // at 1.
  return std::clamp(18.0f / SpeciesTable::At(species).Height(), 1.0f, 1.35f);
}

int SpeciesGallery::Ceiling(int slot, int height) {
  const int floor = slot / 3;
  return floor < 3 ? height * (floor + 1) / 4 : height;
}

int SpeciesGallery::Populate(SandWorld& g, int page, const SpawnBody& spawn) {
  g.Clear();
  const int W = g.Width(), H = g.Height();
  g.Rect(0, 0, W, SoilRows, Element::Soil);
  for (int i = 1; i <= 3; ++i) g.Rect(0, i * H / 4, W, ShelfRows, Element::Stone);
  int placed = 0;
  for (int slot = 0; slot < PerPage; ++slot) {
    const int s = slot + PerPage * page;
    // Species numbers run on from slot to slot, so the first invalid one ends the last page.
    if (!SpeciesTable::Valid(s)) break;
    const Engine::Vec2 p = Position(slot, W, H);
    BodyPlacement body;
    body.species = s;
    body.x = p.x;
    body.y = p.y;
    body.growth = Growth(s);
    if (LifeWorld::PlacedInWater(s)) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      g.Rect(x - TankWidth / 2, y, TankWidth, TankHeight, Element::Water);
      body.y = p.y + TankDepth;
    }
    if (spawn && spawn(body)) ++placed;
  }
  return placed;
}

bool SpeciesGallery::FitUnderShelves(std::span<CreatureState> bodies, const SandWorld& world, int page) {
  const int W = world.Width(), H = world.Height();
  if (world.bodyOwners.size() != static_cast<std::size_t>(world.CellCount())) return false;
  std::unordered_map<int, int> top;
  // Rows are visited upwards, so the last write for an owner is its highest row.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (const int owner = world.bodyOwners[static_cast<std::size_t>(world.Id(x, y))]; owner > 0) top[owner] = y;
  bool shrank = false;
  for (CreatureState& c : bodies) {
    const int slot = c.species - PerPage * page;
    const auto it = top.find(c.id);
    if (slot < 0 || slot >= PerPage || it == top.end()) continue;
    // Rows the body spans above its base, and the rows left under the shelf, one spare.
    const float base = std::floor(c.y);
    const float drawn = static_cast<float>(it->second) + 1 - base;
    const float room = static_cast<float>(Ceiling(slot, H)) - 1 - base;
    // With slot 4 at base 78 and a highest row of 155, drawn is 78 and room is 150 - 1 - 78 = 71,
    // so growth is multiplied by 71 / 78.
    if (drawn <= room || drawn <= 0 || room <= 0) continue;
    // A body cut off by the top of the grid is taller than it measures: shrink it a step at a time.
    c.growth *= it->second >= H - 1 ? 0.8f : room / drawn;
    shrank = true;
  }
  return shrank;
}

Engine::Rect SpeciesGallery::Panel::Dot(int page) const {
  // Page 6 falls in the second column of the second row, at (x0 + 55, a + 25). Five columns end at
  // x0 + 81, just before the forward button at x0 + 84.
  return {x0 + 48 + static_cast<float>(page % 5) * 7, a + 10 + static_cast<float>(page / 5) * 15, 5, 5};
}

SpeciesGallery::Panel SpeciesGallery::PanelAt(float uiWidth, float safeTop, float safeRight) {
  Panel p;
  p.x0 = uiWidth - safeRight - PanelInset;
  p.a = safeTop + 7;
  p.surface = {p.x0, p.a - 2, 126, 60};
  p.back = {p.x0 + 4, p.a + 4, 38, 40};
  p.forward = {p.x0 + 84, p.a + 4, 38, 40};
  return p;
}

}  // namespace Kestrum2D
