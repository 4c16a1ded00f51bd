/*
 * Builds the kind and flag tables over all 16-bit codes on first use and hands out references to
 * them. ElementCatalog decides the kinds and MaterialClasses the class flags, while the
 * never-inert bit is worked out here.
 */
#include "world/SandTables.h"

#include "world/ElementCatalog.h"
#include "world/MaterialClasses.h"

namespace Kestrum2D {

namespace {

struct Tables {
  SandTables::KindTable kind;
  SandTables::FlagTable flags;
};

// Kind first, then flags: the flags never read the kind table, but keep the order fixed.
const Tables& Built() {
  static const Tables* tables = [] {
    // Allocated once and never deleted, so the raw pointers that SandWorld::LoadTables keeps stay
    // valid until the process ends.
    auto* t = new Tables;
    t->kind = SandTables::BuildKind();
    t->flags = SandTables::BuildFlags();
    return t;
  }();
  return *tables;
}

}  // namespace

const SandTables::KindTable& SandTables::Kind() { return Built().kind; }
const SandTables::FlagTable& SandTables::Flags() { return Built().flags; }

SandTables::KindTable SandTables::BuildKind() {
  KindTable kind;
  for (int code = 0; code < Size; ++code) {
    const Chemical* element = ElementCatalog::ByCode(code);
    kind[static_cast<size_t>(code)] = element ? element->Kind() : static_cast<Element>(code);
  }
  return kind;
}

SandTables::FlagTable SandTables::BuildFlags() {
  FlagTable flags;
  for (int code = 0; code < Size; ++code) {
    // The bits are independent and one code can carry several: an added gas has AddedGasBit and,
    // through NeverInert, also NeverInertBit, which makes 8 + 16 = 24.
    flags[static_cast<size_t>(code)] = static_cast<uint8_t>(
        (MaterialClasses::FixedRule(code) ? FixedBit : 0) | (MaterialClasses::PowderRule(code) ? PowderBit : 0) |
        (MaterialClasses::LiquidRule(code) ? LiquidBit : 0) | (MaterialClasses::AddedGasRule(code) ? AddedGasBit : 0) |
        (NeverInert(code) ? NeverInertBit : 0));
  }
  return flags;
}

bool SandTables::NeverInert(int code) {
  if (code < 0 || code >= Size) return false;
  switch (static_cast<Element>(code)) {
    case Element::Fire:
    case Element::Steam:
    case Element::Gas:
    case Element::Seed:
    case Element::Smoke:
    case Element::Spark:
    case Element::Ember:
    case Element::DryIce:
    case Element::Algae:
    case Element::MoltenSulfur:
      return true;
    default:
      // Added gases are taken from their class set, so a new one needs no case above.
      return MaterialClasses::AddedGasRule(code);
  }
}

}  // namespace Kestrum2D
