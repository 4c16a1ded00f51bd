/*
 * Spreads heat across the surface patches of a burning body and turns its hot, dry patches into
 * brief fire, ember or smoke cells beside it. The spread collects in surfaceHeatSpread_ while the
 * body stays const, so the order in which patches are visited does not change the result.
 * EmitSurface works apart from that buffer and reads heat and wet straight from the body. Two
 * small setters write one cell's temperature or life within the range of its stored type.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

bool LifeWorld::QueueSurfaceHeatSources(const CreatureState& body, bool geometry, float dt) {
  surfaceHeatSpread_.fill(0.0f);
  // Written as a negation so that a NaN dt is refused along with zero and negative ones; the
  // buffer is already cleared by then.
  if (!(dt > 0)) return false;
  for (int i = 0; i < SurfaceN; ++i) {
    const std::size_t p = static_cast<std::size_t>(i);
    if (!(body.heat[p] > 0.82f && body.wet[p] < 0.15f && (!geometry || occupiedSurface_[p]))) continue;
    const int col = i % SurfaceW, row = i / SurfaceW;
    // The edge tests stop heat wrapping round the grid: in column 0, patch i - 1 is the last patch
    // of the row below it in index order.
    if (col > 0) QueueSurfaceHeat(body, i - 1, geometry, 0.32f * dt);
    if (col < SurfaceW - 1) QueueSurfaceHeat(body, i + 1, geometry, 0.32f * dt);
    if (row > 0) QueueSurfaceHeat(body, i - SurfaceW, geometry, 0.28f * dt);
    if (row < SurfaceH - 1) QueueSurfaceHeat(body, i + SurfaceW, geometry, 0.28f * dt);
  }
  return true;
}

void LifeWorld::QueueSurfaceHeat(const CreatureState& body, int patch, bool geometry, float amount) {
  const std::size_t p = static_cast<std::size_t>(patch);
  // Amounts add up, so a dry patch between two hot ones in its row gains 0.64 * dt.
  if (body.wet[p] < 0.15f && (!geometry || occupiedSurface_[p])) surfaceHeatSpread_[p] += amount;
}

void LifeWorld::EmitSurface(const CreatureState& body, SandWorld& world, int owner) {
  if (!(body.burnTime > 0) || body.heat.size() != SurfaceN || body.wet.size() != SurfaceN) return;
  const float h = SpeciesOf(body).Height() * body.growth;
  // A scaled height of 23.5 rounds up to 24 and allows 6 new cells per call.
  const int limit = std::clamp(static_cast<int>(std::ceil(h)) / 4, 3, 8);
  const int g = static_cast<int>(10 * body.age);
  // Smoke is tested first, so g = 28 gives smoke although 7 divides it too, while g = 7 gives an
  // ember.
  const Element kind = g % 4 == 0 ? Element::Smoke : g % 7 == 0 ? Element::Ember : Element::Fire;
  const int life = kind == Element::Smoke ? 80 : 35;

  // The owner grid must match the cell count because own() indexes it without a check of its own.
  const bool geometry = world.hasBodyGeometry && world.bodyOwners.size() == static_cast<std::size_t>(world.CellCount());
  const CellRect box = ContactBounds(body, geometry);
  const int xs = std::max(0, box.x), xe = std::min(world.Width(), box.x + box.w);
  const int ys = std::max(0, box.y), ye = std::min(world.Height(), box.y + box.h);
  auto own = [&](int x, int y) { return geometry && world.bodyOwners[static_cast<std::size_t>(world.Id(x, y))] == owner; };
  const SurfacePose pose(body);
  int lit = 0;
  for (int y = ys; y < ye; ++y)
    for (int x = xs; x < xe; ++x) {
      if (geometry && !own(x, y)) continue;
      const std::size_t p = static_cast<std::size_t>(pose.Index(static_cast<float>(x), static_cast<float>(y)));
      if (!(body.heat[p] >= 0.45f && body.wet[p] <= 0.2f)) continue;
      // Above comes first, then the two sides; each body cell lights at most one neighbour.
      const int tries[3][2] = {{x, y + 1}, {x - 1, y}, {x + 1, y}};
      for (const auto& t : tries) {
        if (!world.Inside(t[0], t[1]) || world.Get(t[0], t[1]) != Code(Element::Empty) || own(t[0], t[1])) continue;
        world.Set(t[0], t[1], kind, life);
        if (++lit == limit) return;
        break;
      }
    }
}

bool LifeWorld::SetCellTemperature(SandWorld& world, int x, int y, int celsius) {
  if (!world.Inside(x, y)) return false;
  // Clamping before the narrowing cast stores 40000 as 32767 instead of letting it wrap.
  world.temperature[static_cast<std::size_t>(world.Id(x, y))] = static_cast<std::int16_t>(std::clamp(celsius, -32768, 32767));
  return true;
}

bool LifeWorld::SetCellLife(SandWorld& world, int x, int y, int life) {
  if (!world.Inside(x, y)) return false;
  world.life[static_cast<std::size_t>(world.Id(x, y))] = static_cast<std::uint16_t>(std::clamp(life, 0, 65535));
  return true;
}

}  // namespace Kestrum2D
