/*
 * Sorts species into water breathers, air breathers and fish, and finds the world point of a
 * body's mouth. The three yes-or-no queries read one table of bit flags, which is filled by a rule
 * on the first query and stays unchanged afterwards. The mouth starts as a point in body
 * fractions, turns with the head for four species, and is then scaled, squashed, tilted and
 * shifted by a running strike or recoil.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "life/LifeWorld.h"

namespace Kestrum2D {

namespace {

constexpr std::uint8_t kWaterBreathing = 1, kNeedsAir = 2, kFish = 4;

// A fish in this list keeps its fish flag but is not a water breather, so the rule below makes it
// need air.
bool AirBreathingFish(int s) { return s == 68 || s == 86 || s == 87 || s == 88 || s == 122 || s == 157; }

std::uint8_t FlagsByRule(int s) {
  const SpeciesCategory c = LifeWorld::CategoryOf(s);
  const bool fish = c == SpeciesCategory::Fish;
  const bool water = s == 60 || s == 20 || (fish && !AirBreathingFish(s));
  // Worked out after `water` because it takes what is left: no species gets both breathing flags,
  // and 20 and 60 breathe water whatever their category.
  const bool air = c != SpeciesCategory::Plants && c != SpeciesCategory::Objects && !water;
  return static_cast<std::uint8_t>((water ? kWaterBreathing : 0) | (air ? kNeedsAir : 0) | (fish ? kFish : 0));
}

std::uint8_t SpeciesFlags(int s) {
  static const auto flags = [] {
    std::array<std::uint8_t, SpeciesTable::Count> f{};
    for (int i = 0; i < SpeciesTable::Count; ++i) f[static_cast<std::size_t>(i)] = FlagsByRule(i);
    return f;
  }();
  // Outside the table nothing breathes and nothing is a fish.
  return SpeciesTable::Valid(s) ? flags[static_cast<std::size_t>(s)] : 0;
}

struct MouthPoint {
  float forward, up;
};

// Mouth points in body fractions (forward along the facing, up along the body).
MouthPoint MouthOf(int s) {
  switch (s) {
    case 3: return {0.76f, 1.02f};
    case 8: return {0.0f, 0.35f};
    case 10: return {0.57f, 0.28f};
    case 11: return {0.75f, 0.68f};
    case 12: return {0.75f, 0.55f};
    case 13: case 23: return {0.6f, 0.65f};
    case 20: return {0.43f, 0.35f};
    case 21: return {0.67f, 0.3f};
    case 49: return {0.88f, 0.64f};
    case 52: return {0.62f, 0.6f};
    case 53: return {0.6f, 0.7f};
    case 54: return {0.25f, 0.68f};
    case 57: return {0.94f, 0.4f};
    case 58: return {0.82f, 0.42f};
    case 60: return {0.55f, 0.54f};
    case 120: return {0.8f, 0.65f};
    case 122: return {0.85f, 0.43f};
    case 126: return {0.1f, 0.86f};
    case 127: return {0.82f, 0.68f};
    case 132: return {0.7f, 0.71f};
    case 133: return {0.75f, 0.48f};
    case 143: return {0.84f, 0.4f};
    case 146: return {0.82f, 0.64f};
    case 155: return {0.95f, 0.46f};
    case 156: return {0.12f, 0.76f};
    case 157: return {0.82f, 0.43f};
    case 158: return {0.76f, 0.78f};
    default: return {0.52f, 0.67f};
  }
}

// The four detailed species turn the mouth with the head: pivot, then mouth.
bool HeadMouth(int s, MouthPoint& pivot, MouthPoint& mouth) {
  switch (s) {
    case 1: pivot = {0.3f, 0.71f}; mouth = {0.63f, 0.68f}; return true;
    case 2: pivot = {0.34f, 0.78f}; mouth = {0.86f, 0.9f}; return true;
    case 6: pivot = {0.39f, 0.81f}; mouth = {0.85f, 0.78f}; return true;
    case 7: pivot = {0.01f, 0.83f}; mouth = {0.106f, 0.854f}; return true;
    default: return false;
  }
}

}  // namespace

bool LifeWorld::WaterBreathing(int species) { return (SpeciesFlags(species) & kWaterBreathing) != 0; }
bool LifeWorld::NeedsAir(int species) { return (SpeciesFlags(species) & kNeedsAir) != 0; }
bool LifeWorld::IsFish(int species) { return (SpeciesFlags(species) & kFish) != 0; }

float LifeWorld::AirCapacity(int s) {
  return s == 57 || s == 68 || s == 86 || s == 87 || s == 88 || s == 122 || s == 157 ? 24.0f : 12.0f;
}

LifeWorld::Vec2 LifeWorld::Mouth(const CreatureState& b) {
  MouthPoint m = MouthOf(b.species);
  MouthPoint pivot{}, head{};
  if (HeadMouth(b.species, pivot, head)) {
    // Rotates the mouth about the pivot while still in body fractions. At angle 0 it is the plain
    // head point; for species 2 a quarter turn moves (0.86, 0.9) to (0.22, 1.3).
    const float phi = HeadArticulation(&b);
    const float c = std::cos(phi), s = std::sin(phi);
    const float df = head.forward - pivot.forward, du = head.up - pivot.up;
    m = {pivot.forward + df * c - du * s, pivot.up + df * s + du * c};
  }
  const float size = SpeciesTable::At(b.species).Height() * b.growth;
  const float theta = BodyAngle(b);
  const float q = BodySquash(b);
  float lift = BodyLift(b);
  float lunge = 0;
  if (b.strikeTime > 0) {
    // As strikeTime falls from 0.8 to 0, the angle runs from 0 to pi. The lift replaces BodyLift
    // and peaks at 1.5 halfway; the lunge is 3 forward at 0.6, zero at 0.4 and 3 back at 0.2.
    const float a = (0.8f - b.strikeTime) / 0.8f * std::numbers::pi_v<float>;
    lift = 1.5f * std::sin(a);
    lunge = 3.0f * std::sin(2.0f * a) * b.direction;
  }
  if (b.recoil > 0) lunge += 2.0f * std::sin(-9.0f * b.recoil) * b.direction;
  const float F = m.forward * size * b.direction;
  const float U = m.up * size * q;
  const float co = std::cos(theta), si = std::sin(theta);
  // Lunge and lift are added after the rotation, so they act along the world axes however far the
  // body is tilted.
  return {b.x + F * co - U * si + lunge, b.y + F * si + U * co + lift};
}

}  // namespace Kestrum2D
