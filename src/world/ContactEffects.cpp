/*
 * Carries out what happens when two cells touch, by changing their codes, temperature or life, or
 * by setting off a blast. There are two ways in: one looks up a sample's exact code and its
 * partner's kind in a table of special reactions, the other takes a result already decided and
 * runs the effect listed for it. The effects judge traits as handed in by the caller but read
 * kinds from the grid as it stands.
 */
#include "world/ContactEffects.h"
#include "world/CountUp.h"

#include <algorithm>

#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using enum Element;
using enum ContactResult;

// The element samples with reactions of their own: the sample becomes (or does) something when
// its partner's kind is listed.
struct FeaturedRow {
  // Compared with the whole cell code, not with its kind.
  int code;
  KindList partners;
  AuthoredTurn turn;
  int blastRadius;  // -1: none
  bool burned;
  int markType;
  ContactResult result;
};

// A code must have a single row: the lookup ends at the first row with the sample's code, whether
// or not the partner matches.
constexpr FeaturedRow kFeatured[] = {
    {33, {Fire}, {}, 5, false, 3, Explodes},
    {49, {Water}, Becomes(Acid, 70), -1, false, 2, Dissolves},
    {38, {Fire, Lava}, BecomesAt(Coal, 560), -1, false, 3, Burns},
    {44, {Fire, Lava}, Becomes(Spark, 30), -1, true, 3, Burns},
    {47, {Fire, Lava}, Becomes(Fire, 190), -1, true, 3, Burns},
    {48, {Fire, Lava}, Becomes(Smoke, 115), -1, true, 3, Burns},
};

// The two cells of a contact with their traits as they were before anything changed.
struct Contact {
  SandWorld& w;
  ContactCell a;
  ContactCell b;
  MatterTrait ta;
  MatterTrait tb;

  // Reads the grid at the moment of the call, so unlike ta and tb it sees changes an effect has
  // already made.
  Element KindOf(ContactCell c) const { return SandWorld::Kind(w.cells[static_cast<std::size_t>(c.i)]); }
  void Mark(int type, ContactCell c) const { w.MarkReaction(type, c.x, c.y); }
  std::int16_t& Temperature(ContactCell c) const { return w.temperature[static_cast<std::size_t>(c.i)]; }
  std::uint16_t& Life(ContactCell c) const { return w.life[static_cast<std::size_t>(c.i)]; }
};

// The generic effects, one per contact result.
void Extinguish(const Contact& c) {
  for (ContactCell side : {c.a, c.b})
    if (c.KindOf(side) == Fire) {
      c.w.Change(side.i, Code(Steam), 60);
      c.Mark(1, side);
    }
}

// Each contact cools water by 3, down to -20 at the lowest, and it turns to ice at 0 or below.
// Water at 7 goes to 4, then 1, then -2, and freezes on the third contact.
void Freeze(const Contact& c) {
  for (ContactCell side : {c.a, c.b}) {
    if (c.KindOf(side) != Water) continue;
    std::int16_t& t = c.Temperature(side);
    t = static_cast<std::int16_t>(std::max(-20, t - 3));
    if (t > 0) continue;
    c.w.Change(side.i, Code(Ice), 0);
    c.Mark(1, side);
    c.w.Tally(WaveLane::Cooled);
  }
}

void Boil(const Contact& c) {
  for (ContactCell side : {c.a, c.b}) {
    const Element k = c.KindOf(side);
    if (k == Water || k == Coolant) c.w.Change(side.i, Code(Steam), 100);
  }
}

// Changes no codes, only heats and feeds. A flammable side at 20 goes to 115 beside lava and to 62
// beside anything else, with 1200 as the ceiling. Fire has its life raised to at least 180, except
// against charcoal.
void Burn(const Contact& c) {
  const Element ka = c.KindOf(c.a), kb = c.KindOf(c.b);
  const auto heat = [&](ContactCell side, MatterTrait traits, Element otherKind) {
    if (!HasAny(traits, MatterTrait::Flammable)) return;
    std::int16_t& t = c.Temperature(side);
    t = static_cast<std::int16_t>(std::min(1200, t + (otherKind == Lava ? 95 : 42)));
  };
  heat(c.a, c.ta, kb);
  heat(c.b, c.tb, ka);
  const auto feed = [&](ContactCell side, Element kind, Element otherKind) {
    if (kind == Fire && otherKind != Charcoal) c.Life(side) = std::max<std::uint16_t>(c.Life(side), 180);
  };
  feed(c.a, ka, kb);
  feed(c.b, kb, ka);
}

// When both sides are corrosive, a eats b; when a is not, b is taken as the acid without a test.
void Dissolve(const Contact& c) {
  const bool aEats = HasAny(c.ta, MatterTrait::Corrosive);
  const ContactCell acid = aEats ? c.a : c.b, target = aEats ? c.b : c.a;
  c.w.Corrode(acid.i, target.i, target.x, target.y);
}

// A firework is launched instead of exploding, and if both cells are fireworks only a is launched.
void Blow(const Contact& c) {
  const int firework = Code(Firework);
  if (c.w.cells[static_cast<std::size_t>(c.a.i)] == firework) {
    c.w.LaunchFirework(c.a.x, c.a.y);
  } else if (c.w.cells[static_cast<std::size_t>(c.b.i)] == firework) {
    c.w.LaunchFirework(c.b.x, c.b.y);
  } else {
    const ContactCell at = HasAny(c.ta, MatterTrait::Explosive) ? c.a : c.b;
    c.w.Explode(at.x, at.y, 9, false);
  }
}

// The four tests use the traits from before the contact, so changing one side cannot sway the
// later ones. Metal at a and water at b end as fire with life 80 and steam with life 70.
void Ignite(const Contact& c) {
  if (HasAny(c.ta, MatterTrait::ReactiveMetal)) c.w.Change(c.a.i, Code(Fire), 80);
  if (HasAny(c.tb, MatterTrait::ReactiveMetal)) c.w.Change(c.b.i, Code(Fire), 80);
  if (HasAny(c.ta, MatterTrait::Water)) c.w.Change(c.a.i, Code(Steam), 70);
  if (HasAny(c.tb, MatterTrait::Water)) c.w.Change(c.b.i, Code(Steam), 70);
}

// Either side may charge the other. Taking the larger value means a longer life already there is
// not cut down to 24.
void Conduct(const Contact& c) {
  const auto charge = [&](ContactCell side, ContactCell source) {
    if (SandWorld::TakesCharge(c.w.cells[static_cast<std::size_t>(side.i)]) && c.w.ChargeSource(source.i))
      c.Life(side) = std::max<std::uint16_t>(c.Life(side), 24);
  };
  charge(c.a, c.b);
  charge(c.b, c.a);
}

using GenericEffect = void (*)(const Contact&);

struct GenericRow {
  ContactResult result;
  GenericEffect effect;
};

// A result without a row here changes nothing.
constexpr GenericRow kGeneric[] = {
    {Extinguishes, Extinguish}, {Freezes, Freeze},     {Boils, Boil},     {Burns, Burn},
    {Dissolves, Dissolve},      {Explodes, Blow},      {Ignites, Ignite}, {Conducts, Conduct},
};

}  // namespace

// Writes result only when it returns true, so on false the caller's value stands.
bool ContactEffects::Featured(SandWorld& w, ContactCell sample, Element partnerKind, ContactResult& result) {
  const int code = w.cells[static_cast<std::size_t>(sample.i)];
  for (const FeaturedRow& row : kFeatured) {
    if (row.code != code) continue;
    if (!row.partners.Has(partnerKind)) return false;
    // The blast comes before the turn, so the sample's new code is written last and is not
    // overwritten by the explosion.
    if (row.blastRadius >= 0) w.Explode(sample.x, sample.y, row.blastRadius, false);
    if (row.turn.on) {
      w.Change(sample.i, Code(row.turn.code), row.turn.life);
      // Set after Change, so the row's temperature is the one that remains; KeepTemperature skips
      // this write.
      if (row.turn.temperature != AuthoredTurn::KeepTemperature)
        w.temperature[static_cast<std::size_t>(sample.i)] = static_cast<std::int16_t>(row.turn.temperature);
    }
    if (row.burned) w.Tally(WaveLane::Burned);
    w.MarkReaction(row.markType, sample.x, sample.y);
    result = row.result;
    return true;
  }
  return false;
}

void ContactEffects::Generic(SandWorld& w, ContactResult r, ContactCell a, ContactCell b, MatterTrait ta, MatterTrait tb) {
  const Contact c{w, a, b, ta, tb};
  for (const GenericRow& row : kGeneric)
    if (row.result == r) row.effect(c);
}

}  // namespace Kestrum2D
