/*
 * Copies the world's grids, counters, seed and its circuit and firework layers into a Snapshot,
 * puts one back, and folds the per-cell grids into a single number. Restore finishes its checks
 * and builds both layers before its first write to the world. Blasts and debris are not saved, so
 * Restore drops those in flight.
 */
#include <algorithm>

#include "world/AddedMaterials.h"
#include "world/SandWorld.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

Snapshot SandWorld::Save(int scene, bool power, int progress) const {
  Snapshot s;
  s.width = w_;
  s.height = h_;
  s.tick = Tick;
  s.scene = scene;
  s.cooled = Cooled;
  s.burned = Burned;
  s.progress = progress;
  s.explosions = Explosions;
  s.grown = Grown;
  s.corroded = Corroded;
  s.seed = seed;
  s.power = power;
  s.cells = cells;
  s.corrosion = corrosion;
  s.life = life;
  s.temperature = temperature;
  s.devices = Circuits.Snapshot();
  s.fireworks = Fireworks.Snapshot();
  s.launched = Fireworks.Launched;
  s.bursts = Fireworks.Burst;
  return s;
}

bool SandWorld::SupportedVersion(int version) { return version == 2 || version == 3; }

void SandWorld::Restore(const Snapshot* s) {
  const auto n = static_cast<std::size_t>(n_);
  // A seed of 0 would hold the generator at 0 for ever; the tick and the counters only count up.
  if (s == nullptr || !SupportedVersion(s->version) || s->width != w_ || s->height != h_ || s->cells.size() != n ||
      s->life.size() != n || s->scene < 0 || s->scene > 12 || s->seed == 0 || s->tick < 0 || s->cooled < 0 ||
      s->burned < 0 || s->explosions < 0 || s->grown < 0 || s->corroded < 0 || s->launched < 0 || s->bursts < 0)
    throw InvalidDataError("Invalid save");
  // Either field may be absent, but one that is present must cover the whole grid.
  if ((s->temperature && s->temperature->size() != n) || (s->corrosion && s->corrosion->size() != n))
    throw InvalidDataError("Invalid heat or corrosion field");
  const int limit = s->version == 2 ? AddedMaterials::LastByteCode : AddedMaterials::Last;
  if (std::any_of(s->cells.begin(), s->cells.end(), [limit](std::uint16_t c) { return c > limit; }))
    throw InvalidDataError("Invalid material");
  // Circuit devices and firework particles are restored into new layers here, before anything
  // of this world changes; their own errors leave the world as it was.
  CircuitWorld circuits(w_, h_);
  circuits.Restore(s->devices ? &*s->devices : nullptr);
  FireworkWorld fireworks(w_, h_);
  fireworks.Restore(s->fireworks ? &*s->fireworks : nullptr);
  fireworks.Launched = s->launched;
  fireworks.Burst = s->bursts;
  Circuits = std::move(circuits);
  Fireworks = std::move(fireworks);

  ClearBlasts();
  cells = s->cells;
  corrosion = s->corrosion ? *s->corrosion : std::vector<std::uint8_t>(n, 0);
  life = s->life;
  if (s->temperature) {
    temperature = *s->temperature;
  } else {
    // Without saved heat, cells start at 20; lava and fire are set apart, or they would come back
    // cold.
    temperature.assign(n, 20);
    for (std::size_t i = 0; i < n; ++i) {
      const Element k = Kind(cells[i]);
      if (k == Element::Lava) temperature[i] = 1200;
      if (k == Element::Fire) temperature[i] = 650;
    }
  }
  Tick = s->tick;
  seed = s->seed;
  Cooled = s->cooled;
  Burned = s->burned;
  Explosions = s->explosions;
  Grown = s->grown;
  Corroded = s->corroded;
  // The cell pass skips a cell stamped with the current tick. After going back to tick 500, a
  // stamp of 501 left from before would make its cell sit out tick 501.
  std::fill(moved.begin(), moved.end(), 0);
  // The sleep marks still describe the replaced grid, and a sleeping chunk would not step its new
  // cells.
  WakeAll();
}

std::int64_t SandWorld::Hash() const {
  std::uint64_t h = 0x14650FB0739D0383ull;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) {
    const std::uint64_t c = cells[i];
    const std::uint64_t l = life[i];
    const std::uint64_t t = static_cast<std::uint64_t>(static_cast<std::int64_t>(temperature[i]));
    const std::uint64_t k = corrosion[i];
    std::uint64_t v = (c & 0xFF) | (l << 8) | (t << 24);
    // A negative temperature is sign-extended, so -1 fills bits 24 to 63. XOR lets corrosion and
    // the code's high byte still alter those bits, where OR would lose them.
    v ^= ((c >> 8) << 56) ^ (k << 40);
    h = (h ^ v) * 0x100000001B3ull;
  }
  return static_cast<std::int64_t>(h);
}

}  // namespace Kestrum2D
