/*
 * Tests the answers of the contact and stability tables by acting them out in a scratch world. Run
 * sets up each situation with Prepare, takes a Picture, calls the real rule and compares a second
 * Picture; a difference means that a table promised too much. Prepare has to come before each
 * first Picture, because the rule tested before may have altered the world. A pair called reactive
 * that in fact does nothing is not reported.
 */
#include "world/ContactScratchCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "world/MaterialCodes.h"
#include "world/SandContactTables.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

constexpr int CX = 20, CY = 20, Reach = 3;  // the pair sits at (CX, CY) and (CX + 1, CY)

struct TemperaturePair {
  int a;
  int b;
};
// Equal temperatures first, then a strong difference in both directions, since either cell may be
// the hot one.
constexpr TemperaturePair kTemperatures[] = {{20, 20}, {-40, 900}, {900, -40}};
constexpr int kLives[] = {0, 30};

// What a contact may touch: the generator, the counters, the reaction mark, the discovery log
// and the cells of the 7 x 7 block around the pair.
struct Picture {
  std::uint32_t seed = 0;
  std::int32_t counters[7] = {};
  std::size_t discovered = 0;
  // Seven rows, y 17 to 23, by eight columns, x 17 to 24, because the pair is two cells wide: 7 *
  // 8 = 56.
  std::array<std::int64_t, (2 * Reach + 1) * (2 * Reach + 2)> cells{};

  explicit Picture(const SandWorld& w) {
    seed = w.seed;
    const std::int32_t c[7] = {w.Cooled, w.Burned, w.Explosions, w.Grown, w.Corroded, w.ReactionTick, w.ReactionType};
    std::copy(std::begin(c), std::end(c), counters);
    discovered = w.Discovered.size();
    std::size_t n = 0;
    for (int y = CY - Reach; y <= CY + Reach; ++y)
      for (int x = CX - Reach; x <= CX + 1 + Reach; ++x) {
        const auto i = static_cast<std::size_t>(w.Id(x, y));
        // Packs one cell into a number: code from bit 40, life from 24, corrosion from 16,
        // temperature in the low 16. Temperature goes through uint16_t because the sign bits of a
        // negative value would otherwise fill the fields above; -40 becomes 65496.
        cells[n++] = (static_cast<std::int64_t>(w.cells[i]) << 40) | (static_cast<std::int64_t>(w.life[i]) << 24) |
                     (static_cast<std::int64_t>(w.corrosion[i]) << 16) | static_cast<std::uint16_t>(w.temperature[i]);
      }
  }
  bool operator==(const Picture& o) const {
    return seed == o.seed && std::equal(std::begin(counters), std::end(counters), std::begin(o.counters)) &&
           discovered == o.discovered && cells == o.cells;
  }
};

void Put(SandWorld& w, int x, int y, int code, int t, int life) {
  const auto i = static_cast<std::size_t>(w.Id(x, y));
  w.cells[i] = static_cast<std::uint16_t>(code);
  w.temperature[i] = static_cast<std::int16_t>(t);
  w.life[i] = static_cast<std::uint16_t>(life);
  w.corrosion[i] = 0;
}

void Prepare(SandWorld& w, int a, int b, TemperaturePair t, int life) {
  // The picture's last column is x = 24, which is CX + 4, hence one more than Reach.
  w.ResetScratch(CX, CY, Reach + 1);
  Put(w, CX, CY, a, t.a, life);
  if (b != 0) Put(w, CX + 1, CY, b, t.b, life);
}

std::string Describe(int code, int t) {
  return std::to_string(code) + " (kind " + std::to_string(Code(SandWorld::Kind(code))) + ") at " + std::to_string(t);
}

std::string Describe(int a, int b, TemperaturePair t, int life) {
  return Describe(a, t.a) + " and " + Describe(b, t.b) + ", life " + std::to_string(life);
}

}  // namespace

void ContactScratchCheck::Run(const std::function<void(std::string)>& report) {
  SandWorld w;
  const int k = MaterialCodes::Count;
  for (int a = 1; a < k; ++a)
    for (int b = 1; b < k; ++b) {
      const bool authored = SandContactTables::Authored(a, b);
      const bool inert = SandContactTables::Inert(a, b);
      // For an authored pair that is not inert the tables promise nothing that could be tested.
      if (authored && !inert) continue;
      for (TemperaturePair t : kTemperatures)
        for (int life : kLives) {
          if (!authored) {
            Prepare(w, a, b, t, life);
            const Picture before(w);
            ContactResult result = ContactResult::StableContact;
            const bool handled = w.TryAddedContact(CX, CY, CX + 1, CY, result);
            if (handled || !(Picture(w) == before)) report("authored shortcut wrong for " + Describe(a, b, t, life));
          }
          if (inert) {
            Prepare(w, a, b, t, life);
            const Picture before(w);
            w.ResolveContact(CX, CY, CX + 1, CY);
            if (!(Picture(w) == before)) report("inert contact wrong for " + Describe(a, b, t, life));
          }
        }
    }

  // The thermal rule is tried on one cell alone (b = 0 puts no partner), in steps of 25 over the
  // range of the stability table.
  for (int code = 1; code < k; ++code)
    for (int t = SandWorld::StableMin; t < SandWorld::StableMin + SandWorld::StableSpan; t += 25) {
      if (!SandWorld::StableAt(code, t)) continue;
      for (int life : kLives) {
        Prepare(w, code, 0, {t, t}, life);
        const Picture before(w);
        w.ThermalRule(CX, CY, w.Id(CX, CY), SandWorld::Kind(code), code, t, true);
        if (!(Picture(w) == before)) report("thermal stable wrong for " + Describe(code, t) + ", life " + std::to_string(life));
      }
    }
}

}  // namespace Kestrum2D
