/*
 * Buffers two kinds of events between the simulation and whoever reads them. Impacts pile up until
 * they are drained, while material break contacts belong to one world and one tick. The first
 * record from another world or tick drops the older contacts, and consuming delivers them just
 * when both still match, so they must be read within the tick that made them.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

void LifeWorld::QueueImpact(std::string_view kind, float energy, float x) {
  // The negated comparison also drops a NaN energy, which would pass a plain "energy < 2" test.
  if (!(energy >= 2)) return;
  if (impactEvents_.size() >= ImpactCapacity) impactEvents_.erase(impactEvents_.begin());
  // The square root flattens strong hits: energy 144 gives 12 / 24 = 0.5, and 576 or more gives 1.
  impactEvents_.push_back({std::string(kind), std::clamp(std::sqrt(energy) / 24, 0.0f, 1.0f), x});
}

void LifeWorld::DrainImpactEvents(const ImpactReceiver& receive) {
  if (!receive) return;
  for (const PhysicalImpact& e : impactEvents_) receive(e.kind, e.strength, e.x);
  impactEvents_.clear();
}

void LifeWorld::RecordMaterialBreak(const SandWorld& world, int actor, int material, int x, int y) {
  if (materialBreakWorld_ != &world || materialBreakTick_ != world.Tick) {
    materialBreakContacts_.clear();
    materialBreakWorld_ = &world;
    materialBreakTick_ = world.Tick;
  }
  if (materialBreakContacts_.size() >= BreakCapacity) return;
  if (materialBreakContacts_.capacity() == 0) materialBreakContacts_.reserve(128);
  materialBreakContacts_.push_back({actor, x, y, static_cast<std::uint16_t>(material)});
}

void LifeWorld::ConsumeMaterialBreaks(const SandWorld& world, const BreakReceiver& receive) {
  if (materialBreakWorld_ == &world && receive && materialBreakTick_ == world.Tick)
    for (const MaterialBreakContact& b : materialBreakContacts_) receive(b.actor, b.material, b.x, b.y);
  materialBreakContacts_.clear();
}

void LifeWorld::ClearMaterialBreakEvents() {
  materialBreakContacts_.clear();
  materialBreakWorld_ = nullptr;
  materialBreakTick_ = -1;
}

}  // namespace Kestrum2D
