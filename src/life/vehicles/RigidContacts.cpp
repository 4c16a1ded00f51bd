/*
 * Separates overlapping bodies and exchanges momentum between them, for pairs with at least one
 * vehicle. ResolveDynamicContacts first slides the other bodies along their horizontal velocity,
 * then takes the pairs through a cheap box test and an exact outline test. A hit shifts both
 * bodies apart, applies an impulse with friction and turns the impact energy into dents or lost
 * health. Boxes and outlines are computed on demand and cached by creature index, so whatever
 * moves a body during the pair loop must clear its flags.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using Vec2 = Engine::Vec2;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Edge normals of an outline and its own projection interval on each.
void PrepareHull(const Vec2* points, int count, Vec2* axes, float* low, float* high) {
  // The normals are scaled to unit length, so the overlaps measured on different axes are true
  // distances and can be compared.
  for (int i = 0; i < count; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % count];
    Vec2 axis{-(b.y - a.y), b.x - a.x};
    const float len = axis.Length();
    if (len > 0) axis = axis / len;
    axes[i] = axis;
    low[i] = high[i] = Dot(axis, points[0]);
    for (int j = 1; j < count; ++j) {
      const float v = Dot(axis, points[j]);
      low[i] = std::min(low[i], v);
      high[i] = std::max(high[i], v);
    }
  }
}

// A view into the contact cache that owns nothing. It must not outlive a resize of those arrays or
// a rebuild of the shape.
struct Outline {
  const Vec2* points;
  const Vec2* axes;
  const float* low;
  const float* high;
  int count;
  Vec2 centre;
};

struct Overlap {
  Vec2 normal;
  float depth;
  Vec2 point;
};

// Separating-axis test of two convex outlines, A's axes first; the normal points from A to B.
bool SatOverlapCached(const Outline& a, const Outline& b, Overlap& out) {
  float best = 0;
  Vec2 normal{0, 0};
  bool first = true;
  // Projects the other outline on each of own's axes. Intervals 0..10 and 7..15 overlap by 10 - 7
  // = 3. One axis without overlap proves the outlines apart, and mere touching counts as apart.
  // The axis with the smallest overlap is the shortest way out.
  auto test = [&](const Outline& own, const Outline& other) {
    for (int i = 0; i < own.count; ++i) {
      float lo = Dot(own.axes[i], other.points[0]), hi = lo;
      for (int j = 1; j < other.count; ++j) {
        const float v = Dot(own.axes[i], other.points[j]);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      const float overlap = std::min(own.high[i], hi) - std::max(own.low[i], lo);
      if (overlap <= 0) return false;
      if (first || overlap < best) {
        first = false;
        best = overlap;
        normal = own.axes[i];
      }
    }
    return true;
  };
  if (!test(a, b) || !test(b, a)) return false;
  // An edge normal may point either way, so the centres decide its sign. The shift and the impulse
  // both rely on it pointing from A to B.
  if (Dot(b.centre - a.centre, normal) < 0) normal = -normal;
  // The contact point is halfway between A's farthest corner along the normal and B's farthest
  // corner against it.
  int ia = 0, ib = 0;
  for (int i = 1; i < a.count; ++i)
    if (Dot(a.points[i], normal) > Dot(a.points[ia], normal)) ia = i;
  for (int i = 1; i < b.count; ++i)
    if (Dot(b.points[i], normal) < Dot(b.points[ib], normal)) ib = i;
  out = {normal, best, (a.points[ia] + b.points[ib]) * 0.5f};
  return true;
}

bool Overlaps(const LifeWorld::Box& a, const LifeWorld::Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Inertia of a solid box with half sides a and t: mass 3 with sides 8 and 6 gives 3 / (3 * 100) =
// 0.01. The zero for bodies without a profile means that contacts never spin them.
float InverseInertia(const VehiclePhysicsProfile* p) {
  if (!p) return 0.0f;
  const float a = LifeWorld::ProfileLength(p->HalfWidth), t = LifeWorld::ProfileLength(p->Top);
  return 3 / (p->Mass * (a * a + t * t));
}

}  // namespace

LifeWorld::Box LifeWorld::PhysicalBounds(const CreatureState& c) {
  float a = 0, t = 0;
  if (const VehiclePhysicsProfile* p = DynamicProps::IsVehicle(c.species) ? DynamicProps::Vehicle(c.species) : nullptr) {
    a = ProfileLength(p->HalfWidth);
    t = ProfileLength(p->Top);
  } else {
    const float hg = SpeciesOf(c).Height() * c.growth;
    a = hg * (c.species == 7 ? 0.18f : Is(c.species, SpeciesCategory::Plants) ? 0.34f : 0.48f);
    t = 0.98f * hg;
  }
  const float C = std::abs(std::cos(c.bodyTilt)), S = std::abs(std::sin(c.bodyTilt));
  // Bounds of a box standing on (x, y) and turned by the tilt. Upright it is 2a wide and t high;
  // at a quarter turn it is 2t wide and 2a high. The width covers a lean to either side, so the
  // box may be larger than the body but does not cut it off.
  return {c.x - a * C - t * S, c.y - a * S, 2 * (a * C + t * S), t * C + 2 * a * S};
}

// Filled on first request and reused until the flag is cleared, so a body tested against many
// others is measured once.
const LifeWorld::Box& LifeWorld::ContactBoundsOf(int i) {
  const auto k = static_cast<std::size_t>(i);
  if (!contact_.boundsValid[k]) {
    contact_.bounds[k] = PhysicalBounds(creatures_[k]);
    contact_.boundsValid[k] = 1;
  }
  return contact_.bounds[k];
}

// Outline, axes and projection intervals are refreshed together under one flag, since
// SatOverlapCached needs them to match.
int LifeWorld::ContactShapeOf(int i) {
  const auto k = static_cast<std::size_t>(i);
  if (!contact_.shapeValid[k]) {
    const int n = PhysicalShape(creatures_[k], contact_.shapes[k]);
    PrepareHull(contact_.shapes[k].data(), n, contact_.axes[k].data(), contact_.low[k].data(), contact_.high[k].data());
    contact_.shapeCount[k] = n;
    contact_.shapeValid[k] = 1;
  }
  return contact_.shapeCount[k];
}

// The move is all or nothing: if the target is blocked, the body stays where it is, and the rest
// of the overlap is left to later steps. A vehicle tests its hull, other bodies a single cell at
// 0.45 of their height.
void LifeWorld::ShiftPhysical(CreatureState& c, const SandWorld& world, Vec2 d) {
  const float nx = std::clamp(c.x + d.x, 2.0f, static_cast<float>(world.Width() - 2));
  const float ny = std::max(0.0f, c.y + d.y);
  if (const VehiclePhysicsProfile* p = DynamicProps::IsVehicle(c.species) ? DynamicProps::Vehicle(c.species) : nullptr) {
    if (HullHit(world, c, *p, nx, ny, c.bodyTilt)) return;
  } else {
    const float h = SpeciesOf(c).Height();
    if (FixedCode(world.Get(static_cast<int>(nx), static_cast<int>(ny + 0.45f * h)))) return;
  }
  c.x = nx;
  c.y = ny;
}

void LifeWorld::ResolveDynamicContacts(SandWorld& world, float dt) {
  const float W = static_cast<float>(world.Width());
  for (CreatureState& c : creatures_) {
    c.impactTime = std::max(0.0f, c.impactTime - dt);
    if (DynamicProps::IsVehicle(c.species) || std::abs(c.vx) <= 0.05f || c.Is(BodyReaction::Caught)) continue;
    const float h = SpeciesOf(c).Height();
    const float move = c.vx * dt;
    // Steps of at most 0.45 of a cell keep a fast body from passing through a thin wall. A move of
    // 1 cell takes 3 steps of about 0.33.
    const int n = std::max(1, static_cast<int>(std::ceil(std::abs(move) / 0.45f)));
    const float step = move / static_cast<float>(n);
    const float side = move > 0 ? 0.3f * h : -0.3f * h;
    for (int s = 0; s < n; ++s) {
      const float nx = c.x + step;
      bool blocked = false;
      // Probing starts 2 cells above the base, so a lower ledge does not stop the body.
      if (0.9f * h > 2) {
        const int col = static_cast<int>(nx + side);
        for (float off = 2; off < 0.9f * h && !blocked; off += 2)
          blocked = FixedCode(world.Get(col, static_cast<int>(c.y) + static_cast<int>(off)));
      }
      if (blocked) {
        // A blocked body bounces back with 15 percent of its speed and drops the rest of this
        // step's path.
        c.vx *= -0.15f;
        break;
      }
      c.x = std::clamp(nx, 2.0f, W - 2);
    }
    // Exponential decay makes the slowdown independent of the step length: about 37 percent of the
    // speed is left after a quarter of a second.
    c.vx *= std::exp(-4 * dt);
  }

  const std::size_t count = creatures_.size();
  if (contact_.profiles.size() < count) {
    const std::size_t cap = std::max<std::size_t>(Limit, count);
    contact_.profiles.resize(cap);
    contact_.bounds.resize(cap);
    contact_.boundsValid.resize(cap);
    contact_.shapeValid.resize(cap);
    contact_.shapeCount.resize(cap);
    contact_.shapes.resize(cap);
    contact_.axes.resize(cap);
    contact_.low.resize(cap);
    contact_.high.resize(cap);
  }
  // Bodies have moved since the last step, so nothing cached then may be used now.
  std::fill(contact_.boundsValid.begin(), contact_.boundsValid.end(), 0);
  std::fill(contact_.shapeValid.begin(), contact_.shapeValid.end(), 0);
  // Fetched anew on each step, because a change of tuning can replace a profile and leave an old
  // pointer dangling.
  for (std::size_t i = 0; i < count; ++i)
    contact_.profiles[i] = DynamicProps::IsVehicle(creatures_[i].species) ? DynamicProps::Vehicle(creatures_[i].species)
                                                                         : nullptr;

  for (int i = 0; i < Count(); ++i)
    for (int j = i + 1; j < Count(); ++j) {
      const auto ki = static_cast<std::size_t>(i), kj = static_cast<std::size_t>(j);
      const VehiclePhysicsProfile* pa = contact_.profiles[ki];
      const VehiclePhysicsProfile* pb = contact_.profiles[kj];
      CreatureState& A = creatures_[ki];
      CreatureState& B = creatures_[kj];
      // Pairs without a vehicle get no rigid contact.
      if (pa == nullptr && pb == nullptr) continue;
      if (A.Is(BodyReaction::Caught) || A.Is(BodyReaction::Removed) || B.Is(BodyReaction::Caught) ||
          B.Is(BodyReaction::Removed))
        continue;
      if (!Overlaps(ContactBoundsOf(i), ContactBoundsOf(j))) continue;
      const int na = ContactShapeOf(i), nb = ContactShapeOf(j);
      const Outline oa{contact_.shapes[ki].data(), contact_.axes[ki].data(), contact_.low[ki].data(),
                       contact_.high[ki].data(), na, Centre(A)};
      const Outline ob{contact_.shapes[kj].data(), contact_.axes[kj].data(), contact_.low[kj].data(),
                       contact_.high[kj].data(), nb, Centre(B)};
      Overlap hit{};
      if (!SatOverlapCached(oa, ob, hit)) continue;
      // Cleared because the shift below moves both bodies; later pairs would otherwise test the
      // old positions.
      contact_.boundsValid[ki] = contact_.boundsValid[kj] = 0;
      contact_.shapeValid[ki] = contact_.shapeValid[kj] = 0;

      const float mA = DynamicProps::Mass(A), mB = DynamicProps::Mass(B);
      const float invSum = 1 / mA + 1 / mB;
      // An overlap up to 0.08 is tolerated, and 65 percent of the excess is corrected per step,
      // which avoids jitter. Depth 1.08 gives 0.65 in total: with masses 1 and 3 the lighter body
      // moves 0.4875 and the heavier 0.1625.
      const Vec2 push = hit.normal * (std::max(0.0f, hit.depth - 0.08f) * 0.65f / invSum);
      ShiftPhysical(A, world, -(push / mA));
      ShiftPhysical(B, world, push / mB);

      const Vec2 n = hit.normal;
      const Vec2 rA = hit.point - Centre(A), rB = hit.point - Centre(B);
      // Velocity at the contact point, which is the body's own velocity plus the part due to its
      // spin.
      const Vec2 vA{A.vx - A.angularVelocity * rA.y, A.vy + A.angularVelocity * rA.x};
      const Vec2 vB{B.vx - B.angularVelocity * rB.y, B.vy + B.angularVelocity * rB.x};
      const Vec2 rel = vB - vA;
      const float vn = Dot(rel, n);
      // The normal points from A to B, so a negative value means approach. Bodies parting or
      // barely closing have been shifted, but get no impulse, damage or sound.
      if (vn >= -0.05f) continue;

      const float iA = InverseInertia(pa), iB = InverseInertia(pb);
      const float e = std::min(pa ? pa->Restitution : 0.06f, pb ? pb->Restitution : 0.06f);
      const float mu = std::min(pa ? pa->Friction : 0.6f, pb ? pb->Friction : 0.6f);
      const float cA = Cross(rA, n), cB = Cross(rB, n);
      // Impulse that reverses the closing speed, scaled by the restitution. For two masses of 1
      // without leverage, closing at 10 with e = 0.06, it is 10.6 / 2 = 5.3, and they part at 0.6.
      const float jn = (1 + e) * -vn / (invSum + cA * cA * iA + cB * cB * iB);
      const Vec2 t{-n.y, n.x};
      const float dA = Dot(rA, n), dB = Dot(rB, n);
      // Friction cancels the sliding along the surface, but is limited to mu times the normal
      // impulse.
      const float jt = std::clamp(-Dot(rel, t) / (invSum + dA * dA * iA + dB * dB * iB), -mu * jn, mu * jn);
      const Vec2 P = n * jn + t * jt;
      A.vx -= P.x / mA;
      A.vy -= P.y / mA;
      B.vx += P.x / mB;
      B.vy += P.y / mB;
      A.angularVelocity = std::clamp(A.angularVelocity - iA * Cross(rA, P), -6.0f, 6.0f);
      B.angularVelocity = std::clamp(B.angularVelocity + iB * Cross(rB, P), -6.0f, 6.0f);

      CountUp(PhysicalCollisions);
      // Energy of the closing motion, from the reduced mass and the speed before the impulse. Two
      // masses of 2 closing at 10 give 1 * 0.5 * 100 = 50, which dents a vehicle of toughness 300
      // by 50 / 1500, about 0.033.
      const float energy = (mA * mB / (mA + mB)) * 0.5f * vn * vn;
      auto effect = [&](CreatureState& body, const VehiclePhysicsProfile* p, bool front) {
        if (p) {
          Dent(body, energy / (5 * p->Toughness), front);
          return;
        }
        // One contact costs a body without a profile at most 35 health.
        body.health -= std::min(35.0f, energy / std::max(4.0f, 70 * DynamicProps::Mass(body)));
        body.recoil = std::max(body.recoil, 0.2f);
        Act(body, static_cast<int>(BodyAction::Fleeing), 0.5f);
      };
      // The normal points away from A but towards B, so its sign is flipped for B to tell whether
      // the hit was on the facing side.
      effect(A, pa, n.x * A.direction > 0);
      effect(B, pb, -n.x * B.direction > 0);
      // Weak contacts stay silent; the sound is placed midway between the two bodies.
      if (energy > 3) QueueImpact(pa && pb ? "metal" : "crash", energy, (A.x + B.x) / 2);
    }
}

}  // namespace Kestrum2D
