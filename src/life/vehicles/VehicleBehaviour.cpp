/*
 * Per-update behaviour for vehicles and craft in the cell world. Road vehicles first run
 * species-specific reactions to fire, patients or explosives, then move through
 * AdvanceDynamicVehicle, and finally do slow ground work such as shifting powder. Rockets,
 * cannons, flyers, boats and submarines set their own position instead of using that wheeled
 * physics. The creature's cooldown, shared by nearly all of them, spaces out actions, while Act
 * shows the matching pose. Larger y is higher, so rows added to a position lie above it.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/InteractionCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Truncates toward zero, which equals floor only for coordinates that are not negative.
int Trunc(float v) { return static_cast<int>(v); }
int Facing(const CreatureState& c) { return c.direction > 0 ? 1 : -1; }

// Drops and exhaust go through here so that they fill gaps and never overwrite an existing cell;
// outside the world nothing happens.
void FillEmpty(SandWorld& w, int x, int y, Element e, int life = 0) {
  if (w.Inside(x, y) && w.Get(x, y) == 0) w.Set(x, y, e, life);
}

// Looks up the catalog once per code and remembers the answer: 0 is not asked yet, 1 is explosive,
// -1 is not. The index keeps the low 16 bits of the code, so it always fits the table.
bool Explosive(int code) {
  static std::array<std::int8_t, 65536> known{};
  std::int8_t& k = known[static_cast<std::uint16_t>(code)];
  if (k == 0) {
    const MatterTrait t = InteractionCatalog::Get(InteractionCatalog::ToItemId(code)).Traits;
    k = InteractionCatalog::Has(t, MatterTrait::Explosive) ? 1 : -1;
  }
  return k > 0;
}

// x and y mean something only when found is true; otherwise they stay at 0, which is also a valid
// cell.
struct Target {
  int x = 0, y = 0;
  bool found = false;
};

// The matching cell nearest (x, y) with squared distance below `reach2`, scanning rows
// [y0, y1) bottom to top and columns [x0, x1) left to right; the first of equals wins.
template <class Match>
Target Nearest(const SandWorld& w, float x, float y, int x0, int x1, int y0, int y1, float reach2, Match match) {
  Target t;
  // Starting at the limit makes one strict comparison serve both as the range check and as the tie
  // rule.
  float best = reach2;
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) {
      if (!match(w.Get(col, row))) continue;
      const float dx = static_cast<float>(col) - x, dy = static_cast<float>(row) - y;
      const float d2 = dx * dx + dy * dy;
      if (d2 < best) {
        best = d2;
        t = {col, row, true};
      }
    }
  return t;
}

bool IsFire(int code) { return code == Code(Element::Fire); }

// Moves the powder at (sx, sy) to the empty cell (dx, dy); false when either does not qualify.
bool MovePowder(SandWorld& w, int sx, int sy, int dx, int dy) {
  if (!w.Inside(dx, dy) || w.Get(dx, dy) != 0) return false;
  const int code = w.Get(sx, sy);
  // Only powders move, so fixed terrain is never dug away by the vehicles that call this.
  if (!w.Inside(sx, sy) || !SandWorld::Powder(code)) return false;
  w.Set(dx, dy, code);
  w.Set(sx, sy, Element::Empty);
  return true;
}

// Sets a firework cell and sends it up; the cell stays when too many particles fly.
void LaunchFirework(SandWorld& w, int x, int y, int life) {
  w.Set(x, y, Element::Firework, life);
  w.Fireworks.Launch(w, x, y);
}

}  // namespace

// Tuning of one flying patrol species, read by PatrolFlight. Rates multiply the creature's age
// inside a sine, and reach2 is a squared distance, for example 92 * 92 = 8464.
struct LifeWorld::Patrol {
  float turnRate;
  float margin;
  float bobAmplitude, bobRate, low, highMargin;
  int below, above;  // fire search rows y - below .. y + above (upper end exclusive)
  int across;        // columns x - across .. x + across
  float reach2;
  std::array<int, 5> columns;
  // Only the first columnCount entries of columns are used, so a shorter pattern still has to fill
  // the array.
  int columnCount;
  std::array<int, 3> rows;
  // Paired with rows by index: drops[r] is placed rows[r] cells above the fire.
  std::array<Element, 3> drops;
  int dropLife;
  float actSeconds, cooldown;
};

void LifeWorld::VehicleBehaviour(CreatureState& c, SandWorld& w, float dt) {
  // A crushed vehicle still falls and settles, but it is braked and does none of its species'
  // work.
  if (c.action == static_cast<int>(BodyAction::Crushed)) {
    AdvanceDynamicVehicle(c, w, dt, true);
    return;
  }
  const int W = w.Width(), H = w.Height();
  int xi = Trunc(c.x), yi = Trunc(c.y);

  // Happens once per creature, since waterHeld serves as the "already done" mark. Nine diesel
  // cells are offered at 4-cell spacing, then TNT takes the middle one whatever it holds, and is
  // heated.
  if (c.species == 119 && c.burnTime > 0 && c.waterHeld == 0) {
    for (int j = -16; j <= 16; j += 4) FillEmpty(w, xi + j, yi + 18, Element::Diesel);
    w.Set(xi, yi + 18, Element::TNT);
    SetCellTemperature(w, xi, yi + 18, 650);
    c.waterHeld = 1;
    Act(c, static_cast<int>(BodyAction::Launching), 1.2f);
  }

  // Finds the nearest fire, brakes and sprays it. The return skips the normal drive, so the
  // vehicle stays braked on a call that sprays and rolls on between sprays.
  if ((c.species == 64 || c.species == 139) && c.cooldown <= 0) {
    const bool tender = c.species == 139;
    const float R = tender ? 72.0f : 52.0f;
    const Target t = Nearest(w, c.x, c.y, std::max(2, Trunc(c.x - R)), std::min(W - 2, Trunc(c.x + R)),
                             std::max(2, yi - 8), std::min(H - 2, Trunc(c.y + R)), R * R, IsFire);
    if (t.found) {
      c.direction = c.x <= static_cast<float>(t.x) ? 1.0f : -1.0f;
      // The offsets run from -k in steps of two: k = 2 gives -2, 0, 2 and k = 5 gives six columns.
      // With two rows that is up to 6 or 12 water cells, fewer where cells are occupied.
      const int k = tender ? 5 : 2;
      for (int j = -k; j <= k; j += 2) {
        FillEmpty(w, t.x + j, t.y + 4, Element::Water);
        FillEmpty(w, t.x + j, t.y + 8, Element::Water);
      }
      Act(c, static_cast<int>(BodyAction::Spraying), 0.7f);
      c.cooldown = 0.18f;
      AdvanceDynamicVehicle(c, w, dt, true);
      return;
    }
  }

  // Heals the first living, hurt creature in range by 8, capped at 100, so 96 becomes 100. The
  // cooldown starts only after a heal; without a patient the search repeats on the next call.
  // There is no return, so the vehicle keeps driving.
  if (c.species == 77 && c.cooldown <= 0) {
    const Vec2 here = Centre(c);
    for (CreatureState& o : creatures_) {
      if (&o == &c || !(o.health > 0 && o.health < 100) || Is(o.species, SpeciesCategory::Objects)) continue;
      if (Vec2::Distance(Centre(o), here) >= 35 * BodyScale) continue;
      o.health = std::min(100.0f, o.health + 8);
      c.cooldown = 1;
      Act(c, static_cast<int>(BodyAction::Spraying), 0.6f);
      break;
    }
  }

  if (c.species == 96 && c.cooldown <= 0) {
    Act(c, static_cast<int>(BodyAction::Roaring), 0.7f);
    c.cooldown = 2.6f;
  }

  // Smothers the nearest explosive cell within 52 cells (2704 is 52 squared). The cell itself is
  // replaced by foam, while the gel two rows above only fills empty cells.
  if (c.species == 134 && c.cooldown <= 0) {
    const Target t = Nearest(w, c.x, c.y, std::max(1, xi - 52), std::min(W - 1, xi + 52), std::max(1, yi - 8),
                             std::min(H - 1, yi + 42), 2704.0f, [](int code) { return code != 0 && Explosive(code); });
    if (t.found) {
      c.direction = c.x <= static_cast<float>(t.x) ? 1.0f : -1.0f;
      w.Set(t.x, t.y, Element::Foam, 190);
      for (const int j : {-2, 0, 2}) FillEmpty(w, t.x + j, t.y + 2, Element::FireRetardantGel);
      Act(c, static_cast<int>(BodyAction::Working), 0.9f);
      c.cooldown = 1.1f;
      AdvanceDynamicVehicle(c, w, dt, true);
      return;
    }
  }

  // Probes one cell in front of the body: with a height of 20 that is 0.9 * 20 + 5 = 23 cells
  // ahead. Water or a hazard there brakes the vehicle before it reaches it.
  const int ahead = w.Get(Trunc(c.x + c.direction * (0.9f * SpeciesOf(c).Height() + 5)), yi + 2);
  AdvanceDynamicVehicle(c, w, dt, ahead == Code(Element::Water) || Hazard(ahead));

  if (c.cooldown > 0) return;
  // The drive above may have moved or turned the vehicle, so cell position and facing are read
  // again before the ground work.
  xi = Trunc(c.x);
  yi = Trunc(c.y);
  const int dir = Facing(c);
  switch (c.species) {
    case 62:
      // Turns the sand directly beneath into soil; the cooldown starts even when there was none.
      if (w.Get(xi, yi - 1) == Code(Element::Sand)) {
        w.Set(xi, yi - 1, Element::Soil);
        Act(c, static_cast<int>(BodyAction::Working), 0.3f);
      }
      c.cooldown = 0.2f;
      break;
    case 78: {
      bool moved = false;
      // Searches from the lowest row up and from near to far, and stops at the first grain that
      // can be pushed. One grain moves 5 cells forward per 0.12 s, for example from 8 to 13 cells
      // ahead.
      for (int row = yi + 1; row <= yi + 14 && !moved; ++row)
        for (int d = 8; d <= 21 && !moved; ++d) {
          const int s = xi + dir * d;
          moved = MovePowder(w, s, row, s + 5 * dir, row);
        }
      if (moved) Act(c, static_cast<int>(BodyAction::Working), 0.35f);
      c.cooldown = 0.12f;
      break;
    }
    case 97: {
      bool moved = false;
      for (int row = yi + 1; row <= yi + 24 && !moved; ++row)
        for (int d = 18; d <= 39 && !moved; ++d)
          moved = MovePowder(w, xi + dir * d, row, xi - dir * (18 + d % 5), yi + 20 + d % 6);
      if (moved) Act(c, static_cast<int>(BodyAction::Working), 0.65f);
      c.cooldown = 0.16f;
      break;
    }
    case 98:
      FillEmpty(w, xi - 49, yi + 37, Element::Steam, 35);
      c.cooldown = 0.35f;
      break;
    case 148:
      for (CreatureState& o : creatures_) {
        // Its own species is left out, so two of these never crush each other.
        if (&o == &c || !(o.health > 0) || !Is(o.species, SpeciesCategory::Objects) || o.species == 148) continue;
        if (std::abs(o.y - c.y) >= 14 || std::abs(o.x - c.x) >= 28) continue;
        o.health = 15;
        // The huge duration makes the crushed state effectively permanent.
        Act(o, static_cast<int>(BodyAction::Crushed), 100000);
        Act(c, static_cast<int>(BodyAction::Stomping), 0.65f);
        c.cooldown = 1.4f;
        CountUp(Stomps);
        w.Paint(Trunc(o.x), Trunc(o.y) + 7, 3, Element::Smoke);
        break;
      }
      break;
    default: break;
  }
}

// Climb speed grows with burn time from 25 to at most 70 cells per second: at 2 s it is 16 + 25 =
// 41. Near the top of the world the rocket becomes a firework and is marked for removal.
void LifeWorld::RocketBehaviour(CreatureState& c, SandWorld& w, float dt) {
  c.y += (std::min(8 * c.burnTime, 45.0f) + 25) * dt;
  c.action = static_cast<int>(BodyAction::Launching);
  // Renewed on every call, so the launching pose lasts as long as the flight.
  c.actionTime = 0.25f;
  const int x = Trunc(c.x), b = std::max(1, Trunc(c.y) - 2);
  FillEmpty(w, x - 2, b, Element::Smoke, 45);
  FillEmpty(w, x + 2, b, Element::Smoke, 45);
  FillEmpty(w, x, b, Element::Fire, 45);
  if (c.y > static_cast<float>(w.Height()) - 1.45f * SpeciesOf(c).Height() - 3) {
    if (w.Inside(x, b + 8)) LaunchFirework(w, x, b + 8, 0);
    c.reaction = static_cast<std::int32_t>(BodyReaction::Removed);
  }
}

// waterHeld counts the shots: 0 is a fresh cannon and is loaded with 3, a positive value is what
// remains, and -1 is spent. While burning it fires one shot every 2.4 s.
void LifeWorld::CannonBehaviour(CreatureState& c, SandWorld& w, float) {
  c.y = Ground(w, c.x, c.y);
  if (c.waterHeld == 0) c.waterHeld = 3;
  if (c.waterHeld <= 0) return;
  if (c.burnTime > 0 && c.cooldown <= 0) {
    const int x = std::clamp(Trunc(c.x) + Facing(c) * 30, 2, w.Width() - 3);
    const int y = std::clamp(Trunc(c.y) + 24, 3, w.Height() - 4);
    LaunchFirework(w, x, y, 240);
    c.cooldown = 2.4f;
    c.waterHeld -= 1;
    Act(c, static_cast<int>(BodyAction::Launching), 0.9f);
  }
  if (c.waterHeld <= 0) {
    c.burnTime = 0;
    // Spent has to be stored as -1, because a 0 would be reloaded on the next call.
    c.waterHeld = -1;
  }
}

// Height is computed from homeY and age rather than accumulated, so it cannot drift. The clamps
// need a world at least two margins wide and low + highMargin high, which for the helicopter is 70
// by 77 cells.
void LifeWorld::PatrolFlight(CreatureState& c, SandWorld& w, float dt, const Patrol& p) {
  const float W = static_cast<float>(w.Width()), H = static_cast<float>(w.Height());
  // The sign of the sine flips the heading every pi / turnRate seconds, about 3.7 s at a rate of
  // 0.85.
  c.direction = std::sin(p.turnRate * c.age) >= 0 ? 1.0f : -1.0f;
  c.x = std::clamp(c.x + c.direction * SpeciesOf(c).Speed() * dt, p.margin, W - p.margin);
  c.y = std::clamp(c.homeY + p.bobAmplitude * std::sin(p.bobRate * c.age), p.low, H - p.highMargin);
  if (c.cooldown > 0) return;
  const int xi = Trunc(c.x), yi = Trunc(c.y);
  const Target t = Nearest(w, c.x, c.y, std::max(2, xi - p.across), std::min(w.Width() - 2, xi + p.across),
                           std::max(2, yi - p.below), std::min(w.Height() - 2, yi + p.above), p.reach2, IsFire);
  if (!t.found) return;
  for (int i = 0; i < p.columnCount; ++i)
    for (std::size_t r = 0; r < p.rows.size(); ++r)
      FillEmpty(w, t.x + p.columns[static_cast<std::size_t>(i)], t.y + p.rows[r], p.drops[r], p.dropLife);
  Act(c, static_cast<int>(BodyAction::Spraying), p.actSeconds);
  c.cooldown = p.cooldown;
}

void LifeWorld::RescueDroneBehaviour(CreatureState& c, SandWorld& w, float dt) {
  static const Patrol drone{0.85f, 24, 8, 1.8f, 38, 20, 90, 12, 92, 8464, {-4, -2, 0, 2, 4}, 5, {3, 6, 9},
                            {Element::Foam, Element::Foam, Element::FireRetardantGel}, 150, 0.75f, 0.32f};
  PatrolFlight(c, w, dt, drone);
}

void LifeWorld::HelicopterBehaviour(CreatureState& c, SandWorld& w, float dt) {
  static const Patrol helicopter{0.7f, 35, 12, 1.4f, 45, 32, 80, 20, 85, 7225, {-3, -1, 1, 3, 0}, 4, {4, 8, 12},
                                 {Element::Water, Element::Water, Element::Water}, 0, 0.8f, 0.28f};
  PatrolFlight(c, w, dt, helicopter);
}

// Moves only while the next cell at its height is water. Otherwise it turns round and skips both
// the step and the bobbing for this call.
void LifeWorld::SailboatBehaviour(CreatureState& c, const SandWorld& w, float dt) {
  const int water = Code(Element::Water);
  if (w.Get(Trunc(c.x), Trunc(c.y)) != water)
    for (int row = Trunc(c.y) - 1; row >= std::max(0, Trunc(c.y) - 24); --row)
      if (w.Get(Trunc(c.x), row) == water) {
        // Serves the look-ahead below; once the boat moves on, its height comes from homeY again.
        c.y = static_cast<float>(row);
        break;
      }
  const float nx = c.x + c.direction * SpeciesOf(c).Speed() * dt;
  if (w.Get(Trunc(nx), Trunc(c.y)) != water) {
    c.direction = -c.direction;
    Act(c, static_cast<int>(BodyAction::Braking), 0.35f);
    return;
  }
  c.x = nx;
  c.y = std::clamp(c.homeY + 1.5f * std::sin(1.7f * c.age), 2.0f, static_cast<float>(w.Height()) - 20);
}

void LifeWorld::SubmarineBehaviour(CreatureState& c, SandWorld& w, float dt) {
  const Vec2 at{c.x, c.y};
  // The goal is recomputed on each call and always lies ahead, so it acts as a heading that weaves
  // up and down rather than as a place to reach.
  const Vec2 goal{c.x + 36 * c.direction, c.y + 10 * std::sin(1.2f * c.age)};
  const float d = Vec2::Distance(at, goal), step = SpeciesOf(c).Speed() * dt;
  const Vec2 next = d <= step ? goal : at + (goal - at) * (step / d);
  if (w.Get(Trunc(next.x), Trunc(next.y)) == Code(Element::Water)) {
    c.x = next.x;
    c.y = next.y;
  } else {
    // A blocked step is dropped whole; the submarine turns round and tries the other way on the
    // next call.
    c.direction = -c.direction;
  }
  if (c.cooldown > 0) return;
  const int px = Trunc(c.x + 20 * c.direction), py = Trunc(c.y) + 8;
  if (w.Inside(px, py) && w.Get(px, py) == Code(Element::Water)) {
    SetCellLife(w, px, py, 18);
    Act(c, static_cast<int>(BodyAction::Roaring), 0.35f);
  }
  c.cooldown = 0.4f;
}

}  // namespace Kestrum2D
