#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "world/Element.h"

namespace Kestrum2D {

// The grid's contact rule functions: which pairs an authored reaction may act on, which
// contacts never change anything, and the code sets behind them. Kinds are behaviour kinds.
class ContactRules {
public:
  // Element samples with reactions of their own: 33, 38, 44, 47, 48, 49 (tested on the code).
  static bool Featured(std::int32_t code);
  // Spark, Ember and Plasma: with non-zero life such a cell is a charge source.
  static bool ChargeKind(std::int32_t kind);
  // The 40 kinds with an authored reaction with water.
  static bool WetsWith(std::int32_t kind);
  // The 54 added kinds with an authored reaction with fire or lava.
  static bool Fuel(std::int32_t kind);
  static std::span<const Element> WetsWithSet();
  static std::span<const Element> FuelSet();

  // True when the material of kind p has an authored reaction with kind q (cq: code of the q cell).
  static bool AuthoredOne(std::int32_t p, std::int32_t q, std::int32_t cq);
  static bool AuthoredMayAct(std::int32_t ca, std::int32_t cb);
  // True when a contact between the two codes never changes anything.
  static bool ContactRuleInert(std::int32_t a, std::int32_t b);
  // Not Empty, not a circuit device, and the item has the Electric trait.
  static bool ConductiveRule(std::int32_t code);

  // Recomputes the per-code tables from their rules and every cached pair result, then checks
  // the authored, inert and thermal-stability answers in a scratch world (ContactScratchCheck).
  // Reports the problems found: nothing when all is well, else the count and the first 20 lines.
  static std::optional<std::string> VerifyContactTables();
};

}  // namespace Kestrum2D
