#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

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
  s.debris = Debris;
  s.charges = Circuits.Charges;
  s.pendingBlasts = PendingBlasts;
  return s;
}

bool SandWorld::SupportedVersion(int version) { return version == 2 || version == 3; }

namespace {

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace

void SandWorld::CheckInFlight(const Snapshot& s) const {
  const auto inside = [this](float x, float y) {
    return x >= 0.0f && y >= 0.0f && x < static_cast<float>(w_) && y < static_cast<float>(h_);
  };
  bool ok = true;
  if (s.debris) {
    ok = ok && s.debris->size() <= MaxDebris;
    for (const BlastDebris& d : *s.debris)
      ok = ok && Finite({d.x, d.y, d.vx, d.vy, d.life, d.maxLife}) && d.kind >= 0 && d.kind <= BlastDebris::GlassBreak;
  }
  if (s.charges) {
    ok = ok && s.charges->size() <= CircuitWorld::MaxCharges;
    for (const CircuitWorld::ChargePoint& c : *s.charges) ok = ok && inside(c.x, c.y) && std::isfinite(c.seconds);
  }
  if (s.pendingBlasts) {
    ok = ok && s.pendingBlasts->size() <= static_cast<std::size_t>(n_);
    std::vector<std::uint8_t> seen(s.pendingBlasts->empty() ? 0 : static_cast<std::size_t>(n_), 0);
    for (const PendingBlast& b : *s.pendingBlasts) {
      ok = ok && Inside(b.x, b.y) && b.radius >= 0 && b.radius <= MaxPendingRadius;
      if (ok) ok = !std::exchange(seen[static_cast<std::size_t>(Id(b.x, b.y))], 1);
    }
  }
  if (!ok) throw InvalidDataError("Invalid save");
}

void SandWorld::Restore(const Snapshot* s) {
  const auto n = static_cast<std::size_t>(n_);
  // A seed of 0 would hold the generator at 0 for ever; the tick and the counters only count up.
  if (s == nullptr || !SupportedVersion(s->version) || s->width != w_ || s->height != h_ || s->cells.size() != n ||
      s->life.size() != n || s->scene < 0 || s->scene > 12 || s->seed == 0 || s->tick < 0 || s->cooled < 0 ||
      s->burned < 0 || s->explosions < 0 || s->grown < 0 || s->corroded < 0 || s->launched < 0 || s->bursts < 0)
    throw InvalidDataError("Invalid save");
  if ((s->temperature && s->temperature->size() != n) || (s->corrosion && s->corrosion->size() != n))
    throw InvalidDataError("Invalid heat or corrosion field");
  const int limit = s->version == 2 ? AddedMaterials::LastByteCode : AddedMaterials::Last;
  if (std::any_of(s->cells.begin(), s->cells.end(), [limit](std::uint16_t c) { return c > limit; }))
    throw InvalidDataError("Invalid material");
  CheckInFlight(*s);
  // Circuit devices and firework particles are restored into new layers here, before anything
  // of this world changes; their own errors leave the world as it was.
  CircuitWorld circuits(w_, h_);
  circuits.Restore(s->devices ? &*s->devices : nullptr);
  FireworkWorld fireworks(w_, h_);
  fireworks.Restore(s->fireworks ? &*s->fireworks : nullptr);
  fireworks.Launched = s->launched;
  fireworks.Burst = s->bursts;
  if (s->charges) circuits.Charges = *s->charges;
  Circuits = std::move(circuits);
  Fireworks = std::move(fireworks);

  ClearBlasts();
  if (s->debris) Debris = *s->debris;
  if (s->pendingBlasts) {
    PendingBlasts = *s->pendingBlasts;
    blastWaiting_.assign(n, 0);
    for (const PendingBlast& b : PendingBlasts) blastWaiting_[static_cast<std::size_t>(Id(b.x, b.y))] = 1;
  }
  cells = s->cells;
  corrosion = s->corrosion ? *s->corrosion : std::vector<std::uint8_t>(n, 0);
  life = s->life;
  if (s->temperature) {
    temperature = *s->temperature;
  } else {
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
  std::fill(moved.begin(), moved.end(), 0);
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
    v ^= ((c >> 8) << 56) ^ (k << 40);
    h = (h ^ v) * 0x100000001B3ull;
  }
  return static_cast<std::int64_t>(h);
}

}  // namespace Kestrum2D
