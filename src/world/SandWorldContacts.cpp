/*
 * Resolves the contact of two cells and applies its effect to the world. A contact goes through
 * the bounds and empty checks, then tries an authored rule, then a sample's featured effect, and
 * falls back to the generic effect; the first that applies ends it. The helpers below work on the
 * arrays cells, life, corrosion and temperature, which share one cell index, x + y * w_.
 */
#include <algorithm>

#include "world/ContactEffects.h"
#include "world/CountUp.h"
#include "world/ContactRules.h"
#include "world/MaterialCodes.h"
#include "world/SandContactTables.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using enum Element;
using enum ContactResult;

// How many acid contacts a kind withstands; every kind not listed takes 24.
struct Resistance {
  KindList kinds;
  // Keep at or below 255: Corrode's counter stops there, so a larger value would never be reached.
  int contacts;
};

constexpr Resistance kResistances[] = {
    {{Sand, Soil, Mud}, 12},
    {{Stone, Copper, Brick, Concrete}, 36},
    {{Wood, Limestone}, 18},
    {{Seed, Plant, Paper, Fabric}, 10},
};
constexpr int kDefaultResistance = 24;

}  // namespace

int SandWorld::ResolveContact(int ax, int ay, int bx, int by) {
  if (!Inside(ax, ay) || !Inside(bx, by)) return 0;
  const int a = Id(ax, ay), b = Id(bx, by);
  if (cells[static_cast<std::size_t>(a)] == 0 || cells[static_cast<std::size_t>(b)] == 0) return 0;
  const std::uint16_t lifeA = life[static_cast<std::size_t>(a)], lifeB = life[static_cast<std::size_t>(b)];
  const int result = ResolveContactCore(ax, ay, bx, by, a, b);
  // Life can be changed in place without Set, as Corrode does to the acid, so a difference from
  // the saved value is what wakes the cell.
  if (life[static_cast<std::size_t>(a)] != lifeA) Wake(ax, ay);
  if (life[static_cast<std::size_t>(b)] != lifeB) Wake(bx, by);
  return result;
}

int SandWorld::ResolveContactCore(int ax, int ay, int bx, int by, int a, int b) {
  // Copies of the codes before the contact: the effects may replace either cell, and Discover and
  // the unchanged test need the old ones.
  const int ca = cells[static_cast<std::size_t>(a)], cb = cells[static_cast<std::size_t>(b)];
  const ContactResult r = SandContactTables::Between(ca, cb);
  const ContactCell cellA{a, ax, ay}, cellB{b, bx, by};
  const MatterTrait ta = SandContactTables::Traits(ca), tb = SandContactTables::Traits(cb);

  ContactResult authored = StableContact;
  if (SandContactTables::Authored(ca, cb) && TryAddedContact(ax, ay, bx, by, authored)) {
    Discover(ca, cb, static_cast<int>(authored), true);
    return static_cast<int>(authored);
  }

  // When both are samples, a is treated as the sample and b as its partner.
  const bool sampleA = MaterialCodes::IsSample(ca);
  if (sampleA || MaterialCodes::IsSample(cb)) {
    const ContactCell sample = sampleA ? cellA : cellB;
    const Element partnerKind = Kind(sampleA ? cb : ca);
    ContactResult featured = StableContact;
    if (ContactEffects::Featured(*this, sample, partnerKind, featured)) {
      Discover(ca, cb, static_cast<int>(featured), true);
      return static_cast<int>(featured);
    }
  }

  ContactEffects::Generic(*this, r, cellA, cellB, ta, tb);

  const bool unchanged = cells[static_cast<std::size_t>(a)] == ca && cells[static_cast<std::size_t>(b)] == cb;
  const bool flammable = HasAny(ta, MatterTrait::Flammable) || HasAny(tb, MatterTrait::Flammable);
  // A generic contact that changed neither cell is recorded only for these results; Burns also
  // needs a flammable side.
  if (!unchanged || r == Dissolves || r == Explodes || (r == Burns && flammable))
    Discover(ca, cb, static_cast<int>(r), false);
  return static_cast<int>(r);
}

bool SandWorld::Saturated(int x, int y) const {
  const int near[4] = {Get(x + 1, y), Get(x - 1, y), Get(x, y + 1), Get(x, y - 1)};
  for (int c : near)
    if (c == Code(Water) || c == Code(SaltWater)) return true;
  return false;
}

// x and y must be the coordinates of target. Contacts count on even ticks only, so Stone, at 36,
// turns to smoke on its 36th counted contact.
void SandWorld::Corrode(int acid, int target, int x, int y) {
  if (Tick % 2 != 0) return;
  const Element kind = Kind(cells[static_cast<std::size_t>(target)]);
  int resistance = kDefaultResistance;
  for (const Resistance& row : kResistances)
    if (row.kinds.Has(kind)) resistance = row.contacts;
  std::uint8_t& count = corrosion[static_cast<std::size_t>(target)];
  count = static_cast<std::uint8_t>(std::min(255, count + 1));
  if (count < resistance) return;
  Set(x, y, Smoke, 40);
  MarkReaction(2, x, y);
  Tally(WaveLane::Corroded);
  std::uint16_t& strength = life[static_cast<std::size_t>(acid)];
  // Each destroyed cell costs the acid one life: from 80, the 80th leaves 0 and the acid becomes
  // water. Testing for 0 first keeps the unsigned value from wrapping to 65535.
  if (strength != 0 && --strength != 0) return;
  Change(acid, Code(Water), 0);
}

void SandWorld::Change(int index, int code, int age) { Set(index % w_, index / w_, code, age); }

// Gives ia when both codes match, and -1 when neither does, so check the result before indexing
// with it.
int SandWorld::Either(int wanted, int a, int b, int ia, int ib) {
  if (wanted == a) return ia;
  if (wanted == b) return ib;
  return -1;
}

bool SandWorld::ChargeSource(int i) const {
  return life[static_cast<std::size_t>(i)] != 0 && ContactRules::ChargeKind(Code(Kind(cells[static_cast<std::size_t>(i)])));
}

void SandWorld::IgniteThermiteGel(int i) {
  const int x = i % w_;
  const int y = i / w_;
  Set(x, y, MoltenMetal, 0);
  // Must follow Set, which gives molten metal its default of 900.
  temperature[static_cast<std::size_t>(i)] = 1600;
  if (y + 1 < h_ && cells[static_cast<std::size_t>(i + w_)] == 0) Set(x, y + 1, Fire, 140);
  MarkReaction(3, x, y);
  Tally(WaveLane::Burned);
}

}  // namespace Kestrum2D
