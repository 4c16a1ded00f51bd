/*
 * Moves wheeled vehicles as tilting rigid outlines over the cell grid. AdvanceDynamicVehicle
 * probes the ground under both axles, turns the result into suspension, tilt and drive speeds, and
 * hands the movement to SweepVehicle. That walks it in small steps, asking HullHit at each pose
 * and, when blocked, TryBreakMaterial before bouncing. Dent feeds damage back into the creature,
 * which changes the outline HullHit tests and lowers the cruise speed. Loose grains do not stop
 * the hull but can carry the wheels when something holds them up.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "life/vehicles/VehicleDeformation.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using Vec2 = Engine::Vec2;

// Stands for "no ground found" and has to be tested with isnan, since it never compares equal,
// even to itself.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Never overshoots: from 10 toward 0 with a step of 3 it gives 7, and from 2 it gives 0. A step of
// 0 changes nothing.
float MoveTowards(float v, float target, float maxStep) {
  if (std::abs(target - v) <= maxStep) return target;
  return v + (target > v ? maxStep : -maxStep);
}

// Signed smallest turn from `from` to `to`, taken in degrees as the tilt spring expects.
float TurnBetween(float from, float to) {
  constexpr float deg = 180.0f / std::numbers::pi_v<float>;
  float d = std::fmod(to * deg - from * deg, 360.0f);
  // fmod keeps the sign of its input, so the turn is first brought into 0..360 and then into
  // -180..180. From 350 to 10 degrees, -340 becomes 20.
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d / deg;
}

struct BreakRow {
  Element struck;
  float threshold;
  Element becomes;
  const char* sound;
};

// Threshold is the impact energy needed to break the material. Anything not listed never breaks.
constexpr std::array<BreakRow, 11> kBreakable = {{
    {Element::Wood, 45, Element::WoodChips, "wood"},
    {Element::Ice, 24, Element::Snow, "glass"},
    {Element::Glass, 7, Element::GlassShards, "glass"},
    {Element::Brick, 340, Element::ConcreteDust, "fall"},
    {Element::Concrete, 780, Element::ConcreteDust, "fall"},
    {Element::Wax, 24, Element::Ash, "crash"},
    {Element::Plastic, 24, Element::Ash, "crash"},
    {Element::Resin, 24, Element::Ash, "crash"},
    {Element::Paper, 3, Element::Ash, "wood"},
    {Element::Fabric, 3, Element::Ash, "wood"},
    {Element::Ceramic, 160, Element::GlassShards, "glass"},
}};

const BreakRow* BreakRowOf(Element kind) {
  for (const BreakRow& r : kBreakable)
    if (r.struck == kind) return &r;
  return nullptr;
}

}  // namespace

// Answers are cached per code, with 0 meaning not asked yet, as hull tests ask this for many cells
// on every step.
bool LifeWorld::FixedCode(int code) {
  static std::array<std::int8_t, 65536> known{};
  std::int8_t& k = known[static_cast<std::uint16_t>(code)];
  if (k == 0) k = SandWorld::Fixed(SandWorld::Kind(code)) ? 1 : -1;
  return k > 0;
}

// Returns the top of the first supporting cell at or below `from`, at most about `reach` lower, or
// NaN when there is none. The world's floor counts as ground at height 0.
float LifeWorld::SurfaceAt(const SandWorld& world, float x, float from, float reach) {
  const float col = std::nearbyint(x);
  // Written as a negated comparison so that a NaN position is rejected too.
  if (!(col >= 0) || col > static_cast<float>(world.Width() - 1)) return kNaN;
  const int c = static_cast<int>(col);
  const int top = static_cast<int>(std::min(static_cast<float>(world.Height() - 1), std::ceil(from)));
  const int bottom = static_cast<int>(std::max(0.0f, std::floor(from - reach)));
  for (int row = top; row >= bottom; --row)
    if (Solid(world.Get(c, row)) && Rests(world, c, row)) return static_cast<float>(row + 1);
  return bottom == 0 ? 0.0f : kNaN;
}

bool LifeWorld::Rests(const SandWorld& world, int x, int& row) {
  // Down a run of loose grains to what holds it: a fixed cell, the world's floor or a body.
  const bool masks = world.bodyMask.size() == static_cast<std::size_t>(world.CellCount());
  for (int r = row;; --r) {
    if (r < 0) return true;
    const int code = world.Get(x, r);
    if (Solid(code)) {
      if (FixedCode(code)) return true;
      continue;
    }
    // The mask is consulted only when it holds one entry per cell, so a missing or differently
    // sized one is never indexed.
    if (masks && world.bodyMask[static_cast<std::size_t>(world.Id(x, r))]) return true;
    row = r;
    return false;
  }
}

// Crushed bodies of some species collide as a much flatter shape, on top of the squash that
// applies to every body.
float LifeWorld::PhysicalHeightScale(const CreatureState& c) {
  float f = 1;
  if (c.action == static_cast<int>(BodyAction::Crushed)) {
    if (c.species == 22) f = 0.34f;
    else if (c.species >= 61 && c.species <= 64) f = 0.29f;
  }
  return BodySquash(c) * f;
}

// Converts profile lengths to model units, where 100 is the height, dents them, and scales back:
// at height 50 a length of 20 becomes 40 units. Facing is applied last, so front damage stays at
// the front whichever way the vehicle points.
LifeWorld::Vec2 LifeWorld::DeformPhysical(const CreatureState& c, Vec2 local) {
  const float u = SpeciesOf(c).Height() / 100.0f;
  const Vec2 d = DeformVehiclePoint(c, ProfileLength(local.x) / u, ProfileLength(local.y) / u);
  return {u * d.x * c.direction, u * d.y * PhysicalHeightScale(c)};
}

// Writes the outline in world coordinates and returns its number of points, 6 for a vehicle and 8
// for other bodies. The span must have room for them.
int LifeWorld::PhysicalShape(const CreatureState& c, std::span<Vec2> out) {
  if (const VehiclePhysicsProfile* p = DynamicProps::IsVehicle(c.species) ? DynamicProps::Vehicle(c.species) : nullptr) {
    const float co = std::cos(c.bodyTilt), si = std::sin(c.bodyTilt);
    for (std::size_t i = 0; i < 6; ++i) {
      const Vec2 l = DeformPhysical(c, (*p->Vertices)[i]);
      out[i] = {c.x + co * l.x - si * l.y, c.y + si * l.x + co * l.y};
    }
    return 6;
  }
  // Other bodies are an eight-point ellipse centred half a height above the position. At height 20
  // and factor 0.48 it reaches 9.6 to each side and 9.8 up and down.
  const float hg = SpeciesOf(c).Height() * c.growth;
  const float k = c.species == 7 ? 0.18f : Is(c.species, SpeciesCategory::Plants) ? 0.34f : 0.48f;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    out[static_cast<std::size_t>(i)] = {c.x + hg * k * std::cos(a), c.y + 0.5f * hg + 0.49f * hg * std::sin(a)};
  }
  return 8;
}

// One call adds at most 0.35 to the chassis and 1.4 times as much to the struck end. Three full
// hits give 0.35, 0.7 and 1, and passing 0.82 crushes the vehicle and caps its health at 18.
void LifeWorld::Dent(CreatureState& c, float damage, bool front) {
  const float d = std::clamp(damage, 0.0f, 0.35f);
  c.chassisDamage = std::clamp(c.chassisDamage + d, 0.0f, 1.0f);
  float& end = front ? c.damageFront : c.damageRear;
  end = std::clamp(end + 1.4f * d, 0.0f, 1.0f);
  // Callers check impactTime before denting for a collision, so this also keeps one crash from
  // being counted on every step.
  c.impactTime = std::max(c.impactTime, 0.18f);
  c.recoil = std::max(c.recoil, 0.2f);
  if (c.chassisDamage > 0.82f) {
    c.health = std::min(c.health, 18.0f);
    Act(c, static_cast<int>(BodyAction::Crushed), 100000);
  }
}

// Tests the sampled outline at a proposed pose without moving the vehicle, and reports the first
// blocked point. Leaving the world counts as a hit, so its edges act as walls.
bool LifeWorld::HullHit(const SandWorld& world, const CreatureState& c, const VehiclePhysicsProfile& p, float x,
                        float y, float angle, Vec2* contact) {
  const float u = SpeciesOf(c).Height() / 100.0f;
  const float hs = PhysicalHeightScale(c);
  const std::vector<Vec2>& hull = *p.Hull;
  HullCache& k = hullCaches_[c.id];
  // The dented outline is kept per creature and rebuilt when anything that shapes it changes. A
  // new input to the deformation must be added to this comparison, or stale outlines would be
  // used. Position and angle are applied afresh below.
  if (k.source != &hull || k.unit != u || k.heightScale != hs || k.facing != c.direction ||
      k.front != c.damageFront || k.rear != c.damageRear || k.chassis != c.chassisDamage) {
    // Moving the old vectors through the new value keeps their storage for the refill.
    k = {&hull, u, hs, c.direction, c.damageFront, c.damageRear, c.chassisDamage, std::move(k.dx), std::move(k.dy)};
    k.dx.resize(hull.size());
    k.dy.resize(hull.size());
    for (std::size_t i = 0; i < hull.size(); ++i) {
      const Vec2 l = DeformVehiclePoint(c, ProfileLength(hull[i].x) / u, ProfileLength(hull[i].y) / u);
      k.dx[i] = u * c.direction * l.x;
      k.dy[i] = u * hs * l.y;
    }
  }
  const float co = std::cos(angle), si = std::sin(angle);
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const float wx = x + co * k.dx[i] - si * k.dy[i];
    const float wy = y + si * k.dx[i] + co * k.dy[i];
    const float fx = std::floor(wx), fy = std::floor(wy);
    // Compared as floats first, so a far or non-finite pose is outside rather than overflowing.
    const bool inside = fx >= 0 && fy >= 0 && fx < static_cast<float>(world.Width()) &&
                        fy < static_cast<float>(world.Height());
    if (!inside || FixedCode(world.Get(static_cast<int>(fx), static_cast<int>(fy)))) {
      if (contact) *contact = {wx, wy};
      return true;
    }
  }
  if (contact) *contact = {0, 0};
  return false;
}

// Breaks the struck material around the contact point when the energy suffices, and pays for it
// with speed and a small dent. Returns false when nothing broke, including for contacts outside
// the world.
bool LifeWorld::TryBreakMaterial(CreatureState& c, SandWorld& world, Vec2 at, float energy) {
  const int cx = static_cast<int>(std::floor(at.x)), cy = static_cast<int>(std::floor(at.y));
  if (!world.Inside(cx, cy)) return false;
  const Element kind = SandWorld::Kind(world.Get(cx, cy));
  const BreakRow* row = BreakRowOf(kind);
  if (row == nullptr || !(energy >= row->threshold)) return false;
  // The radius grows with the square root of the surplus: energy 100 on glass, threshold 7, gives
  // 3.8 and so 4 cells. It never exceeds 5.
  const int r = std::clamp(static_cast<int>(std::ceil(std::sqrt(energy / row->threshold))), 1, 5);
  int broken = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r || !world.Inside(x, y)) continue;
      const int was = world.Get(x, y);
      // Only the struck material breaks, so a window's frame survives the glass.
      if (SandWorld::Kind(was) != kind) continue;
      world.Set(x, y, row->becomes, 0);
      RecordMaterialBreak(world, c.id, was, x, y);
      ++broken;
    }
  if (broken == 0) return false;
  CountUp(MaterialBreaks, broken);
  c.vx *= 0.82f;
  c.vy *= 0.82f;
  const VehiclePhysicsProfile* p = DynamicProps::Vehicle(c.species);
  const float toughness = p ? p->Toughness : 1.0f;
  Dent(c, std::min(energy / (12 * toughness), 0.09f), (at.x - c.x) * c.direction > 0);
  QueueImpact(row->sound, energy, c.x);
  const std::int32_t debrisKind = kind == Element::Glass ? BlastDebris::GlassBreak : BlastDebris::BodyBreak;
  for (int k = 0; k < std::min(broken, 8) && world.Debris.size() < SandWorld::MaxDebris; ++k) {
    BlastDebris d;
    d.x = at.x;
    d.y = at.y;
    // Fans the pieces from -7 to +7 sideways and adds part of the vehicle's already reduced speed.
    d.vx = (static_cast<float>(k) - 3.5f) * 2 + 0.6f * c.vx;
    d.vy = 8.0f + 4.0f * static_cast<float>(k % 3);
    d.life = d.maxLife = 0.8f;
    d.kind = debrisKind;
    world.Debris.push_back(d);
  }
  return true;
}

// Applies one update's movement and turn, stopping at the first contact that cannot be broken
// through.
void LifeWorld::SweepVehicle(CreatureState& c, SandWorld& world, const VehiclePhysicsProfile& p, Vec2 motion,
                             float turn) {
  const float half = ProfileLength(p.HalfWidth);
  const float reach = motion.Length() + std::abs(turn) * half;
  // Steps of at most 0.45 cells keep the hull from jumping over thin walls. Travel 3 with a turn
  // of 0.1 at half width 10 gives 4 / 0.45, so 9 steps. Beyond 96 steps they get longer, and a
  // non-finite reach takes one.
  const int n = std::isfinite(reach) ? std::clamp(static_cast<int>(std::ceil(reach / 0.45f)), 1, 96) : 1;
  const Vec2 d = motion / static_cast<float>(n);
  const float dTurn = turn / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float nx = c.x + d.x, ny = c.y + d.y, nt = c.bodyTilt + dTurn;
    Vec2 at;
    if (!HullHit(world, c, p, nx, ny, nt, &at)) {
      c.x = nx;
      c.y = ny;
      c.bodyTilt = nt;
      continue;
    }
    const float s = Vec2{c.vx, c.vy}.Length();
    const float energy = 0.5f * p.Mass * s * s;
    // Breaking may clear only part of the obstacle, so the same pose is tested again before it is
    // taken.
    if (TryBreakMaterial(c, world, at, energy) && !HullHit(world, c, p, nx, ny, nt)) {
      c.x = nx;
      c.y = ny;
      c.bodyTilt = nt;
      continue;
    }

    // Trying each axis alone tells a wall from a floor or ceiling. If that does not decide it, the
    // normal opposes the motion, or points up when there is hardly any.
    const bool hx = HullHit(world, c, p, nx, c.y, c.bodyTilt);
    const bool hy = HullHit(world, c, p, c.x, ny, c.bodyTilt);
    Vec2 normal{0, 1};
    if (hx && !hy) normal = {d.x > 0 ? -1.0f : 1.0f, 0};
    else if (hy && !hx) normal = {0, d.y > 0 ? -1.0f : 1.0f};
    else if (d.x * d.x + d.y * d.y > 1e-6f) normal = -(d / d.Length());
    const float vn = normal.x * c.vx + normal.y * c.vy;
    // Acts only when moving into the surface. With restitution 0.2, a speed of 10 into a wall
    // changes by 12 and becomes -2.
    if (vn < 0) {
      c.vx -= normal.x * vn * (1 + p.Restitution);
      c.vy -= normal.y * vn * (1 + p.Restitution);
      if (normal.y > 0.5f) c.vx *= std::max(0.0f, 1 - 0.12f * p.Friction);
      const Vec2 r = at - Vec2{c.x, c.y};
      const float spin = -0.25f * (normal.x * r.y - normal.y * r.x) * vn / (half * half);
      c.angularVelocity += std::clamp(spin, -1.5f, 1.5f);
    }
    // After a break in this step impactTime is already raised, so the same contact is not dented
    // twice.
    if (s > 3 && c.impactTime <= 0.01f) {
      CountUp(PhysicalCollisions);
      Dent(c, energy / (6 * p.Toughness), (at.x - c.x) * c.direction > 0);
      QueueImpact("crash", energy, c.x);
    }
    if (hx && std::abs(d.x) > 0.001f) {
      c.direction = d.x < 0 ? 1.0f : -1.0f;
      Act(c, static_cast<int>(BodyAction::Braking), 0.45f);
    }
    if (!hx) c.x = nx;
    // x may have just changed, so y is tested again from there; two moves that are free alone can
    // collide together.
    if (!hy && !HullHit(world, c, p, c.x, ny, c.bodyTilt)) c.y = ny;
    return;
  }
}

// One physics update: probe, suspension, drive, sweep, then a floor correction. `brake` removes
// the cruise target and adds extra stopping force. Species without a profile are left untouched.
void LifeWorld::AdvanceDynamicVehicle(CreatureState& c, SandWorld& world, float dt, bool brake) {
  const VehiclePhysicsProfile* p = DynamicProps::IsVehicle(c.species) ? DynamicProps::Vehicle(c.species) : nullptr;
  if (p == nullptr) return;
  const float a = ProfileLength(p->AxleHalfWidth);
  float co = std::cos(c.bodyTilt), si = std::sin(c.bodyTilt);
  // Each probe starts 3 above its axle end and reaches 8 down, so a wheel finds small steps above
  // it as well as ground just below.
  const float hL = SurfaceAt(world, c.x - a * co, c.y - a * si + 3, 8);
  const float hR = SurfaceAt(world, c.x + a * co, c.y + a * si + 3, 8);
  const bool left = !std::isnan(hL), right = !std::isnan(hR);
  c.wheelsSupported = left || right;
  const float uL = left ? std::clamp(hL + 0.6f - (c.y - a * si), -3.0f, 4.0f) : 0.0f;
  const float uR = right ? std::clamp(hR + 0.6f - (c.y + a * si), -3.0f, 4.0f) : 0.0f;
  c.suspensionFront = c.direction > 0 ? uR : uL;
  c.suspensionRear = c.direction > 0 ? uL : uR;

  c.vy -= 48 * dt;
  // Springs only push, never pull. On level ground two axles balance the gravity of 48 at a
  // compression of 48 / 110, about 0.44 each.
  const float spring = 55 * (std::max(uL, 0.0f) + std::max(uR, 0.0f));
  if (left && right) {
    c.vy += std::clamp(spring - 10 * c.vy, -80.0f, 360.0f) * dt;
    const float slope = std::atan2(hR - hL, 2 * a);
    // A damped spring turns the body toward the line through both ground heights.
    c.angularVelocity += (TurnBetween(c.bodyTilt, slope) * 26 - 8 * c.angularVelocity) * dt;
  } else if (left || right) {
    c.vy += std::clamp(spring - 5 * c.vy, -80.0f, 360.0f) * dt;
    c.angularVelocity += std::clamp(1.1f * (uR - uL), -7.0f, 7.0f) * dt;
  } else {
    c.angularVelocity *= std::exp(-0.7f * dt);
  }

  const bool idle = brake || c.action == static_cast<int>(BodyAction::Crushed) || c.health <= 0;
  // A damaged chassis drives slower: at 0.5 it keeps 67.5 percent of its cruise speed.
  const float target = idle ? 0.0f : c.direction * p->Cruise * (1 - 0.65f * c.chassisDamage);
  // Without ground contact the grip is 0, so neither engine nor brakes change the speed in the
  // air.
  const float grip = c.wheelsSupported ? p->Friction : 0.0f;
  c.vx = MoveTowards(c.vx, target, grip * p->Acceleration * dt);
  if (brake) c.vx = MoveTowards(c.vx, 0, grip * 38 * dt);
  c.vx *= std::exp(-(c.wheelsSupported ? 0.045f : 0.012f) * dt);
  c.vx = MagnetHeldSpeed(c, c.vx);

  c.angularVelocity = std::clamp(c.angularVelocity, -6.0f, 6.0f);
  SweepVehicle(c, world, *p, {c.vx * dt, c.vy * dt}, c.angularVelocity * dt);
  c.bodyTilt = std::clamp(c.bodyTilt, -1.35f, 1.35f);

  // The sweep may have tilted the body, so the sine is taken again for the correction below.
  si = std::sin(c.bodyTilt);
  float settle = kNaN;
  // Lowest position that leaves no axle end more than 2 below its ground; with both supported the
  // higher one wins.
  if (left) settle = hL + a * si - 2;
  if (right) settle = std::isnan(settle) ? hR - a * si - 2 : std::max(settle, hR - a * si - 2);
  if (!std::isnan(settle) && c.y < settle) {
    // The falling speed is kept before the bounce replaces it, as the landing damage depends on
    // it.
    const float v = c.vy;
    c.y = settle;
    c.vy = std::max(0.0f, -c.vy * p->Restitution);
    if (v < -8 && c.impactTime <= 0.01f) {
      const float energy = 0.5f * p->Mass * v * v;
      QueueImpact("fall", energy, c.x);
      Dent(c, energy / (10 * p->Toughness), false);
    }
  }
}

// Wrecks use the same physics with the brakes on. False tells the caller that the species is not a
// vehicle and nothing was moved.
bool LifeWorld::AdvanceDynamicWreck(CreatureState& c, SandWorld& world, float dt) {
  if (!DynamicProps::IsVehicle(c.species)) return false;
  AdvanceDynamicVehicle(c, world, dt, true);
  return true;
}

}  // namespace Kestrum2D
