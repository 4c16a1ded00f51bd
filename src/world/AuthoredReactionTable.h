#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "world/ContactResult.h"
#include "world/Element.h"

namespace Kestrum2D {

class SandWorld;

// One cell of a contact: its index and position.
struct ContactCell {
  int i = 0;
  int x = 0;
  int y = 0;
};

// A cell that becomes another material: changed with the given life (0: the default life), then
// given the temperature when one is named.
struct AuthoredTurn {
  static constexpr int KeepTemperature = INT_MIN;
  bool on = false;
  Element code = Element::Empty;
  int life = 0;
  int temperature = KeepTemperature;
};

constexpr AuthoredTurn Becomes(Element code, int life = 0) { return {true, code, life, AuthoredTurn::KeepTemperature}; }
constexpr AuthoredTurn BecomesAt(Element code, int temperature) { return {true, code, 0, temperature}; }

// Up to 16 behaviour kinds; an empty list matches any kind where a rule says so.
struct KindList {
  std::array<Element, 16> kinds{};
  int count = 0;

  constexpr KindList() = default;
  constexpr KindList(std::initializer_list<Element> list) {
    for (Element e : list) kinds[static_cast<std::size_t>(count++)] = e;
  }
  constexpr bool Has(Element kind) const {
    for (int k = 0; k < count; ++k)
      if (kinds[static_cast<std::size_t>(k)] == kind) return true;
    return false;
  }
  constexpr std::span<const Element> View() const { return {kinds.data(), static_cast<std::size_t>(count)}; }
};

// A rule with an effect of its own, on the partner cell p and the other cell o (the water, the
// lava, the flame or the second kind of a pair). True when it handled the pair, with the result
// set; false to let the later rules try.
using AuthoredEffect = bool (*)(SandWorld& world, ContactCell p, ContactCell o, ContactResult& result);

// Where a row's reaction mark goes.
enum class MarkAt : std::uint8_t { CellA, Partner, Other };

// Which flame a fire-and-lava row needs.
enum class FlameKind : std::uint8_t { Either, Lava, Fire };

// One row of the lava, water or flame rules, keyed by the partner's kind. The plain effect runs
// in this order: the flame boost on the other cell, the blast at the partner, the partner's and
// then the other cell's change, the cooling count, the burn mark, the reaction mark. A row with an
// effect function runs only that function.
struct AuthoredRow {
  KindList partners;
  ContactResult result = ContactResult::StableContact;
  FlameKind flame = FlameKind::Either;
  AuthoredTurn partner;
  AuthoredTurn other;
  int boostCap = 0;  // the other cell's life = min(cap, life + add), temperature set; 0: none
  int boostAdd = 0;
  int boostTemperature = 0;
  int blastRadius = -1;  // -1: no blast
  bool blastPowerful = false;
  bool cooled = false;
  bool burnMark = false;  // Burned + 1 and mark 3 at the partner
  int markType = 0;       // 0: no mark
  MarkAt markAt = MarkAt::CellA;
  AuthoredEffect effect = nullptr;

  constexpr AuthoredRow Only(FlameKind f) const { AuthoredRow r = *this; r.flame = f; return r; }
  constexpr AuthoredRow P(AuthoredTurn t) const { AuthoredRow r = *this; r.partner = t; return r; }
  constexpr AuthoredRow O(AuthoredTurn t) const { AuthoredRow r = *this; r.other = t; return r; }
  constexpr AuthoredRow Boost(int cap, int add, int temperature) const {
    AuthoredRow r = *this;
    r.boostCap = cap;
    r.boostAdd = add;
    r.boostTemperature = temperature;
    return r;
  }
  constexpr AuthoredRow Blast(int radius, bool powerful) const {
    AuthoredRow r = *this;
    r.blastRadius = radius;
    r.blastPowerful = powerful;
    return r;
  }
  constexpr AuthoredRow Cooled() const { AuthoredRow r = *this; r.cooled = true; return r; }
  constexpr AuthoredRow BurnMark() const { AuthoredRow r = *this; r.burnMark = true; return r; }
  constexpr AuthoredRow Mark(int type, MarkAt at = MarkAt::CellA) const {
    AuthoredRow r = *this;
    r.markType = type;
    r.markAt = at;
    return r;
  }
  constexpr AuthoredRow Effect(AuthoredEffect fn) const { AuthoredRow r = *this; r.effect = fn; return r; }
};

constexpr AuthoredRow Rule(KindList partners, ContactResult result) {
  AuthoredRow r;
  r.partners = partners;
  r.result = result;
  return r;
}

// A pair rule: a cell of a first kind (cell a tried first) with a cell of a second kind (any
// kind when the list is empty; the effect then decides). The effect gets the first-kind cell as p.
struct AuthoredPair {
  KindList first;
  KindList second;
  AuthoredEffect effect = nullptr;
};

// The authored added-material reactions as tables, in the order they are tried.
class AuthoredReactionTable {
 public:
  AuthoredReactionTable() = delete;

  // Bleach with ammonia, else with acid.
  static std::span<const AuthoredPair> Bleach();
  // Lava quenched by a gel, slush or water: p the quencher, o the lava.
  static std::span<const AuthoredRow> LavaQuench();
  // Water or salt water with a partner: p the partner, o the water. The iron sample has a row of
  // its own, tested on its code (IronSampleRow).
  static std::span<const AuthoredRow> Water();
  static const AuthoredRow& IronSampleRow();
  // Fire or lava with a partner: p the partner, o the flame.
  static std::span<const AuthoredRow> Flame();
  // Lye, sulfur dioxide on plants, magnetite, acid and the single pairs, in order.
  static std::span<const AuthoredPair> Pairs();

  static constexpr int IronSample = 58;
};

}  // namespace Kestrum2D
