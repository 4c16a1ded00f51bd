#pragma once
#include <array>
#include <cstdint>

#include "world/ContactResult.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

// Per-code tables and per-pair memos behind the grid's three contact questions:
// can this code react, is this pair inert, and may an authored rule act on it.
class SandContactTables {
public:
  static std::int32_t K();  // number of material codes

  static const std::array<bool, 65536>& ConductiveTable();
  static const std::array<bool, 65536>& MayReactTable();  // the catalogue's table

  // Item traits of a code; the traits of Empty for a code of K or more.
  static MatterTrait Traits(std::int32_t code);
  static ContactResult Between(std::int32_t a, std::int32_t b);
  // False when either code (as 16 bits) is K or more; memoised otherwise.
  static bool Inert(std::int32_t a, std::int32_t b);
  // True when either code (as 16 bits) is K or more; memoised otherwise.
  static bool Authored(std::int32_t a, std::int32_t b);

  // The memo bytes of an ordered pair: 0 not yet known, 1 yes, 2 no; 0 out of range.
  static std::uint8_t InertMemo(std::int32_t a, std::int32_t b);
  static std::uint8_t AuthoredMemo(std::int32_t a, std::int32_t b);
};

}  // namespace Kestrum2D
