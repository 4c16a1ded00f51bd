#include "app/scenes/SpeciesGallery.h"

#include <algorithm>

#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

int SpeciesGallery::PageCount() { return std::max(1, (SpeciesTable::Count + PerPage - 1) / PerPage); }

int SpeciesGallery::ClampPage(int page) { return std::clamp(page, 0, PageCount() - 1); }

Engine::Vec2 SpeciesGallery::Position(int slot, int width, int height) {
  int x = width * (2 * (slot % 3) + 1) / 6;
  if (slot == 11) x -= width / 9;
  const int y = slot < 3 ? SoilRows : height * (slot / 3) / 4 + ShelfRows;
  return {static_cast<float>(x), static_cast<float>(y)};
}

float SpeciesGallery::Growth(int species) {
  return std::clamp(18.0f / SpeciesTable::At(species).Height(), 1.0f, 1.35f);
}

int SpeciesGallery::Populate(SandWorld& g, int page, const SpawnBody& spawn) {
  g.Clear();
  const int W = g.Width(), H = g.Height();
  g.Rect(0, 0, W, SoilRows, Element::Soil);
  for (int i = 1; i <= 3; ++i) g.Rect(0, i * H / 4, W, ShelfRows, Element::Stone);
  int placed = 0;
  for (int slot = 0; slot < PerPage; ++slot) {
    const int s = slot + PerPage * page;
    if (!SpeciesTable::Valid(s)) break;
    const Engine::Vec2 p = Position(slot, W, H);
    BodyPlacement body;
    body.species = s;
    body.x = p.x;
    body.y = p.y;
    body.growth = Growth(s);
    if (LifeWorld::Is(s, SpeciesCategory::Fish)) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      g.Rect(x - TankWidth / 2, y, TankWidth, TankHeight, Element::Water);
      body.y = p.y + TankDepth;
    }
    if (spawn && spawn(body)) ++placed;
  }
  return placed;
}

Engine::Rect SpeciesGallery::Panel::Dot(int page) const {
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
