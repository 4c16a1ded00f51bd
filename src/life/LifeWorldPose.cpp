/*
 * Computes a body's pose afresh from its reaction, timers and age, storing none of it. Angle, lift
 * and squash are the base, and both the surface map lookup and the contact bounds are built on
 * them, so marks and touched cells follow a body as it falls or is caught. Where several states
 * overlap, the order of the tests decides which one shows.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "life/LifeWorld.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Eases from 0 to 1 with no jump in speed at either end. The clamp makes a pose wait before its
// start time and hold its last shape afterwards.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float ScaledHeight(const CreatureState& b) { return SpeciesTable::At(b.species).Height() * b.growth; }

// Truncated toward zero, then held to 0..hi; an infinite or NaN coordinate gives 0.
int Patch(float v, int hi) {
  if (!std::isfinite(v)) return 0;
  if (v <= 0) return 0;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}

}  // namespace

// Matches the category text once per species and caches the result. The position in Categories is
// cast straight to the enum, so both must keep the same order. The index is not checked, so
// callers must pass a valid species.
SpeciesCategory LifeWorld::CategoryOf(int species) {
  static const auto table = [] {
    std::array<SpeciesCategory, SpeciesTable::Count> t{};
    for (int i = 0; i < SpeciesTable::Count; ++i) {
      const std::string_view c = SpeciesTable::At(i).Category;
      for (std::size_t k = 0; k < SpeciesTable::Categories.size(); ++k)
        if (SpeciesTable::Categories[k] == c) t[static_cast<std::size_t>(i)] = static_cast<SpeciesCategory>(k);
    }
    return t;
  }();
  return table[static_cast<std::size_t>(species)];
}

// Allocates the maps on first need and leaves filled ones alone, so repeated calls lose nothing.
void LifeWorld::Surface(CreatureState& body) {
  for (std::vector<float>* map : {&body.heat, &body.wet, &body.charMap, &body.corrosionMap})
    if (map->empty()) map->assign(SurfaceN, 0.0f);
}

// Keeps the pose's sine and cosine so that many Index calls can share them. It is a copy of one
// moment and must be rebuilt once the body moves or changes pose. Index divides by h, so growth
// must be above 0.
LifeWorld::SurfacePose::SurfacePose(const CreatureState& body) {
  const float angle = BodyAngle(body);
  cx = body.x;
  cy = body.y;
  h = ScaledHeight(body);
  co = std::cos(angle);
  si = std::sin(angle);
  dir = body.direction;
  lift = BodyLift(body);
  den = h * 1.4f * BodySquash(body);
}

int LifeWorld::SurfacePose::Index(float x, float y) const {
  const float dx = x - cx;
  const float dy = y - cy - lift;
  // Undoes the rotation and mirrors by facing, then spreads -1.25 to 1.25 heights over the map's
  // width, so a point on the body's axis lands in the middle column. Points outside fall into the
  // nearest edge cell.
  const float u = (dir * (dx * co + dy * si) / h + 1.25f) / 2.5f * static_cast<float>(SurfaceW);
  const float v = (dy * co - dx * si) / den * static_cast<float>(SurfaceH);
  return Patch(u, SurfaceW - 1) + SurfaceW * Patch(v, SurfaceH - 1);
}

float LifeWorld::BodyAngle(const CreatureState& b) {
  const bool caught = b.Is(BodyReaction::Caught);
  // The tilt starts 0.35 after the catch and is complete at 1.15. Halfway, at 0.75, it is 0.235
  // pi, about 42 degrees.
  auto caughtAngle = [&] { return b.direction * 0.47f * kPi * Smooth((b.reactionTime - 0.35f) / 0.8f); };
  if (DynamicProps::IsVehicle(b.species)) return caught ? caughtAngle() : b.bodyTilt;
  if (b.Is(BodyReaction::Dying)) {
    if (b.drowned) return b.direction * 0.48f * kPi * Smooth(b.reactionTime / 1.2f);
    // Species 7 topples by about 86 degrees. The others lean by about 10 and sink through
    // BodySquash instead.
    const float k = b.species == 7 ? 1.5079645f : 0.18f;
    return -b.direction * k * Smooth(b.reactionTime / 0.9f);
  }
  if (caught) return caughtAngle();
  if (b.struggle > 0.1f) return b.struggle * 0.21f * std::sin(11.0f * b.age + static_cast<float>(b.id));
  const SpeciesCategory cat = CategoryOf(b.species);
  if (b.burnTime > 0 && cat != SpeciesCategory::Plants && cat != SpeciesCategory::Objects)
    return 0.055f * std::sin(13.0f * b.age);
  if (b.recoil > 0) return -0.12f * b.direction * std::sin(13.0f * b.recoil);
  return 0.0f;
}

float LifeWorld::BodyLift(const CreatureState& b) {
  if (b.drowned) return 0.3f * ScaledHeight(b);
  if (b.Is(BodyReaction::Dying) && b.species == 7)
    return 0.22f * SpeciesTable::At(b.species).Height() * Smooth(b.reactionTime / 0.9f);
  return 0.0f;
}

float LifeWorld::BodySquash(const CreatureState& b) {
  // The body sinks to 0.52 of its height by reaction time 0.9.
  if (b.Is(BodyReaction::Dying) && !b.drowned && b.species != 7) return 1.0f - 0.48f * Smooth(b.reactionTime / 0.9f);
  return 1.0f;
}

LifeWorld::CellRect LifeWorld::ContactBounds(const CreatureState& b, bool silhouette) {
  const float h = ScaledHeight(b);
  const float w = (silhouette ? 1.3f : 0.55f) * h;
  const float top = (silhouette ? 1.45f : 0.85f) * h * BodySquash(b);
  const float angle = BodyAngle(b);
  const float co = std::cos(angle), si = std::sin(angle);
  const float ox = b.x, oy = b.y + BodyLift(b);
  float lx = 0, hx = 0, ly = 0, hy = 0;
  const Vec2 corners[4] = {{-w, 0}, {w, 0}, {-w, top}, {w, top}};
  // Takes the extent of the rotated box, with the first corner seeding the limits. An upright body
  // of scaled height 20 at (100, 50), without silhouette, spans 89 to 111 and 50 to 67. With the
  // margin that becomes 27 by 22 cells from (87, 48).
  for (int i = 0; i < 4; ++i) {
    const float px = ox + corners[i].x * co - corners[i].y * si;
    const float py = oy + corners[i].x * si + corners[i].y * co;
    if (i == 0 || px < lx) lx = px;
    if (i == 0 || px > hx) hx = px;
    if (i == 0 || py < ly) ly = py;
    if (i == 0 || py > hy) hy = py;
  }
  const int x0 = static_cast<int>(std::floor(lx)) - 2;
  const int y0 = static_cast<int>(std::floor(ly)) - 2;
  return {x0, y0, static_cast<int>(std::ceil(hx)) + 3 - x0, static_cast<int>(std::ceil(hy)) + 3 - y0};
}

float LifeWorld::HeadArticulation(const CreatureState* body) {
  if (body == nullptr) return 0.0f;
  const CreatureState& b = *body;
  if (b.Is(BodyReaction::Alive)) {
    if (b.struggle > 0.1f) return b.struggle * 0.15f * std::sin(12.0f * b.age) - 0.18f;
    if (b.burnTime > 0) return 0.12f * std::sin(14.0f * b.age);
    if (!b.headSubmerged && b.gaspTime > 0) return b.gaspTime * 0.07f * std::sin(9.0f * b.age) - 0.12f;
  }
  // As roarTime runs down from 1.5, the head rises to 0.34 at 0.75 and returns to 0.
  if (b.roarTime > 0) return 0.34f * std::sin((1.5f - b.roarTime) / 1.5f * kPi);
  if (b.strikeTime > 0) {
    const float p = (0.8f - b.strikeTime) / 0.8f;
    // A strike holds the head at 0.2 for the first 40 percent, then swings to -0.28 at p = 0.7,
    // when strikeTime is 0.24, and back to 0.
    return p < 0.4f ? 0.2f : -0.28f * std::sin((p - 0.4f) / 0.6f * kPi);
  }
  if (b.mealId != 0) return 0.06f + 0.06f * std::sin(8.0f * b.age);
  return 0.0f;
}

float LifeWorld::WormStretch(float age) { return (1.0f - std::cos(WormRate * age)) / 2.0f; }

float LifeWorld::Swallow(const CreatureState& b) {
  if (!b.Is(BodyReaction::Caught)) return 0.0f;
  // Swallowing runs from 1.65 to 3.15, ending just inside the 3.2 that Eat gives the eater's
  // feedTime.
  return std::clamp((b.reactionTime - 1.65f) / 1.5f, 0.0f, 1.0f);
}

LifeWorld::Vec2 LifeWorld::Centre(const CreatureState& b) {
  // Uses the full height of the species, so a plant's centre does not move as it grows.
  return {b.x, b.y + 0.4f * SpeciesTable::At(b.species).Height()};
}

}  // namespace Kestrum2D
