#pragma once
#include <span>

#include "world/Element.h"

namespace Kestrum2D {

// The grid's class rules: fixed sets of material codes that say which codes are fixed, powder,
// liquid or added gas. SandTables packs them into its flag table once; SandWorld's FixedRule,
// PowderRule, LiquidRule, AddedLiquidRule and AddedGasRule forward here. Element samples
// (33..150) and codes from 269 up belong to no set: a sample's class is found at its kind.
class MaterialClasses {
 public:
  MaterialClasses() = delete;

  static bool FixedRule(int code);
  static bool PowderRule(int code);
  // The core liquids (Water, Lava, Oil, LiquidSample, Acid) or an added liquid.
  static bool LiquidRule(int code);
  static bool AddedLiquidRule(int code);
  static bool AddedGasRule(int code);

  // The sets as stored, core and added apart.
  static std::span<const Element> CoreFixed();
  static std::span<const Element> CorePowders();
  static std::span<const Element> CoreLiquids();
  static std::span<const Element> AddedFixed();
  static std::span<const Element> AddedPowders();
  static std::span<const Element> AddedLiquids();
  static std::span<const Element> AddedGases();
};

}  // namespace Kestrum2D
