// The toys (species 163..171): tap, black hole, mega bomb, wind fan, freeze ray, flamethrower,
// magnet, jack-o'-lantern and ghost.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "life/LifeWorld.h"
#include "life/props/PropCells.h"
#include "life/vehicles/DynamicProps.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

using namespace PropCells;

namespace {

// The numbers must stay in sequence from FreezeRay to Magnet, because ToyPropBehaviour picks the
// beam toys by that range.
constexpr int Tap = 163, BlackHole = 164, MegaBomb = 165, WindFan = 166, FreezeRay = 167, Flamethrower = 168,
              Magnet = 169, Lantern = 170, Ghost = 171;

// Fuse states of the mega bomb and the jack-o'-lantern, kept in waterHeld.
constexpr int BombIdle = 0, BombLit = 1, BombSpent = 2;
constexpr int LanternDark = 0, LanternLit = 1;

// Looks at removal only, not health, so a dead body that still lies in the world can be pulled and
// blown about.
bool Gone(const CreatureState& b) { return b.Is(BodyReaction::Removed); }

// The toy's own species height, body scale included.
float Tall(const CreatureState& c) { return LifeWorld::SpeciesOf(c).Height(); }

// A direction of exactly 0 counts as facing right, so the result can be used as a multiplier that
// is never 0.
int Facing(const CreatureState& c) { return Side(c.direction); }

// Keeps four columns free on both sides, which needs a grid at least 9 wide.
int WorkColumn(const CreatureState& c, const SandWorld& w) { return std::clamp(Trunc(c.x), 4, w.Width() - 5); }

void Pour(CreatureState& c, SandWorld& w) {
  if (c.cooldown > 0) return;
  c.cooldown = 0.06f;
  const float h = Tall(c);
  // The spout sits 0.55 of the height ahead. A tap of height 20 facing left pours into columns cx
  // - 12 to cx - 10, 8 rows above its foot.
  const int spout = WorkColumn(c, w) + Nearest(0.55f * h * static_cast<float>(Facing(c)));
  const int row = std::clamp(Trunc(c.y + 0.4f * h), 1, w.Height() - 2);
  for (int col = spout - 1; col <= spout + 1; ++col) SetIfEmpty(w, col, row, Element::Water);
}

void Devour(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w, float dt) {
  const int cx = WorkColumn(c, w);
  const int cy = std::clamp(Trunc(c.y + 0.5f * Tall(c)), 6, w.Height() - 7);
  for (int y = cy - 11; y <= cy + 11; ++y)
    for (int x = cx - 11; x <= cx + 11; ++x) {
      const int dx = x - cx, dy = y - cy;
      const int d2 = dx * dx + dy * dy;
      // Cuts the square scan down to a disc of radius 11.
      if (d2 > 121 || !w.Inside(x, y)) continue;
      const int code = w.Get(x, y);
      if (code == 0) continue;
      // The core, about 3 cells in radius, erases any material, fixed ones included. Farther out
      // only loose cells move, one step towards the centre on each axis.
      if (d2 < 10) w.Set(x, y, Element::Empty);
      else if (LifeWorld::LooseCell(code)) w.MoveCell(x, y, x - Sign(dx), y - Sign(dy));
    }
  const Engine::Vec2 core{c.x, static_cast<float>(cy)};
  const float step = 6 * dt;
  for (CreatureState& b : bodies) {
    if (&b == &c || Gone(b) || DynamicProps::IsVehicle(b.species)) continue;
    const Engine::Vec2 at{b.x, b.y + 0.5f * LifeWorld::SpeciesOf(b).Height()};
    if (Engine::Vec2::Distance(at, core) >= 34) continue;
    const float dx = c.x - b.x;
    // Snaps to the centre column when the rest is no longer than a step, so a body does not swing
    // from side to side across it. Only x is pulled.
    b.x = std::abs(dx) <= step ? c.x : b.x + (dx > 0 ? step : -step);
  }
  // Paces the pose only; the pull has no cooldown.
  if (c.cooldown <= 0) {
    LifeWorld::Act(c, static_cast<int>(BodyAction::Spraying), 0.6f);
    c.cooldown = 2;
  }
}

void Fuse(CreatureState& c, SandWorld& w) {
  // The states run one way, from idle through lit to spent. burnTime is read only while idle, so
  // putting the flames out later does not disarm a lit bomb.
  if (c.waterHeld == BombIdle) {
    if (c.burnTime <= 0) return;
    c.waterHeld = BombLit;
    // The cooldown doubles as the fuse: the blast waits until it has run out.
    c.cooldown = 1;
    LifeWorld::Act(c, static_cast<int>(BodyAction::Spraying), 1);
    return;
  }
  if (c.waterHeld != BombLit || c.cooldown > 0) return;
  w.Blast(WorkColumn(c, w), Trunc(c.y + 0.45f * Tall(c)), 26, true);
  // The spent state fails both tests above, so the bomb goes off only once.
  c.waterHeld = BombSpent;
  c.health = 0;
  LifeWorld::Act(c, static_cast<int>(BodyAction::Launching), 0.7f);
}

void Blow(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w, float dt) {
  const float h = Tall(c);
  const int d = Facing(c);
  const int cx = WorkColumn(c, w);
  for (int row = Trunc(c.y); row <= Trunc(c.y + h); ++row) {
    if (!w.Inside(cx, row)) continue;
    // Works from the far end inwards. A grain moves one column per call and frees its cell for the
    // one behind; going outwards would carry the same grain along again and again.
    for (int k = 44; k >= 5; --k) {
      const int from = cx + k * d, to = cx + (k + 1) * d;
      if (w.Inside(from, row) && w.Inside(to, row) && LifeWorld::LooseCell(w.Get(from, row))) w.MoveCell(from, row, to, row);
    }
  }
  for (CreatureState& b : bodies) {
    if (&b == &c || Gone(b) || DynamicProps::IsVehicle(b.species)) continue;
    // Multiplying by the facing makes the distance positive in front for both sides: facing left,
    // a body 10 columns to the left gives 10.
    const float ahead = (b.x - c.x) * static_cast<float>(d);
    if (ahead < 4 || ahead > 48 || std::abs(b.y - c.y) >= h) continue;
    b.x += static_cast<float>(d) * 5 * dt;
  }
}

// What the freeze beam turns a cell into; the code itself when nothing.
int Frozen(int code) {
  switch (static_cast<Element>(code)) {
    case Element::Water: return Code(Element::Ice);
    case Element::Fire:
    case Element::Ember: return Code(Element::Empty);
    case Element::Lava: return Code(Element::Obsidian);
    case Element::Steam: return Code(Element::Water);
    default: return code;
  }
}

bool StopsBeam(int code) {
  // Ice and snow let the beam through, so the ice it has made does not shield the water behind it.
  if (code == Code(Element::Empty) || code == Code(Element::Ice) || code == Code(Element::Snow)) return false;
  return SandWorld::Fixed(Code(SandWorld::Kind(code)));
}

void Freeze(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w) {
  if (c.cooldown > 0) return;
  c.cooldown = 0.08f;
  const float h = Tall(c);
  const int d = Facing(c);
  const int cx = WorkColumn(c, w);
  const int row = std::clamp(Trunc(c.y + 0.57f * h), 2, w.Height() - 3);
  // Starts 0.75 of the height ahead, clear of the toy's own middle, and reaches at most 64
  // columns.
  for (int i = Trunc(0.75f * h); i <= 64; ++i) {
    const int col = cx + d * i;
    if (col < 0 || col >= w.Width()) break;
    // Read before the three rows change, so the beam is stopped by what it met and not by what it
    // has just made, such as obsidian from lava.
    const int middle = w.Get(col, row);
    for (int y = row - 1; y <= row + 1; ++y) {
      const int code = w.Get(col, y);
      const int next = Frozen(code);
      if (next != code) w.Set(col, y, next);
    }
    // Tested after the conversion, so the column that stops the beam is still frozen.
    if (StopsBeam(middle)) break;
  }
  for (CreatureState& b : bodies) {
    if (&b == &c || Gone(b)) continue;
    const float ahead = (b.x - c.x) * static_cast<float>(d);
    const float bh = LifeWorld::SpeciesOf(b).Height();
    // Puts out a burning body whose middle is within 0.6 of its own height of the beam row: 12
    // rows for a body of height 20.
    if (ahead > 0 && ahead < 64 && std::abs(b.y + 0.5f * bh - static_cast<float>(row)) < 0.6f * bh) b.burnTime = 0;
  }
  // Drops snow in only one of four age steps: age 1.62 gives 40 and snows, age 1.7 gives 42 and
  // does not.
  if (Trunc(25 * c.age) % 4 == 0) SetIfEmpty(w, cx + d * Trunc(0.8f * h), row + 2, Element::Snow);
}

void Flame(CreatureState& c, SandWorld& w) {
  // Position within a cycle of 2: the flame burns up to 1.2 and then rests until the cycle
  // restarts.
  const float p = std::fmod(c.age, 2.0f);
  if (p > 1.2f || c.cooldown > 0) return;
  c.cooldown = 0.05f;
  const float h = Tall(c);
  const int d = Facing(c);
  const int cx = WorkColumn(c, w);
  const int H = w.Height();
  const int row = std::clamp(Trunc(c.y + 0.55f * h), 2, H - 3);
  const int n0 = Trunc(0.85f * h);
  const int flicker = Trunc(40 * c.age);
  // The jet grows during the burst, from 8 columns past the nozzle at p = 0 to 16 at p = 0.5.
  for (int i = n0; i <= n0 + Trunc(16 * p) + 8; ++i) {
    const int col = cx + d * i;
    if (col < 0 || col >= w.Width()) break;
    const int code = w.Get(col, row);
    // Passes through empty cells, fire and smoke; any other material in the middle row ends the
    // jet before that column is lit.
    if (code != Code(Element::Empty) && code != Code(Element::Fire) && code != Code(Element::Smoke)) break;
    // Neighbouring columns take different rows of the three around the middle, and the age term
    // shifts the pattern so the flame flickers.
    const int y = std::clamp(row - 1 + (7 * i + flicker) % 3, 2, H - 3);
    const int at = w.Get(col, y);
    if (at == Code(Element::Empty) || at == Code(Element::Smoke)) w.Set(col, y, Element::Fire);
  }
  // The window is barely longer than the 0.05 cooldown, so the pose starts at the beginning of a
  // burst and is not renewed throughout it.
  if (p < 0.06f) LifeWorld::Act(c, static_cast<int>(BodyAction::Spraying), 0.5f);
}

// A living magnet reaches a vehicle 8 to 80 columns and less than 30 rows away.
bool Tugs(const CreatureState& magnet, const CreatureState& b) {
  // MagnetHeldSpeed passes in every other creature, so the species has to be checked here as well.
  if (magnet.species != Magnet || Gone(magnet) || Gone(b) || !DynamicProps::IsVehicle(b.species)) return false;
  const float dx = b.x - magnet.x;
  return std::abs(dx) > 8 && std::abs(dx) < 80 && std::abs(b.y - magnet.y) < 30;
}

void Attract(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w, float dt) {
  // Only the cell scan waits for the cooldown; vehicles are pulled on every call.
  if (c.cooldown <= 0) {
    c.cooldown = 0.05f;
    const int cx = WorkColumn(c, w);
    const int py = Trunc(c.y + 0.75f * Tall(c));
    const int y1 = std::min(w.Height() - 2, py + 40), x1 = std::min(w.Width() - 2, cx + 40);
    for (int y = std::max(1, py - 40); y <= y1; ++y)
      for (int x = std::max(1, cx - 40); x <= x1; ++x) {
        const int dx = x - cx, dy = y - py;
        const int d2 = dx * dx + dy * dy;
        // Pulls from a ring between just over 5 and 40 cells away, so filings that have come close
        // are left to rest around the magnet.
        if (d2 < 26 || d2 > 1600) continue;
        const int code = w.Get(x, y);
        if (!LifeWorld::Magnetic(code)) continue;
        // Material at or above its Curie point is no longer pulled: at 400 nickel stays put, while
        // iron still moves.
        if (w.temperature[static_cast<std::size_t>(w.Id(x, y))] >= LifeWorld::CuriePoint(code)) continue;
        w.MoveCell(x, y, x - Sign(dx), y - Sign(dy));
      }
  }
  constexpr float top = LifeWorld::MagnetTopSpeed;
  for (CreatureState& b : bodies) {
    if (&b == &c || !Tugs(c, b)) continue;
    // The speed changes towards the magnet: a vehicle to its right loses 14 per unit of time from
    // vx, one to its left gains it, both within the top speed.
    b.vx = std::clamp(b.vx - 14 * dt * static_cast<float>(Side(b.x - c.x)), -top, top);
  }
}

void Glow(CreatureState& c, SandWorld& w) {
  const int W = w.Width(), H = w.Height();
  const int cx = WorkColumn(c, w);
  const int top = Trunc(c.y + Tall(c));
  // The row just above the lantern's head, kept between 2 and H - 2. It bounds the search for
  // flames and is where the embers appear.
  const int f = top <= 0 ? 2 : std::min(top, H - 3) + 1;
  if (c.waterHeld == LanternDark) {
    for (int y = Trunc(c.y); y <= f; ++y)
      for (int x = cx - 8; x <= cx + 8; ++x) {
        // Clamped coordinates keep the read off the border; near an edge the same cell may be read
        // more than once.
        const int code = w.Get(std::clamp(x, 1, W - 2), std::clamp(y, 1, H - 2));
        if (code != Code(Element::Lava) && code != Code(Element::Fire)) continue;
        c.waterHeld = LanternLit;
        LifeWorld::Act(c, static_cast<int>(BodyAction::Spraying), 1);
        return;
      }
    return;
  }
  // Water puts the lantern out, and it then has to find fire or lava again before it glows.
  if (c.wetTime > 0) {
    c.waterHeld = LanternDark;
    return;
  }
  if (c.cooldown > 0) return;
  c.cooldown = 0.35f;
  // The age picks one of five columns from cx - 2 to cx + 2: age 1.23 gives 12, then 2, so the
  // ember lands on cx.
  SetIfEmpty(w, cx + Trunc(10 * c.age) % 5 - 2, f, Element::Ember);
}

void Haunt(CreatureState& c, std::span<CreatureState> bodies, SandWorld& w, float dt) {
  const float W = static_cast<float>(w.Width());
  const float h = Tall(c);
  // A height that was never set is taken once from the starting position. Later calls bob around
  // that fixed value, so the ghost does not climb.
  if (c.homeY <= 0) c.homeY = c.y + 12;
  c.vy = 0;
  c.y = std::clamp(c.homeY + 4 * std::sin(1.4f * c.age), 4.0f, static_cast<float>(w.Height()) - h - 2);
  c.direction = static_cast<float>(Side(std::sin(0.35f * c.age)));
  c.x = std::clamp(c.x + c.direction * 6 * dt, 8.0f, W - 8);

  // The square around this cell needs no bounds check, because cells outside the grid read as
  // Stone and never match fire or ember.
  const int gx = Trunc(c.x), gy = Trunc(c.y + 0.5f * h);
  for (int y = gy - 7; y <= gy + 7; ++y)
    for (int x = gx - 7; x <= gx + 7; ++x)
      if (Holds(w, x, y, Element::Ember) || Holds(w, x, y, Element::Fire)) w.Set(x, y, Element::Smoke);

  for (CreatureState& b : bodies) {
    if (&b == &c || b.health <= 0 || Gone(b) || DynamicProps::IsVehicle(b.species)) continue;
    if (LifeWorld::Is(b.species, SpeciesCategory::Objects) || LifeWorld::Is(b.species, SpeciesCategory::Plants)) continue;
    const float dx = b.x - c.x;
    // Scares bodies less than 34 columns away, from 40 rows below the ghost's foot to 10 above its
    // top.
    if (std::abs(dx) >= 34 || b.y <= c.y - 40 || b.y >= c.y + h + 10) continue;
    b.stress += dt;
    // Pushes the body away from the ghost; one in exactly the same column goes right.
    b.x = std::clamp(b.x + static_cast<float>(Side(dx)) * 14 * dt, 3.0f, W - 3);
    LifeWorld::Act(b, static_cast<int>(BodyAction::Fleeing), 0.3f);
  }
  if (c.cooldown <= 0) {
    c.cooldown = 3;
    LifeWorld::Act(c, static_cast<int>(BodyAction::Working), 0.6f);
  }
}

// Names must match exactly, capitals and spaces included. It is called only while the table in
// Magnetic is built, not for each cell.
bool MagneticName(std::string_view name) {
  return name == "Iron" || name == "Nickel" || name == "Cobalt" || name == "Iron Filings" || name == "Magnetite";
}

}  // namespace

bool LifeWorld::LooseCell(int code) {
  // Tests the kind behind the code, so a coded sample or mineral counts as loose through its kind.
  // Kinds not listed stay where the black hole and the fan find them.
  switch (SandWorld::Kind(code)) {
    case Element::Sand: case Element::Water: case Element::Oil: case Element::Steam: case Element::Gas:
    case Element::LiquidSample: case Element::Mineral: case Element::Ash: case Element::Snow: case Element::Soil:
    case Element::Seed: case Element::Gunpowder: case Element::Smoke: case Element::Salt: case Element::Coal:
      return code != 0;
    default: return false;
  }
}

bool LifeWorld::Magnetic(int code) {
  static const std::array<bool, MaterialCodes::Count> magneticCodes = [] {
    std::array<bool, MaterialCodes::Count> t{};
    // Fills two neighbouring code ranges from their own catalogues. Codes without an entry stay
    // false, and both ranges must lie below Count because the index is not checked here.
    for (int k = MaterialCodes::PeriodicFirst; k <= MaterialCodes::PeriodicLast; ++k)
      if (const Chemical* e = ElementCatalog::ByCode(k)) t[static_cast<std::size_t>(k)] = MagneticName(e->Name);
    for (int k = MaterialCodes::PeriodicLast + 1; k <= AddedMaterials::Last; ++k)
      if (const AddedMaterial* m = AddedMaterials::ByCode(k)) t[static_cast<std::size_t>(k)] = MagneticName(m->Name);
    return t;
  }();
  return code >= 0 && code < MaterialCodes::Count && magneticCodes[static_cast<std::size_t>(code)];
}

int LifeWorld::CuriePoint(int code) {
  if (code == Code(Element::Magnetite)) return 580;
  // Looks up the catalogue only for sample codes. A missing entry, or a name other than the two
  // below, falls through to 770.
  if (const Chemical* e = MaterialCodes::IsSample(code) ? ElementCatalog::ByCode(code) : nullptr) {
    if (e->Name == "Nickel") return 358;
    if (e->Name == "Cobalt") return 1115;
  }
  return 770;
}

float LifeWorld::MagnetHeldSpeed(const CreatureState& vehicle, float vx) const {
  // The first magnet that reaches the vehicle settles it, since each one would apply the same
  // limit.
  for (const CreatureState& m : creatures_)
    if (&m != &vehicle && Tugs(m, vehicle)) return std::clamp(vx, -MagnetTopSpeed, MagnetTopSpeed);
  return vx;
}

void LifeWorld::ToyPropBehaviour(CreatureState& c, SandWorld& w, float dt) {
  if (c.species >= FreezeRay && c.species <= Magnet) {
    BeamToyBehaviour(c, w, dt);
    return;
  }
  if (c.species == Lantern || c.species == Ghost) {
    SeasonalToyBehaviour(c, w, dt);
    return;
  }
  // The black hole hangs at its own height. The others are grounded first, because their working
  // rows are measured from c.y.
  if (c.species != BlackHole) c.y = Ground(w, c.x, c.y);
  switch (c.species) {
    case Tap: Pour(c, w); break;
    case BlackHole: Devour(c, creatures_, w, dt); break;
    case MegaBomb: Fuse(c, w); break;
    case WindFan: Blow(c, creatures_, w, dt); break;
    default: break;
  }
}

void LifeWorld::BeamToyBehaviour(CreatureState& c, SandWorld& w, float dt) {
  c.y = Ground(w, c.x, c.y);
  switch (c.species) {
    case FreezeRay: Freeze(c, creatures_, w); break;
    case Flamethrower: Flame(c, w); break;
    case Magnet: Attract(c, creatures_, w, dt); break;
    default: break;
  }
}

void LifeWorld::SeasonalToyBehaviour(CreatureState& c, SandWorld& w, float dt) {
  // The ghost floats and sets its own y in Haunt, so it must return before the snap to the ground.
  if (c.species == Ghost) {
    Haunt(c, creatures_, w, dt);
    return;
  }
  c.y = Ground(w, c.x, c.y);
  if (c.species == Lantern) Glow(c, w);
}

}  // namespace Kestrum2D
