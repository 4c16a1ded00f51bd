/*
 * Answers contact questions about material codes from one static block built on first use. The
 * conductivity and trait tables are filled at once, while the pair answers start out unknown and
 * are worked out by ContactRules when a pair is first asked. Between keeps no memo here and goes
 * to InteractionCatalog on each call.
 */
#include "world/SandContactTables.h"

#include <vector>

#include "world/ContactRules.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

namespace {

struct Tables {
  std::int32_t k = 0;
  std::array<bool, 65536> conductive{};
  std::vector<MatterTrait> traits;
  // A byte with three states, since a bool could not tell an answer of no from a pair never asked.
  std::vector<std::uint8_t> inert;
  std::vector<std::uint8_t> authored;
};

Tables& Get() {
  static Tables tables = [] {
    Tables t;
    t.k = MaterialCodes::Count;
    for (int code = 0; code < 65536; ++code) t.conductive[static_cast<std::size_t>(code)] = ContactRules::ConductiveRule(code);
    InteractionCatalog::MayReactTable();
    t.traits.resize(static_cast<std::size_t>(t.k));
    for (int c = 0; c < t.k; ++c)
      t.traits[static_cast<std::size_t>(c)] = InteractionCatalog::Get(InteractionCatalog::ToItemId(c)).Traits;
    const std::size_t pairs = static_cast<std::size_t>(t.k) * static_cast<std::size_t>(t.k);
    t.inert.assign(pairs, 0);
    t.authored.assign(pairs, 0);
    return t;
  }();
  return tables;
}

// Both codes must be below k: a larger b would land in the row of the next a.
std::size_t Index(const Tables& t, std::uint16_t a, std::uint16_t b) {
  return static_cast<std::size_t>(a) * static_cast<std::size_t>(t.k) + b;
}

}  // namespace

std::int32_t SandContactTables::K() { return Get().k; }

const std::array<bool, 65536>& SandContactTables::ConductiveTable() { return Get().conductive; }

const std::array<bool, 65536>& SandContactTables::MayReactTable() { return InteractionCatalog::MayReactTable(); }

MatterTrait SandContactTables::Traits(std::int32_t code) {
  const Tables& t = Get();
  if (code >= 0 && code < t.k) return t.traits[static_cast<std::size_t>(code)];
  // Negative codes end up here too.
  return t.traits[0];
}

ContactResult SandContactTables::Between(std::int32_t a, std::int32_t b) {
  return InteractionCatalog::Between(InteractionCatalog::ToItemId(a), InteractionCatalog::ToItemId(b));
}

bool SandContactTables::Inert(std::int32_t a, std::int32_t b) {
  Tables& t = Get();
  // The cast comes before the range test, so -1 becomes 65535 and is out of range, while 65536
  // becomes 0 and is answered as code 0.
  const auto ua = static_cast<std::uint16_t>(a), ub = static_cast<std::uint16_t>(b);
  if (ua >= t.k || ub >= t.k) return false;
  std::uint8_t& slot = t.inert[Index(t, ua, ub)];
  if (slot == 0) slot = ContactRules::ContactRuleInert(ua, ub) ? 1 : 2;
  return slot == 1;
}

bool SandContactTables::Authored(std::int32_t a, std::int32_t b) {
  Tables& t = Get();
  const auto ua = static_cast<std::uint16_t>(a), ub = static_cast<std::uint16_t>(b);
  // The fallback is the opposite of Inert's, so for an unknown code neither answer lets a caller
  // skip the pair.
  if (ua >= t.k || ub >= t.k) return true;
  std::uint8_t& slot = t.authored[Index(t, ua, ub)];
  if (slot == 0) slot = ContactRules::AuthoredMayAct(ua, ub) ? 1 : 2;
  return slot == 1;
}

// Reads the memo without filling it. The test is on the full integer, so 65536 gives 0 here.
std::uint8_t SandContactTables::InertMemo(std::int32_t a, std::int32_t b) {
  const Tables& t = Get();
  if (a < 0 || b < 0 || a >= t.k || b >= t.k) return 0;
  return t.inert[Index(t, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b))];
}

std::uint8_t SandContactTables::AuthoredMemo(std::int32_t a, std::int32_t b) {
  const Tables& t = Get();
  if (a < 0 || b < 0 || a >= t.k || b >= t.k) return 0;
  return t.authored[Index(t, static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b))];
}

}  // namespace Kestrum2D
