#pragma once
#include <array>
#include <cstdint>

#include "world/Element.h"

namespace Kestrum2D {

// Behaviour kind and class flags of every 16-bit code, built once on first use. Both tables
// cover the whole 16-bit range so that a look-up is one array access with no range test.
class SandTables {
 public:
  SandTables() = delete;

  static constexpr uint8_t FixedBit = 1;
  static constexpr uint8_t PowderBit = 2;
  static constexpr uint8_t LiquidBit = 4;
  static constexpr uint8_t AddedGasBit = 8;
  static constexpr uint8_t NeverInertBit = 16;

  static constexpr int Size = 65536;
  using KindTable = std::array<Element, Size>;
  using FlagTable = std::array<uint8_t, Size>;

  // Kind by code: element samples take Gas, LiquidSample or Mineral by their state of matter;
  // every other code is its own kind.
  static const KindTable& Kind();
  // Class flags by code. Samples and codes from 269 up have none; look a sample up at its kind.
  static const FlagTable& Flags();

  static Element KindOf(uint16_t code) { return Kind()[code]; }
  static uint8_t FlagsOf(uint16_t code) { return Flags()[code]; }

  static KindTable BuildKind();
  static FlagTable BuildFlags();
  // A cell holding this code never counts as inert, so its chunk never sleeps.
  static bool NeverInert(int code);
};

}  // namespace Kestrum2D
