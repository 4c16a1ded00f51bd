/*
 * Settles what happens when two touching cells meet, by trying authored rule tables in a fixed
 * order: bleach pairs, lava quench, water, flame, then the general pairs. The first rule that
 * reports success ends the search, so an earlier table takes precedence over a later one. Table
 * rows are matched on cell kinds, then carried out either by the row's own effect function or by
 * the plain steps in Apply, which change the world directly.
 */
#include <algorithm>

#include "world/AuthoredReactionTable.h"
#include "world/CountUp.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

using enum Element;

bool IsWater(Element k) { return k == Water || k == SaltWater; }
bool IsFlame(Element k) { return k == Fire || k == Lava; }

bool FlameFits(FlameKind need, Element flame) {
  switch (need) {
    case FlameKind::Either: return true;
    case FlameKind::Lava: return flame == Lava;
    case FlameKind::Fire: return flame == Fire;
  }
  return false;
}

void Turn(SandWorld& w, ContactCell c, const AuthoredTurn& t) {
  if (!t.on) return;
  w.Change(c.i, Code(t.code), t.life);
  if (t.temperature != AuthoredTurn::KeepTemperature)
    w.temperature[static_cast<std::size_t>(c.i)] = static_cast<std::int16_t>(t.temperature);
}

// The plain effect of a row, or its own effect function.
bool Apply(SandWorld& w, const AuthoredRow& row, ContactCell p, ContactCell o, ContactCell a, ContactResult& result) {
  // An effect function replaces all the plain steps below, and its false return tells the caller
  // that the row declined.
  if (row.effect) return row.effect(w, p, o, result);
  if (row.boostCap > 0) {
    std::uint16_t& life = w.life[static_cast<std::size_t>(o.i)];
    // The cap also lowers a life already above it: with cap 200 and add 50, life 180 becomes 200
    // and life 240 drops to 200.
    life = static_cast<std::uint16_t>(std::min(row.boostCap, life + row.boostAdd));
    w.temperature[static_cast<std::size_t>(o.i)] = static_cast<std::int16_t>(row.boostTemperature);
  }
  // Radius 0 still explodes; only a negative one means no blast. The turns come afterwards, so
  // they have the last word on both cells.
  if (row.blastRadius >= 0) w.Explode(p.x, p.y, row.blastRadius, row.blastPowerful);
  Turn(w, p, row.partner);
  Turn(w, o, row.other);
  if (row.cooled) w.Tally(WaveLane::Cooled);
  if (row.burnMark) {
    w.Tally(WaveLane::Burned);
    w.MarkReaction(3, p.x, p.y);
  }
  if (row.markType != 0) {
    const ContactCell at = row.markAt == MarkAt::Partner ? p : row.markAt == MarkAt::Other ? o : a;
    w.MarkReaction(row.markType, at.x, at.y);
  }
  result = row.result;
  return true;
}

// Pair rules in order; the first-kind cell is looked for in cell a, then in cell b.
bool TryPairs(SandWorld& w, std::span<const AuthoredPair> rows, ContactCell a, ContactCell b, Element ka, Element kb,
              ContactResult& result) {
  // If both cells fit the first kind, only a takes that role; the swapped pairing is not tried for
  // that row.
  for (const AuthoredPair& row : rows) {
    ContactCell p = a, o = b;
    Element ko = kb;
    if (row.first.Has(ka)) {
    } else if (row.first.Has(kb)) {
      p = b;
      o = a;
      ko = ka;
    } else {
      continue;
    }
    // An empty second set accepts any other kind.
    if (row.second.count != 0 && !row.second.Has(ko)) continue;
    if (row.effect(w, p, o, result)) return true;
  }
  return false;
}

}  // namespace

bool SandWorld::TryAddedContact(int ax, int ay, int bx, int by, ContactResult& result) {
  result = ContactResult::StableContact;
  const ContactCell a{Id(ax, ay), ax, ay};
  const ContactCell b{Id(bx, by), bx, by};
  const Element ka = Kind(cells[static_cast<std::size_t>(a.i)]);
  const Element kb = Kind(cells[static_cast<std::size_t>(b.i)]);
  // The cell holding a kind the test wants (cell a first), and the other cell.
  const auto pick = [&](auto wanted, ContactCell& mine, ContactCell& other, Element& otherKind) {
    if (wanted(ka)) {
      mine = a, other = b, otherKind = kb;
      return true;
    }
    if (wanted(kb)) {
      mine = b, other = a, otherKind = ka;
      return true;
    }
    return false;
  };
  ContactCell mine, p;
  Element kp = Empty;

  if (TryPairs(*this, AuthoredReactionTable::Bleach(), a, b, ka, kb, result)) return true;

  // Unlike water and flame below, a matching quench row returns its answer at once, so even false
  // skips the later tables.
  if (pick([](Element k) { return k == Lava; }, mine, p, kp))
    for (const AuthoredRow& row : AuthoredReactionTable::LavaQuench())
      if (row.partners.Has(kp)) return Apply(*this, row, p, mine, a, result);

  if (pick(IsWater, mine, p, kp)) {
    bool listed = false;
    for (const AuthoredRow& row : AuthoredReactionTable::Water())
      if (row.partners.Has(kp)) {
        // Set even if the row declines, which keeps the sample fallback below for partners without
        // a row.
        listed = true;
        if (Apply(*this, row, p, mine, a, result)) return true;
        break;
      }
    // Compares the whole cell code, not just its kind.
    if (!listed && cells[static_cast<std::size_t>(p.i)] == AuthoredReactionTable::IronSample)
      return Apply(*this, AuthoredReactionTable::IronSampleRow(), p, mine, a, result);
  }

  if (pick(IsFlame, mine, p, kp)) {
    const Element flame = Kind(cells[static_cast<std::size_t>(mine.i)]);
    for (const AuthoredRow& row : AuthoredReactionTable::Flame())
      if (row.partners.Has(kp) && FlameFits(row.flame, flame)) {
        if (Apply(*this, row, p, mine, a, result)) return true;
        break;
      }
  }

  if (TryPairs(*this, AuthoredReactionTable::Pairs(), a, b, ka, kb, result)) return true;
  // A declining effect may have written to the result, so the default is restored.
  result = ContactResult::StableContact;
  return false;
}

}  // namespace Kestrum2D
