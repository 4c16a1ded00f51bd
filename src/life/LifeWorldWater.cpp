/*
 * Tells what a cell means to a body, whether it can be swum in, stood on or seen through, and
 * builds breathing and swimming on those answers. SwimCode and Solid remember their results by
 * 16-bit cell code, since they are asked for many cells. UpdateBreathing measures the water around
 * a body and stores immersion, air and struggle on it. AdvanceWaterMotion steers by those stored
 * values, so it is only as current as the last breathing update.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "life/LifeWorld.h"
#include "world/AddedMaterials.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Covers each 16-bit value, so an index cast to uint16_t cannot leave the tables.
constexpr int kCodes = 65536;

// Nearest whole number, a half going to the even neighbour.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

bool SolidUncached(int code) {
  const int k = Code(SandWorld::Kind(code));
  switch (k) {
    case 1: case 3: case 4: case 8: case 12: case 13: case 14: case 15: case 16: case 18: case 23: case 24:
    case 25: case 26: case 27: case 28: case 29: case 30:
      return true;
    default:
      break;
  }
  if (k >= AddedMaterials::First && k <= AddedMaterials::Last)
    if (const AddedMaterial* m = AddedMaterials::ByCode(k)) return HasAny(m->Traits, MatterTrait::Solid);
  return false;
}

}  // namespace

bool LifeWorld::SwimCode(int code) {
  // Built once on first use; codes from MaterialCodes::Count upward stay 0 and do not count as
  // swimmable.
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(kCodes, 0);
    for (int c = 0; c < MaterialCodes::Count; ++c) {
      const MatterTrait traits = InteractionCatalog::Get(InteractionCatalog::ToItemId(c)).Traits;
      t[static_cast<std::size_t>(c)] = Has(traits, MatterTrait::Liquid | MatterTrait::Water);
    }
    return t;
  }();
  return table[static_cast<std::uint16_t>(code)] != 0;
}

bool LifeWorld::SwimmingLiquid(const SandWorld& world, int x, int y) {
  return world.Inside(x, y) && SwimCode(world.cells[static_cast<std::size_t>(world.Id(x, y))]);
}

bool LifeWorld::LiquidAround(const SandWorld& world, Vec2 point) {
  const int cx = RoundEven(point.x), cy = RoundEven(point.y);
  int found = 0, left = 25;
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x) {
      --left;
      if (SwimmingLiquid(world, x, y) && ++found >= 6) return true;
      // Gives up once six hits are out of reach: after 20 dry cells only 5 of the 25 remain.
      if (found + left < 6) return false;
    }
  return false;
}

bool LifeWorld::Solid(int code) {
  static std::array<std::int8_t, kCodes> cache{};
  std::int8_t& v = cache[static_cast<std::uint16_t>(code)];
  // Zero means not worked out yet, which is why a negative answer is stored as -1.
  if (v == 0) v = SolidUncached(code) ? 1 : -1;
  return v > 0;
}

// Returns the row just above the first solid cell met going down from y, or 0 when there is none.
// If the starting cell is itself solid the result lies above y, which lets callers step up.
float LifeWorld::Ground(const SandWorld& world, float x, float y) {
  const int c = static_cast<int>(x);
  const int r = std::clamp(static_cast<int>(y), 0, world.Height() - 1);
  if (c < 0 || c >= world.Width()) return static_cast<float>(r + 1);
  for (int row = r; row >= 0; --row)
    if (Solid(world.cells[static_cast<std::size_t>(world.Id(c, row))])) return static_cast<float>(row + 1);
  return 0.0f;
}

bool LifeWorld::Barrier(int code) { return SandWorld::Fixed(Code(SandWorld::Kind(code))); }

// Samples the line about once per cell and leaves out both ends, so points at most one cell apart
// are never blocked.
bool LifeWorld::RayBlocked(const SandWorld& world, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const int n = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
  for (int i = 1; i < n; ++i) {
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
    if (Barrier(world.Get(static_cast<int>(ax + dx * t), static_cast<int>(ay + dy * t)))) return true;
  }
  return false;
}

void LifeWorld::UpdateBreathing(CreatureState& b, const SandWorld& world, float dt, bool buried) {
  const float s = SpeciesTable::At(b.species).Height() * b.growth;
  const int H = world.Height();

  // Immersion from six probes, depth from the highest liquid row on either side.
  int count = 0;
  bool anyDepth = false;
  float depth = -1;
  for (int side = -1; side <= 1; side += 2) {
    const float px = b.x + static_cast<float>(side) * 0.95f * s;
    for (int j = 0; j < 3; ++j) count += LiquidAround(world, {px, b.y + s * (0.18f + 0.35f * static_cast<float>(j))});
    const int column = static_cast<int>(px);
    const int top = std::min(H - 1, static_cast<int>(std::ceil(b.y + 1.65f * s)));
    const int bottom = std::max(0, static_cast<int>(b.y));
    for (int k = top; k >= bottom; --k)
      if (SwimmingLiquid(world, column, k)) {
        const float d = static_cast<float>(k) - b.y;
        depth = anyDepth ? std::max(depth, d) : d;
        anyDepth = true;
        break;
      }
  }
  b.immersion = static_cast<float>(count) / 6.0f;
  b.waterDepth = anyDepth ? depth : -1.0f;

  // Head under.
  const bool needsAir = NeedsAir(b.species);
  if (needsAir) {
    const Vec2 m = Mouth(b);
    const Vec2 p{m.x + 0.05f * s * b.direction, m.y};
    // The second probe, two rows higher, keeps a mouth just at the surface from counting as under.
    b.headSubmerged = LiquidAround(world, p) && LiquidAround(world, {p.x, p.y + 2});
  } else {
    b.headSubmerged = false;
  }
  if (b.headSubmerged) b.submergedTime += dt;
  else b.submergedTime = std::max(0.0f, b.submergedTime - 4 * dt);

  // Air.
  const bool waterBreathing = WaterBreathing(b.species);
  const bool fish = IsFish(b.species);
  // Immersion moves in sixths, so a water-breathing fish runs short with one wet probe (0.17) but
  // not with two (0.33).
  const bool short_ = (waterBreathing && fish && b.immersion < 0.28f) ||
                      (!waterBreathing && needsAir && (buried || b.headSubmerged));
  const float capacity = AirCapacity(b.species);
  if (short_) {
    b.air = std::max(0.0f, b.air - dt);
    if (b.air == 0) b.health -= 12 * dt;
  } else {
    b.air = std::min(capacity, b.air + 3 * dt);
  }

  // Struggle toward its target.
  float target = 0;
  if (b.headSubmerged && b.submergedTime > 0.18f && !(fish && b.air > 0.35f * capacity))
    target = std::clamp((capacity - b.air) * 0.125f + 0.45f, 0.0f, 1.0f);
  const float rate = (target > 0 ? 3.0f : 2.0f) * dt;
  b.struggle = b.struggle < target ? std::min(target, b.struggle + rate) : std::max(target, b.struggle - rate);

  // Gasping.
  if (b.headSubmerged) {
    b.gaspTime = b.submergedTime > 0.18f ? 1.6f : std::max(0.0f, b.gaspTime - dt);
    // This flag makes AdvanceReaction let the body sink slowly instead of dropping.
    if (b.air <= 0 && b.health <= 0) b.drowned = true;
  } else {
    b.gaspTime = std::max(0.0f, b.gaspTime - dt);
  }
}

// Returns true when it has moved the body, and Step then skips the normal routine.
bool LifeWorld::AdvanceWaterMotion(CreatureState& b, const SandWorld& world, float dt) {
  if (!NeedsAir(b.species) || b.immersion < 0.28f || !b.Is(BodyReaction::Alive) || b.mealId != 0) return false;
  const float capacity = AirCapacity(b.species);
  // A fish with more than 35 percent of its air keeps to its own swimming routine.
  if (IsFish(b.species) && b.air > 0.35f * capacity) return false;
  const float s = SpeciesTable::At(b.species).Height() * b.growth;

  float target;
  // With the head under, a body rises while it has air and sinks without. Near the surface the
  // 0.55 threshold pushes it up or down, so it hovers there.
  if (b.headSubmerged) target = b.air > 0 ? 4.0f : -3.0f;
  else target = b.immersion > 0.55f ? 2.0f : -2.0f;
  const float step = 18 * dt;
  b.vy = b.vy < target ? std::min(target, b.vy + step) : std::max(target, b.vy - step);

  const float paddle = (b.air > 0 ? 1.0f : 0.25f) *
                       (2 + 2 * std::abs(std::sin(10 * b.age + static_cast<float>(b.id))));
  const float nx = b.x + paddle * b.direction * dt;
  const float ny = b.y + b.vy * dt;
  if (Solid(world.Get(static_cast<int>(nx + 0.6f * s * b.direction), static_cast<int>(ny + 0.55f * s))))
    b.direction = -b.direction;
  else
    b.x = nx;
  // Checked apart from the sideways move, so a ceiling stops the rise without stopping the
  // swimmer.
  if (!Solid(world.Get(static_cast<int>(b.x), static_cast<int>(ny + 1.12f * s))))
    b.y = std::max(ny, Ground(world, b.x, b.y));
  return true;
}

}  // namespace Kestrum2D
