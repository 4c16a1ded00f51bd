/*
 * Turns the blasts queued in the world into injury and motion of bodies. DrainPhysicalBlasts runs
 * each queued blast over all creatures, then empties the queue, so a blast acts once. For one
 * body, the distance to its nearest point gives the base strength, and the material sampled on the
 * way weakens it. What is left changes velocity, spin, health and stress, and dents a vehicle.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"
#include "world/Blast.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using Vec2 = Engine::Vec2;

// How much of a blast passes one sampled cell of this kind.
float Transmission(Element kind) {
  switch (kind) {
    case Element::Water: case Element::SaltWater: return 0.95f;
    case Element::Stone: case Element::Copper: case Element::Concrete: case Element::Obsidian: case Element::Ceramic:
      return 0.48f;
    case Element::Wood: case Element::Glass: case Element::Brick: return 0.78f;
    default: return 1.0f;
  }
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// With body geometry present, this scans the cells owned by the body within the blast's square and
// returns the nearest cell centre. If it owns none there, the body centre is returned, and the
// caller's distance test decides. Without geometry the outline is used, and a blast point inside
// it returns itself, giving distance 0.
LifeWorld::Vec2 LifeWorld::NearestBlastContact(const CreatureState& c, const SandWorld& world, Vec2 o, float radius) {
  const Vec2 centre{c.x, c.y + 0.4f * SpeciesOf(c).Height()};
  const auto cells = static_cast<std::size_t>(world.CellCount());
  if (world.hasBodyGeometry && world.bodyOwners.size() >= cells) {
    const CellRect r = ContactBounds(c, true);
    const int x0 = std::max({0, r.x, static_cast<int>(std::floor(o.x - radius))});
    const int y0 = std::max({0, r.y, static_cast<int>(std::floor(o.y - radius))});
    const int x1 = std::min({world.Width() - 1, r.x + r.w - 1, static_cast<int>(std::ceil(o.x + radius))});
    const int y1 = std::min({world.Height() - 1, r.y + r.h - 1, static_cast<int>(std::ceil(o.y + radius))});
    bool found = false;
    Vec2 best = centre;
    float bestD = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (world.bodyOwners[static_cast<std::size_t>(world.Id(x, y))] != c.id) continue;
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const Vec2 d = p - o;
        const float dd = d.x * d.x + d.y * d.y;
        if (!found || dd < bestD) {
          found = true;
          best = p;
          bestD = dd;
        }
      }
    return best;
  }

  std::array<Vec2, 8> shape;
  const int n = PhysicalShape(c, shape);
  Vec2 best = centre;
  float bestD = -1;
  float firstSign = 0;
  bool inside = true;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = shape[static_cast<std::size_t>(i)];
    const Vec2 b = shape[static_cast<std::size_t>((i + 1) % n)];
    const Vec2 e = b - a;
    const float len2 = e.x * e.x + e.y * e.y;
    // Nearest point on the edge, held between its ends. For an edge from (0,0) to (10,0) and a
    // blast at (4,3), t is 40 / 100 = 0.4 and the squared distance is 9. A zero-length edge uses
    // its start.
    const float t = len2 > 0 ? std::clamp(((o.x - a.x) * e.x + (o.y - a.y) * e.y) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 p = a + e * t;
    const float dd = (p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y);
    if (bestD < 0 || dd < bestD) {
      bestD = dd;
      best = p;
    }
    // The blast is inside when it lies on the same side of all edges, whichever way the outline
    // winds. Values near zero mean it lies on the edge's line and cast no vote.
    const float cr = Cross(e, o - a);
    if (std::abs(cr) > 1e-4f) {
      if (firstSign == 0) firstSign = cr > 0 ? 1.0f : -1.0f;
      else if ((cr > 0 ? 1.0f : -1.0f) != firstSign) inside = false;
    }
  }
  return inside ? o : best;
}

void LifeWorld::ApplyPhysicalBlast(CreatureState& c, const SandWorld& world, const Blast& blast) {
  if (c.Is(BodyReaction::Caught) || c.Is(BodyReaction::Removed)) return;
  const Vec2 o{blast.x, blast.y};
  const float radius = blast.radius;
  const Vec2 d = Vec2{c.x, c.y + 0.4f * SpeciesOf(c).Height()} - o;
  const Vec2 contact = NearestBlastContact(c, world, o, radius);
  const float dist = Vec2::Distance(contact, o);
  // Written as a negation so that a NaN distance also leaves here. A zero radius leaves too,
  // before the division by it.
  if (!(dist < radius)) return;

  // Material on the way from the blast to the body takes its share.
  const int n = static_cast<int>(std::ceil(dist));
  float e = 1;
  // The samples skip both ends of the path: at distance 5 they lie at 0.2, 0.4 and 0.6. Stone
  // passes 0.48 per sample, so the sixth stone sample brings e to about 0.012 and ends the blast
  // for this body.
  for (int k = 2; k <= n - 1; ++k) {
    const float t = std::clamp(static_cast<float>(k - 1) / static_cast<float>(n), 0.0f, 1.0f);
    const Vec2 p = o + (contact - o) * t;
    e *= Transmission(SandWorld::Kind(world.Get(static_cast<int>(p.x), static_cast<int>(p.y))));
    if (e < 0.02f) return;
  }

  // With a clear path, radius 20 and distance 5, s is 0.75. A mass of 4 then gains a speed change
  // of 45 * 0.75 / 2, about 16.9, along u.
  const float s = e * (1 - dist / radius);
  const float m = DynamicProps::Mass(c);
  const float root = std::sqrt(m);
  // A blast at the body's centre has no direction, so the id's parity picks the side.
  const Vec2 u = d.x * d.x + d.y * d.y < 1e-4f ? Vec2{c.id % 2 == 0 ? 1.0f : -1.0f, 0.4f} : d / d.Length();
  const float k = 45 * s / root;
  c.vx = std::clamp(c.vx + k * u.x, -120.0f, 120.0f);
  // The vertical part is at least 0.25, so even a body below the blast is lifted.
  c.vy = std::clamp(c.vy + k * std::max(u.y, 0.25f), -90.0f, 90.0f);
  c.angularVelocity = std::clamp(c.angularVelocity - 2 * s * u.x / root, -6.0f, 6.0f);
  c.health -= 70 * s / std::max(1.0f, 0.3f * m);
  c.recoil = std::max(c.recoil, 0.75f);
  c.stress += 2 * s;
  Act(c, static_cast<int>(BodyAction::Fleeing), 0.8f);
  // A push against the facing direction means the blast came from ahead, so the front is dented.
  if (DynamicProps::IsVehicle(c.species)) Dent(c, 0.22f * s, u.x * c.direction < 0);
}

void LifeWorld::DrainPhysicalBlasts(SandWorld& world) {
  for (const Blast& blast : world.Blasts)
    for (CreatureState& c : creatures_) ApplyPhysicalBlast(c, world, blast);
  world.Blasts.clear();
}

}  // namespace Kestrum2D
